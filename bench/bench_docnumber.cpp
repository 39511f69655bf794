// The next visible number and the number a save takes, on a database holding
// 1,000,000 purchase heads: four stations over some 2,700 days, a station that
// has numbered 9,000 purchases today and one that went past 9999 today.
// Prints the median time of each (target: under 5 ms) and the query plan of
// the number's read.
// Build with `cmake --build build --target bench_docnumber`, run it headless:
// bench_docnumber [HEADS]

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
const QDate Today(2024, 3, 9);
const int BusyDay = 9000;    // numbers of station 9 today
const int PastLimit = 10050; // numbers of station 8 today

// Median of 101 runs, in microseconds.
qint64 median(const std::function<void()>& work) {
    QList<qint64> times;
    QElapsedTimer t;
    for (int i = 0; i < 101; ++i) {
        t.start();
        work();
        times << t.nsecsElapsed() / 1000;
    }
    std::sort(times.begin(), times.end());
    return times[50];
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestHome home;
    const int heads = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        QSqlQuery q(dm->ADOConnection1());
        q.prepare("insert into jh (liushuihao, riqi, djh) values (?, ?, ?)");
        const int perDay = 360; // 90 a day on each of four stations
        for (int i = 0; i < heads; ++i) {
            QDate day;
            QString number;
            if (i < BusyDay + PastLimit) {
                const bool busy = i < BusyDay;
                day = Today;
                number = (busy ? "JH9" : "JH8") + day.toString("yyMMdd") +
                         QString::number(busy ? i + 1 : i - BusyDay + 1).rightJustified(4, '0');
            } else {
                const int n = i - BusyDay - PastLimit;
                day = Today.addDays(-(n / perDay));
                number = "JH" + QString::number(n % 4 + 1) + day.toString("yyMMdd") +
                         QString::number(n % perDay / 4 + 1).rightJustified(4, '0');
            }
            q.addBindValue("JH" + QString::number(i));
            q.addBindValue(Clock::dateText(day));
            q.addBindValue(number);
            if (!q.exec()) qFatal("insert failed");
        }
        tr.commit();
    }
    dm->ExecSQL("analyze");
    std::printf("data: %d purchase heads: %lld ms\n", heads, t.elapsed());

    QSqlQuery plan = dm->OpenSQL("explain query plan select djh from jh where djh >= ? and djh < ? "
                                 "order by djh desc",
                                 {"JH12403090", "JH1240309:"});
    while (plan.next())
        std::printf("plan: %s\n", qPrintable(plan.value(3).toString()));

    for (const char* prefix : {"JH1", "JH9", "JH8", "JH7"}) {
        QString next;
        const qint64 us = median([&] { next = dm->NextDocNumber("djh", "jh", prefix); });
        std::printf("NextDocNumber %s -> %s: %lld us\n", prefix, qPrintable(next), us);
    }
    const QString taken = "JH12403090005";
    QString drawn;
    const qint64 takeUs = median([&] {
        Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
        drawn = dm->TakeDocNumber("djh", "jh", "JH1", taken);
    });
    std::printf("TakeDocNumber of a taken number -> %s: %lld us (in its transaction)\n", qPrintable(drawn),
                takeUs);
    return 0;
}
