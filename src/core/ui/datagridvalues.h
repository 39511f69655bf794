#pragma once
// How the data grid keys its fields and shows its figures; shared by the
// grid's parts (view, proxy, footer, filter row, layout, export).

#include "core/data/currency.h"

#include <QString>
#include <QVariant>

namespace DataGridValues {
inline QString key(const QString& field) {
    return field.toLower();
}

// Up to four places, no trailing zeros, never an exponent (or exactly
// `decimals` places); rounded as money is.
inline QString plainNumber(double v, int decimals) {
    return decimals >= 0 ? fixedText(v, decimals) : shortText(v);
}
} // namespace DataGridValues
