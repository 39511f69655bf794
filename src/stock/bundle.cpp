/*
 * Keeps bundles and their parts in dbsp and moves stock when bundles are confirmed, built or
 * split. Each writing path opens an immediate transaction first, checks through
 * References::require that the bundle, the warehouse and the parts still exist, then writes and
 * commits at the end, so a refusal leaves nothing written. Building and splitting share assemble,
 * which differs only in the sign of n and the refusal text. shortfall, shownParts and partsSql
 * only read.
 */
#include "stock/bundle.h"

#include "core/data/codenames.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"
#include "stock/transfer.h"

#include <algorithm>

namespace {
// What a part gone meanwhile stops.
const QString AddRefusal = QStringLiteral("不能增加捆绑商品");

// One stored part row of a bundle: its dbsp row id, the part's goods code and the part quantity
// per bundle.
struct Stored {
    int id;
    QString goods;
    double quantity;
};

// Ordered by row id, so parts come back in the order they were stored.
QList<Stored> storedParts(const QString& bundle) {
    QList<Stored> out;
    QSqlQuery q = dm->OpenSQL("select bianhao, spbianhao, spshuliang from dbsp where sp = ? order by bianhao",
                              {bundle});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()});
    return out;
}

// n bundles in (positive) or out (negative), the parts the other way. A part
// gone cannot be chosen again here: its refusal says what cannot be done (`then`).
void assemble(const References::Chosen& bundle, const References::Chosen& warehouse, double n,
              const QList<References::Chosen>& shown, const QString& then) {
    // The parts are read after the transaction opens, so the checks and the moves below use the
    // same rows.
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    const QList<Stored> parts = storedParts(bundle.code);
    using K = References::Kind;
    References::require({{K::Goods, bundle}, {K::Warehouse, warehouse}});
    References::Records refs;
    for (const Stored& p : parts) {
        // A part's name comes from the list the window showed, matched by code; a part missing
        // from that list is checked with an empty name.
        const auto named = std::find_if(shown.cbegin(), shown.cend(),
                                        [&](const References::Chosen& c) { return c.code == p.goods; });
        refs.append({K::Goods, {p.goods, named == shown.cend() ? QString() : named->name}});
    }
    // `then` supplies the wording of a refusal for a part gone meanwhile.
    References::require(refs, then);
    // For example, building 2 with a part of quantity 3 raises the bundle by 2 and lowers the part
    // by 6. Split passes -2, which lowers the bundle by 2 and raises the part by 6.
    StockChange::apply(bundle.code, warehouse.code, n);
    for (const Stored& p : parts) {
        StockChange::apply(p.goods, warehouse.code, -n * p.quantity);
        // coalesce treats a null chushi as 0 before adding n.
        dm->ExecSQL("update dbsp set chushi = coalesce(chushi, 0) + ? where bianhao = ?", {n, p.id});
    }
    tx.commit();
}
} // namespace

Currency Bundle::confirm(const References::Chosen& bundle, const QList<Part>& newParts,
                         const QList<Part>& parts, const References::Chosen& warehouse, double n) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    using K = References::Kind;
    // Only the parts in `parts` are checked; `newParts` are written without a separate check.
    References::require({{K::Goods, bundle}, {K::Warehouse, warehouse}});
    References::Records refs;
    for (const Part& p : parts)
        refs.append({K::Goods, {p.goods, p.goodsName}});
    References::require(refs, AddRefusal);
    for (const Part& p : newParts)
        dm->ExecSQL(
            "insert into dbsp (sp, spbianhao, spshuliang, danjia, zhekou, avgprice, kbchangku, chushi) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)",
            {bundle.code, p.goods, p.quantity, p.price.toDb(), p.discount, p.avgPrice.toDb(),
             Db::text(p.warehouse), p.assembled});
    // With no warehouse or with n 0 no stock moves, but the parts and the cost are still written.
    if (!warehouse.code.isEmpty() && n != 0)
        for (const Part& p : parts)
            StockChange::apply(p.goods, warehouse.code, -n * p.quantity);
    // The sum runs over every stored row, including the rows just inserted; for example, parts at
    // 2.50 × 2 and 1.00 × 3 give 8.00.
    Currency cost;
    QSqlQuery q = dm->OpenSQL("select avgprice, spshuliang from dbsp where sp = ?", {bundle.code});
    while (q.next())
        cost += Currency::fromDb(q.value(0)) * q.value(1).toDouble();
    // The read is finished before the update on the same connection.
    q.finish();
    dm->ExecSQL("update sp set avgPrice = ? where bianhao = ?", {cost.toDb(), bundle.code});
    tx.commit();
    return cost;
}

// Returns an empty string when every part has enough stock.
QString Bundle::shortfall(const QString& bundle, const QString& warehouse, double n) {
    QString text;
    for (const Stored& p : storedParts(bundle)) {
        const QString name = CodeNames::of("sp", p.goods);
        Quantity stock;
        // A part with no stock row in the warehouse is reported as 无库存. Otherwise its stock is
        // compared with n × quantity; for example, n 2 and quantity 3 need 6, so a stock of 5 is
        // reported as short.
        if (!Transfer::stockRow(p.goods, warehouse, &stock))
            text += "\r\n" + name + "无库存";
        else if (stock < Quantity::fromDouble(n * p.quantity))
            text += "\r\n" + name + "库存数量为" + stock.toString() + "数量不足";
    }
    return text;
}

QList<References::Chosen> Bundle::shownParts(const QString& bundle) {
    QList<References::Chosen> out;
    // The left join keeps a part whose goods row is gone; its null name comes back as an empty
    // string.
    QSqlQuery q = dm->OpenSQL("select dbsp.spbianhao, sp.mingcheng from dbsp left join sp on sp.bianhao = "
                              "dbsp.spbianhao where dbsp.sp = ? order by dbsp.bianhao",
                              {bundle});
    while (q.next())
        out.append(References::Chosen(q.value(0).toString(), q.value(1).toString()));
    return out;
}

void Bundle::build(const References::Chosen& bundle, const References::Chosen& warehouse, double n,
                   const QList<References::Chosen>& parts) {
    assemble(bundle, warehouse, n, parts, AddRefusal);
}

void Bundle::split(const References::Chosen& bundle, const References::Chosen& warehouse, double n,
                   const QList<References::Chosen>& parts) {
    // The count is negated, so assemble raises the parts and lowers the bundle.
    assemble(bundle, warehouse, -n, parts, "不能拆分捆绑商品");
}

// One placeholder, the bundle code; the sp columns come back prefixed with sp so they do not clash
// with dbsp's own.
QString Bundle::partsSql() {
    return "select dbsp.*, sp.mingcheng as spmingcheng, sp.xinghao as spxinghao, sp.guige as spguige, "
           "sp.yanse as spyanse, sp.miaoshu as spmiaoshu, sp.danwei as spdanwei, sp.lsjia as splsjia "
           "from dbsp left join sp on sp.bianhao = dbsp.spbianhao where dbsp.sp = ? order by dbsp.bianhao";
}
