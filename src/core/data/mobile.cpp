/*
 * Turns a written mobile number into bare digits, or empty text when it is not one.
 */
#include "core/data/mobile.h"

#include <QRegularExpression>

QString Mobile::digits(const QString& written) {
    QString digits = written.trimmed();
    const bool plus = digits.startsWith('+');
    if (plus) digits.remove(0, 1);
    digits.removeIf([](QChar c) { return c.isSpace() || c == QChar('-'); });
    // "00" dials out of the country as "+" does: "0086 138..." is "+86 138...".
    if (!plus && digits.startsWith("00")) digits.remove(0, 2);
    // Example: "+86 138-0013-8000" loses "+", blanks and dashes, leaving 13 digits that match;
    // "138 0013" leaves 7 and gives empty.
    static const QRegularExpression mobile("^[0-9]{11,13}$");
    return mobile.match(digits).hasMatch() ? digits : QString();
}
