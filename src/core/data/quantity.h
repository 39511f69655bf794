#pragma once
// Quantities and points (both are a Quantity) as fixed point: a whole number
// of ten-thousandths, the precision the database keeps them at, as money is
// kept (Currency). Sums and comparisons are exact at those four decimals:
// 0.7 + 0.1 is 0.8, 0.1 + 0.2 is not more than 0.3, and a value stored with a
// binary residue by an older program (0.7999999999999999) reads as the 0.8 it
// shows. The columns stay REAL; what is written is the value to four decimals.

#include "core/data/currency.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Quantity {
  public:
    constexpr Quantity() = default;
    static constexpr Quantity fromRaw(int64_t raw) { return Quantity(raw); }
    // Rounds half away from zero to 4 decimals, as Currency::fromDouble does;
    // a value beyond what money holds (or not finite) does not fit().
    static Quantity fromDouble(double value);
    static Quantity fromInt(int64_t units) { return fromRaw(units * Currency::Scale); }
    // A database value: Null and anything unreadable count as 0.
    static Quantity fromDb(const QVariant& value);
    // Plain decimal text, as Currency::tryParse reads it.
    static std::optional<Quantity> tryParse(const QString& text);

    int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Currency::Scale; }
    // The value as the database stores it: a REAL holding it to 4 decimals.
    QVariant toDb() const { return QVariant(toDouble()); }
    // Up to four places, no trailing zeros, never an exponent ("0.8", "3", "-1.25").
    QString toString() const;
    bool isZero() const { return m_raw == 0; }
    bool fits() const { return asMoney().fits(); }
    // The quantity when it fits; else refused as Currency::checked refuses,
    // the message naming `what` as a quantity.
    Quantity checked(const QString& what) const;

    // Sums beyond what money holds stay beyond it, as Currency's do.
    Quantity operator+(Quantity o) const { return of(asMoney() + o.asMoney()); }
    Quantity operator-(Quantity o) const { return of(asMoney() - o.asMoney()); }
    Quantity operator-() const { return fromRaw(-m_raw); }
    Quantity& operator+=(Quantity o) { return *this = *this + o; }
    Quantity& operator-=(Quantity o) { return *this = *this - o; }
    // Times a factor (points per piece times pieces), rounded to 4 decimals.
    Quantity operator*(double factor) const { return of(asMoney() * factor); }
    auto operator<=>(const Quantity&) const = default;

  private:
    explicit constexpr Quantity(int64_t raw) : m_raw(raw) {}
    Currency asMoney() const { return Currency::fromRaw(m_raw); }
    static Quantity of(Currency c) { return fromRaw(c.raw()); }
    int64_t m_raw = 0;
};
