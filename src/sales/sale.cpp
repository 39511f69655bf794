/*
 * Works out a sale bill's totals, change and discount difference, checks the bill before checkout,
 * computes the points it earns and the member level they reach, and writes it in one database
 * transaction. save() is the path the other functions feed. It first re-reads the references and
 * the customer's card inside the transaction. It then draws a serial and a visible number and
 * inserts the head row and an optional points journal row. Next it applies the member account
 * deltas and level step and records the cash part as fund movement. Finally it inserts each line
 * with its stock change and commits.
 */
#include "sales/sale.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/fundmovement.h"
#include "core/rules/memberaccount.h"
#include "core/rules/stockchange.h"
#include "members/cardrules.h"
#include "members/member.h"
#include "sales/savedsales.h"

#include <cmath>

namespace {
// Negates only values below Currency(), which serves as zero here; check() compares magnitudes
// with it so one rule covers sales and returns alike.
Currency abs(Currency c) {
    return c < Currency() ? -c : c;
}
} // namespace

// An empty bill yields Currency(), the value the checks treat as zero.
Currency Sale::total(const Bill& bill) {
    Currency z;
    for (const Line& l : bill.lines)
        z += l.amount;
    return z;
}

Quantity Sale::quantity(const Bill& bill) {
    Quantity q;
    // Each line quantity is converted before it is added, so the sum is of the converted values.
    for (const Line& l : bill.lines)
        q += Quantity::fromDouble(l.quantity);
    return q;
}

Currency Sale::difference(const Bill& bill) {
    // Lines totalling 100.00 with 95.00 due give 5.00, written to the head as qkjine.
    return total(bill) - bill.due;
}

Currency Sale::change(const Bill& bill) {
    // Received 100.00 on 95.00 due gives 5.00; on a return with -20.00 due and -20.00 received it
    // gives 0.
    return bill.received - bill.due;
}

Sale::Line Sale::lineOf(const QSqlRecord& goods, const QString& warehouse, double quantity, double factor,
                        bool returnMode) {
    Line l;
    l.goods = goods.value("bianhao").toString();
    l.goodsName = goods.value("mingcheng").toString();
    l.warehouse = warehouse;
    l.price = Currency::fromDb(goods.value("lsjia"));
    l.quantity = quantity;
    l.discount = factor;
    // The amount is derived from the copied price, the given quantity and the factor, so it
    // follows whatever sign the caller gave the quantity.
    l.amount = lineAmount(l.price, quantity, factor);
    l.kind = returnMode ? KindReturn : KindSale;
    const double commission = goods.value("ygtc").toDouble();
    // Only the commission takes the mode's sign here; the quantity's sign is the caller's.
    l.commission = returnMode ? -commission : commission;
    l.avgPrice = Currency::fromDbOrNull(goods.value("avgPrice"));
    l.goodsPoints = goods.value("jifen").toDouble();
    return l;
}

double Sale::lineFactor(const QSqlRecord& goods, bool cardMember, const QString& memberLevel) {
    // The options as the discount settings page shows them: a category
    // discount never switched on there is off here too.
    return Discounts::lineFactor(cardMember, memberLevel, goods.value("mc").toString(),
                                 goods.value("spfl").toString());
}

// Returns the first gap in the order warehouse, customer, staff, lines, so the user is told one
// thing at a time.
QString Sale::missingRefusal(const Bill& bill, const QString& noCustomer) {
    if (bill.warehouse.isEmpty()) return "请选择仓库名称";
    if (bill.customer.isEmpty()) return noCustomer;
    if (bill.staff.isEmpty()) return "请选择经办人";
    if (bill.lines.isEmpty()) return "请添加商品信息";
    return {};
}

QString Sale::check(const Bill& bill) {
    if (const QString missing = missingRefusal(bill); !missing.isEmpty()) return missing;
    for (const Line& l : bill.lines) {
        // A price must fit Currency's range and not be negative; a price of zero passes.
        if (!l.price.fits() || l.price < Currency()) return typedRefusal("单价");
        if (!std::isfinite(l.quantity)) return typedRefusal("数量");
        // A factor of 0 is accepted; NaN, infinity and negatives are refused.
        if (!std::isfinite(l.discount) || l.discount < 0) return typedRefusal("折扣");
        if (!l.amount.fits()) return lineBeyondMoney(l.goodsName);
    }
    // Checked after the lines because amounts that each fit can still sum beyond the range.
    if (!total(bill).fits()) return beyondMoney("单据的合计金额");
    // Amounts carry the sign of the mode: a sale takes money, a return gives it back.
    auto wrongSign = [&](Currency c) { return bill.returnMode ? c > Currency() : c < Currency(); };
    if (!bill.due.fits() || wrongSign(bill.due)) return typedRefusal("应收金额");
    if (!bill.received.fits() || wrongSign(bill.received)) return typedRefusal("实收金额");
    // Magnitudes, so a return with -20.00 due and -15.00 received is refused, as 15 is below 20.
    if (abs(bill.received) < abs(bill.due)) return "实收金额小于应收金额，不能结账";
    return {};
}

