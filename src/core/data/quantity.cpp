/*
 * Builds Quantity values through Currency and keeps its raw ten-thousandths, so rounding, parsing,
 * printing and the range check follow Currency's rules.
 */
#include "core/data/quantity.h"

#include "core/data/recordedit.h"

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
    return asMoney().toShortString();
}

Quantity Quantity::checked(const QString& what) const {
    // Throws RecordEdit::Refused with the beyondQuantity message when the value does not fit.
    if (!fits()) throw RecordEdit::Refused(beyondQuantity(what));
    return *this;
}
