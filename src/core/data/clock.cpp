/*
 * Gives the program's current time, which tests can freeze, and reads dates typed as text.
 */
#include "core/data/clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now() {
    // An invalid g_fixed, the default and what reset stores, means the system clock.
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}
QDate Clock::today() {
    return now().date();
}
void Clock::setFixed(const QDateTime& when) {
    g_fixed = when;
}
void Clock::reset() {
    g_fixed = QDateTime();
}

QDate Clock::readDate(const QString& text) {
    const QString t = text.trimmed();
    // Tried in order, first valid wins: "1990/5/17" fails the first two and matches yyyy/M/d.
    for (const char* f :
         {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy/M/d", "yyyy-M-d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid()) return dt.date();
    }
    return {};
}
