// The business report over 1,000,000 document lines (purchase, supplier-return
// and sales lines of 100,000 goods over a year) and the finance analysis of a
// month over 1,000,000 fund movements, each run through its window (查询 with
// the footer sums) and side by side as the bare statement read to its end.
// Build with `cmake --build build --target bench_finance`, run it headless:
// bench_finance [LINES] [GOODS] [MOVEMENTS]

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "finance/reports/tj_cwtj.h"
#include "finance/reports/tj_yybb.h"
#include "testhome.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <cstdio>

using BenchData::insertMany;

namespace {
const QDate Start(2024, 1, 1);

QString dayOf(int i) {
    return Clock::dateText(Start.addDays(i % 366));
}

// Reads every row of the statement, as the least any display of it costs.
qint64 bare(const QString& sql, const QVariantList& params, int* rows) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q = dm->OpenSQL(sql, params);
    *rows = 0;
    while (q.next())
        ++*rows;
    return t.elapsed();
}

void report(const char* what, qint64 window, qint64 bareMs, int rows) {
    std::printf("%-40s window %6lld ms, bare %6lld ms (%d rows), ratio %.2f\n", what, (long long)window,
                (long long)bareMs, rows, bareMs ? double(window) / double(bareMs) : 0.0);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    TestHome home;
    const int lines = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    const int goods = argc > 2 ? QString(argv[2]).toInt() : 100000;
    const int movements = argc > 3 ? QString(argv[3]).toInt() : 1000000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Clock::setFixed(QDateTime(QDate(2024, 12, 31), QTime(12, 0)));

    QElapsedTimer t;
    t.start();
    BenchData::goods(goods);
    {
        Transaction tr(dm->ADOConnection1());
        dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓')");
        dm->ExecSQL(
            "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 1, 'CK1'), ('SP1', 1, 'CK2')");
        dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三'), ('YWY2', '李四')");
        // Four tenths purchases, two tenths supplier returns, four tenths sales (one in ten a return).
        const auto line = [goods](QSqlQuery& q, int i) {
            q.addBindValue(QString("SP%1").arg(1 + (qint64(i) * 7919) % goods));
            q.addBindValue(1 + i % 5);
            q.addBindValue(10.0 + i % 50);
            q.addBindValue(i % 2 ? "CK1" : "CK2");
            q.addBindValue(dayOf(i));
        };
        insertMany("insert into jhc (spbianhao, shuliang, xjjine, ckbianhao, jhrq) values (?, ?, ?, ?, ?)",
                   lines * 4 / 10, line);
        insertMany("insert into gsthc (spbianhao, shuliang, xjjine, ckbianhao, rq) values (?, ?, ?, ?, ?)",
                   lines * 2 / 10, line);
        insertMany("insert into yewuc (spbianhao, shuliang, xjjine, ckbianhao, xsrq, sfpf) values "
                   "(?, ?, ?, ?, ?, ?)",
                   lines - lines * 6 / 10, [&](QSqlQuery& q, int i) {
                       line(q, i);
                       q.addBindValue(i % 10 ? "销售" : "退货");
                   });
        insertMany("insert into gsccmx (kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq) values "
                   "('现金流', ?, ?, ?, ?, '', ?, ?)",
                   movements, [](QSqlQuery& q, int i) {
                       q.addBindValue(i % 3 ? 25.5 : -40.0);
                       q.addBindValue(i % 3 ? "销售" : "进货");
                       q.addBindValue(i % 2 ? "YWY1" : "YWY2");
                       q.addBindValue(QString("会员%1").arg(i % 5000));
                       q.addBindValue(QString::number(i));
                       q.addBindValue(dayOf(i));
                   });
        tr.commit();
    }
    dm->ExecSQL("analyze");
    std::printf("data: %d lines, %d goods, %d movements in %lld ms\n", lines, goods, movements,
                (long long)t.elapsed());

    // Business report over the whole year, all warehouses.
    {
        Ttj_yybb_frm w;
        w.DateTimePicker1->setDate(Start);
        w.DateTimePicker2->setDate(QDate(2024, 12, 31));
        t.start();
        w.RzBitBtn1->click();
        w.DBGridEh1->footerSum("销售金额");
        const qint64 window = t.elapsed();
        int rows = 0;
        const GroupedQuery q = BusinessReport::grouping(Start, QDate(2024, 12, 31));
        const qint64 b = bare(q.sql(), q.params(), &rows);
        report("business report, a year, all", window, b, rows);
        if (w.DBGridEh1->footerCount() != rows || !home.prompts.shown.isEmpty())
            std::printf("the window showed %d rows: %s\n", w.DBGridEh1->footerCount(),
                        qPrintable(home.prompts.texts().join("; ")));
    }
    // Finance analysis of March, no tree node chosen.
    {
        Ttj_cwtj_frm w;
        w.DateTimePicker1->setDate(QDate(2024, 3, 1));
        w.DateTimePicker2->setDate(QDate(2024, 3, 31));
        t.start();
        w.RzBitBtn1->click();
        w.DBGridEh1->footerSum("jine");
        const qint64 window = t.elapsed();
        int rows = 0;
        const qint64 b =
            bare("select * from gsccmx where rq between ? and ?", {"2024-03-01", "2024-03-31"}, &rows);
        report("finance analysis, a month", window, b, rows);
    }
    return 0;
}
