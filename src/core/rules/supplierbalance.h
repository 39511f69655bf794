#pragma once
// Supplier balances and the supplier ledger. Each supplier row of `gy` keeps
// what the company owes it (`yucunje`, payable), what it owes the company
// (`qiankuanje`, receivable) and what documents paid it (`jiesuanje`).
// Purchases, returns, their deletes and the settlement change them, and every
// change ends with the netting, which leaves at most one of the two balances
// non-zero. Everything here runs in the caller's open transaction on the main
// connection; database errors propagate as DbError.

#include "core/data/currency.h"

#include <QDate>
#include <QString>

namespace SupplierBalance {
struct Balances {
    Currency payable;    // `yucunje`
    Currency receivable; // `qiankuanje`
    Currency paid;       // `jiesuanje`
    bool operator==(const Balances&) const = default;
};
// Null columns count as 0; an unknown supplier gives all zeros.
Balances read(const QString& supplier);

// The netting on (receivable Q, payable Y): when both are non-zero the smaller
// is taken from the larger and set to 0 (both 0 when equal). Negative values
// take part as they are: Q −20, Y 50 gives Q 0, Y 70.
Balances netted(Balances b);
// "抵冲": a negative balance first moves to the other side, then the netting.
Balances offsetted(Balances b);

// What an operation adds to the three columns.
struct Change {
    Currency paid;
    Currency payable;
    Currency receivable;
};
// Documents whose difference is taken as a discount change `jiesuanje` only
// and skip the netting.
enum class Netting { After, Skip };
// The balances after the change: stored and added amounts taken to the fen,
// then the netting unless skipped. A balance money cannot hold is refused
// (RecordEdit::Refused naming it), so the caller's save rolls back.
Balances changed(const Balances& b, const Change& c, Netting netting = Netting::After);
// Reads the supplier's row (in the caller's transaction), applies the change
// and writes the three columns; an unknown supplier is left alone.
void change(const QString& supplier, const Change& c, Netting netting = Netting::After);
// The netting of the supplier's stored balances.
void net(const QString& supplier);
// "抵冲" of the supplier's stored balances.
void offset(const QString& supplier);
} // namespace SupplierBalance

// The supplier ledger `gyhk`: one row per balance-changing event.
namespace SupplierLedger {
namespace Kind {
inline const QString PayableUp = QStringLiteral("加应付，减欠款");    // document: company owes more
inline const QString ReceivableUp = QStringLiteral("加欠款，减应付"); // document: supplier owes more
inline const QString SupplierPaid = QStringLiteral("减欠款");         // settlement: supplier pays the company
inline const QString CompanyPaid = QStringLiteral("减应付");          // settlement: company pays the supplier
} // namespace Kind
// `beizhu` of document rows; the ledger window opens the document by it.
inline const QString PurchaseNote = QStringLiteral("进货");
inline const QString ReturnNote = QStringLiteral("公司退货");

struct Row {
    QDate date;
    QString supplier;
    QString staff;
    QString kind;
    Currency amount;  // always positive
    QString document; // `caozuo`: serial of the purchase or return; empty for settlements
    QString note;     // `beizhu`
    QString account;  // `zhanghao`: fund account of a settlement; documents leave it Null
};
// Appends the row and returns its id.
qint64 write(const Row& row);
// A purchase or return delete removes its row by the document's serial.
void removeForDocument(const QString& serial);
} // namespace SupplierLedger