References::Records Sale::references(const Bill& bill) {
    using K = References::Kind;
    // The head's warehouse, customer and staff come first, then two entries per line; a line whose
    // warehouse repeats the bill's is listed again.
    References::Records refs{{K::Warehouse, {bill.warehouse, bill.warehouseName}},
                             {K::Member, {bill.customer, bill.customerName}},
                             {K::Staff, {bill.staff, bill.staffName}}};
    for (const Line& l : bill.lines) {
        refs.append({K::Goods, {l.goods, l.goodsName}});
        refs.append({K::Warehouse, {l.warehouse, l.warehouseName}});
    }
    return refs;
}

QString Sale::storedValueRefusal(const QString& kind, const QString& state) {
    switch (Members::cardPay(kind, state)) {
    case Members::CardPay::NotStoredValue:
        return "不是 " + CardKind1 + "，不能进行储值结账";
    case Members::CardPay::NotInUse:
        return CardKind1 + "的状态为非使用状态。不能用会员卡结账。";
    case Members::CardPay::Allowed:
        break;
    }
    return {};
}

namespace {
Quantity pointsBy(const Sale::Bill& bill, const PointsRules::Rules& rules, bool* journal) {
    if (journal) *journal = false;
    // Without a card no points are earned and no journal row is wanted.
    if (!bill.cardMember) return {};
    if (rules.khjf == "sp") {
        if (journal) *journal = true;
        Quantity p;
        for (const Sale::Line& l : bill.lines)
            p += Quantity::fromDouble(l.goodsPoints) * l.quantity;
        return p;
    }
    if (rules.khjf != "ze") return {};
    // The journal flag is set before the rate is read, so a bad rate still asks for a journal row,
    // with zero points.
    if (journal) *journal = true;
    bool ok = false;
    const int dh = rules.dh.trimmed().toInt(&ok);
    // A rate of 0 or less earns nothing rather than failing every card sale.
    if (!ok || dh <= 0) return {};
    // Points for what was paid for the goods: the money handed over less the change,
    // rounded up or cut from the points' four decimals, so a whole 2 never becomes 3.
    const Quantity p = Quantity::fromDouble((bill.received - change(bill)).toDouble() / dh);
    switch (rules.jfgz) {
    case 0:
        return Quantity::fromDouble(std::ceil(p.toDouble()));
    case 1:
        return Quantity::fromDouble(std::trunc(p.toDouble()));
    default:
        return p;
    }
}
} // namespace

Quantity Sale::points(const Bill& bill, bool* journal) {
    // The rules are read afresh on every call.
    return pointsBy(bill, PointsRules::load(), journal);
}

QString Sale::levelFor(const QString& level, Quantity points) {
    // A level that is not found counts as an upper bound of 0.
    const QVariant upper = dm->Scalar("select jfsx from djjf where hydj = ?", {Db::text(level)});
    if (Quantity::fromDb(upper) >= points) return level;
    QSqlQuery q = dm->OpenSQL("select hydj, jfxx, jfsx from djjf order by jfxx");
    while (q.next()) {
        const Quantity lower = Quantity::fromDb(q.value(1)), top = Quantity::fromDb(q.value(2));
        // A top of -1 marks a level with no upper bound. The lower bound must be strictly below
        // the points, so points equal to a level's lower bound do not match it. For example, 1200
        // points matches a level from 1000 to -1.
        if (lower < points && (top == Quantity::fromInt(-1) || points < top)) return q.value(0).toString();
    }
    // When no range holds the points, the member keeps the current level.
    return level;
}

