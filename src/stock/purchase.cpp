/*
 * Saves and removes purchases, each in one immediate transaction, keeping the moving average price
 * and stock in step with the lines. Saving writes the head, then each line's row, average and
 * stock in turn. Removing reverses the head, then each saved line's average and stock, and only
 * then deletes the rows.
 */
#include "stock/purchase.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

namespace {
using SupplierDoc::PurchaseKind;

// The unit cost a line adds to (or takes from) the moving average.
Currency unitCost(Currency price, double discount, Currency extra) {
    // Example: price 10, discount 0.9 and extra 0.5 give 9.5.
    return price * discount + extra;
}
} // namespace

QString Purchase::check(const Bill& bill) {
    return SupplierDoc::check(bill, PurchaseKind);
}

Currency Purchase::extraPerUnit(Currency otherCosts, double pieces) {
    // Example: other costs of 30 over 12 pieces give 2.5 a piece; zero or negative pieces give a
    // default Currency, so no extra.
    return pieces > 0 ? Currency::fromDouble(otherCosts.toDouble() / pieces) : Currency();
}

QString Purchase::save(const Bill& bill, QString* number) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    // References are required before any row is written.
    References::require(SupplierDoc::references(bill));
    const QString serial = SupplierDoc::writeHead(bill, PurchaseKind, number);
    const QString date = Clock::dateText(bill.date);
    // Each line's cost enters the average before its own stock does, after the earlier lines'.
    const Currency extra = extraPerUnit(bill.otherCosts, quantity(bill).toDouble());
    for (const Line& l : bill.lines) {
        dm->ExecSQL("insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, "
                    "ywybianhao, khbianhao, xh, jhrq) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {serial, l.goods, bill.warehouse, l.price.toDb(), l.quantity, l.discount, l.amount.toDb(),
                     bill.staff, bill.supplier, Db::text(l.xh), date});
        dm->UpdateAvgPrice(l.goods, l.quantity, unitCost(l.price, l.discount, extra));
        StockChange::apply(l.goods, bill.warehouse, l.quantity);
    }
    tx.commit();
    return serial;
}

bool Purchase::remove(const QString& serial) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    const std::optional<SupplierDoc::SavedHead> head = SupplierDoc::reverseHead(PurchaseKind, serial);
    // With no saved head, false comes back without a commit.
    if (!head) return false;
    // The saved other costs and piece count give the same extra per unit the save added, so the
    // average is taken back at the cost it entered with.
    const Currency extra = extraPerUnit(head->otherCosts, head->pieces);
    for (const SupplierDoc::SavedLine& l : SupplierDoc::savedLines(PurchaseKind, serial)) {
        dm->UpdateAvgPrice(l.goods, -l.quantity, unitCost(l.price, l.discount, extra));
        StockChange::apply(l.goods, l.warehouse, -l.quantity);
    }
    SupplierDoc::removeRows(PurchaseKind, serial);
    tx.commit();
    return true;
}

QString Purchase::linesSql() {
    return SupplierDoc::linesSql(PurchaseKind);
}
