#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

// The weighted average of what is in stock and what comes in (or goes back),
// computed with the full values. A goods whose stock comes to exactly nothing
// (at the quantity's four decimals) has no cost; one with no positive stock
// takes the unit cost as it stands.
void Tdm::UpdateAvgPrice(const QString& goods, double change, Currency unitCost) const {
    const Quantity stock = StockChange::total(goods);
    const Quantity after = stock + Quantity::fromDouble(change);
    Currency avg;
    if (after.isZero()) {
        avg = Currency();
    } else if (stock <= Quantity()) {
        avg = unitCost;
    } else {
        const Currency old = Currency::fromDb(Scalar("select AvgPrice from sp where bianhao = ?", {goods}));
        avg = Currency::fromDouble((old.toDouble() * stock.toDouble() + unitCost.toDouble() * change) /
                                   after.toDouble());
    }
    ExecSQL("update sp set AvgPrice = ? where bianhao = ?", {avg.toDb(), goods});
}
