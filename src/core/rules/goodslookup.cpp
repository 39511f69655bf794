/*
 * Finds goods by barcode and answers whether a bill's line fits the stock. byBarcode builds a
 * statement over `sp`, narrowed by a Scope to goods with a stock row in a warehouse, plus service
 * goods when asked. findByBarcode runs that statement with a row limit. stockCheck combines
 * StockChange::held with the bill's other lines of the same goods.
 */
#include "core/rules/goodslookup.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"

GoodsLookup::Statement GoodsLookup::byBarcode(const QString& barcode, const Scope& scope,
                                              const QString& columns) {
    // The column list is spliced into the SQL text, while the barcode is bound as a parameter.
    Statement s{QString("select %1 from sp where tiaoxingma = ?").arg(columns), {barcode}};
    if (!scope.stockedIn.isEmpty()) {
        // The stock row is looked up per goods found: a list of the warehouse's
        // whole stock would make every scan as slow as the stock is large.
        s.sql += " and (exists (select 1 from kc where kc.spbianhao = sp.bianhao and kc.ckbianhao = ?)";
        s.params << scope.stockedIn;
        if (scope.serviceGoods) {
            // A service goods qualifies even without a stock row in the warehouse.
            s.sql += " or sfjkc = ?";
            s.params << StockChange::ServiceGoods;
        }
        s.sql += ")";
    }
    // Ordering by id makes the first record the oldest goods, so the same scan always gives the
    // same order.
    s.sql += " order by id";
    return s;
}

QList<QSqlRecord> GoodsLookup::findByBarcode(const QString& barcode, const Scope& scope, int limit) {
    Statement s = byBarcode(barcode, scope);
    // The limit has to follow the `order by`, which is why it is appended only after byBarcode has
    // returned.
    s.sql += " limit ?";
    s.params << limit;
    QSqlQuery q = dm->OpenSQL(s.sql, s.params);
    QList<QSqlRecord> found;
    while (q.next())
        found << q.record();
    return found;
}

bool GoodsLookup::sameCode(const QString& a, const QString& b) {
    return Db::sameText(a, b);
}

GoodsLookup::StockCheck GoodsLookup::stockCheck(const QString& goods, const QString& warehouse,
                                                const QList<BillLine>& lines) {
    StockCheck c;
    // Without a stock row, `held` stays false and `stock` stays 0.
    if (const std::optional<Quantity> stock = StockChange::held(goods, warehouse)) {
        c.held = true;
        c.stock = *stock;
    }
    for (const BillLine& l : lines)
        if (sameCode(l.goods, goods)) c.onBill += l.quantity;
    return c;
}
