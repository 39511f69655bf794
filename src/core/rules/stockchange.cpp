#include "core/rules/stockchange.h"

#include "core/data/dm.h"

bool StockChange::isKeptInStock(const QString& goods) {
    const QVariant kept = dm->Scalar("select sfjkc from sp where bianhao = ?", {goods});
    return kept.toString() != QStringLiteral("否");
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
