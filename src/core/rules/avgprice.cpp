#include "core/data/dm.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/rules/stockchange.h"

#include <cmath>

// The weighted average of what is in stock and what comes in (or goes back),
// computed with the full values. A goods whose stock comes to exactly nothing
// has no cost; one with no positive stock takes the unit cost as it stands.
void Tdm::UpdateAvgPrice(const QString& goods, double change, Currency unitCost) const {
    const double stock = StockChange::total(goods);
    Currency avg;
    if (std::fabs(stock + change) < 1e-9) {
        avg = Currency();
    } else if (stock <= 0) {
        avg = unitCost;
    } else {
        const Currency old = Currency::fromDb(Scalar("select AvgPrice from sp where bianhao = ?", {goods}));
        avg =
            Currency::fromDouble((old.toDouble() * stock + unitCost.toDouble() * change) / (stock + change));
    }
    ExecSQL("update sp set AvgPrice = ? where bianhao = ?", {avg.toDb(), goods});
}
