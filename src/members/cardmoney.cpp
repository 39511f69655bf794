/*
 * Books card money movements: stored-value recharges and refunds, count-card recharges, uses and
 * refunds, together with the staff commission each carries. A save first checks what it can from
 * the typed text. It then runs its checks and writes inside Members::onMember on the member row
 * read there, so the balance and the uses left are judged as they stand at save time. The writes
 * follow one order: a journal row, then a fund movement that refers to the new row id, then the
 * account change through MemberAccount::change, then a commission row. Both refunds share
 * refundMember and pass in their own limit check and booking.
 */
#include "members/cardmoney.h"

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/fundmovement.h"
#include "core/rules/memberaccount.h"
#include "members/cardrules.h"
#include "members/member.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
const char* const Stopped = "停用";
const char* const RechargeKind = "客户充值";
const char* const RefundKind = "客户退卡";
const char* const BelowBalance = "冲减金额不能大于卡内余额";
const char* const BelowUses = "冲减次数不能大于卡内可用次数";
const char* const UsesRefusal = "请填写正常的消费次数";

// An insert whose new row id the journal's cash movement refers to.
qint64 insertRow(const QString& sql, const QVariantList& params) {
    QSqlQuery q = dm->OpenSQL(sql, params);
    // Returns the id of the row this insert created, read from the query that ran it.
    return Db::lastInsertId(q).toLongLong();
}

QString text(const QSqlRecord& m, const char* column) {
    return m.value(column).toString();
}

// The balance as the card shows it, which every check compares with.
Currency balanceOf(const QSqlRecord& m) {
    return MemberAccount::shown(Currency::fromDb(m.value("yucunje")));
}

// The typed amount paid back: empty is 0; anything but an amount of 0 or more is refused.
std::optional<Currency> refundAmount(const QString& amountText) {
    return typedAmount(amountText, Currency());
}

// The staff member a card save writes, read with the member.
References::Records handledBy(const References::Chosen& staff) {
    return {{References::Kind::Staff, staff}};
}

// Both refunds: the staff member and the amount paid back as typed are
// checked, then on the member read inside the save `beyond` may refuse the
// amount, before `book` writes the refund with the amount and the commission.
QString refundMember(const References::Chosen& member, const References::Chosen& staff,
                     const QString& amountText,
                     const std::function<QString(const QSqlRecord&, Currency)>& beyond,
                     const std::function<void(const QSqlRecord&, Currency, double)>& book) {
    // These checks need no member row, so bad input is refused before onMember runs.
    if (staff.code.isEmpty()) return "请填写经办人信息";
    const std::optional<Currency> amount = refundAmount(amountText);
    if (!amount) return typedRefusal("退还余额");
    const std::optional<double> bonus = CardMoney::commission(*amount);
    if (!bonus) return CardMoney::commissionRefusal();
    // The booking runs only when `beyond` returns an empty refusal. The callback's return value
    // becomes the save's result.
    return Members::onMember(member, handledBy(staff), [&](const QSqlRecord& m) {
        const QString refusal = beyond(m, *amount);
        if (!refusal.isEmpty()) return refusal;
        book(m, *amount, *bonus);
        return QString();
    });
}

// The question before paying back more than the uses left were paid.
QString beyondPaidQuestion(Currency amount, Currency paid) {
    // For example, an amount of 150 and a paid value of 120 produce a question naming 150.00 and
    // 120.00 元.
    return "退还余额" + amount.toString(2) + "元大于卡内剩余次数的实付金额" + paid.toString(2) +
           "元，是否继续退卡？";
}
} // namespace

// --- rules ------------------------------------------------------------------

double CardMoney::levelRatio(const QString& level) {
    // Returns the level's ratio. With no row, a null value, a non-number or an infinite value, the
    // ratio is 1, and the paid amount is stored unchanged.
    QSqlQuery q = dm->OpenSQL("select czfs from djjf where hydj = ?", {level});
    if (!q.next()) return 1;
    bool ok = false;
    const double ratio = q.value(0).toDouble(&ok);
    return ok && !q.value(0).isNull() && std::isfinite(ratio) ? ratio : 1;
}

QString CardMoney::ratioText(double ratio) {
    // A ratio of 1.2 puts floatText(120) into the text.
    return "缴费100元，冲入卡内" + floatText(ratio * 100) + "元";
}

