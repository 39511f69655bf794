#pragma once
// The business work of the supplier settlement window: money paid by the
// company to a supplier ("减应付") or by the supplier to the company
// ("减欠款") outside any document, always on the default fund account.

#include "core/data/currency.h"
#include "core/rules/fundmovement.h"
#include "core/rules/references.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

namespace SupplierSettlement {
// The account for the money on members' stored-value cards; never a settlement's.
inline const QString MemberCardAccount = QStringLiteral("FD000001KH000000");

struct Account {
    QString code; // `gscc.bianhao`; empty when no account is the default
    QString text; // `leixing` + `kahao`, as users know the account
};
// The first fund account whose `sfmr` is "是".
Account defaultAccount();

// "减欠款" for money from the supplier, "减应付" for money to it.
QString kindText(FundMovement::Direction direction);

struct Payment {
    QString supplier;   // supplier code
    QString account;    // fund account code
    QString amountText; // as typed in "本次还款："
    FundMovement::Direction direction = FundMovement::Direction::SupplierPaysCompany;
    References::Chosen staff; // the handler chosen (code and name)
    QString note;             // "备注："
    QDate date;               // "还款日期："
};

struct Result {
    QString error;       // the message to show; empty on success
    qint64 ledgerId = 0; // the new `gyhk` row, for the printout
    bool ok() const { return error.isEmpty(); }
};

// "确认打款": checks the payment, then in one transaction changes the
// supplier's balance, the account's balance, appends the fund movement and the
// ledger row, and runs "抵冲". Either all of it is written or nothing.
Result pay(const Payment& payment);

// The variables of the printout "ghs往来打款" for a ledger row: "姓名" (the
// supplier's name), "经办人" (the staff name), "帐号" (the account as users know
// it) and "兑付金额大写" (the amount in Chinese capitals).
QHash<QString, QVariant> printVariables(qint64 ledgerId);

// "抵冲" on its own; returns the database's message on failure, else empty.
QString offset(const QString& supplier);

// The row of the supplier list whose code is `code` as the database compares
// codes (the case of A to Z aside), so that "GHS1" never lands on "GHS10"; -1
// when there is none.
int rowOfCode(const QAbstractItemModel& suppliers, int codeColumn, const QString& code);
} // namespace SupplierSettlement
