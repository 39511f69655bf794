#pragma once
// Money as fixed point: a whole number of ten-thousandths, the precision the
// database keeps for every amount. Quantities and points are kept the same way
// (Quantity, core/data/quantity.h); rates stay double.

#include "core/data/numberrule.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Currency {
  public:
    static constexpr int64_t Scale = 10000;
    // The largest amount: 9,999,999,999,999.9999. It stays far inside the
    // 64-bit count, so that a sum or product beyond it is told, never wrapped.
    static constexpr int64_t MaxRaw = 99'999'999'999'999'999;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { return Currency(raw); }
    // Rounds half away from zero to 4 decimals. A value beyond MaxRaw (or not
    // finite) gives an amount that does not fit(), so that it is never taken for another.
    static Currency fromDouble(double value);
    // Rounds half away from zero to the fen: money a customer or supplier pays.
    static Currency fenOf(double value);
    // The amount when the value fits, else nothing.
    static std::optional<Currency> checkedFromDouble(double value);
    static Currency fromInt(int64_t units) { return fromRaw(units * Scale); }
    // Parses typed or stored text in plain decimal notation ("12.5", " -3 "),
    // decimals beyond the fourth rounded; nothing when it is empty, anything
    // else (an exponent, NaN, a separator) or an amount beyond what money holds.
    static std::optional<Currency> tryParse(const QString& text);
    // As tryParse, but a text that gives nothing gives `fallback` and clears *ok.
    static Currency parse(const QString& text, Currency fallback, bool* ok = nullptr);
    static Currency parse(const QString& text, bool* ok = nullptr) { return parse(text, fromRaw(0), ok); }
    // A database value: Null and anything unreadable count as 0.
    static Currency fromDb(const QVariant& value);
    // A database value where Null means "none" (the average cost of goods never
    // bought): nothing for Null, else as fromDb; and back, nothing as Null.
    static std::optional<Currency> fromDbOrNull(const QVariant& value);
    static QVariant toDbOrNull(const std::optional<Currency>& value);

    int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // The value as the database stores it: a REAL holding the amount to 4 decimals.
    QVariant toDb() const { return QVariant(toDouble()); }
    // Fixed-point text with `decimals` places (0..4), rounded half away from zero.
    QString toString(int decimals = 2) const;
    // All four places but the trailing zeros: "0.8", "3", "-1.25".
    QString toShortString() const;
    Currency rounded(int decimals) const;
    bool isZero() const { return m_raw == 0; }
    // Within ±MaxRaw: a sum or product that grew beyond it is refused, not saved.
    bool fits() const { return m_raw >= -MaxRaw && m_raw <= MaxRaw; }
    // The amount when it fits; a sum or product beyond what money holds is
    // refused where it is made (RecordEdit::Refused, so the save rolls back),
    // its message naming `what` it is, rather than written capped.
    Currency checked(const QString& what) const;
    // The largest amount as text: "9999999999999.9999".
    static QString largestText();

    // A sum that grows beyond MaxRaw, or takes in an amount beyond it, stays
    // beyond it (it does not fit()) rather than wrap.
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Amount times a quantity, price factor or rate, rounded to 4 decimals.
    Currency operator*(double factor) const;
    auto operator<=>(const Currency&) const = default;

  private:
    explicit constexpr Currency(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)

// The amount of a document line (sale, point of sale, purchase, return to
// supplier): price × quantity × discount, rounded to the fen. Every window,
// save and printout takes it from here, and a bill's sums add these up.
Currency lineAmount(Currency price, double quantity, double discount);
// The refusal of a line whose amount money cannot hold, naming its goods when
// known: "商品“毛巾”这一行的金额将超过…", else "这一行的金额将超过…".
QString lineBeyondMoney(const QString& goodsName = {});

// Whether typing can still make the text such a number: "", "-" and "12." pass.
bool numberBeginning(QStringView text, NumberRule rule);
// The value of text that is such a number (blanks around it aside); nothing
// for anything else, empty text included.
std::optional<Currency> typedValue(const QString& text, NumberRule rule);

// The value of a number a workbook cell holds, written out in plain decimal
// notation (as the sheet shows it, up to 15 significant digits), at the
// rule's decimals: rounded half away from zero from the digits as written.
// Nothing for any other text, one beyond what money holds or a negative one
// where the rule takes none.
std::optional<Currency> roundedValue(const QString& text, NumberRule rule);

// A typed amount field: an empty one gives `empty` (nothing when there is no
// default); nothing when the text is not such a number or is negative.
std::optional<Currency> typedAmount(const QString& text, std::optional<Currency> empty = std::nullopt,
                                    NumberRule rule = MeasureRule);
// A typed quantity or factor, which these fields never take negative: as typedAmount.
std::optional<double> typedNumber(const QString& text, std::optional<double> empty = std::nullopt,
                                  NumberRule rule = MeasureRule);

// A quantity or points value as the windows read it: `fallback` when the text
// is not one in plain decimal notation (as Currency::tryParse); negatives pass.
double numberOr(const QString& text, double fallback);

// The refusals of a sum that would pass what money (or a quantity) holds,
// naming what it is: "卡内余额将超过金额的上限9999999999999.9999".
QString beyondMoney(const QString& what);
QString beyondQuantity(const QString& what);

// Why text that is no such number is refused when it is one but for a digit
// more than the field holds (a fourteenth whole digit, a decimal beyond the
// rule's): the edit tells it rather than drop the digit unseen. Empty for
// any other text. *wholeDigits tells whether whole digits were too many (the
// text left is then a number ten times smaller than the one typed).
QString beyondField(QStringView text, NumberRule rule, bool* wholeDigits = nullptr);

// The refusal of a field that holds no such number: "请输入正确的" + the
// field's caption (its label without "："). The rules give it for a value
// out of range, the edits' check at 确定 (TypedField) for text that is no
// number.
QString typedRefusal(const QString& caption);

// The general floating-point text of a quantity, factor or unrounded total (33.75, 410).
inline QString floatText(double value) {
    return QString::number(value, 'g', 15);
}

// A quantity or amount with exactly `decimals` places, rounded as Currency
// rounds (500.005 is "500.01" at 2); what rounds to nought is "0.00", never "-0.00".
QString fixedText(double value, int decimals);

// A quantity or amount with up to four places, no trailing zeros and never an
// exponent, rounded as Currency rounds (0.7999999999999999 is "0.8").
QString shortText(double value);
