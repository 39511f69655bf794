/*
 * Turns each money operation into one signed row of the fund journal `gsccmx`. The operation
 * writers choose the sign and the kind, then pass the row to write(). Most of them go through
 * cashRow, which names CashFlow as the account, so those rows move no balance. supplierSettlement
 * names a real fund account, so write() also calls changeAccount to move that account's stored
 * balance. The two remove functions delete journal rows by the same texts the writers stored.
 */
#include "core/rules/fundmovement.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"

namespace {
// Maps the settlement outcome to one of four kind texts supplied by the caller, so purchases and
// returns share one mapping; a Settled value outside the four cases falls back to `inFull`.
QString kindOf(FundMovement::Settled how, const QString& inFull, const QString& discount,
               const QString& shortOf, const QString& over) {
    switch (how) {
    case FundMovement::Settled::InFull:
        return inFull;
    case FundMovement::Settled::Discount:
        return discount;
    case FundMovement::Settled::Short:
        return shortOf;
    case FundMovement::Settled::Over:
        return over;
    }
    return inFull;
}

// Every row written here names CashFlow as its account, so write() never calls changeAccount for
// these rows.
void cashRow(Currency amount, const QString& kind, const QString& staff, const QString& party,
             const QString& source, const QString& reference, const QDate& date) {
    FundMovement::write({FundMovement::CashFlow, amount, kind, staff, party, source, reference, date});
}
} // namespace

// The count-card kinds are the settings' card-kind name followed by the plain kind text, so
// removeForJournal must be given this combined text, not Kind::CardRecharge.
QString FundMovement::Kind::countCardRecharge() {
    return CardKind2 + CardRecharge;
}
QString FundMovement::Kind::countCardRefund() {
    return CardKind2 + CardRefund;
}

void FundMovement::write(const Row& row) {
    dm->ExecSQL(
        "insert into gsccmx (kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {Db::text(row.account), row.amount.toDb(), Db::text(row.kind), Db::text(row.staff),
         Db::text(row.party), Db::text(row.source), Db::text(row.reference), Clock::dateText(row.date)});
    // The journal row is inserted first and the balance moved second, both through `dm`.
    if (row.account != CashFlow) changeAccount(row.account, row.amount);
}

void FundMovement::changeAccount(const QString& account, Currency amount) {
    QSqlQuery q = dm->OpenSQL("select jine from gscc where bianhao = ?", {account});
    // An account with no `gscc` row is left unchanged, but the journal row written before this
    // call stays.
    if (!q.next()) return;
    // Kept in whole fen: the balance as shown plus the amount to the fen.
    const Currency balance =
        (Currency::fromDb(q.value(0)).rounded(2) + amount.rounded(2)).checked("资金账户的余额");
    // Releases the select's result before the update runs on the same row.
    q.finish();
    dm->ExecSQL("update gscc set jine = ? where bianhao = ?", {balance.toDb(), account});
}

// Due 100: paid 90 with the box ticked is Discount, and paid 100 ticked is also Discount (paid <=
// due); paid 110 ticked is Over; paid 90 unticked is Short.
FundMovement::Settled FundMovement::settled(Currency due, Currency paid, bool differenceIsDiscount) {
    // Only what is still owed can be forgiven; an overpayment stays a debt.
    if (differenceIsDiscount && paid <= due) return Settled::Discount;
    if (paid < due) return Settled::Short;
    if (paid > due) return Settled::Over;
    return Settled::InFull;
}

void FundMovement::sale(Currency cash, const QString& staff, const QString& member, const QString& serial,
                        const QDate& date) {
    if (cash.isZero()) return; // a sale paid wholly by card moves no cash
    cashRow(cash, Kind::Sale, staff, member, Source::Sales, serial, date);
}

void FundMovement::purchase(Settled how, Currency paid, Currency otherCosts, const QString& staff,
                            const QString& supplier, const QString& serial, const QDate& date) {
    const QString kind =
        kindOf(how, Kind::Purchase, Kind::PurchaseDiscount, Kind::PurchaseOwing, Kind::PurchaseCredit);
    // Money out: paid 100 with other costs 5 writes −105; the sum is checked before it is negated,
    // so a total money cannot hold is refused.
    cashRow(-(paid + otherCosts).checked("付款金额与其他费用之和"), kind, staff, supplier, Source::Purchase,
            serial, date);
}

void FundMovement::supplierReturn(Settled how, Currency received, Currency otherCosts, const QString& staff,
                                  const QString& supplier, const QString& serial, const QDate& date) {
    const QString kind =
        kindOf(how, Kind::Return, Kind::ReturnDiscount, Kind::ReturnOwing, Kind::ReturnCredit);
    // Money in, net of costs: received 50 with costs 8 writes +42, and costs above the amount
    // received give a negative row.
    cashRow((received - otherCosts).checked("收款金额减去其他费用"), kind, staff, supplier,
            Source::SupplierReturn, serial, date);
}

void FundMovement::cardRecharge(Currency paid, const QString& staff, const QString& member, qint64 id,
                                const QDate& date) {
    // `lsh` holds the new card row's id as text, and removeForJournal matches it in the same form.
    cashRow(paid, Kind::CardRecharge, staff, member, Source::Recharge, QString::number(id), date);
}

void FundMovement::countCardRecharge(Currency paid, const QString& staff, const QString& member, qint64 id,
                                     const QDate& date) {
    cashRow(paid, Kind::countCardRecharge(), staff, member, Source::CountCard, QString::number(id), date);
}

void FundMovement::cardRefund(Currency refunded, const QString& staff, const QString& member, qint64 id,
                              const QDate& date) {
    // Negated because a refund pays money out, while the caller passes it as a positive amount.
    cashRow(-refunded, Kind::CardRefund, staff, member, Source::Recharge, QString::number(id), date);
}

void FundMovement::countCardRefund(Currency refunded, const QString& staff, const QString& member, qint64 id,
                                   const QDate& date) {
    cashRow(-refunded, Kind::countCardRefund(), staff, member, Source::CountCard, QString::number(id), date);
}

void FundMovement::supplierSettlement(Direction direction, const QString& account, Currency amount,
                                      const QString& staff, const QString& supplier, const QDate& date) {
    const bool in = direction == Direction::SupplierPaysCompany;
    // The direction picks both the sign and the kind; this is the only writer that names a fund
    // account, so only it moves a `gscc` balance.
    write({account, in ? amount : -amount, in ? Kind::SupplierPaysCompany : Kind::CompanyPaysSupplier, staff,
           supplier, QString(), QString(), date});
}

void FundMovement::otherIncome(Currency amount, const QString& staff, const QString& item, qint64 id,
                               const QDate& date) {
    // The income or expense item goes in the party column, and no source table is named.
    cashRow(amount, Kind::OtherIncome, staff, item, QString(), QString::number(id), date);
}

void FundMovement::otherExpense(Currency amount, const QString& staff, const QString& item, qint64 id,
                                const QDate& date) {
    cashRow(-amount, Kind::OtherExpense, staff, item, QString(), QString::number(id), date);
}

void FundMovement::removeForDocument(const QString& source, const QString& serial) {
    // Deletes every journal row stored under that source table and serial; it does not call
    // changeAccount.
    dm->ExecSQL("delete from gsccmx where gl = ? and lsh = ?", {source, serial});
}

void FundMovement::removeForJournal(const QString& kind, qint64 id) {
    // Matches the kind and the id as text, exactly as the writers stored them.
    dm->ExecSQL("delete from gsccmx where mx = ? and lsh = ?", {kind, QString::number(id)});
}
