/*
 * Implements what purchases and returns share, driven by a Kind that names the head and line
 * tables, the price column, the serial prefix, the fund source and the captions of the amount
 * fields. A save runs check first, then calls writeHead inside its transaction to append the head
 * and book the supplier's balance, fund movement and ledger row. A delete calls reverseHead, reads
 * savedLines to undo what the lines moved, then calls removeRows. The text helpers use the same
 * rules to fill the windows' amount fields.
 */
#include "stock/supplierdoc.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/fundmovement.h"
#include "core/rules/supplierbalance.h"

#include <QSqlRecord>
#include <cmath>

// Fields follow Kind's order; isReturn false means money goes out and goods come in.
const SupplierDoc::Kind SupplierDoc::PurchaseKind{
    "jh",       "jhc",           "jinjia",          "JH", FundMovement::Source::Purchase, "应付金额",
    "实付金额", "report/进货单", "report/进货列表", false};
// isReturn true flips the sign of the paid amount, the side of the open balance and the
// fund-movement call in writeHead and reverseHead.
const SupplierDoc::Kind SupplierDoc::ReturnKind{"gsth",
                                                "gsthc",
                                                "danjia",
                                                "GSTH",
                                                FundMovement::Source::SupplierReturn,
                                                "应收金额",
                                                "实收金额",
                                                "report/进货退货单",
                                                "report/公司退货列表",
                                                true};

QString SupplierDoc::check(const Bill& bill, const Kind& kind) {
    if (bill.warehouse.isEmpty()) return "请选择仓库名称";
    // One deleted since it was chosen is refused by name inside the save (references).
    if (bill.supplier.isEmpty()) return "请选择供货商名称";
    if (bill.staff.isEmpty()) return "请选择经办人";
    if (bill.lines.isEmpty()) return "请添加商品信息";
    // Nothing negative or beyond what money holds is written.
    if (!(bill.discount >= 0) || !std::isfinite(bill.discount)) return typedRefusal("折扣");
    const QList<QPair<Currency, QString>> figures = {
        {bill.due, kind.due}, {bill.paid, kind.paid}, {bill.otherCosts, "其它费用"}};
    for (const auto& [amount, caption] : figures)
        if (!amount.fits() || amount < Currency()) return typedRefusal(caption);
    for (const Line& l : bill.lines) {
        if (!l.price.fits() || l.price < Currency()) return typedRefusal("单价");
        if (!(l.quantity >= 0) || !std::isfinite(l.quantity)) return typedRefusal("数量");
        if (!(l.discount >= 0) || !std::isfinite(l.discount)) return typedRefusal("折扣");
        // An amount that money cannot hold is named by its goods.
        if (!l.amount.fits()) return lineBeyondMoney(l.goodsName);
    }
    // Every line may fit while their sum does not.
    if (!total(bill).fits()) return beyondMoney("单据的合计金额");
    return {};
}

References::Records SupplierDoc::references(const Bill& bill) {
    using K = References::Kind;
    References::Records refs{{K::Warehouse, {bill.warehouse, bill.warehouseName}},
                             {K::Supplier, {bill.supplier, bill.supplierName}},
                             {K::Staff, {bill.staff, bill.staffName}}};
    // Goods records go one per line, so a goods on several lines is listed several times.
    for (const Line& l : bill.lines)
        refs.append({K::Goods, {l.goods, l.goodsName}});
    return refs;
}

Currency SupplierDoc::total(const Bill& bill) {
    Currency z;
    for (const Line& l : bill.lines)
        z += l.amount;
    return z;
}

Quantity SupplierDoc::quantity(const Bill& bill) {
    Quantity q;
    for (const Line& l : bill.lines)
        q += Quantity::fromDouble(l.quantity);
    return q;
}

bool SupplierDoc::takesDiscount(const Bill& bill) {
    return FundMovement::settled(bill.due, bill.paid, bill.differenceIsDiscount) ==
           FundMovement::Settled::Discount;
}

// With due 100 and paid 80 this is 20, or 0 when the difference is taken as a discount; with paid
// 120 it is −20, because an overpayment is never taken as a discount.
Currency SupplierDoc::difference(const Bill& bill) {
    return takesDiscount(bill) ? Currency() : bill.due - bill.paid;
}

double SupplierDoc::discountFactor(const QString& text) {
    return numberOr(text, 1.0);
}

// A total of 100 with the text "0.95" gives 95; a text that is not a number gives factor 1 and
// 100.
QString SupplierDoc::dueText(Currency total, const QString& discount) {
    // What the supplier is paid is whole fen.
    return floatText(Currency::fenOf(total.toDouble() * discountFactor(discount)).toDouble());
}

QString SupplierDoc::differenceText(const QString& due, const QString& paid, bool differenceIsDiscount) {
    const Currency open = Currency::parse(due) - Currency::parse(paid);
    // With the tick, due 100 and paid 120 still show −20: only a difference that is not negative
    // becomes "0".
    if (differenceIsDiscount && open >= Currency()) return "0";
    return floatText(open.toDouble());
}

