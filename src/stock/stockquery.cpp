#include "stock/stockquery.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/quantity.h"
#include "core/rules/references.h"
#include "core/rules/stockchange.h"

#include <cmath>

namespace {
// " sp.spfl in (?,...)" with the keys appended to `params`; empty without keys.
QString categoryCondition(const QStringList& categories, QVariantList& params) {
    if (categories.isEmpty()) return {};
    for (const QString& k : categories)
        params << k;
    return QString("sp.spfl in (%1)").arg(InPlaceholders(categories.size()));
}

QString whereClause(const QStringList& conditions) {
    QStringList used;
    for (const QString& c : conditions)
        if (!c.isEmpty()) used << c;
    return used.isEmpty() ? QString() : " where " + used.join(" and ");
}

const QStringList AttributeColumns = {"leixing", "scchangjia", "candi", "danwei"};
} // namespace

// --- stock list -------------------------------------------------------------

StockQuery StockList::statement(const QStringList& categories, const QString& warehouse,
                                const QString& attributeColumn, const QString& attributeValue) {
    StockQuery q;
    q.sql = "select kc.ckbianhao, kc.spbianhao, kc.kcshuliang, sp.mingcheng as spmingcheng, "
            "sp.tiaoxingma as sptiaoxingma, sp.danwei as spdanwei, ck.mingcheng as ckmingcheng, sp.leixing, "
            "sp.pinyin, sp.guige as spguige, sp.xinghao as spxinghao, sp.yanse as spyanse, "
            "sp.avgPrice as spavgprice, kc.kcshuliang * coalesce(sp.avgPrice, 0) as kcjine "
            "from kc left join sp on kc.spbianhao = sp.bianhao left join ck on kc.ckbianhao = ck.bianhao";
    QStringList conditions{categoryCondition(categories, q.params)};
    if (!warehouse.isEmpty()) {
        conditions << "kc.ckbianhao = ?";
        q.params << warehouse;
    }
    if (AttributeColumns.contains(attributeColumn)) {
        conditions << QString("sp.%1 = ?").arg(attributeColumn);
        q.params << attributeValue;
    }
    // By goods, then warehouse: the key of a stock row.
    q.sql += whereClause(conditions) + " order by kc.spbianhao, kc.ckbianhao";
    return q;
}

bool StockList::attributeHasGoods(const QString& attributeColumn, const QString& value) {
    if (!AttributeColumns.contains(attributeColumn)) return false;
    return dm->Exists(QString("select 1 from sp where %1 = ? limit 1").arg(attributeColumn), {value});
}

int StockList::removeEmptyRows() {
    return dm->ExecSQL("delete from kc where kcshuliang = 0");
}

QStringList StockList::warehouseChoice(QStringList& codes) {
    QStringList names;
    dm->LoadWarehouseLists(codes, names);
    codes.prepend(QString());
    names.prepend("全部库存");
    return names;
}

// --- stocktaking ------------------------------------------------------------

bool Stocktaking::parseCount(const QString& text, double* value) {
    const std::optional<double> v = typedNumber(text, std::nullopt, MeasureRule);
    if (!v) return false;
    *value = *v;
    return true;
}

Stocktaking::BookChanged::BookChanged(double book)
    : DbError("库存已被其他电脑修改，现在的帐面库存为" + Quantity::fromDouble(book).toString() +
              "，请核对实际库存后重新确定"),
      m_book(book) {}

void Stocktaking::save(const Count& c) {
    Transaction tr(dm->ADOConnection1(), Transaction::Immediate);
    References::require({{References::Kind::Warehouse, {c.warehouse, c.warehouseName}},
                         {References::Kind::Goods, {c.goods, c.goodsName}}});
    // The book figure as it stands under the write lock, at the quantities'
    // four decimals: a sale booked at another PC since the dialog opened is
    // neither recorded as a difference nor undone unseen.
    const Quantity book = Quantity::fromDb(dm->Scalar(
        "select kcshuliang from kc where ckbianhao = ? and spbianhao = ?", {c.warehouse, c.goods}));
    if (book != Quantity::fromDouble(c.book)) throw BookChanged(book.toDouble());
    const Quantity counted = Quantity::fromDouble(c.counted).checked("实际库存");
    const Quantity difference = (counted - book).checked("盘点的差数");
    const Currency cost =
        Currency::fromDb(dm->Scalar("select avgPrice from sp where bianhao = ?", {c.goods}));
    // The stock's value and the difference's, as the stock and the history
    // lists show them, are money too.
    (cost * counted.toDouble()).checked("实际库存的金额");
    (cost * difference.toDouble()).checked("盘点差额的金额");
    dm->ExecSQL(
        "insert into kcpd (ckbianhao, spbianhao, sl1, sl2, slcha, jine, rq) values (?, ?, ?, ?, ?, ?, ?)",
        {c.warehouse, c.goods, book.toDb(), counted.toDb(), difference.toDb(), cost.toDb(),
         Clock::dateText(c.date)});
    // A set, not a change; a row removed meanwhile is made again.
    if (dm->ExecSQL("update kc set kcshuliang = ? where ckbianhao = ? and spbianhao = ?",
                    {counted.toDb(), c.warehouse, c.goods}) == 0)
        dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, ?)",
                    {c.goods, counted.toDb(), c.warehouse});
    tr.commit();
}

