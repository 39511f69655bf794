#pragma once
// Opening stock: the first stock rows of one goods, one quantity per
// warehouse, without the dialog that collects them.

#include "core/rules/references.h"

#include <QList>
#include <QPair>
#include <QString>

namespace OpeningStock {
// Adds the quantity of every non-blank entry (warehouse, typed text; not a
// number counts as 0, rounded to two decimals) to the goods' stock in that
// warehouse, all in one transaction. The goods and those warehouses are read
// inside it: one deleted meanwhile throws RecordEdit::Refused naming it, with
// nothing written. Returns the number of warehouses written; throws DbError.
int write(const References::Chosen& goods, const QList<QPair<References::Chosen, QString>>& quantities);
} // namespace OpeningStock
