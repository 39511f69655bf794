#include "core/data/quantity.h"

Quantity Quantity::fromDouble(double value) {
    return of(Currency::fromDouble(value));
}

Quantity Quantity::fromDb(const QVariant& value) {
    return of(Currency::fromDb(value));
}

std::optional<Quantity> Quantity::tryParse(const QString& text) {
    const std::optional<Currency> c = Currency::tryParse(text);
    return c ? std::optional(of(*c)) : std::nullopt;
}

QString Quantity::toString() const {
    QString s = asMoney().toString(4);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s;
}
