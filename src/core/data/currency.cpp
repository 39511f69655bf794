#include "core/data/currency.h"

#include "core/data/recordedit.h"
#include "core/data/shownfigure.h"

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

// Goes through the decimal text of the value at 15 significant digits, the
// precision a double holds, so that 2.675 (stored as 2.67499...) rounds as typed.
// Rounds half away from zero to `decimals` places (0..4).
Currency roundedFromDouble(double value, int decimals) {
    // Beyond the largest amount (NaN too) gives an amount that does not fit().
    constexpr double Limit = double(Currency::MaxRaw) / Currency::Scale;
    if (!(std::fabs(value) <= Limit + 0.5 / Currency::Scale)) return beyond(value < 0);
    const double a = std::fabs(value);
    // Counted, not taken from log10, which gives 13 for 9999999999999.99.
    int intDigits = 1;
    for (double p = 10; p <= a; p *= 10)
        ++intDigits;
    // Only the digits the double holds: a sixteenth would be its binary residue
    // (9999999999999.99 is 9999999999999.990234375 as a double).
    const int shown = std::max(0, 15 - intDigits);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", shown, a);
    const char* p = buf;
    int64_t units = 0;
    while (*p && *p != '.')
        units = units * 10 + (*p++ - '0');
    int64_t frac = 0;
    if (*p == '.') ++p;
    for (int n = 0; n < decimals; ++n)
        frac = frac * 10 + (*p ? *p++ - '0' : 0);
    const int64_t step = pow10(decimals);
    int64_t count = units * step + frac;
    if (*p && *p >= '5') ++count; // half away from zero
    const int64_t raw = count * pow10(4 - decimals);
    return Currency::fromRaw(value < 0 ? -raw : raw);
}
} // namespace

Currency Currency::fromDouble(double value) {
    return roundedFromDouble(value, 4);
}

Currency Currency::fenOf(double value) {
    return roundedFromDouble(value, 2);
}

Currency shownFigure(double value, int decimals) {
    if (decimals < 0 || decimals > 4) decimals = 4;
    // Summed over a million rows at a time: the decimal text is worked out
    // only for a value near a half, where it may round otherwise than the
    // binary value. Elsewhere the two differ by far less than the distance to
    // the half (the text keeps at least 15 significant digits or 14 decimals).
    static constexpr double Steps[] = {1, 10, 100, 1000, 10000};
    const double a = std::fabs(value);
    const double y = a * Steps[decimals];
    if (a < 1e12 && y < 4e15) { // within money, whole steps exact in a double; NaN fails too
        const double whole = std::floor(y);
        const double frac = y - whole;
        if (std::fabs(frac - 0.5) > 1e-9 + y * 1e-12) {
            const int64_t raw = (int64_t(whole) + (frac > 0.5 ? 1 : 0)) * pow10(4 - decimals);
            return Currency::fromRaw(value < 0 ? -raw : raw);
        }
    }
    return roundedFromDouble(value, decimals);
}

Currency shownFigure(const QVariant& value, int decimals) {
    if (value.isNull() || !value.isValid()) return {};
    bool good = false;
    const double d = value.toDouble(&good);
    return good ? shownFigure(d, decimals) : Currency();
}

Currency lineAmount(Currency price, double quantity, double discount) {
    return Currency::fenOf(price.toDouble() * quantity * discount);
}

std::optional<Currency> Currency::checkedFromDouble(double value) {
    const Currency c = fromDouble(value);
    return c.fits() ? std::optional<Currency>(c) : std::nullopt;
}

Currency Currency::parse(const QString& text, Currency fallback, bool* ok) {
    const std::optional<Currency> c = tryParse(text);
    if (ok) *ok = c.has_value();
    return c.value_or(fallback);
}