Currency CardMoney::storedValue(Currency paid, double ratio) {
    // Paid times ratio, taken back to fen with fenOf. For example, 100.00 at a ratio of 1.2 gives
    // fenOf(120.0).
    return Currency::fenOf(paid.toDouble() * ratio);
}

// Reckoned in ten-thousandths, so that 0.3 ÷ 0.1 is three whole steps, not 2.999….
std::optional<double> CardMoney::commission(Currency amount) {
    const Commission::Values rates = Commission::values();
    const std::optional<Currency> credit = Currency::checkedFromDouble(rates.credit);
    const std::optional<Currency> perStep = Currency::checkedFromDouble(rates.creditget);
    // The credit step must be positive and both rates must convert. Otherwise there is no
    // commission, and the caller refuses the save with commissionRefusal.
    if (!credit || credit->raw() <= 0 || !perStep) return std::nullopt;
    // For example, with a credit of 100 and a creditget of 5, an amount of 250 gives 2 steps and a
    // bonus of 10. An amount of -250 gives -2 steps and a bonus of -10.
    const int64_t steps = amount.raw() / credit->raw(); // cuts toward zero
    int64_t raw = 0;
    // An overflowing product yields no commission instead of a wrapped value.
    if (__builtin_mul_overflow(steps, perStep->raw(), &raw)) return std::nullopt;
    const Currency bonus = Currency::fromRaw(raw);
    if (!bonus.fits()) return std::nullopt;
    return bonus.toDouble();
}

QString CardMoney::commissionRefusal() {
    return "员工提成设置中的会员充值金额必须大于0";
}

void CardMoney::bookCommission(const QString& memberName, const QString& card, const QString& cardKind,
                               const QString& kind, double amount, const References::Chosen& staff,
                               Currency money) {
    References::require({{References::Kind::Staff, staff}});
    // The row's date is Clock::today(), not the day chosen for the save.
    dm->ExecSQL("insert into introducemember (hymc, hycard, hykind, riqi, ncount, ywy, kind, contmoney) "
                "values (?, ?, ?, ?, ?, ?, ?, ?)",
                {Db::text(memberName), Db::text(card), Db::text(cardKind), Clock::dateText(Clock::today()),
                 amount, Db::text(staff.code), kind, money.toDb()});
}

QList<CardMoney::Package> CardMoney::packages(const QString& family) {
    QList<Package> out;
    QSqlQuery q =
        dm->OpenSQL("select fjine, ocount from numcountrule where rulemc = ? order by id", {family});
    // Each rule of the family is listed in id order, as its price text and its uses per package.
    while (q.next())
        out.append({floatText(Currency::fromDb(q.value(0)).toDouble()), q.value(1).toDouble()});
    return out;
}

// --- stored-value recharge ----------------------------------------------------

std::optional<Currency> CardMoney::rechargeAmount(const QString& amountText) {
    // Paid in whole fen, as the journal row, the fund movement and the commission book it.
    const std::optional<Currency> amount = typedValue(amountText, PaidRule.signedToo());
    // Zero is refused. A negative amount passes, since signedToo allows a sign, and it corrects
    // the balance down.
    if (!amount || amount->isZero()) return std::nullopt;
    return amount;
}

QString CardMoney::recharge(const References::Chosen& member, const QString& amountText,
                            const References::Chosen& staff, const QString& note, const QDate& day) {
    if (staff.code.isEmpty()) return "请填写经办人信息";
    const std::optional<Currency> amount = rechargeAmount(amountText);
    if (!amount) return "请填写储值金额";
    const std::optional<double> bonus = commission(*amount);
    if (!bonus) return commissionRefusal();
    const QString& code = member.code;
    return Members::onMember(member, handledBy(staff), [&](const QSqlRecord& m) {
        // The level and its ratio as they stand now, not as the window read them.
        const QString level = text(m, "zhuangtai");
        // The ratio is read inside the save, so a level changed after the window opened is the one
        // that applies.
        const double ratio = levelRatio(level);
        const Currency stored = storedValue(*amount, ratio);
        // The stored amount can exceed the range even when the paid amount fits, once the ratio is
        // applied.
        if (!stored.fits()) return typedRefusal("储值金额");
        // A negative amount corrects the balance down to 0 at most; the card never owes.
        const Currency balance = balanceOf(m);
        // For example, a balance of 30 with a stored amount of -50 gives -20 and is refused. A
        // stored amount of -30 is allowed and leaves 0.
        if (stored < Currency() && balance + stored < Currency()) return QString(BelowBalance);
        const QString name = text(m, "mingcheng");
        // The journal row keeps both the paid amount (sfmoney) and the stored amount (xdy), and
        // its id ties the fund movement to it.
        const qint64 id =
            insertRow("insert into hycz (mingcheng, hycard, hylx, yhfs, sfmoney, xdy, beizhu, riqi, ywybh) "
                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {Db::text(name), Db::text(text(m, "zbianhao")), Db::text(level), ratioText(ratio),
                       amount->toDb(), stored.toDb(), Db::text(note), Clock::dateText(day), staff.code});
        FundMovement::cardRecharge(*amount, staff.code, name, id, day);
        // The balance changes by the stored amount. The cash and the commission use the paid
        // amount.
        MemberAccount::change(code, {.balance = stored});
        bookCommission(name, text(m, "zbianhao"), CardKind1, CardKind1 + RechargeKind, *bonus, staff,
                       *amount);
        return QString();
    });
}

