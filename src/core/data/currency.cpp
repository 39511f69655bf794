#include "core/data/currency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Just beyond the largest amount, on the side of the value.
Currency beyond(bool negative) {
    return Currency::fromRaw(negative ? -(Currency::MaxRaw + 1) : Currency::MaxRaw + 1);
}

Currency bounded(int64_t raw, bool overflow, bool negative) {
    if (overflow || raw > Currency::MaxRaw || raw < -Currency::MaxRaw) return beyond(negative);
    return Currency::fromRaw(raw);
}

int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

// Goes through the decimal text of the value at 15 significant digits, the
// precision a double holds, so that 2.675 (stored as 2.67499...) rounds as typed.
Currency Currency::fromDouble(double value) {
    // Beyond the largest amount (NaN too) gives an amount that does not fit().
    constexpr double Limit = double(MaxRaw) / Scale;
    if (!(std::fabs(value) <= Limit + 0.5 / Scale)) return beyond(value < 0);
    const double a = std::fabs(value);
    const int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    const int decimals = std::max(5, 15 - intDigits);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, a);
    const char* p = buf;
    int64_t units = 0;
    while (*p && *p != '.')
        units = units * 10 + (*p++ - '0');
    int64_t frac = 0;
    int n = 0;
    if (*p == '.') ++p;
    for (; n < 4; ++n)
        frac = frac * 10 + (*p ? *p++ - '0' : 0);
    int64_t raw = units * Scale + frac;
    if (*p && *p >= '5') ++raw; // half away from zero
    return fromRaw(value < 0 ? -raw : raw);
}

std::optional<Currency> Currency::checkedFromDouble(double value) {
    const Currency c = fromDouble(value);
    return c.fits() ? std::optional<Currency>(c) : std::nullopt;
}

std::optional<Currency> Currency::tryParse(const QString& text) {
    bool good = false;
    const double d = text.trimmed().toDouble(&good);
    return good ? checkedFromDouble(d) : std::nullopt;
}

Currency Currency::parse(const QString& text, Currency fallback, bool* ok) {
    const std::optional<Currency> c = tryParse(text);
    if (ok) *ok = c.has_value();
    return c.value_or(fallback);
}

std::optional<Currency> typedAmount(const QString& text, std::optional<Currency> empty) {
    if (text.trimmed().isEmpty()) return empty;
    const std::optional<Currency> c = Currency::tryParse(text);
    if (!c || *c < Currency()) return std::nullopt;
    return c;
}

std::optional<double> typedNumber(const QString& text, std::optional<double> empty) {
    if (text.trimmed().isEmpty()) return empty;
    bool good = false;
    const double d = text.trimmed().toDouble(&good);
    if (!good || !std::isfinite(d) || d < 0) return std::nullopt;
    return d;
}

Currency Currency::fromDb(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    bool good = false;
    double d = value.toDouble(&good);
    return good ? fromDouble(d) : Currency();
}

Currency Currency::rounded(int decimals) const {
    decimals = qBound(0, decimals, 4);
    const int64_t step = pow10(4 - decimals);
    const int64_t q = m_raw / step, r = m_raw % step;
    int64_t n = q;
    if (2 * (r < 0 ? -r : r) >= step) n += (m_raw < 0 ? -1 : 1);
    return fromRaw(n * step);
}

QString Currency::toString(int decimals) const {
    decimals = qBound(0, decimals, 4);
    const int64_t v = rounded(decimals).m_raw;
    const int64_t a = v < 0 ? -v : v;
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        const int64_t frac = (a % Scale) / pow10(4 - decimals);
        s += '.' + QString::number(frac).rightJustified(decimals, '0');
    }
    return v < 0 ? '-' + s : s;
}

Currency Currency::operator+(Currency o) const {
    if (!fits()) return *this;
    if (!o.fits()) return o;
    int64_t r = 0;
    const bool overflow = __builtin_add_overflow(m_raw, o.m_raw, &r);
    return bounded(r, overflow, overflow ? m_raw < 0 : r < 0);
}

Currency Currency::operator-(Currency o) const {
    return *this + -o;
}

Currency Currency::operator*(double factor) const {
    return fromDouble(toDouble() * factor);
}

double numberOr(const QString& text, double fallback) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

QString fixedText(double value, int decimals) {
    QString s = QString::number(value, 'f', decimals);
    if (s.startsWith('-') &&
        std::all_of(s.cbegin() + 1, s.cend(), [](QChar c) { return c == '0' || c == '.'; }))
        s.remove(0, 1);
    return s;
}
