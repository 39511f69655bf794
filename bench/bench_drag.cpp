// Ten years of a busy shop (1,000,000 sale lines) open in 会员消费分析 实际销售
// while another PC saves a sale every 100 ms: the first page and the sums,
// each drag of the scroll bar to its end and how many it takes to show the
// last line, every row read for an export, 会员消费统计 and 营业报表 over every line,
// each beside its bare statements and with the slowest save of the other PC
// meanwhile (and with no list open, for comparison); the peak memory.
// Build with `cmake --build build --target bench_drag`, run it headless.

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/listorder.h"
#include "core/ui/datagrid.h"
#include "core/ui/radiogroup.h"
#include "core/ui/workwindow.h"
#include "finance/reports/tj_fl.h"
#include "finance/reports/tj_mx.h"
#include "finance/reports/tj_yybb.h"
#include "otherpcsales.h"
#include "testhome.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <thread>

using BenchData::target;

namespace {
double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

void saves(const char* what, const OtherPcSales& other) {
    std::printf("  another PC meanwhile: %d saves, slowest %.1f ms, %d failed (target: at most 2000 ms, goal "
                "100 ms): %s\n",
                other.saves(), other.slowestMs(), other.failed(),
                other.slowestMs() <= 2000 && other.failed() == 0 ? "met" : "NOT MET");
    (void)what;
    std::fflush(stdout);
}

// Runs a statement of the grid bare, reading every value; the first value of its first row.
QVariant bare(const QString& sql, const QVariantList& params, double* ms) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q(dm->ADOConnection1());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) qFatal("bare statement failed: %s", qPrintable(q.lastError().text()));
    QVariant first;
    const int cols = q.record().count();
    double sink = 0;
    while (q.next()) {
        if (!first.isValid()) first = q.value(0);
        for (int c = 0; c < cols; ++c)
            sink += q.value(c).toDouble();
    }
    *ms = msSince(t);
    if (sink == 0.5) std::printf(" ");
    return first;
}

// The row shown at the bottom of the grid.
int lastShownRow(DataGrid* g) {
    QModelIndex i = g->indexAt(QPoint(5, g->viewport()->height() - 3));
    for (int y = g->viewport()->height() - 3; !i.isValid() && y > 0; y -= 5)
        i = g->indexAt(QPoint(5, y));
    return i.row();
}

