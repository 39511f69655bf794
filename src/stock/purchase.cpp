#include "stock/purchase.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/fundmovement.h"
#include "core/rules/stockchange.h"
#include "core/rules/supplierbalance.h"
#include "core/ui/typedfield.h"

#include <QSqlRecord>
#include <cmath>

namespace {
// The unit cost a line adds to (or takes from) the moving average.
Currency unitCost(Currency price, double discount, Currency extra) {
    return price * discount + extra;
}

} // namespace

QString Purchase::check(const Bill& bill) {
    if (bill.warehouse.isEmpty()) return "请选择仓库名称";
    const QVariant stored = bill.supplier.isEmpty()
                                ? QVariant()
                                : dm->Scalar("select mingcheng from gy where bianhao = ?", {bill.supplier});
    if (!stored.isValid() || stored.toString() != bill.supplierName) return "请选择供货商名称";
    if (bill.staff.isEmpty()) return "请选择经办人";
    if (bill.lines.isEmpty()) return "请添加商品信息";
    // Nothing negative or beyond what money holds is written.
    if (!(bill.discount >= 0) || !std::isfinite(bill.discount)) return TypedField::refusalOf("折扣");
    const QList<QPair<Currency, QString>> figures = {
        {bill.due, "应付金额"}, {bill.paid, "实付金额"}, {bill.otherCosts, "其它费用"}};
    for (const auto& [amount, caption] : figures)
        if (!amount.fits() || amount < Currency()) return TypedField::refusalOf(caption);
    for (const Line& l : bill.lines) {
        if (!l.price.fits() || l.price < Currency()) return TypedField::refusalOf("单价");
        if (!(l.quantity >= 0) || !std::isfinite(l.quantity)) return TypedField::refusalOf("数量");
        if (!(l.discount >= 0) || !std::isfinite(l.discount)) return TypedField::refusalOf("折扣");
        if (!l.amount.fits()) return "请输入正确的金额";
    }
    if (!total(bill).fits()) return "请输入正确的金额";
    return {};
}

Currency Purchase::total(const Bill& bill) {
    Currency z;
    for (const Line& l : bill.lines)
        z += l.amount;
    return z;
}

double Purchase::quantity(const Bill& bill) {
    double q = 0;
    for (const Line& l : bill.lines)
        q += l.quantity;
    return q;
}

Currency Purchase::difference(const Bill& bill) {
    return bill.differenceIsDiscount ? Currency() : bill.due - bill.paid;
}

double Purchase::discountFactor(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 1.0;
}

QString Purchase::dueText(Currency total, const QString& discount) {
    return floatText(total.toDouble() * discountFactor(discount));
}

QString Purchase::differenceText(const QString& due, const QString& paid, bool differenceIsDiscount) {
    if (differenceIsDiscount) return "0";
    return floatText((Currency::parse(due) - Currency::parse(paid)).toDouble());
}

Currency Purchase::extraPerUnit(Currency otherCosts, double pieces) {
    return pieces > 0 ? Currency::fromDouble(otherCosts.toDouble() / pieces) : Currency();
}

QString Purchase::save(const Bill& bill, QString* number) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    const QString serial = dm->NewSerialNo("liushuihao", "jh", "JH");
    const QString djh = dm->TakeDocNumber("djh", "jh", "JH" + QString::number(StationNo), bill.number);
    const QString date = Clock::dateText(bill.date);
    const Currency z = total(bill);
    const double pieces = quantity(bill);
    const Currency d = difference(bill);
    const bool discount = bill.differenceIsDiscount;
    const QString supplierName =
        dm->Scalar("select mingcheng from gy where bianhao = ?", {bill.supplier}).toString();

    dm->ExecSQL(
        "insert into jh (fdbianhao, liushuihao, zddanjuhao, khbianhao, ckbianhao, jbywybianhao, zjine, "
        "zhekou, yfjine, sfjine, qkjine, beizhu, zshuliang, zdyouhui, chae, gscc, qita, riqi, djh) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Db::text(bill.store), serial, Db::text(bill.ownNumber), bill.supplier, bill.warehouse, bill.staff,
         z.toDb(), bill.discount, bill.due.toDb(), bill.paid.toDb(), d.toDb(), Db::text(bill.note), pieces,
         (z - (discount ? bill.paid : bill.due)).toDb(), discount ? "优惠" : "处理", "",
         bill.otherCosts.toDb(), date, djh});

    // A difference taken as a discount changes only what was paid, without netting.
    SupplierBalance::Change change{.paid = bill.paid};
    if (d > Currency()) change.payable = d;
    if (d < Currency()) change.receivable = -d;
    SupplierBalance::change(bill.supplier, change,
                            discount ? SupplierBalance::Netting::Skip : SupplierBalance::Netting::After);
    FundMovement::purchase(FundMovement::settled(bill.due, bill.paid, discount), bill.paid, bill.otherCosts,
                           bill.staff, supplierName, serial, bill.date);
    if (!d.isZero())
        SupplierLedger::write(
            {bill.date,
             bill.supplier,
             bill.staff,
             d > Currency() ? SupplierLedger::Kind::PayableUp : SupplierLedger::Kind::ReceivableUp,
             d > Currency() ? d : -d,
             serial,
             SupplierLedger::PurchaseNote,
             {}});

    // Each line's cost enters the average before its own stock does, after the earlier lines'.
    const Currency extra = extraPerUnit(bill.otherCosts, pieces);
    for (const Line& l : bill.lines) {
        dm->ExecSQL("insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, "
                    "ywybianhao, khbianhao, xh, jhrq) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {serial, l.goods, bill.warehouse, l.price.toDb(), l.quantity, l.discount, l.amount.toDb(),
                     bill.staff, bill.supplier, Db::text(l.xh), date});
        dm->UpdateAvgPrice(bill.warehouse, l.goods, l.quantity, unitCost(l.price, l.discount, extra));
        StockChange::apply(l.goods, bill.warehouse, l.quantity);
    }
    tx.commit();
    if (number) *number = djh;
    return serial;
}

