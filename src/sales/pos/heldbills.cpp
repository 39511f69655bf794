/*
 * Keeps held bills as rows of yewuc in the POS database, one row per line, tagged with a hold
 * number, the line's position and this PC's station id. hold writes all lines of a bill in one
 * immediate transaction. held and groupSql list this PC's bills, read rebuilds one bill in
 * holdline order, and remove and clear drop rows of this PC only.
 */
#include "sales/pos/heldbills.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QSqlQuery>

namespace {
const QString Table = "yewuc";

QSqlDatabase pos() {
    return dm->ConPos();
}

QString station() {
    // The station number is ensured before MachineId is read, so every filter and insert uses this
    // PC's number.
    dm->EnsureStationNo();
    return MachineId;
}
} // namespace

QString HeldBills::groupSql() {
    return "select holdno, liushuihao, sum(shuliang) as sl, sum(xjjine) as je from yewuc where pcid = ? "
           "group by holdno, liushuihao order by holdno, liushuihao";
}

QVariantList HeldBills::groupParams() {
    return {station()};
}

void HeldBills::clear() {
    // Missing columns are added before the delete, so an older file gains pcid before rows are
    // filtered by it.
    if (const TableDecl* t = Schema::find(Table, DbFile::Pos)) Db::addMissingColumns(pos(), *t);
    // Bills of a version that kept no PC were wiped at every opening anyway.
    Db::exec(pos(), "delete from yewuc where pcid = ? or pcid is null", {station()});
}

int HeldBills::hold(const Bill& bill) {
    const QString pc = station();
    // Immediate: two PCs holding at once do not draw the same number.
    Transaction tr(pos(), Transaction::Immediate);
    // The next number is taken over every PC's rows, not only this PC's, so numbers stay unique in
    // the shared file: rows held as 3 by one PC and as 5 by another give 6.
    const int holdNo = Db::scalar(pos(), "select coalesce(max(holdno), 0) + 1 from yewuc").toInt();
    for (int i = 0; i < bill.lines.size(); ++i) {
        const Sale::Line& l = bill.lines[i];
        // The holdline column gets the line's index i, which read orders by, so a resumed bill
        // keeps its line order.
        Db::exec(pos(),
                 "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, zhekou, shuliang, xjjine, "
                 "ywybianhao, khbianhao, sfpf, avgPrice, tcds, holdno, holdline, pcid) "
                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {Db::text(bill.number), l.goods, l.warehouse, l.price.toDb(), l.discount, l.quantity,
                  l.amount.toDb(), Db::text(bill.staff), Db::text(bill.customer), l.kind,
                  Currency::toDbOrNull(l.avgPrice), l.commission, holdNo, i, pc});
    }
    tr.commit();
    return holdNo;
}

QList<int> HeldBills::held() {
    QList<int> numbers;
    QSqlQuery q =
        Db::query(pos(), "select distinct holdno from yewuc where pcid = ? order by holdno", {station()});
    while (q.next())
        numbers << q.value(0).toInt();
    return numbers;
}

HeldBills::Bill HeldBills::read(int holdNo) {
    Bill b;
    QSqlQuery q = Db::query(pos(),
                            "select liushuihao, spbianhao, ckbianhao, danjia, zhekou, shuliang, xjjine, "
                            "ywybianhao, khbianhao, sfpf, avgPrice, tcds from yewuc where pcid = ? and "
                            "holdno = ? order by holdline",
                            {station(), holdNo});
    while (q.next()) {
        // The visible number, staff and customer come from the first row, as hold writes the same
        // ones on every line.
        if (b.lines.isEmpty()) {
            b.number = q.value(0).toString();
            b.staff = q.value(7).toString();
            b.customer = q.value(8).toString();
        }
        Sale::Line l;
        l.goods = q.value(1).toString();
        l.warehouse = q.value(2).toString();
        l.price = Currency::fromDb(q.value(3));
        l.discount = q.value(4).toDouble();
        l.quantity = q.value(5).toDouble();
        l.amount = Currency::fromDb(q.value(6));
        l.kind = q.value(9).toString();
        l.avgPrice = Currency::fromDbOrNull(q.value(10));
        l.commission = q.value(11).toDouble();
        b.lines.append(l);
    }
    return b;
}

void HeldBills::remove(int holdNo) {
    Db::exec(pos(), "delete from yewuc where pcid = ? and holdno = ?", {station(), holdNo});
}
