#pragma once
// Money as fixed point: a whole number of ten-thousandths, the precision the
// database keeps for every amount. Quantities, points and rates stay double.

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

class Currency {
  public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { return Currency(raw); }
    static Currency fromDouble(double value); // rounds half away from zero to 4 decimals
    static Currency fromInt(int64_t units) { return fromRaw(units * Scale); }
    // Parses typed or stored text ("12.5", " -3 "); empty or not a number gives
    // `fallback` and clears *ok.
    static Currency parse(const QString& text, Currency fallback, bool* ok = nullptr);
    static Currency parse(const QString& text, bool* ok = nullptr) { return parse(text, fromRaw(0), ok); }
    // A database value: Null and anything unreadable count as 0.
    static Currency fromDb(const QVariant& value);

    int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // The value as the database stores it: a REAL holding the amount to 4 decimals.
    QVariant toDb() const { return QVariant(toDouble()); }
    // Fixed-point text with `decimals` places (0..4), rounded half away from zero.
    QString toString(int decimals = 2) const;
    Currency rounded(int decimals) const;
    bool isZero() const { return m_raw == 0; }

    Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) {
        m_raw += o.m_raw;
        return *this;
    }
    Currency& operator-=(Currency o) {
        m_raw -= o.m_raw;
        return *this;
    }
    // Amount times a quantity, price factor or rate, rounded to 4 decimals.
    Currency operator*(double factor) const;
    auto operator<=>(const Currency&) const = default;

  private:
    explicit constexpr Currency(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)

// The general floating-point text of a quantity, factor or unrounded total (33.75, 410).
inline QString floatText(double value) {
    return QString::number(value, 'g', 15);
}
