#include "core/data/mobile.h"

#include <QRegularExpression>

QString Mobile::digits(const QString& written) {
    QString digits = written.trimmed();
    if (digits.startsWith('+')) digits.remove(0, 1);
    digits.removeIf([](QChar c) { return c.isSpace() || c == QChar('-'); });
    static const QRegularExpression mobile("^[0-9]{11,13}$");
    return mobile.match(digits).hasMatch() ? digits : QString();
}