StockQuery Stocktaking::history(const QDate& from, const QDate& to) {
    return {"select kcpd.*, kcpd.jine * kcpd.slcha as pdjine, ck.mingcheng as ckmingcheng, "
            "sp.mingcheng as spmingcheng, sp.guige, sp.xinghao, sp.yanse from kcpd "
            "left join ck on ck.bianhao = kcpd.ckbianhao left join sp on sp.bianhao = kcpd.spbianhao "
            "where kcpd.rq between ? and ? order by kcpd.rq, kcpd.id",
            {Clock::dateText(from), Clock::dateText(to)}};
}

// --- stock view -------------------------------------------------------------

StockQuery StockView::statement(const QStringList& categories, const QString& warehouse) {
    StockQuery q;
    const QString goodsColumns = "sp.mingcheng, sp.tiaoxingma, sp.danwei, sp.guige, sp.xinghao, sp.yanse, "
                                 "sp.avgPrice as avgprice";
    QString rows;
    if (warehouse.isEmpty()) {
        // Summed per goods with or without a category; the gift stock summed
        // per goods too, so that neither repeats the other's rows.
        rows = "select k.spbianhao, k.kcsl, coalesce(g.zpkc, 0) as zpkc, " + goodsColumns +
               " from (select spbianhao, sum(kcshuliang) as kcsl from kc group by spbianhao) k "
               "left join sp on k.spbianhao = sp.bianhao "
               "left join (select spbianhao, sum(shuliang) as zpkc from jfsp group by spbianhao) g "
               "on g.spbianhao = k.spbianhao" +
               whereClause({categoryCondition(categories, q.params)});
    } else {
        rows = "select k.spbianhao, k.kcshuliang as kcsl, 0.0 as zpkc, " + goodsColumns +
               " from kc k left join sp on k.spbianhao = sp.bianhao" +
               whereClause({categoryCondition(categories, q.params), "k.ckbianhao = ?"});
        q.params << warehouse;
    }
    q.sql =
        "select t.*, t.kcsl + t.zpkc as zkc, (t.kcsl + t.zpkc) * coalesce(t.avgprice, 0) as kcjine from (" +
        rows + ") t order by t.spbianhao";
    return q;
}

// --- stock alarm ------------------------------------------------------------

void StockAlarm::refill() {
    // Immediate: a second workstation refilling at the same time waits, so the
    // rows are never doubled.
    Transaction tr(dm->ADOConnection1(), Transaction::Immediate);
    dm->ExecSQL("delete from warning");
    // Summed at the quantity's four decimals: 0.7 + 0.1 in two warehouses is 0.8.
    dm->ExecSQL("insert into warning (\"库存数量\", \"商品编号\") "
                "select sum(round(kcshuliang * 10000)) / 10000.0, spbianhao from kc group by spbianhao");
    // A missing stock row means 0: sold-out goods still alarm under their lower limit.
    dm->ExecSQL("insert into warning (\"库存数量\", \"商品编号\") select 0, bianhao from sp "
                "where coalesce(sfjkc, '') <> ? and not exists (select 1 from kc where kc.spbianhao = "
                "sp.bianhao)",
                {StockChange::ServiceGoods});
    tr.commit();
}

QString StockAlarm::statement(Limits limits) {
    // Compared at the quantity's four decimals, as the stock and the limits show.
    const QString above = "(round(w.\"库存数量\" * 10000) > round(sp.shangxian * 10000))";
    const QString below = "(round(w.\"库存数量\" * 10000) < round(sp.xianxian * 10000))";
    const QString condition = limits == Limits::Upper   ? above
                              : limits == Limits::Lower ? below
                                                        : "(" + above + " or " + below + ")";
    return "select w.\"库存数量\", w.\"商品编号\", sp.bianhao, sp.mingcheng as \"商品名称\", "
           "sp.xinghao as \"商品型号\", sp.yanse as \"商品颜色\", sp.guige as \"商品规格\", "
           "sp.shangxian as \"库存上限\", sp.xianxian as \"库存下限\", "
           "(select gy.mingcheng from jhc left join gy on gy.bianhao = jhc.khbianhao "
           "where jhc.spbianhao = sp.bianhao order by jhc.jhrq desc, jhc.id desc limit 1) as gysmingcheng "
           "from warning w join sp on w.\"商品编号\" = sp.bianhao where " +
           condition + " order by w.\"商品编号\"";
}
