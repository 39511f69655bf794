/*
 * Implements the split and recombination of a goods: relation reads the stored pair from cfptsp,
 * check returns the first refusal, and save writes the stock changes in one immediate transaction.
 * save repeats none of check's stock tests, so a caller runs check first.
 */
#include "stock/splitgoods.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/references.h"
#include "core/rules/stockchange.h"
#include "stock/transfer.h"

#include <cmath>

// Only the first cfptsp row of the source counts; r may be null to ask only whether a pair is
// stored.
bool SplitGoods::relation(const QString& source, Relation* r) {
    QSqlQuery q = dm->OpenSQL("select sp, mxsl from cfptsp where spbianhao = ? limit 1", {source});
    if (!q.next()) return false;
    if (r) *r = {q.value(0).toString(), q.value(1).toDouble()};
    return true;
}

QString SplitGoods::check(const Split& s) {
    if (s.source.isEmpty() || s.warehouse.isEmpty()) return "请先选择商品";
    // A zero, infinite or NaN count is refused; a negative count means combining pieces back.
    if (s.n == 0 || !std::isfinite(s.n)) return "请填写正确的拆分数量";
    const bool detailStored =
        !s.detail.isEmpty() && dm->Exists("select 1 from sp where bianhao = ?", {s.detail});
    Quantity stock;
    // Combining needs the detail stock to cover |d × n| pieces: d 12 and n −2 need 24.
    if (s.n < 0) {
        if (!detailStored) return "此商品尚未有拆分记录，不能重新组合";
        if (!Transfer::stockRow(s.detail, s.warehouse, &stock)) return "库存中不存在重新组合商品";
        if (s.d < 0) return "请填写正确的重新组合数量";
        if (stock < Quantity::fromDouble(std::abs(s.d * s.n))) return "库存数量小于重新组合的商品数量";
    }
    // A split must raise a detail goods that exists or is prepared.
    if (s.hasRelation && !detailStored) return "拆分明细商品已不存在，不能拆分";
    if (!s.hasRelation && s.values.isEmpty()) return "请先添加拆分明细商品";
    // For a negative n this compare passes unless the stock itself is below it.
    if (!Transfer::stockRow(s.source, s.warehouse, &stock)) return "库存中不存在此商品";
    if (s.d <= 0) return "请填写正确的明细数量";
    if (stock < Quantity::fromDouble(s.n)) return "库存数量小于拆分数量";
    return {};
}

void SplitGoods::save(const Split& s) {
    // References are required before any write, so a refusal leaves nothing written; without a
    // relation the detail code goes in empty, because the prepared goods is not stored yet.
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    using K = References::Kind;
    References::require({{K::Warehouse, {s.warehouse, s.warehouseName}},
                         {K::Goods, {s.source, s.sourceName}},
                         {K::Goods, {s.hasRelation ? s.detail : QString(), s.detailName}}});
    // Only a first split with a prepared goods inserts it and marks it in its cfptsp column.
    if (!s.hasRelation && !s.values.isEmpty()) {
        GoodsStore::insert(s.detail, s.values);
        dm->ExecSQL("update sp set cfptsp = ? where bianhao = ?", {"是", s.detail});
    }
    // The source loses n and the detail gains d × n: n 3 and d 12 give −3 and +36, and a negative
    // n reverses both signs.
    StockChange::apply(s.source, s.warehouse, -s.n);
    StockChange::apply(s.detail, s.warehouse, s.d * s.n);
    // The pair with its d is recorded only on the first split; later splits find it through
    // relation.
    if (!s.hasRelation)
        dm->ExecSQL("insert into cfptsp (spbianhao, sp, mxsl) values (?, ?, ?)", {s.source, s.detail, s.d});
    tx.commit();
}
