#pragma once
// Conversion between ordinary stock and gift stock, without widgets. Goods to
// gift takes a quantity off a stock row and adds it to the gift row of the same
// goods code (made when missing); gift to goods does the opposite into a chosen
// warehouse. Each conversion is journalled in `dhkc` with its cost value
// (quantity x the goods' average cost, negative back to goods) and written in
// one transaction: all of it or nothing.

#include "core/rules/references.h"

#include <QString>

namespace GiftConversion {
// The quantity typed: text that is not a number counts as 0.
double parseQuantity(const QString& text);
// The points a gift costs as typed: text that is not a number counts as 10.
double parsePoints(const QString& text);
// Why a quantity cannot be converted (0 or less), or empty.
QString quantityRefusal(double quantity);

// Goods to gift from the stock row (goods, warehouse). Returns the refusal
// (nothing written) or an empty text; DbError rolls everything back. The
// goods and the warehouse are read inside the transaction: one deleted
// meanwhile is refused by name.
QString toGift(const References::Chosen& goods, const References::Chosen& warehouse, double quantity,
               double points);
// Gift to goods from the gift row `giftId` into `warehouse`, re-reading the
// gift stock, its goods and the warehouse inside the transaction.
QString toGoods(int giftId, const References::Chosen& warehouse, double quantity);
} // namespace GiftConversion
