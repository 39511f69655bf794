/*
 * Builds the SQL for the member reminder lists and runs the two writes. birthdays, due and all
 * return a Query of SQL text plus bound values in placeholder order, for the caller to run. remove
 * and add execute on table ohterhytixing through dm.
 */
#include "members/reminders.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"

namespace {
// The birthday moved into a year given as a parameter (year text, then 1 when
// that year is a leap year); 29 February becomes 28 February otherwise.
const char* const BirthdayIn = "(? || '-' || CASE WHEN substr(jdrq, 6, 5) = '02-29' AND ? = 0 THEN '02-28' "
                               "ELSE substr(jdrq, 6, 5) END)";

// This is the shared select with a display column addfs for each repeat kind. COALESCE keeps the
// label when qtriqi is NULL, and `monthly` is the wording placed after a monthly day.
QString reminderSelect(const char* monthly) {
    return QString("select context, id, hymc, hycard, content, qtriqi, riqi, fs, "
                   "CASE WHEN fs = 0 THEN '一次提醒：日期' || COALESCE(qtriqi, '') "
                   "WHEN fs = 1 THEN '每周' || COALESCE(qtriqi, '') || '提醒' "
                   "ELSE '每月' || COALESCE(qtriqi, '') || '%1' END as addfs from ohterhytixing")
        .arg(monthly);
}
// The day of a monthly reminder as typed, 0 when it is none.
int monthDay(const QString& text) {
    bool ok = false;
    const int day = text.trimmed().toInt(&ok);
    // " 7 " gives 7; "32", "0" and "x" give 0.
    return ok && day >= 1 && day <= 31 ? day : 0;
}
} // namespace

int Reminders::daysAhead(const QString& text) {
    bool ok = false;
    // Any whole number is kept as it is, zero and negative ones included; only text that is no
    // number becomes 1.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 1;
}

Reminders::Query Reminders::birthdays(const QDate& today, int days) {
    const QDate last = today.addDays(days);
    const QString from = Clock::dateText(today), to = Clock::dateText(last);
    // A member without a whole date (none, or empty text) has no birthday to be reminded of.
    const QString sql =
        QString(
            "SELECT bianhao, zbianhao, mingcheng, pinyin, dianhua, shouji, kehulx, dizhi, jdrq, id "
            "FROM khinfo WHERE length(jdrq) >= 10 AND (%1 BETWEEN ? AND ? OR %1 BETWEEN ? AND ?) ORDER BY id")
            .arg(BirthdayIn);
    auto year = [](const QDate& d) {
        return QVariantList{QString::number(d.year()), QDate::isLeapYear(d.year()) ? 1 : 0};
    };
    // These are eight values in placeholder order: each BirthdayIn takes a year and its leap flag,
    // followed by the window's two ends. Both years are tried so that a window across the new year
    // works. From 30 December with 5 days, a 2 January birthday misses this year but matches next
    // year.
    return {sql, year(today) + QVariantList{from, to} + year(last) + QVariantList{from, to}};
}

Reminders::Query Reminders::due(const QDate& today) {
    // Weekly matches the weekday digit anywhere in qtriqi, Monday 1 to Sunday 7, so a Wednesday
    // binds "%3%". Monthly compares text, so day 5 binds "5".
    return {reminderSelect("提醒") +
                " where (fs = 0 and substr(riqi, 1, 10) = ?) or (fs = 1 and qtriqi like ?) "
                "or (fs = 2 and qtriqi = ?) order by id",
            {Clock::dateText(today), "%" + QString::number(today.dayOfWeek()) + "%",
             QString::number(today.day())}};
}

Reminders::Query Reminders::all() {
    return {reminderSelect("号提醒") + " order by id", {}};
}

void Reminders::remove(int id) {
    dm->ExecSQL("delete from ohterhytixing where id = ?", {id});
}

QString Reminders::check(const Reminder& r) {
    if (r.content.trimmed().isEmpty()) return "提醒标题为必填项";
    if (r.fs == 2 && monthDay(r.qtriqi) == 0) return "请输入每月提醒的日期（1到31）";
    return {};
}

void Reminders::add(const Reminder& r) {
    // "05" is stored as "5" so that it equals the due list's text.
    const QString when = r.fs == 2 ? QString::number(monthDay(r.qtriqi)) : r.qtriqi;
    dm->ExecSQL("insert into ohterhytixing (hymc, hycard, content, context, riqi, qtriqi, fs) "
                "values (?, ?, ?, ?, ?, ?, ?)",
                {Db::text(r.hymc), Db::text(r.hycard), Db::text(r.content), Db::text(r.context),
                 Clock::dateText(r.riqi), Db::text(when), r.fs});
}
