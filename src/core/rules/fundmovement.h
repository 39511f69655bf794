#pragma once
// The fund movements journal `gsccmx`: every operation that takes in or pays
// out money appends one row, inside the operation's own transaction on the
// main connection, so the movement exists exactly when the operation does.
// Amounts are signed (positive = money in). Only the supplier settlement names
// a fund account, whose balance `gscc.jine` moves by the same amount; every
// other kind is "现金流" and moves no account balance.

#include "core/data/currency.h"

#include <QDate>
#include <QString>

namespace FundMovement {
inline const QString CashFlow = QStringLiteral("现金流");

// Kinds of movement (`mx`).
namespace Kind {
inline const QString Sale = QStringLiteral("销售");
inline const QString Purchase = QStringLiteral("进货");
inline const QString PurchaseDiscount = QStringLiteral("优惠进货");
inline const QString PurchaseOwing = QStringLiteral("公司欠款进货");
inline const QString PurchaseCredit = QStringLiteral("公司结余进货");
inline const QString Return = QStringLiteral("公司退货");
inline const QString ReturnDiscount = QStringLiteral("公司优惠退货");
inline const QString ReturnOwing = QStringLiteral("供货商欠款退货");
inline const QString ReturnCredit = QStringLiteral("供货商结余退货");
inline const QString CardRecharge = QStringLiteral("客户储值");
inline const QString CardRefund = QStringLiteral("客户退卡");
inline const QString SupplierPaysCompany = QStringLiteral("供货商给公司打款");
inline const QString CompanyPaysSupplier = QStringLiteral("公司给供货商打款");
inline const QString OtherIncome = QStringLiteral("公司其他收入");
inline const QString OtherExpense = QStringLiteral("公司其他支出");
// The count-card kinds carry the card-kind name of the settings.
QString countCardRecharge(); // CardKind2 + "客户储值"
QString countCardRefund();   // CardKind2 + "客户退卡"
} // namespace Kind

// Source tables of the documents (`gl`); `lsh` then holds the document's serial.
namespace Source {
inline const QString Sales = QStringLiteral("yewuzhu");
inline const QString Purchase = QStringLiteral("jh");
inline const QString SupplierReturn = QStringLiteral("gsth");
inline const QString Recharge = QStringLiteral("hycz");
inline const QString CountCard = QStringLiteral("jchycz");
} // namespace Source

// One journal row. Empty texts are written as empty text, never Null.
struct Row {
    QString account;   // `kahao`: a fund account code or CashFlow
    Currency amount;   // signed
    QString kind;      // `mx`
    QString staff;     // handler's staff code
    QString party;     // display name of the counterparty or the income/expense item
    QString source;    // `gl`
    QString reference; // `lsh`: document serial or journal row id
    QDate date;
};
// Appends the row; a row naming a fund account also moves that account's balance.
void write(const Row& row);
// Moves the balance `gscc.jine` of a fund account, read in the caller's
// transaction, by the amount in whole fen; an unknown account is left alone.
void changeAccount(const QString& account, Currency amount);

// How a purchase or a return settled the difference between due and paid.
enum class Settled { InFull, Discount, Short, Over };
// Ticked "difference is a discount" wins unless more than due was paid, which
// stays Over; otherwise paid below due is Short.
Settled settled(Currency due, Currency paid, bool differenceIsDiscount);

// The writers of the operations; each runs in the caller's open transaction.
// A sale's cash part (negative for a return); no row when it is 0.
void sale(Currency cash, const QString& staff, const QString& member, const QString& serial,
          const QDate& date);
// −(paid + other costs), kind by `how`.
void purchase(Settled how, Currency paid, Currency otherCosts, const QString& staff, const QString& supplier,
              const QString& serial, const QDate& date);
// +(received − other costs), kind by `how`.
void supplierReturn(Settled how, Currency received, Currency otherCosts, const QString& staff,
                    const QString& supplier, const QString& serial, const QDate& date);
// Card business: `id` is the new `hycz` / `jchycz` row; amounts are positive.
void cardRecharge(Currency paid, const QString& staff, const QString& member, qint64 id, const QDate& date);
void countCardRecharge(Currency paid, const QString& staff, const QString& member, qint64 id,
                       const QDate& date);
void cardRefund(Currency refunded, const QString& staff, const QString& member, qint64 id, const QDate& date);
void countCardRefund(Currency refunded, const QString& staff, const QString& member, qint64 id,
                     const QDate& date);
// Supplier settlement on fund account `account`, whose balance moves with it;
// `amount` positive.
enum class Direction { SupplierPaysCompany, CompanyPaysSupplier };
void supplierSettlement(Direction direction, const QString& account, Currency amount, const QString& staff,
                        const QString& supplier, const QDate& date);
// Other income and expense: `id` is the new `gsqtsr` / `gsqtzc` row; `amount` positive.
void otherIncome(Currency amount, const QString& staff, const QString& item, qint64 id, const QDate& date);
void otherExpense(Currency amount, const QString& staff, const QString& item, qint64 id, const QDate& date);

// The deletes: a document's row by its source and serial (never by the visible
// number), an income or expense row by its kind and journal id.
void removeForDocument(const QString& source, const QString& serial);
void removeForJournal(const QString& kind, qint64 id);
} // namespace FundMovement