// --- count-card recharge ------------------------------------------------------

qint64 CardMoney::wholeNumber(const QString& text) {
    const std::optional<Currency> v = typedValue(text, MeasureRule.signedToo());
    // Returns the whole number, or 0 when the text is refused or has a fraction. For example, "3"
    // gives 3, "3.5" gives 0, and "-2" gives -2.
    return v && v->raw() % Currency::Scale == 0 ? v->raw() / Currency::Scale : 0;
}

CardMoney::CountPlan CardMoney::countPlan(const QString& amountText, const QString& priceText,
                                          double usesPerPackage) {
    const qint64 price = wholeNumber(priceText);
    // A price below 1 has no whole part to divide by.
    if (price < 1 || usesPerPackage == 0 || !std::isfinite(usesPerPackage)) {
        const QString rule = "请填写正确的储值规则";
        return {0, rule, rule};
    }
    const qint64 amount = wholeNumber(amountText);
    // For example, an amount of 300 at a price of 100 with 10 uses per package gives 3 × 10 = 30
    // uses. An amount of -200 gives -20 uses.
    const double uses = double(amount / price) * usesPerPackage;
    // For example, an amount of 250 at a price of 100 leaves 50 over, so the plan carries the
    // multiple message even though 250 / 100 gives 2 packages.
    const QString multiple = amount % price != 0 ? "储值金额必须是储值规则金额的倍数" : "";
    // An amount below one price, such as 50 at a price of 100, gives 0 uses. It is refused with
    // the amount message, and the multiple message is still passed along in the third member.
    if (uses == 0) return {0, "请填写正确的储值金额", multiple};
    if (!multiple.isEmpty()) return {0, multiple, multiple};
    return {uses, {}, {}};
}

QString CardMoney::countRecharge(const References::Chosen& member, const QString& amountText,
                                 const QString& priceText, const References::Chosen& staff,
                                 const QString& note, const QDate& day) {
    const QString& code = member.code;
    return Members::onMember(member, handledBy(staff), [&](const QSqlRecord& m) {
        const QString family = text(m, "numcountkind");
        const Currency price = Currency::parse(priceText);
        QSqlQuery package = dm->OpenSQL("select ocount from numcountrule where rulemc = ? and fjine = ?",
                                        {family, price.toDb()});
        // With no rule for this family and price, perPackage is 0, and countPlan refuses with the
        // rule message.
        const double perPackage = package.next() ? package.value(0).toDouble() : 0;
        const CountPlan plan = countPlan(amountText, priceText, perPackage);
        if (!plan.refusal.isEmpty()) return plan.refusal;
        // A negative amount takes uses back, down to the uses left and no further.
        const Currency left = Currency::fromDb(m.value("qiankuanje"));
        if (plan.uses < 0 && left + Currency::fromDouble(plan.uses) < Currency()) return QString(BelowUses);
        // The staff member is checked inside the save, after the plan, unlike the stored-value
        // recharge, which checks before reading the member.
        if (staff.code.isEmpty()) return QString("请填写经办人信息");
        // The paid amount is the whole number typed. The cash booking and the commission are both
        // reckoned on it.
        const Currency amount = Currency::fromInt(wholeNumber(amountText));
        if (!amount.fits()) return QString("请填写正确的储值金额");
        const std::optional<double> bonus = commission(amount);
        if (!bonus) return commissionRefusal();
        const QString name = text(m, "mingcheng");
        // The row holds the uses (czcs), the amount paid (sfmoney), the package price (xdy) and
        // the uses per package (czcount). paidForUsesLeft reads these columns back.
        const qint64 id = insertRow(
            "insert into jchycz (mingcheng, hycard, hylx, czcs, sfmoney, xdy, czcount, beizhu, riqi, ywybh, "
            "ckind) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Db::text(name), Db::text(text(m, "zbianhao")), CardKind2, plan.uses, amount.toDb(), price.toDb(),
             perPackage, Db::text(note), Clock::dateText(day), staff.code, Db::text(family)});
        FundMovement::countCardRecharge(amount, staff.code, name, id, day);
        MemberAccount::change(code, {.uses = plan.uses});
        bookCommission(name, text(m, "zbianhao"), CardKind2, CardKind2 + RechargeKind, *bonus, staff, amount);
        return QString();
    });
}

