/*
 * Carries out supplier settlements. pay validates a Payment, then in one immediate transaction
 * changes the supplier balance, records the fund movement and a gyhk ledger row, and nets the
 * balance. The new ledger id it returns feeds printVariables for the printout. defaultAccount
 * supplies the account the window pays from, offset runs the netting alone, and rowOfCode finds a
 * supplier in the window's list.
 */
#include "finance/suppliersettlement.h"

#include "core/data/codenames.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/supplierbalance.h"

#include <QAbstractItemModel>

SupplierSettlement::Account SupplierSettlement::defaultAccount() {
    QSqlQuery q = dm->OpenSQL("select bianhao, leixing, kahao from gscc where sfmr = ? limit 1",
                              {QStringLiteral("是")});
    // With no default account both fields are empty, which check later rejects as 没有默认资金帐户.
    if (!q.next()) return {};
    return {q.value(0).toString(), q.value(1).toString() + q.value(2).toString()};
}

QString SupplierSettlement::kindText(FundMovement::Direction direction) {
    // Any direction other than SupplierPaysCompany gets CompanyPaid.
    return direction == FundMovement::Direction::SupplierPaysCompany ? SupplierLedger::Kind::SupplierPaid
                                                                     : SupplierLedger::Kind::CompanyPaid;
}

namespace {
// Checks run in order and the first failure's message is returned. amount is set once parsing is
// reached, supplierName only when every check passes. An empty result means valid.
QString check(const SupplierSettlement::Payment& p, Currency* amount, QString* supplierName) {
    if (p.account.isEmpty() || !dm->Exists("select 1 from gscc where bianhao = ?", {p.account}))
        return QStringLiteral("没有默认资金帐户，不能打款");
    // Case is ignored, so "fd000001kh000000" is rejected too.
    if (p.account.compare(SupplierSettlement::MemberCardAccount, Qt::CaseInsensitive) == 0)
        return QStringLiteral("不能选择会员卡帐号");
    bool ok = false;
    *amount = Currency::parse(p.amountText, &ok);
    // Unparsable text, "0" and "-5" all give the same message.
    if (!ok || *amount <= Currency()) return QStringLiteral("请填写本次打款金额");
    if (p.staff.code.trimmed().isEmpty()) return QStringLiteral("请填写经办人");
    if (const QString gone = References::firstGone({{References::Kind::Staff, p.staff}}); !gone.isEmpty())
        return gone;
    QSqlQuery q = dm->OpenSQL("select mingcheng from gy where bianhao = ?", {p.supplier});
    if (p.supplier.isEmpty() || !q.next()) return QStringLiteral("请选择供货商");
    *supplierName = q.value(0).toString();
    return {};
}
} // namespace

SupplierSettlement::Result SupplierSettlement::pay(const Payment& p) {
    Result result;
    try {
        // Checked inside the write: the supplier, the account and the handler
        // may have been deleted at another PC since they were chosen.
        Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
        // An early return after a failed check leaves without tx.commit(), so nothing is written.
        Currency amount;
        QString supplierName;
        result.error = check(p, &amount, &supplierName);
        if (!result.ok()) return result;

        const bool in = p.direction == FundMovement::Direction::SupplierPaysCompany;
        // Money from the supplier lowers what is payable; money to it lowers what is receivable.
        // Netting is skipped here because offset runs once after the ledger row.
        SupplierBalance::change(p.supplier,
                                in ? SupplierBalance::Change{.payable = amount}
                                   : SupplierBalance::Change{.receivable = amount},
                                SupplierBalance::Netting::Skip); // "抵冲" below nets it
        FundMovement::supplierSettlement(p.direction, p.account, amount, p.staff.code, supplierName, p.date);
        result.ledgerId = SupplierLedger::write(
            {p.date, p.supplier, p.staff.code, kindText(p.direction), amount, QString(), p.note, p.account});
        SupplierBalance::offset(p.supplier);
        tx.commit();
    } catch (const DbError& e) {
        // Any database failure returns before commit, with ledgerId 0.
        return {e.reason(), 0};
    }
    return result;
}

QHash<QString, QVariant> SupplierSettlement::printVariables(qint64 ledgerId) {
    QSqlQuery q =
        dm->OpenSQL("select " + CodeNames::name("gy", "mingcheng", "h.khbianhao") + ", " +
                        CodeNames::name("yewuyuan", "mingcheng", "h.ywy") + ", " +
                        "(select coalesce(a.leixing, '') || coalesce(a.kahao, '') from gscc a where "
                        "a.bianhao = h.zhanghao limit 1), h.jine "
                        "from gyhk h where h.id = ?",
                    {ledgerId});
    // An unknown ledger id gives an empty hash. A null leixing or kahao counts as empty text
    // rather than emptying the account text.
    if (!q.next()) return {};
    return {{"姓名", q.value(0).toString()},
            {"经办人", q.value(1).toString()},
            {"帐号", q.value(2).toString()},
            {"兑付金额大写", Tdm::MoneyToChinese(Currency::fromDb(q.value(3)))}};
}

QString SupplierSettlement::offset(const QString& supplier) {
    try {
        Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
        SupplierBalance::offset(supplier);
        tx.commit();
    } catch (const DbError& e) {
        return e.reason();
    }
    return {};
}

// A linear scan returning the first matching row, compared with Db::sameText.
int SupplierSettlement::rowOfCode(const QAbstractItemModel& suppliers, int codeColumn, const QString& code) {
    for (int row = 0; row < suppliers.rowCount(); ++row) {
        if (Db::sameText(suppliers.index(row, codeColumn).data().toString(), code)) return row;
    }
    return -1;
}
