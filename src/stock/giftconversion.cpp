/*
 * Moves a quantity between ordinary stock, changed through StockChange, and gift stock in jfsp, in
 * either direction. Each direction checks the typed values first and returns a refusal before
 * anything is written. It then opens one transaction, checks again that the goods and warehouse
 * still exist, and writes the gift row and the stock change. Finally it journals the cost value in
 * dhkc and commits.
 */
#include "stock/giftconversion.h"

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

namespace {
// The journal row; the cost value carries the sign of the quantity.
void journal(const QString& goods, double quantity) {
    // The cost value is the quantity times the goods' avgPrice from sp, stored in the ywy column.
    // For example, 3 at 2.50 journals 7.50, and -3 journals -7.50.
    const double avg =
        Currency::fromDb(dm->Scalar("select avgPrice from sp where bianhao = ?", {goods})).toDouble();
    dm->ExecSQL("insert into dhkc (spbianhao, sl, riqi, ywy) values (?, ?, ?, ?)",
                {goods, quantity, Clock::dateText(Clock::today()), quantity * avg});
}
} // namespace

double GiftConversion::parseQuantity(const QString& text) {
    return numberOr(text, 0);
}

double GiftConversion::parsePoints(const QString& text) {
    return numberOr(text, 10);
}

QString GiftConversion::quantityRefusal(double quantity) {
    return quantity > 0 ? QString() : "转换数量必须大于0";
}

QString GiftConversion::toGift(const References::Chosen& chosenGoods,
                               const References::Chosen& chosenWarehouse, double quantity, double points) {
    const QString goods = chosenGoods.code, warehouse = chosenWarehouse.code;
    QString refusal = quantityRefusal(quantity);
    // A bad quantity is reported first; a missing goods or warehouse code is only checked when the
    // quantity passes.
    if (refusal.isEmpty() && (goods.isEmpty() || warehouse.isEmpty())) refusal = "请选择要转换的商品";
    if (!refusal.isEmpty()) return refusal;
    // Everything from the existence check to the journal row runs inside this one transaction.
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    using K = References::Kind;
    refusal = References::firstGone({{K::Goods, chosenGoods}, {K::Warehouse, chosenWarehouse}});
    if (!refusal.isEmpty()) return refusal;
    // When several gift rows share the goods code, only the one with the lowest id is raised, and
    // its points are replaced by the ones given.
    QSqlQuery g = dm->OpenSQL("select id from jfsp where spbianhao = ? order by id limit 1", {goods});
    if (g.next()) {
        dm->ExecSQL("update jfsp set shuliang = coalesce(shuliang, 0) + ?, jifen = ? where id = ?",
                    {quantity, points, g.value(0)});
    } else {
        QSqlQuery sp = dm->OpenSQL("select mingcheng, guige, danwei from sp where bianhao = ?", {goods});
        // next() goes unchecked because firstGone has just found the goods inside this same
        // transaction.
        sp.next(); // read above, in this transaction
        dm->ExecSQL("insert into jfsp (mingcheng, guige, danwei, shuliang, jifen, spbianhao) "
                    "values (?, ?, ?, ?, ?, ?)",
                    {Db::text(sp.value(0).toString()), Db::text(sp.value(1).toString()),
                     Db::text(sp.value(2).toString()), quantity, points, goods});
    }
    // The negative change takes the quantity off the stock row of the chosen warehouse.
    StockChange::apply(goods, warehouse, -quantity);
    journal(goods, quantity);
    t.commit();
    return {};
}

QString GiftConversion::toGoods(int giftId, const References::Chosen& chosenWarehouse, double quantity) {
    const QString warehouse = chosenWarehouse.code;
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    QSqlQuery g = dm->OpenSQL("select spbianhao, shuliang, mingcheng from jfsp where id = ?", {giftId});
    // The gift row is read inside the transaction, so the quantity compared below is the current
    // one.
    if (!g.next()) return "赠品已不存在";
    const QString goods = g.value(0).toString();
    // A gift row with no goods code did not come from the goods table and has no goods to return
    // to.
    if (goods.isEmpty()) return "该商品不是从商品库里边转到赠品库里边的，不能转换回去";
    if (warehouse.isEmpty()) return "请选择要转换进去的仓库";
    QString refusal = quantityRefusal(quantity);
    if (!refusal.isEmpty()) return refusal;
    using K = References::Kind;
    refusal =
        References::firstGone({{K::Goods, {goods, g.value(2).toString()}}, {K::Warehouse, chosenWarehouse}});
    if (!refusal.isEmpty()) return refusal;
    // The comparison uses Quantity values, not raw doubles. With gift stock 5, asking for 6 is
    // refused, while 5 passes and leaves 0.
    if (Quantity::fromDouble(quantity) > Quantity::fromDb(g.value(1))) return "赠品库中数量不足，不能转换";
    StockChange::apply(goods, warehouse, quantity);
    dm->ExecSQL("update jfsp set shuliang = shuliang - ? where id = ?", {quantity, giftId});
    journal(goods, -quantity);
    t.commit();
    return {};
}
