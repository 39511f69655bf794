/*
 * Saves and deletes returns to suppliers through the shared supplier-document helpers with
 * ReturnKind, adding only the gsthc line rows and the stock movements. The save writes the head
 * first, because its serial keys every line. The delete reverses the head, puts each saved
 * quantity back into the warehouse it left, then removes the rows. Each runs in one immediate
 * transaction that is committed only at the end.
 */
#include "stock/supplierreturn.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

using SupplierDoc::ReturnKind;

QString SupplierReturn::check(const Bill& bill) {
    return SupplierDoc::check(bill, ReturnKind);
}

QString SupplierReturn::save(const Bill& bill, QString* number) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    References::require(SupplierDoc::references(bill));
    const QString serial = SupplierDoc::writeHead(bill, ReturnKind, number);
    const QString date = Clock::dateText(bill.date);
    for (const Line& l : bill.lines) {
        dm->ExecSQL(
            "insert into gsthc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, xjjine, avgprice, "
            "ywybianhao, khbianhao, rq, zhekou) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {serial, l.goods, bill.warehouse, l.price.toDb(), l.quantity, l.amount.toDb(), l.avgPrice.toDb(),
             bill.staff, bill.supplier, date, l.discount});
        // The quantity is negated because goods leave the warehouse: returning 3 of a stock of 10
        // leaves 7.
        StockChange::apply(l.goods, bill.warehouse, -l.quantity);
    }
    tx.commit();
    return serial;
}

bool SupplierReturn::remove(const QString& serial) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    if (!SupplierDoc::reverseHead(ReturnKind, serial)) return false;
    for (const SupplierDoc::SavedLine& l : SupplierDoc::savedLines(ReturnKind, serial))
        StockChange::apply(l.goods, l.warehouse, l.quantity);
    SupplierDoc::removeRows(ReturnKind, serial);
    tx.commit();
    return true;
}

QString SupplierReturn::linesSql() {
    return SupplierDoc::linesSql(ReturnKind);
}
