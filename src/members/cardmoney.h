#pragma once
// The money and uses on member cards, without widgets: stored-value recharge,
// count-card recharge, count-card use and its delete, and the refunds of both
// card kinds. Each save runs in one transaction that re-reads the member (and
// the package or use record) inside it, books the card's journal, the cash
// movement and the staff commission, and changes balances and uses through
// the member's account, in whole fen, under the save's write lock.
//
// Values come as the user typed them and are read again here, the member and
// the staff member handling it too: one deleted meanwhile is refused by name.
// Refusals come back as the message to show (empty when done); a database
// failure throws DbError with nothing written.

#include "core/data/currency.h"
#include "core/rules/references.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace CardMoney {
// --- the card rules these saves read ---
// The recharge ratio of a member level (`djjf.czfs`): 1 without a level row
// or when the value is not a number.
double levelRatio(const QString& level);
// "缴费100元，冲入卡内" + ratio × 100 + "元".
QString ratioText(double ratio);
// The amount a recharge puts on the card: paid × ratio, to the fen (half away
// from zero), since a card holds whole fen.
Currency storedValue(Currency paid, double ratio);
// The staff commission of card money by [ywytc]: Trunc(amount ÷ credit) ×
// creditget in exact decimals; nothing when the step `credit` is not above 0
// or the commission is beyond what money holds.
std::optional<double> commission(Currency amount);
// The refusal shown when the commission step cannot be used.
QString commissionRefusal();
// Appends a row to the staff commission journal `introducemember`, dated today.
// `kind` names the business ("折扣卡客户充值", "业务员介绍客户", ...); `money`
// is the money of the business (negative for refunds). Inside the caller's
// write: a staff member no longer stored earns nothing and the save is refused
// by name (RecordEdit::Refused).
void bookCommission(const QString& memberName, const QString& card, const QString& cardKind,
                    const QString& kind, double amount, const References::Chosen& staff, Currency money);

// A count-card package of a family, as the price list shows it.
struct Package {
    QString price; // `fjine` as plain text ("100", "99.5")
    double uses = 0;
};
QList<Package> packages(const QString& family);

// --- stored-value recharge ---
// The typed amount: nothing unless it is money paid, in whole fen, other than
// 0 (negative amounts correct the balance down, to 0 at most).
std::optional<Currency> rechargeAmount(const QString& amountText);
QString recharge(const References::Chosen& member, const QString& amountText, const References::Chosen& staff,
                 const QString& note, const QDate& day);

// --- count-card recharge ---
// Amount and price as whole numbers: text that is not one counts as 0.
qint64 wholeNumber(const QString& text);
// The uses an amount buys at a package price and its uses per package.
struct CountPlan {
    double uses = 0;
    // At 确定, in this order: "请填写正确的储值规则" (price below 1, no uses per
    // package), "请填写正确的储值金额" (no uses to add), "储值金额必须是储值规则金额的倍数".
    QString refusal;
    // On leaving the amount: the rule, then the multiple (an amount that buys
    // nothing yet is no mistake there).
    QString leaving;
};
CountPlan countPlan(const QString& amountText, const QString& priceText, double usesPerPackage);
// The package is read again by family and price, so a price changed in the
// settings meanwhile is never sold at the old uses. A negative amount takes
// uses back, down to the uses left at most.
QString countRecharge(const References::Chosen& member, const QString& amountText, const QString& priceText,
                      const References::Chosen& staff, const QString& note, const QDate& day);

// --- count-card use ---
struct Use {
    References::Chosen member;
    QString usesText; // uses to consume
    QString docNo;    // 自定义单据号
    QString note;
    References::Chosen staff;
    QDate day;
};
// The uses, a whole number of at least 1, must be covered by the uses left as
// read inside the save.
QString use(const Use& u);
// Gives the uses of the use record back to its member and deletes the record.
QString removeUse(qint64 id);

// --- refunds: the card is stopped and emptied ---
// A stored-value card pays back at most its balance as shown, read inside the save.
QString refund(const References::Chosen& member, const QString& amountText, const References::Chosen& staff,
               const QString& note, const QDate& day);
// What the uses left on a count card were paid: the card's recharge journal
// since its last refund gives the price per use; 0 for a card without paid
// uses (given in the member editor or imported). Today's packages play no part.
Currency paidForUsesLeft(const QSqlRecord& member);
// The question asked before a count-card refund above what the uses left were
// paid, naming both amounts; empty when there is none to ask (or when the save
// refuses the refund anyway).
QString countRefundQuestion(const QString& code, const QString& amountText, const QString& staff);
// Without `beyondPaidAgreed` a refund above the paid amount comes back with
// that question instead of being saved.
QString countRefund(const References::Chosen& member, const QString& amountText,
                    const References::Chosen& staff, const QString& note, const QDate& day,
                    bool beyondPaidAgreed = false);
} // namespace CardMoney
