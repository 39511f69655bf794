#include "core/rules/stockchange.h"

#include "core/data/codenames.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"

bool StockChange::isService(const QSqlRecord& goods) {
    return isService(goods.value("sfjkc"));
}

bool StockChange::isService(const QVariant& sfjkc) {
    return sfjkc.toString() == ServiceGoods;
}

bool StockChange::isKeptInStock(const QString& goods) {
    return !isService(dm->Scalar("select sfjkc from sp where bianhao = ?", {goods}));
}

bool StockChange::apply(const QString& goods, const QString& warehouse, double quantity) {
    if (!isKeptInStock(goods)) return false;
    // The pair has one row (its unique index); a missing pair gets a new one.
    const std::optional<Quantity> before = held(goods, warehouse);
    const Quantity after = before.value_or(Quantity()) + Quantity::fromDouble(quantity);
    // A stock beyond what a quantity holds is refused, never written capped.
    if (!after.fits())
        throw RecordEdit::Refused(beyondQuantity("商品“" + CodeNames::of("sp", goods) + "”在仓库“" +
                                                 CodeNames::of("ck", warehouse) + "”的库存数量"));
    if (before)
        dm->ExecSQL("update kc set kcshuliang = ? where spbianhao = ? and ckbianhao = ?",
                    {after.toDb(), goods, warehouse});
    else
        dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, ?)",
                    {goods, after.toDb(), warehouse});
    return true;
}

Quantity StockChange::total(const QString& goods) {
    // Each row at its four decimals, so rows an older program left with a residue add up as shown.
    QSqlQuery q = dm->OpenSQL("select kcshuliang from kc where spbianhao = ?", {goods});
    Quantity sum;
    while (q.next())
        sum += Quantity::fromDb(q.value(0));
    return sum;
}

std::optional<Quantity> StockChange::held(const QString& goods, const QString& warehouse) {
    QSqlQuery q =
        dm->OpenSQL("select kcshuliang from kc where spbianhao = ? and ckbianhao = ?", {goods, warehouse});
    if (!q.next()) return std::nullopt;
    return Quantity::fromDb(q.value(0));
}
