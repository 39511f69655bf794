#pragma once
// The one stock-change rule: every document that moves goods adds a signed
// quantity to the row of (goods, warehouse) in `kc` inside its own save or
// delete, and the opposite change when it is deleted. Stocktaking alone sets a
// quantity instead. Stock is added and read at the quantity's four decimals
// (Quantity), so no binary residue builds up in a row or tips a comparison.

#include "core/data/quantity.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

namespace StockChange {
// The `sp.sfjkc` value of service goods: statements bind it.
inline const QString ServiceGoods = QStringLiteral("否");
// Whether a goods row, or the `sfjkc` value a bill's line carries, is a
// service goods, which keeps no stock.
bool isService(const QSqlRecord& goods);
bool isService(const QVariant& sfjkc);

// Whether the goods take part in stock: service goods never move. Codes not
// in `sp` count as stock goods.
bool isKeptInStock(const QString& goods);

// Adds `quantity` (negative takes away) to the stock of `goods` in `warehouse`
// and creates the row when it is missing, so a first movement out of an empty
// warehouse leaves a negative row. No lower bound, no limit test; a stock
// beyond what a quantity holds is refused (RecordEdit::Refused naming the
// goods and the warehouse), so that the caller's save rolls back. The row is
// read and written inside the save, the sum to four decimals. Service goods
// are left alone; returns whether stock moved. Runs in the caller's open
// transaction on the main connection; a database error propagates (DbError)
// so that the caller rolls back the whole document.
bool apply(const QString& goods, const QString& warehouse, double quantity);

// The stock of `goods` over all warehouses (0 without rows).
Quantity total(const QString& goods);

// The stock of `goods` in `warehouse`; none when the warehouse has no stock
// row of it (a row holding 0 is a row).
std::optional<Quantity> held(const QString& goods, const QString& warehouse);
} // namespace StockChange