namespace {
// Plain decimal text cut into its parts; false when it is anything else.
struct Figures {
    bool minus = false;
    QStringView whole, fraction;
    bool point = false;
};

bool isDigit(QChar c) {
    return c >= QChar('0') && c <= QChar('9'); // ASCII only: no full-width digits
}

bool cut(QStringView text, Figures& f) {
    if (text.startsWith(QChar('-'))) {
        f.minus = true;
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(QChar('.'));
    f.point = point >= 0;
    f.whole = f.point ? text.left(point) : text;
    f.fraction = f.point ? text.mid(point + 1) : QStringView();
    for (QStringView part : {f.whole, f.fraction})
        for (QChar c : part)
            if (!isDigit(c)) return false;
    return true;
}

// Whole digits beyond the largest amount's thirteen, leading zeros aside.
bool tooLarge(QStringView whole) {
    qsizetype i = 0;
    while (i < whole.size() && whole[i] == QChar('0'))
        ++i;
    return whole.size() - i > 13;
}

// The amount of plain decimal text; decimals beyond `decimals` (0..4) round
// half away from zero, from the digits as written.
std::optional<Currency> plainValue(QStringView text, bool negative, int decimals = 4) {
    Figures f;
    if (!cut(text, f) || (f.minus && !negative) || tooLarge(f.whole)) return std::nullopt;
    if (f.whole.isEmpty() && f.fraction.isEmpty()) return std::nullopt;
    int64_t raw = 0;
    for (QChar c : f.whole)
        raw = raw * 10 + (c.unicode() - '0');
    for (int i = 0; i < decimals; ++i)
        raw = raw * 10 + (i < f.fraction.size() ? f.fraction[i].unicode() - '0' : 0);
    if (f.fraction.size() > decimals && f.fraction[decimals] >= QChar('5')) ++raw;
    raw *= pow10(4 - decimals);
    if (raw > Currency::MaxRaw) return std::nullopt;
    return Currency::fromRaw(f.minus ? -raw : raw);
}
} // namespace

std::optional<Currency> Currency::tryParse(const QString& text) {
    return plainValue(text.trimmed(), true);
}

std::optional<Currency> roundedValue(const QString& text, NumberRule rule) {
    return plainValue(QStringView(text).trimmed(), rule.negative, qBound(0, rule.decimals, 4));
}

bool numberBeginning(QStringView text, NumberRule rule) {
    Figures f;
    if (!cut(text, f)) return false;
    if (f.minus && !rule.negative) return false;
    if (f.point && rule.decimals == 0) return false;
    return f.fraction.size() <= rule.decimals && !tooLarge(f.whole);
}

std::optional<Currency> typedValue(const QString& text, NumberRule rule) {
    const QString t = text.trimmed();
    return numberBeginning(t, rule) ? plainValue(t, rule.negative) : std::nullopt;
}

std::optional<Currency> typedAmount(const QString& text, std::optional<Currency> empty, NumberRule rule) {
    if (text.trimmed().isEmpty()) return empty;
    return typedValue(text, rule);
}

std::optional<double> typedNumber(const QString& text, std::optional<double> empty, NumberRule rule) {
    if (text.trimmed().isEmpty()) return empty;
    const std::optional<Currency> v = typedValue(text, rule);
    return v ? std::optional(v->toDouble()) : std::nullopt;
}

Currency Currency::fromDb(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    bool good = false;
    double d = value.toDouble(&good);
    return good ? fromDouble(d) : Currency();
}

std::optional<Currency> Currency::fromDbOrNull(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    return fromDb(value);
}

QVariant Currency::toDbOrNull(const std::optional<Currency>& value) {
    return value ? value->toDb() : QVariant();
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

QString Currency::toShortString() const {
    QString s = toString(4);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s;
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
    const std::optional<Currency> v = Currency::tryParse(text);
    return v ? v->toDouble() : fallback;
}

QString fixedText(double value, int decimals) {
    // Rounded as money is, so that a figure reads the same in a list and in a field.
    if (decimals >= 0 && decimals <= 4) {
        // Rounded once, at the places shown: 0.00495 is "0.00" at 2, not 0.0050 rounded again.
        const Currency c = shownFigure(value, decimals);
        if (c.fits()) return c.toString(decimals);
    }
    QString s = QString::number(value, 'f', decimals);
    if (s.startsWith('-') &&
        std::all_of(s.cbegin() + 1, s.cend(), [](QChar c) { return c == '0' || c == '.'; }))
        s.remove(0, 1);
    return s;
}

QString shortText(double value) {
    if (const std::optional<Currency> c = Currency::checkedFromDouble(value)) return c->toShortString();
    // Beyond what money holds: the number as it is, in plain notation.
    QString s = QString::number(value, 'f', 4);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    return s;
}

QString typedRefusal(const QString& caption) {
    return "请输入正确的" + caption;
}

QString Currency::largestText() {
    return fromRaw(MaxRaw).toString(4);
}

QString beyondMoney(const QString& what) {
    return what + "将超过金额的上限" + Currency::largestText();
}

QString lineBeyondMoney(const QString& goodsName) {
    const QString line = "这一行的金额";
    return beyondMoney(goodsName.isEmpty() ? line : "商品“" + goodsName + "”" + line);
}

QString beyondQuantity(const QString& what) {
    return what + "将超过数量的上限" + Currency::largestText();
}

Currency Currency::checked(const QString& what) const {
    if (!fits()) throw RecordEdit::Refused(beyondMoney(what));
    return *this;
}

QString beyondField(QStringView text, NumberRule rule, bool* wholeDigits) {
    if (wholeDigits) *wholeDigits = false;
    Figures f;
    if (!cut(text, f) || (f.minus && !rule.negative) || (f.point && rule.decimals == 0)) return {};
    if (wholeDigits) *wholeDigits = tooLarge(f.whole);
    if (tooLarge(f.whole)) return "数字不能超过" + Currency::largestText() + "，多出的数字没有输入";
    if (f.fraction.size() > rule.decimals)
        return QString("这里最多输入%1位小数，多出的数字没有输入").arg(rule.decimals);
    return {};
}