// --- count-card use -----------------------------------------------------------

// A use takes whole uses, at least one: a negative number would give uses
// back for nothing, and a part of a use is no use.
QString CardMoney::use(const Use& u) {
    const double uses = typedNumber(u.usesText).value_or(0);
    // "0", "2.5" and text that is not a number are refused; a failed parse counts as 0.
    if (uses < 1 || uses != std::floor(uses)) return UsesRefusal;
    return Members::onMember(u.member, handledBy(u.staff), [&](const QSqlRecord& m) {
        // The uses left as they stand now: another PC may have used the card meanwhile.
        const double left = m.value("qiankuanje").toDouble();
        if (uses > left) return QString("消费次数大于卡内可消费次数,不能进行消费");
        // The row records the uses left before this use and a new serial number under the prefix
        // "JC".
        dm->ExecSQL(
            "insert into numcounxs (hymc, hycard, leftcount, totalcount, liushuihao, zddanjuhao, riqi, "
            "ncount, beizhu, ywy, hylx) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {u.member.code, Db::text(text(m, "zbianhao")), left, m.value("kaihuhang").toDouble(),
             dm->NewSerialNo("liushuihao", "numcounxs", "JC"), Db::text(u.docNo), Clock::dateText(u.day),
             uses, Db::text(u.note), Db::text(u.staff.code), Db::text(text(m, "numcountkind"))});
        // The uses left drop by the number used, and the used count rises by the same number.
        MemberAccount::change(u.member.code, {.uses = -uses, .used = uses});
        return QString();
    });
}

QString CardMoney::removeUse(qint64 id) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    // Read under the lock, so that a record deleted on another PC is not given back twice.
    QSqlQuery q = dm->OpenSQL("select hymc, ncount from numcounxs where id = ?", {id});
    if (!q.next()) return "记录已不存在";
    const QString code = q.value(0).toString();
    const double uses = q.value(1).toDouble();
    // Finished before the writes, so the open select does not stay active while the account row
    // and the record change.
    q.finish();
    // Reverses the use: the uses come back to the card and the used count falls by the same
    // number.
    MemberAccount::change(code, {.uses = uses, .used = -uses});
    dm->ExecSQL("delete from numcounxs where id = ?", {id});
    t.commit();
    return {};
}

// --- refunds ------------------------------------------------------------------

Currency CardMoney::paidForUsesLeft(const QSqlRecord& m) {
    // The recharges of the card since its last refund (a refund row sells no package).
    Currency paid;
    double bought = 0;
    QSqlQuery q = dm->OpenSQL("select sfmoney, czcs, czcount from jchycz where hycard = ? order by id",
                              {m.value("zbianhao").toString()});
    while (q.next()) {
        // A row with czcount 0 has no package to sell, so it marks a refund and the sums start
        // again after it.
        if (q.value(2).toDouble() == 0) {
            paid = Currency();
            bought = 0;
            continue;
        }
        paid += Currency::fromDb(q.value(0));
        bought += q.value(1).toDouble();
    }
    const double left = m.value("qiankuanje").toDouble();
    // No payment, no uses bought, or no uses left all give 0.
    if (paid <= Currency() || bought <= 0 || left <= 0) return {};
    // For example, 300 paid for 30 uses with 12 left gives 300 × 12 / 30 = 120.
    const Currency worth = Currency::fenOf(paid.toDouble() * left / bought);
    return worth.fits() ? worth : Currency();
}

