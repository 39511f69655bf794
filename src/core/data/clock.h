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
// A date a person typed or pasted as text ("1990-05-17", "1990/5/17",
// "1990.5.17", "19900517", or with its time); invalid when it is none.
QDate readDate(const QString& text);
} // namespace Clock
