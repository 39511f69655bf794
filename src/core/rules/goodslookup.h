#pragma once
// How the document windows find goods and ask about stock. A barcode is not
// unique among goods, so a scan finds a list, narrowed to the goods the
// document may take; a bill's line is weighed against the warehouse's stock
// together with the lines of the same goods already on the bill. Goods codes
// compare here as the database compares them, so the lines of a bill and the
// rows of `sp` and `kc` agree on which goods is which. Quantities are weighed
// at their four decimals: with 0.3 in stock and 0.1 on the bill, 0.2 more fits.

#include "core/data/quantity.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

namespace GoodsLookup {
// Which goods a document takes by barcode: every goods; or, with `stockedIn`,
// those with a stock row in that warehouse (whatever its quantity), and then
// service goods too when `serviceGoods`.
struct Scope {
    QString stockedIn;
    bool serviceGoods = false;
};

// The statement that lists the goods of `barcode` within `scope`, oldest
// first: the `columns` of `sp`, and the values to bind.
struct Statement {
    QString sql;
    QVariantList params;
};
Statement byBarcode(const QString& barcode, const Scope& scope, const QString& columns = "*");

// The first `limit` whole goods rows of `barcode` within `scope`; two tell
// whether the user must choose among them.
QList<QSqlRecord> findByBarcode(const QString& barcode, const Scope& scope, int limit = 2);

// Whether two goods codes name the same goods. The database holds codes
// unique without regard to the case of the letters A to Z (its `=` on
// `sp.bianhao`), and a bill's lines compare them the same way.
bool sameCode(const QString& a, const QString& b);

// A line of a bill as the stock question sees it.
struct BillLine {
    QString goods;
    Quantity quantity;
};

// The stock question of a bill: the stock row of the goods in the warehouse
// against what the bill's lines already take of it.
struct StockCheck {
    bool held = false; // the warehouse has a stock row of the goods
    Quantity stock;    // its quantity; 0 without a row
    Quantity onBill;   // the quantity of the lines of the same goods
    // Whether `wanted` more would take more than the stock holds.
    bool exceeds(Quantity wanted) const { return wanted + onBill > stock; }
    bool exceeds(double wanted) const { return exceeds(Quantity::fromDouble(wanted)); }
    // What is left for more lines.
    Quantity available() const { return stock - onBill; }
};
// `lines` are the bill's lines but the one being changed.
StockCheck stockCheck(const QString& goods, const QString& warehouse, const QList<BillLine>& lines);
} // namespace GoodsLookup
