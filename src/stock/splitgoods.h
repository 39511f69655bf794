#pragma once
// The business work of splitting ordinary goods, without widgets: N units of
// a source goods (a box) become N × D units of its detail goods (pieces) in
// one warehouse, a negative N combines pieces back. The first split creates
// the detail goods and records the pair with D; later splits reuse them.

#include "masterdata/goods.h"

#include <QString>

namespace SplitGoods {
// The stored pair of a source goods: its detail goods and D.
struct Relation {
    QString detail;
    double quantity = 0;
};
bool relation(const QString& source, Relation* r);

struct Split {
    QString warehouse;
    QString source;
    double n = 0; // units of the source; negative combines back
    double d = 0; // detail units per source unit
    bool hasRelation = false;
    QString detail;            // the detail goods' code (stored or prepared)
    GoodsStore::Values values; // a prepared detail goods, written with the split; empty when stored
    QString warehouseName, sourceName, detailName; // as the window shows them
};

// The first refusal of the split in its order, or an empty text.
QString check(const Split& split);
// Writes the split in one transaction; DbError rolls everything back. The
// warehouse, the source goods or a stored detail goods no longer there is
// refused by name (RecordEdit::Refused), with nothing written.
void save(const Split& split);
} // namespace SplitGoods
