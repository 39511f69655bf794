#pragma once
// How the data grid keys its fields and shows its figures; shared by the
// grid's parts (view, proxy, footer, filter row, layout, export).

#include "core/data/currency.h"
#include "core/data/quantity.h"

#include <QString>
#include <QVariant>

namespace DataGridValues {
inline QString key(const QString& field) {
    return field.toLower();
}

inline bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Up to four places, no trailing zeros, never an exponent; rounded as money
// and quantities are (Currency, Quantity).
inline QString plainNumber(double v, int decimals) {
    if (decimals >= 0) return fixedText(v, decimals);
    if (const Quantity q = Quantity::fromDouble(v); q.fits()) return q.toString();
    QString s = QString::number(v, 'f', 4);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return s;
}
} // namespace DataGridValues
