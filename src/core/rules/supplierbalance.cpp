/*
 * Reads and writes the three balance columns of one supplier's row in `gy` through `dm`, and
 * appends or removes that supplier's rows in the `gyhk` ledger. `netted`, `offsetted` and
 * `changed` only compute new balances from old ones. `change`, `net` and `offset` read the stored
 * row, apply one of those computations and write the three columns back. `net` and `offset` skip
 * the write when nothing moved.
 */
#include "core/rules/supplierbalance.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"

#include <optional>

namespace {
// Writes all three columns in one statement: payable to `yucunje`, receivable to `qiankuanje`,
// paid to `jiesuanje`, the same order `find` reads them in.
void store(const QString& supplier, const SupplierBalance::Balances& b) {
    dm->ExecSQL("update gy set yucunje = ?, qiankuanje = ?, jiesuanje = ? where bianhao = ?",
                {b.payable.toDb(), b.receivable.toDb(), b.paid.toDb(), supplier});
}

// Money owed and paid is kept in whole fen.
Currency fen(Currency c) {
    return c.rounded(2);
}
} // namespace

namespace {
std::optional<SupplierBalance::Balances> find(const QString& supplier) {
    QSqlQuery q = dm->OpenSQL("select yucunje, qiankuanje, jiesuanje from gy where bianhao = ?", {supplier});
    // No matching row gives nullopt rather than zeros, so `change` can leave an unknown supplier
    // alone while `read` turns it into zeros.
    if (!q.next()) return std::nullopt;
    return SupplierBalance::Balances{Currency::fromDb(q.value(0)), Currency::fromDb(q.value(1)),
                                     Currency::fromDb(q.value(2))};
}
} // namespace

SupplierBalance::Balances SupplierBalance::read(const QString& supplier) {
    return find(supplier).value_or(Balances{});
}

SupplierBalance::Balances SupplierBalance::netted(Balances b) {
    const Currency q = b.receivable, y = b.payable;
    // A zero side returns unchanged, even if the other side is negative: Q 0, Y −5 stays as it is.
    if (q.isZero() || y.isZero()) return b;
    // Q 30, Y 50 takes the `q < y` branch: Y becomes 20 and Q becomes 0.
    if (q > y) {
        b.receivable = q - y;
        b.payable = Currency();
    } else if (q < y) {
        b.payable = y - q;
        b.receivable = Currency();
    } else {
        b.payable = b.receivable = Currency();
    }
    return b;
}

SupplierBalance::Balances SupplierBalance::offsetted(Balances b) {
    // Example with both sides negative: Q −20, Y −10. The first step gives Y −10 − (−20) = 10 and
    // Q 0, so the second step is skipped and `netted` sees Q zero.
    if (b.receivable < Currency()) {
        // The subtraction goes through `checked` with the column's name, as in `changed`, so a sum
        // out of range is refused instead of stored.
        b.payable = (b.payable - b.receivable).checked("供货商的应付金额");
        b.receivable = Currency();
    }
    if (b.payable < Currency()) {
        b.receivable = (b.receivable - b.payable).checked("供货商的应收欠款");
        b.payable = Currency();
    }
    return netted(b);
}

SupplierBalance::Balances SupplierBalance::changed(const Balances& b, const Change& c, Netting netting) {
    // A balance money cannot hold is refused here, never written capped;
    // the netting only brings balances nearer to nought.
    const Balances sum{(fen(b.payable) + fen(c.payable)).checked("供货商的应付金额"),
                       (fen(b.receivable) + fen(c.receivable)).checked("供货商的应收欠款"),
                       (fen(b.paid) + fen(c.paid)).checked("供货商的已付金额")};
    // With Skip the sums come back as they are, so both balances may stay non-zero.
    return netting == Netting::After ? netted(sum) : sum;
}

void SupplierBalance::change(const QString& supplier, const Change& c, Netting netting) {
    const std::optional<Balances> before = find(supplier);
    // An unknown supplier writes nothing and raises no error.
    if (before) store(supplier, changed(*before, c, netting));
}

void SupplierBalance::net(const QString& supplier) {
    const Balances before = read(supplier);
    const Balances after = netted(before);
    // The defaulted `==` compares all three fields, so an update runs only when the netting moved
    // a balance.
    if (!(after == before)) store(supplier, after);
}

void SupplierBalance::offset(const QString& supplier) {
    const Balances before = read(supplier);
    const Balances after = offsetted(before);
    if (!(after == before)) store(supplier, after);
}

qint64 SupplierLedger::write(const Row& row) {
    QSqlQuery q =
        dm->OpenSQL("insert into gyhk (riqi, khbianhao, ywy, leixing, jine, caozuo, beizhu, zhanghao) values "
                    "(?, ?, ?, ?, ?, ?, ?, ?)",
                    {Clock::dateText(row.date), Db::text(row.supplier), Db::text(row.staff),
                     Db::text(row.kind), row.amount.toDb(), Db::text(row.document), Db::text(row.note),
                     row.account.isEmpty() ? QVariant() : QVariant(row.account)});
    return Db::lastInsertId(q).toLongLong();
}

void SupplierLedger::removeForDocument(const QString& serial) {
    dm->ExecSQL("delete from gyhk where caozuo = ?", {serial});
}