QString Sale::save(const Bill& bill, QString* number) {
    // Opened before any read, so the references, card and numbers checked below belong to the same
    // transaction the writes commit in.
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    // Refuses the bill before anything is written when a warehouse, customer, staff member or
    // goods it names is no longer stored.
    References::require(references(bill));
    if (bill.storedValuePart > Currency()) {
        // The card under the save's lock: another PC may have reported it lost,
        // stopped it or spent it since the checkout read it.
        const QSqlRecord card = Members::find(bill.customer);
        const QString refusal =
            storedValueRefusal(card.value("shuihao").toString(), card.value("kehuly").toString());
        if (!refusal.isEmpty()) throw Refused(refusal);
        // The card part is weighed against the balance as MemberAccount::shown presents it, not
        // the raw yucunje value.
        if (bill.storedValuePart > MemberAccount::shown(Currency::fromDb(card.value("yucunje"))))
            throw Refused("会员卡余额不足");
    }
    const QString serial = dm->NewSerialNo("liushuihao", "yewuzhu", "XS");
    // The prefix is "XS" followed by StationNo; the bill's own number is passed in and *number
    // later receives the one actually taken.
    const QString djh = dm->TakeDocNumber("djh", "yewuzhu", "XS" + QString::number(StationNo), bill.number);
    const QString date = Clock::dateText(bill.date);

    // The rules are loaded once, so the points, the journal note and the level step below all use
    // the same settings.
    const PointsRules::Rules rules = PointsRules::load();
    bool journal = false;
    const Quantity p = pointsBy(bill, rules, &journal);
    // SavedSales::remove reads yfjine, zdyouhui and jifen back from this row to undo the save. It
    // allows the delete only while sfshangchuan holds the empty text written here.
    dm->ExecSQL(
        "insert into yewuzhu (fdbianhao, liushuihao, zddanjuhao, riqi, khbianhao, ckbianhao, "
        "jbywybianhao, zjine, zhekou, yfjine, sfjine, qkjine, zshuliang, qita, beizhu, chae, zdyouhui, "
        "sfpf, jifen, djzhuangtai, sfshangchuan, djh) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Db::text(bill.store),
         serial,
         Db::text(bill.ownNumber),
         date,
         bill.customer,
         bill.warehouse,
         bill.staff,
         total(bill).toDb(),
         1.0,
         bill.due.toDb(),
         bill.received.toDb(),
         difference(bill).toDb(),
         quantity(bill).toDb(),
         change(bill).toDb(),
         Db::text(bill.note),
         "处理",
         bill.storedValuePart.toDb(),
         bill.returnMode ? KindReturn : KindSale,
         p.toDb(),
         bill.cashPart.toDb(),
         "",
         djh});

    if (journal)
        dm->ExecSQL("insert into jfmx (khbianhao, ywybianhao, rq, jf, shiyou, bz, zj, djh) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?)",
                    {bill.customer, bill.staff, date, p.toDb(), "销售",
                     rules.khjf == "sp" ? "销售单据按商品积分积分" : "销售单据按销售金额积分", "增加",
                     serial});
    // The balance falls by the card part, spent rises by the due amount (falls on a return), and
    // both point balances rise by the points.
    const std::optional<MemberAccount::Account> after = MemberAccount::change(
        bill.customer, {.balance = -bill.storedValuePart, .spent = bill.due, .points = p, .redeemable = p});
    // The level step runs only when points changed, the rules enable it and an account came back.
    // It compares against the member's accumulated points after this sale.
    if (!p.isZero() && rules.jfdj && after) {
        const QString level =
            dm->Scalar("select zhuangtai from khinfo where bianhao = ?", {bill.customer}).toString();
        const QString reached = levelFor(level, after->points);
        if (reached != level)
            dm->ExecSQL("update khinfo set zhuangtai = ? where bianhao = ?", {reached, bill.customer});
    }
    // Recorded under the serial so that the document's fund movement can later be found and
    // removed by it.
    FundMovement::sale(bill.cashPart, bill.staff, bill.customerName, serial, bill.date);

    for (const Line& l : bill.lines) {
        dm->ExecSQL("insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                    "ywybianhao, khbianhao, avgprice, sfpf, xh, xsrq, zdyms, tcds) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {serial, l.goods, l.warehouse, l.price.toDb(), l.quantity, l.discount, l.amount.toDb(),
                     bill.staff, bill.customer, Currency::toDbOrNull(l.avgPrice), l.kind, Db::text(l.xh),
                     date, Db::text(l.note), l.commission});
        // Return lines carry negative quantities and so add stock.
        StockChange::apply(l.goods, l.warehouse, -l.quantity);
    }
    // Until this commit nothing above is kept; a Refused or database error thrown earlier leaves
    // the transaction uncommitted.
    tx.commit();
    // Set only once the commit has succeeded.
    if (number) *number = djh;
    return serial;
}
