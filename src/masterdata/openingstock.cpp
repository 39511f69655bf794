/*
 * Writes the opening stock of one goods in one transaction. It first requires the goods, and every
 * warehouse that has a non-blank entry, to still exist. It then applies each rounded quantity
 * through StockChange.
 */
#include "masterdata/openingstock.h"

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

#include <cmath>

int OpeningStock::write(const References::Chosen& goods,
                        const QList<QPair<References::Chosen, QString>>& quantities) {
    Transaction tr(dm->ADOConnection1());
    References::Records refers{{References::Kind::Goods, goods}};
    for (const auto& [warehouse, text] : quantities)
        if (!text.trimmed().isEmpty()) refers << References::Record{References::Kind::Warehouse, warehouse};
    References::require(refers);
    int written = 0;
    for (const auto& [warehouse, text] : quantities) {
        if (text.trimmed().isEmpty()) continue;
        // For example, "1.006" times 100 is 100.6, which rounds to 101, giving 1.01.
        const double qty = std::round(numberOr(text, 0) * 100.0) / 100.0;
        if (StockChange::apply(goods.code, warehouse.code, qty)) ++written;
    }
    tr.commit();
    return written;
}
