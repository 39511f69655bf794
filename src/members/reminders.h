#pragma once
// The member reminders without the windows: members whose birthday falls
// within the next days, and the shop's own reminders of table ohterhytixing
// (once, weekly or monthly), the ones due today among them.

#include <QDate>
#include <QString>
#include <QVariantList>

namespace Reminders {
struct Query {
    QString sql;
    QVariantList params;
};
// The days edit as a whole number; 1 when it is not one.
int daysAhead(const QString& text);
// Members whose birthday, in this year or in the year of the last day, falls
// between `today` and `today` + `days` (29 February is 28 February in other years).
Query birthdays(const QDate& today, int days);
// Reminders due on `today`: once on their date, weekly on a ticked weekday,
// monthly on their day.
Query due(const QDate& today);
Query all();
void remove(int id);

// A new reminder of table ohterhytixing.
struct Reminder {
    QString hymc, hycard, content, context;
    QDate riqi;
    int fs = 0;     // 0 once, 1 weekly, 2 monthly
    QString qtriqi; // the date text, the weekday digits ("135"), the day of the month
};
// Why the reminder cannot be added, or empty: it needs a title, and a monthly
// one a day of the month (1 to 31).
QString check(const Reminder& r);
// Adds it; a monthly day is kept as a plain number, as the due list compares it.
void add(const Reminder& r);
} // namespace Reminders