QString SupplierDoc::writeHead(const Bill& bill, const Kind& kind, QString* number) {
    // The serial comes from liushuihao, and the visible number is built from the prefix and this
    // station; bill.number is the one asked for.
    const QString serial = dm->NewSerialNo("liushuihao", kind.head, kind.prefix);
    const QString djh =
        dm->TakeDocNumber("djh", kind.head, kind.prefix + QString::number(StationNo), bill.number);
    const Currency z = total(bill);
    const Currency d = difference(bill);
    const bool discount = takesDiscount(bill);
    const QString supplierName = CodeNames::of("gy", bill.supplier);

    // A purchase names no fund account with empty text; a return leaves it Null.
    const QVariant account = kind.isReturn ? QVariant() : QVariant(QString(""));
    // zdyouhui is the total minus paid when the difference is a discount, otherwise the total
    // minus due: total 100, due 95 and paid 90 give 10 with the tick and 5 without; chae records
    // which case applies.
    dm->ExecSQL(QString("insert into %1 (fdbianhao, liushuihao, zddanjuhao, khbianhao, ckbianhao, "
                        "jbywybianhao, zjine, zhekou, yfjine, sfjine, qkjine, beizhu, zshuliang, zdyouhui, "
                        "chae, gscc, qita, riqi, djh) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(kind.head),
                {Db::text(bill.store), serial, Db::text(bill.ownNumber), bill.supplier, bill.warehouse,
                 bill.staff, z.toDb(), bill.discount, bill.due.toDb(), bill.paid.toDb(), d.toDb(),
                 Db::text(bill.note), quantity(bill).toDb(), (z - (discount ? bill.paid : bill.due)).toDb(),
                 discount ? "优惠" : "处理", account, bill.otherCosts.toDb(), Clock::dateText(bill.date),
                 djh});

    // What stays open raises the side that owes: the company on a short
    // purchase, the supplier on a short return. A difference taken as a
    // discount changes only what was paid, without netting.
    const Currency open = d > Currency() ? d : -d;
    // A purchase with d > 0 means the company owes and payable rises; the same on a return raises
    // receivable. A purchase with due 100 and paid 120 has d −20, so receivable rises by 20.
    const bool companyOwes = (d > Currency()) != kind.isReturn;
    // On a return the money comes from the supplier, so it counts against paid.
    SupplierBalance::Change change{.paid = kind.isReturn ? -bill.paid : bill.paid};
    if (!d.isZero()) (companyOwes ? change.payable : change.receivable) = open;
    SupplierBalance::change(bill.supplier, change,
                            discount ? SupplierBalance::Netting::Skip : SupplierBalance::Netting::After);
    const FundMovement::Settled how = FundMovement::settled(bill.due, bill.paid, discount);
    if (kind.isReturn)
        FundMovement::supplierReturn(how, bill.paid, bill.otherCosts, bill.staff, supplierName, serial,
                                     bill.date);
    else
        FundMovement::purchase(how, bill.paid, bill.otherCosts, bill.staff, supplierName, serial, bill.date);
    // A ledger row is written only when something stays open, with the same side as the balance
    // change.
    if (!d.isZero())
        SupplierLedger::write(
            {bill.date,
             bill.supplier,
             bill.staff,
             companyOwes ? SupplierLedger::Kind::PayableUp : SupplierLedger::Kind::ReceivableUp,
             open,
             serial,
             kind.isReturn ? SupplierLedger::ReturnNote : SupplierLedger::PurchaseNote,
             {}});
    if (number) *number = djh;
    return serial;
}

std::optional<SupplierDoc::SavedHead> SupplierDoc::reverseHead(const Kind& kind, const QString& serial) {
    QSqlQuery head =
        dm->OpenSQL(QString("select sfjine, qkjine, khbianhao, qita, zshuliang from %1 where liushuihao = ?")
                        .arg(kind.head),
                    {serial});
    // No such head means nothing is reversed, and the caller learns it from the empty result.
    if (!head.next()) return std::nullopt;
    // Old rows may hold Null amounts; they reverse as 0.
    SavedHead h{head.value(2).toString(), Currency::fromDb(head.value(0)), Currency::fromDb(head.value(1)),
                Currency::fromDb(head.value(3)), head.value(4).toDouble()};
    // The query is finished before the balance writes that follow.
    head.finish();
    // The open difference went to the side that owed; a negative one comes back to the other.
    if (kind.isReturn)
        SupplierBalance::change(h.supplier, {.paid = h.paid, .receivable = -h.owed});
    else
        SupplierBalance::change(h.supplier, {.paid = -h.paid, .payable = -h.owed});
    return h;
}

QList<SupplierDoc::SavedLine> SupplierDoc::savedLines(const Kind& kind, const QString& serial) {
    QList<SavedLine> lines;
    QSqlQuery q = dm->OpenSQL(
        QString("select spbianhao, ckbianhao, %1, shuliang, zhekou from %2 where liushuihao = ? order by id")
            .arg(kind.price, kind.lines),
        {serial});
    // Lines come back in their saved order by id.
    while (q.next())
        lines.append({q.value(0).toString(), q.value(1).toString(), Currency::fromDb(q.value(2)),
                      q.value(3).toDouble(), q.value(4).isNull() ? 1.0 : q.value(4).toDouble()});
    return lines;
}

// Every row is found by the serial: the head, its lines, the ledger row and the fund movement of
// this Kind's source.
void SupplierDoc::removeRows(const Kind& kind, const QString& serial) {
    dm->ExecSQL(QString("delete from %1 where liushuihao = ?").arg(kind.head), {serial});
    dm->ExecSQL(QString("delete from %1 where liushuihao = ?").arg(kind.lines), {serial});
    SupplierLedger::removeForDocument(serial);
    FundMovement::removeForDocument(kind.source, serial);
}

// The statement's one placeholder is the serial; goods no longer stored still give their lines,
// with Null lookups.
QString SupplierDoc::linesSql(const Kind& kind) {
    return QString("select %1.*, sp.mingcheng as spmingcheng, sp.guige as spguige, sp.xinghao as spxinghao, "
                   "sp.yanse as spyanse, sp.tiaoxingma as sptiaoma, sp.zbianhao as zbianhao, sp.danwei as "
                   "spdanwei from %1 left join sp on sp.bianhao = %1.spbianhao where %1.liushuihao = ? "
                   "order by %1.id")
        .arg(kind.lines);
}
