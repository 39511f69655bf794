#include "core/rules/stockchange.h"

#include "core/data/dm.h"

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
    // Updating first changes every row of the pair, also duplicates that an
    // older database may hold; only a missing pair gets a new row.
    const int touched = dm->ExecSQL(
        "update kc set kcshuliang = coalesce(kcshuliang, 0) + ? where spbianhao = ? and ckbianhao = ?",
        {quantity, goods, warehouse});
    if (touched == 0)
        dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, ?)",
                    {goods, quantity, warehouse});
    return true;
}

double StockChange::total(const QString& goods) {
    return dm->Scalar("select sum(kcshuliang) from kc where spbianhao = ?", {goods}).toDouble();
}

std::optional<double> StockChange::held(const QString& goods, const QString& warehouse) {
    QSqlQuery q =
        dm->OpenSQL("select kcshuliang from kc where spbianhao = ? and ckbianhao = ?", {goods, warehouse});
    if (!q.next()) return std::nullopt;
    return q.value(0).toDouble();
}
