#pragma once
// The one source of "today" and "now": document numbers and reports depend on
// the date, so tests can fix it.

#include <QDate>
#include <QDateTime>

namespace Clock {
QDateTime now();
QDate today();
void setFixed(const QDateTime& when); // tests: time stands still at `when`
void reset();                         // back to the system clock

// The program's text forms of dates as the database stores them.
inline QString dateText(const QDate& d) {
    return d.toString("yyyy-MM-dd");
}
inline QString dateTimeText(const QDateTime& t) {
    return t.toString("yyyy-MM-dd HH:mm:ss");
}
} // namespace Clock