// Drags the scroll bar to its end until the last line shows (at most 10
// drags); prints each drag. Returns the number of drags.
int dragToTheEnd(QApplication& app, DataGrid* g, double* slowest) {
    *slowest = 0;
    QScrollBar* bar = g->verticalScrollBar();
    for (int drag = 1; drag <= 10; ++drag) {
        QElapsedTimer t;
        t.start();
        bar->setValue(bar->maximum());
        g->viewport()->repaint();
        app.processEvents();
        g->viewport()->repaint();
        const double ms = msSince(t);
        *slowest = qMax(*slowest, ms);
        const int last = lastShownRow(g);
        std::printf("  drag %d: %.1f ms, bottom row %d of %d\n", drag, ms, last + 1, g->rowCountShown());
        if (last == g->rowCountShown() - 1) return drag;
    }
    return 11;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestHome home;
    BenchData::tenYears(home, argc > 1 ? QString(argv[1]).toInt() : 100000);
    dm->LoginId = 2;
    const QString file = dm->ADOConnection1().databaseName();

    {
        OtherPcSales alone(file, 100);
        QThread::msleep(3000);
        alone.stop();
        std::printf("another PC saving every 100 ms for 3 s, no list open: %d saves, slowest %.1f ms\n",
                    alone.saves(), alone.slowestMs());
    }

    Ttj_mx_frm w;
    w.resize(1200, 700);
    w.show();
    app.processEvents();
    w.DateTimePicker1->setDate(QDate(2016, 1, 1));
    w.DateTimePicker2->setDate(QDate(2025, 12, 31));
    w.RzRadioGroup1->setItemIndex(2); // 实际销售
    DataGrid* g = w.DBGridEh1;

    // The first page and the sums, beside the bare count, first page and sums.
    QElapsedTimer t;
    t.start();
    w.RzBitBtn1Click();
    const QString sum = g->footerText("xjjine");
    app.processEvents();
    const double opened = msSince(t);
    const QString sql = g->sql();
    const QVariantList params = g->params();
    double countMs, firstMs, sumsMs, lastMs;
    // A count and sums need no order.
    const QString rows = ListOrder::unordered(sql);
    const int count = bare("select count(*) from (" + rows + ") t", params, &countMs).toInt();
    bare("select * from (" + sql + ") t limit 256", params, &firstMs);
    bare("select count(*), sum(xjjine), sum(shuliang), sum(mltj) from (" + rows + ") t", params, &sumsMs);
    const QVariant lastSerial =
        bare("select liushuihao from (" + sql + ") t limit 256 offset " + QString::number(count - 256),
             params, &lastMs);
    std::printf(
        "  (%d lines; bare: count %.1f ms, first page %.1f ms, sums %.1f ms, last page %.1f ms; footer "
        "%s)\n",
        count, countMs, firstMs, sumsMs, lastMs, qPrintable(sum));
    target("会员消费分析 实际销售 10 years: first page and sums", opened, countMs + firstMs + sumsMs, 2000);
    std::printf("  the list holds %d lines, the statement %d: %s\n", g->rowCountShown(), count,
                g->rowCountShown() == count ? "met" : "NOT MET");

    // Dragged to the end with nobody else saving.
    double slowest = 0;
    int drags = dragToTheEnd(app, g, &slowest);
    const bool lastLine =
        g->value(g->rowCountShown() - 1, "liushuihao").toString() ==
        bare("select liushuihao from (" + sql + ") t limit 1 offset " + QString::number(count - 1), params,
             &lastMs)
            .toString();
    std::printf("  last line shown after %d drags (target: at most 3), the statement's last line: %s\n",
                drags, lastLine ? "yes" : "NO");
    target("a drag to the end (slowest)", slowest, lastMs, 2000);
    (void)lastSerial;

    // Again from the top, another PC saving every 100 ms meanwhile.
    {
        g->verticalScrollBar()->setValue(0);
        OtherPcSales other(file, 100);
        w.RzBitBtn1Click(); // read anew: no page kept from before
        (void)g->footerText("xjjine");
        app.processEvents();
        QThread::msleep(300);
        double worst = 0;
        int most = 0;
        for (int round = 0; round < 5; ++round) {
            drags = dragToTheEnd(app, g, &slowest);
            worst = qMax(worst, slowest);
            most = qMax(most, drags);
            g->verticalScrollBar()->setValue(0);
            app.processEvents();
            QThread::msleep(200);
            app.processEvents();
        }
        other.stop();
        std::printf("  5 rounds of dragging to the end while another PC saves every 100 ms: at most %d drags "
                    "(target: at most 3): %s\n",
                    most, most <= 3 ? "met" : "NOT MET");
        target("a drag to the end with another PC saving (slowest)", worst, lastMs, 2000);
        saves("dragging", other);
    }

    // Every row read, as for an export: quiet, then with another PC saving.
    QTemporaryDir dir;
    for (const bool busy : {false, true}) {
        w.RzBitBtn1Click();
        app.processEvents();
        OtherPcSales* other = busy ? new OtherPcSales(file, 100) : nullptr;
        t.restart();
        QString error;
        if (!g->exportTo(dir.filePath("lines.txt"), DataGrid::ExportFormat::Text, &error))
            qFatal("export failed: %s", qPrintable(error));
        const double exportMs = msSince(t);
        if (other) other->stop();
        const double bareMs = BenchData::readOnce(g);
        std::printf("  (%d lines written, %.0f MB; footer changed while read: %s)\n", g->rowCountShown(),
                    QFileInfo(dir.filePath("lines.txt")).size() / 1e6,
                    g->footerChangedWhileRead() ? "yes" : "no");
        target(busy ? "export of every line, another PC saving" : "export of every line", exportMs, bareMs, 0,
               0);
        if (other) {
            saves("export", *other);
            delete other;
        }
    }

    // 会员消费统计 over every line, each grouping, another PC saving meanwhile.
    {
        Ttj_fl_frm s;
        s.DateTimePicker1->setDate(QDate(2016, 1, 1));
        s.DateTimePicker2->setDate(QDate(2025, 12, 31));
        // The bare statements run after the other PC stopped: they hold the file.
        OtherPcSales other(file, 100);
        QList<double> times;
        QList<QPair<QString, QVariantList>> statements;
        for (int i = 0; i < s.groupings().size(); ++i) {
            s.RzRadioGroup1->setItemIndex(i);
            t.restart();
            s.RzBitBtn2Click();
            (void)s.DBGridEh1->footerText("金额");
            app.processEvents();
            times << msSince(t);
            statements << qMakePair(s.DBGridEh1->sql(), s.DBGridEh1->params());
        }
        other.stop();
        // Beside the grouping and its chart's top ten, run bare.
        for (int i = 0; i < times.size(); ++i) {
            double groupsMs = 0, chartMs = 0;
            bare(statements[i].first, statements[i].second, &groupsMs);
            bare(ListOrder::unordered(statements[i].first) + " order by 金额 desc limit 10",
                 statements[i].second, &chartMs);
            target("会员消费统计 " + s.groupings()[i].item + ", another PC saving", times[i],
                   groupsMs + chartMs, 0, 2);
            std::printf("  (the grouping alone bare: %.1f ms, ratio %.2f)\n", groupsMs, times[i] / groupsMs);
        }
        saves("statistics", other);
    }

    // 营业报表 over every line, another PC saving meanwhile.
    {
        Ttj_yybb_frm r;
        r.DateTimePicker1->setDate(QDate(2016, 1, 1));
        r.DateTimePicker2->setDate(QDate(2025, 12, 31));
        OtherPcSales other(file, 100);
        t.restart();
        r.RzBitBtn1Click();
        (void)r.DBGridEh1->footerText("销售金额");
        app.processEvents();
        const double ms = msSince(t);
        other.stop();
        double bareMs = 0;
        bare(r.DBGridEh1->sql(), r.DBGridEh1->params(), &bareMs);
        target("营业报表 over every line, another PC saving", ms, bareMs, 0, 0);
        saves("营业报表", other);
    }

    const double peak = BenchData::peakMemoryMb();
    std::printf("peak memory of the process: %.0f MB (target: under 300 MB): %s\n", peak,
                peak < 300 ? "met" : "NOT MET");
    return 0;
}