QString CardMoney::refund(const References::Chosen& member, const QString& amountText,
                          const References::Chosen& staff, const QString& note, const QDate& day) {
    const QString& code = member.code;
    return refundMember(
        member, staff, amountText,
        [](const QSqlRecord& m, Currency amount) {
            // The limit is the balance, but never below 0. A card at -5 allows only an amount of
            // 0, and 50 on a balance of 40 is refused.
            return amount > std::max(balanceOf(m), Currency()) ? QString("退还余额不能大于卡内余额")
                                                               : QString();
        },
        [&](const QSqlRecord& m, Currency amount, double bonus) {
            const QString level = text(m, "zhuangtai");
            const QString name = text(m, "mingcheng");
            // The balance the card loses is the one read under the lock, as shown.
            const Currency balance = balanceOf(m);
            // sfmoney records the money paid back, while xdy records the whole balance the card
            // loses. The two can differ when less than the balance is returned.
            const qint64 id = insertRow(
                "insert into hycz (mingcheng, hycard, hylx, yhfs, sfmoney, xdy, beizhu, riqi, ywybh) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {Db::text(name), Db::text(text(m, "zbianhao")), Db::text(level), ratioText(levelRatio(level)),
                 (-amount).toDb(), (-balance).toDb(), Db::text(note), Clock::dateText(day), staff.code});
            FundMovement::cardRefund(amount, staff.code, name, id, day);
            // Takes the balance read above off the card, which leaves it at 0.
            MemberAccount::change(code, {.balance = -balance});
            // The refunded card is stopped.
            dm->ExecSQL("update khinfo set kehuly = ? where bianhao = ?", {Stopped, code});
            // The commission and the money are booked negative, so they offset the recharge's
            // commission.
            bookCommission(name, text(m, "zbianhao"), CardKind1, CardKind1 + RefundKind, -bonus, staff,
                           -amount);
        });
}

QString CardMoney::countRefundQuestion(const QString& code, const QString& amountText, const QString& staff) {
    const std::optional<Currency> amount = refundAmount(amountText);
    const QSqlRecord m = Members::find(code);
    if (staff.isEmpty() || !amount || m.isEmpty()) return {}; // the save refuses these itself
    const Currency paid = paidForUsesLeft(m);
    // For example, an amount of 150 against 120 paid for the uses left produces the question. An
    // amount of 100 produces none.
    return *amount > paid ? beyondPaidQuestion(*amount, paid) : QString();
}

QString CardMoney::countRefund(const References::Chosen& member, const QString& amountText,
                               const References::Chosen& staff, const QString& note, const QDate& day,
                               bool beyondPaidAgreed) {
    const QString& code = member.code;
    return refundMember(
        member, staff, amountText,
        [&](const QSqlRecord& m, Currency amount) {
            // Asked again when the card's journal changed since the question.
            const Currency paid = paidForUsesLeft(m);
            return amount > paid && !beyondPaidAgreed ? beyondPaidQuestion(amount, paid) : QString();
        },
        [&](const QSqlRecord& m, Currency amount, double bonus) {
            const QString name = text(m, "mingcheng");
            const double left = m.value("qiankuanje").toDouble();
            // xdy and czcount are written as 0. The zero czcount is what paidForUsesLeft restarts
            // its sums on.
            const qint64 id = insertRow("insert into jchycz (mingcheng, hycard, hylx, czcs, sfmoney, xdy, "
                                        "czcount, beizhu, riqi, ywybh, ckind) "
                                        "values (?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?)",
                                        {Db::text(name), Db::text(text(m, "zbianhao")), CardKind2, -left,
                                         (-amount).toDb(), Db::text(note), Clock::dateText(day), staff.code,
                                         Db::text(text(m, "numcountkind"))});
            FundMovement::countCardRefund(amount, staff.code, name, id, day);
            // Removes all uses left, which leaves the card at 0.
            MemberAccount::change(code, {.uses = -left});
            dm->ExecSQL("update khinfo set kehuly = ? where bianhao = ?", {Stopped, code});
            bookCommission(name, text(m, "zbianhao"), CardKind2, CardKind2 + RefundKind, -bonus, staff,
                           -amount);
        });
}