bool Purchase::remove(const QString& serial) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    QSqlQuery head = dm->OpenSQL(
        "select sfjine, qkjine, khbianhao, qita, zshuliang from jh where liushuihao = ?", {serial});
    if (!head.next()) return false;
    // Old rows may hold Null amounts; they reverse as 0.
    const Currency paid = Currency::fromDb(head.value(0));
    const Currency owed = Currency::fromDb(head.value(1));
    const QString supplier = head.value(2).toString();
    const Currency extra = extraPerUnit(Currency::fromDb(head.value(3)), head.value(4).toDouble());
    head.finish();

    SupplierBalance::change(supplier, {.paid = -paid, .payable = -owed});

    struct Taken {
        QString goods, warehouse;
        Currency price;
        double quantity, discount;
    };
    QList<Taken> lines;
    QSqlQuery q = dm->OpenSQL(
        "select spbianhao, ckbianhao, jinjia, shuliang, zhekou from jhc where liushuihao = ? order by id",
        {serial});
    while (q.next())
        lines.append({q.value(0).toString(), q.value(1).toString(), Currency::fromDb(q.value(2)),
                      q.value(3).toDouble(), q.value(4).isNull() ? 1.0 : q.value(4).toDouble()});
    q.finish();
    for (const Taken& l : lines) {
        dm->UpdateAvgPrice(l.warehouse, l.goods, -l.quantity, unitCost(l.price, l.discount, extra));
        StockChange::apply(l.goods, l.warehouse, -l.quantity);
    }

    dm->ExecSQL("delete from jh where liushuihao = ?", {serial});
    dm->ExecSQL("delete from jhc where liushuihao = ?", {serial});
    SupplierLedger::removeForDocument(serial);
    FundMovement::removeForDocument(FundMovement::Source::Purchase, serial);
    tx.commit();
    return true;
}

QString Purchase::linesSql() {
    return "select jhc.*, sp.mingcheng as spmingcheng, sp.guige as spguige, sp.xinghao as spxinghao, "
           "sp.yanse as spyanse, sp.tiaoxingma as sptiaoma, sp.zbianhao as zbianhao, sp.danwei as spdanwei "
           "from jhc left join sp on sp.bianhao = jhc.spbianhao where jhc.liushuihao = ? order by jhc.id";
}

Report Purchase::billPrintout(const QString& serial) {
    Report report("report/进货单");
    report.setCompanyAndStaff();
    report.setGoodsCaptions();
    QSqlQuery h = dm->OpenSQL("select jh.*, ck.mingcheng as czckmc, gy.mingcheng as czgy, "
                              "yewuyuan.mingcheng as czywy from jh left join ck on ck.bianhao = jh.ckbianhao "
                              "left join gy on gy.bianhao = jh.khbianhao left join yewuyuan on "
                              "yewuyuan.bianhao = jh.jbywybianhao where jh.liushuihao = ?",
                              {serial});
    const ReportDataset head = ReportDataset::fromQuery(h);
    report.setDataset("frxDBDatasetz", head);
    report.setAmountInWords(head.rowCount() ? Currency::fromDb(head.value(0, "yfjine")) : Currency());
    QSqlQuery l = dm->OpenSQL(linesSql(), {serial});
    report.setDataset("frxDBDatasetc", ReportDataset::fromQuery(l));
    return report;
}

Report Purchase::listPrintout(const ReportDataset& rows, bool allDates, const QDate& from, const QDate& to) {
    Report report("report/进货列表");
    report.setCompanyAndStaff();
    if (allDates)
        report.setAllDates();
    else
        report.setDateRange(from, to);
    report.setDataset("frxDBDataset1", rows);
    return report;
}
