/*
 * Checks, saves and deletes transfers between warehouses, and builds the statements their
 * printouts read. A save reads every referenced record again and takes a new "DB" serial. It then
 * writes one diaoboz head and one diaoboc row per line, and moves each line's stock out of that
 * line's own source and into the bill's target. A delete reads the saved lines back, makes the
 * opposite moves, then removes the head and the lines. Both run in one immediate transaction that
 * is committed at the end.
 */
#include "stock/transfer.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

bool Transfer::sameWarehouse(const QString& source, const QString& target) {
    return Db::sameText(source, target);
}

QString Transfer::targetRefusal(const QString& source, const QString& target) {
    return sameWarehouse(source, target) ? "调出仓库 和调入仓库不能是同一个仓库" : QString();
}

// The refusals come in a fixed order and the first one wins, so a bill with neither warehouse
// reports only the missing source.
QString Transfer::check(const Bill& bill) {
    if (bill.source.isEmpty()) return "请选择调出仓库名称";
    if (bill.target.isEmpty()) return "请选择调入仓库名称";
    if (sameWarehouse(bill.source, bill.target)) return "调入调出仓库不能相同";
    if (bill.lines.isEmpty()) return "请添加商品信息";
    if (bill.staff.isEmpty()) return "请选择经办人";
    return {};
}

Quantity Transfer::quantity(const Bill& bill) {
    Quantity q;
    for (const Line& l : bill.lines)
        q += Quantity::fromDouble(l.quantity);
    return q;
}

References::Records Transfer::references(const Bill& bill) {
    using K = References::Kind;
    // The head warehouses and the staff carry their shown names, so a refusal can name what the
    // window displays.
    References::Records refs{{K::Warehouse, {bill.source, bill.sourceName}},
                             {K::Warehouse, {bill.target, bill.targetName}},
                             {K::Staff, {bill.staff, bill.staffName}}};
    for (const Line& l : bill.lines) {
        refs.append({K::Goods, {l.goods, l.goodsName}});
        // A line's source gets the bill's source name only when it is the same warehouse; a line
        // added under another source carries no name.
        refs.append(
            {K::Warehouse, {l.source, sameWarehouse(l.source, bill.source) ? bill.sourceName : QString()}});
    }
    return refs;
}

QString Transfer::save(const Bill& bill) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    References::require(references(bill));
    const QString serial = dm->NewSerialNo("liushuihao", "diaoboz", "DB");
    dm->ExecSQL("insert into diaoboz (liushuihao, zddanjuhao, riqi, jbywybianhao, zshuliang, beizhu, "
                "ckbianhao0, ckbianhao1) values (?, ?, ?, ?, ?, ?, ?, ?)",
                {serial, Db::text(bill.ownNumber), Clock::dateText(bill.date), bill.staff,
                 quantity(bill).toDb(), Db::text(bill.note), bill.source, bill.target});
    for (const Line& l : bill.lines) {
        dm->ExecSQL(
            "insert into diaoboc (liushuihao, spbianhao, ckbianhao0, shuliang, ywybianhao, ckbianhao1) "
            "values (?, ?, ?, ?, ?, ?)",
            {serial, l.goods, l.source, l.quantity, bill.staff, bill.target});
        // Stock leaves the line's own source, which can differ from the head's source, and enters
        // the head's target. For example, 4 of SP1 moved from CK1 to CK2 lowers CK1 by 4 and
        // raises CK2 by 4.
        StockChange::apply(l.goods, l.source, -l.quantity);
        StockChange::apply(l.goods, bill.target, l.quantity);
    }
    tx.commit();
    return serial;
}

bool Transfer::remove(const QString& serial) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    // The check runs inside the transaction and before any stock moves, so an unknown serial
    // changes nothing.
    if (!dm->Exists("select 1 from diaoboz where liushuihao = ?", {serial})) return false;
    struct Moved {
        QString goods, source, target;
        double quantity;
    };
    QList<Moved> lines;
    // The lines are read in full and the query is finished before any stock change, so no result
    // set stays open while the same connection writes.
    QSqlQuery q = dm->OpenSQL(
        "select spbianhao, ckbianhao0, ckbianhao1, shuliang from diaoboc where liushuihao = ? order by id",
        {serial});
    while (q.next())
        lines.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    q.finish();
    // The same rule as the save, the other way: a row removed meanwhile comes back.
    for (const Moved& l : lines) {
        // The target comes from each line's ckbianhao1, not from the head.
        StockChange::apply(l.goods, l.source, l.quantity);
        StockChange::apply(l.goods, l.target, -l.quantity);
    }
    // Head and lines are deleted only after their stock has been moved back.
    dm->ExecSQL("delete from diaoboz where liushuihao = ?", {serial});
    dm->ExecSQL("delete from diaoboc where liushuihao = ?", {serial});
    tx.commit();
    return true;
}

// Reports whether a stock row exists, apart from its quantity: a row holding zero still gives
// true. *quantity is written only when there is both a row and a pointer.
bool Transfer::stockRow(const QString& goods, const QString& warehouse, Quantity* quantity) {
    const std::optional<Quantity> stock = StockChange::held(goods, warehouse);
    if (stock && quantity) *quantity = *stock;
    return stock.has_value();
}

// Both warehouse names and the staff name are looked up through CodeNames, under the aliases
// ckmingcheng0, ckmingcheng1 and ywymingcheng.
QString Transfer::headSql() {
    return "select diaoboz.*, " + CodeNames::name("ck", "mingcheng", "diaoboz.ckbianhao0") +
           " as ckmingcheng0, " + CodeNames::name("ck", "mingcheng", "diaoboz.ckbianhao1") +
           " as ckmingcheng1, " + CodeNames::name("yewuyuan", "mingcheng", "diaoboz.jbywybianhao") +
           " as ywymingcheng from diaoboz";
}

// The serial is its one parameter. The left join keeps a line whose goods are gone from sp, with
// empty goods columns, and ordering by id keeps the saved line order.
QString Transfer::linesSql() {
    return "select diaoboc.*, sp.mingcheng as spmingcheng, sp.guige as spguige, sp.xinghao as spxinghao, "
           "sp.yanse as spyanse, sp.danwei as spdanwei, sp.jinjia as spjinjia, sp.lsjia as splsjia, "
           "sp.pfjia as sppfjia, sp.tiaoxingma as sptiaoma, sp.zbianhao as zbianhao from diaoboc "
           "left join sp on sp.bianhao = diaoboc.spbianhao where diaoboc.liushuihao = ? order by diaoboc.id";
}
