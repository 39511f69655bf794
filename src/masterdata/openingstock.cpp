#include "masterdata/openingstock.h"

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

#include <cmath>

int OpeningStock::write(const QString& goods, const QList<QPair<QString, QString>>& quantities) {
    Transaction tr(dm->ADOConnection1());
    int written = 0;
    for (const auto& [warehouse, text] : quantities) {
        if (text.trimmed().isEmpty()) continue;
        const double qty = std::round(numberOr(text, 0) * 100.0) / 100.0;
        if (StockChange::apply(goods, warehouse, qty)) ++written;
    }
    tr.commit();
    return written;
}
