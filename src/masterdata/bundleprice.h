#pragma once
// The retail price of a bundle goods, set from the total of its parts, without
// the dialog that proposes it.

#include "core/data/currency.h"

#include <QString>

namespace BundlePrice {
// Sets the retail price of the goods; throws DbError, RecordEdit::Gone when
// the goods is no longer stored (nothing written).
void write(const QString& goods, Currency price);
} // namespace BundlePrice
