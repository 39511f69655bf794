// Ten years of a busy shop: 20,000 sales of 50 lines (1,000,000 lines),
// 100,000 members, 1,000 goods. Times what staff wait for in the real
// windows beside the bare statements the program ran (caught by the
// statement log and run again as they stand):
//   会员消费列表 → 全部 until the first rows and the sums are on screen, and
//   删除 of a sale from it until the list is read again;
//   a 50-line card sale saved, and deleted;
//   会员消费统计 of a month and over every line, each grouping (over every
//   line also read to its last row), and 营业报表
//   and 会员消费分析 over every line (its first rows and sums, and read to its
//   end as a user scrolling there would), with the peak memory of the process.
// The database is built once into a file and reused (see BenchData::tenYears).
// Build with `cmake --build build --target bench_tenyears`, run it headless;
// `bench_tenyears MEMBERS` for another member count, `bench_tenyears MEMBERS
// PART` for one part (list, save, month, all, report, lines); `bench_tenyears
// MEMBERS export` times 会员消费分析 of a year and of every line and the
// member list exported as a workbook and as text, each in a program of its
// own, with its peak memory.

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/listorder.h"
#include "core/ui/datagrid.h"
#include "core/ui/radiogroup.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"
#include "finance/reports/tj_fl.h"
#include "finance/reports/tj_mx.h"
#include "finance/reports/tj_yybb.h"
#include "sales/sale.h"
#include "sales/savedsales.h"
#include "sales/xs_ck.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

using BenchData::target;

namespace {
double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The sales list: 全部, then 删除 of the first rows one by one.
void salesList(QApplication& app, TestHome& home) {
    home.prompts.onDialog("xs_ck_frm", [&](QDialog* d) {
        auto* w = static_cast<Txs_ck_frm*>(d);
        app.processEvents();
        // Each action is timed without the statement log, then run once more
        // with it for the statements to time bare.
        auto showAll = [&] {
            User::click(w, "RzBitBtn1");
            (void)w->DBGridEh1->footerText("zjine");
            app.processEvents();
        };
        QList<double> shows, bares;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            showAll();
            shows << msSince(t);
            bares << BenchData::replay(BenchData::statementsOf(showAll)) / 1000.0;
        }
        std::printf("  (rows read %d, footer %s)\n", w->DBGridEh1->rowCountShown(),
                    qPrintable(w->DBGridEh1->footerText("zjine")));
        target("会员消费列表 全部: first rows and sums", median(shows), median(bares), 200);

        QList<double> deletes;
        bares.clear();
        auto deleteFirst = [&] {
            w->DBGridEh1->selectViewRow(0);
            const QString serial = w->DBGridEh1->currentValue("liushuihao").toString();
            User::trigger(w->N2);
            (void)w->DBGridEh1->footerText("zjine");
            app.processEvents();
            if (SavedSales::head(serial)) qFatal("the sale was not deleted");
            return serial;
        };
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            deleteFirst();
            deletes << msSince(t);
            QString serial;
            QStringList sql = BenchData::statementsOf([&] { serial = deleteFirst(); });
            // The same statements on the next sale, which still stands.
            w->DBGridEh1->selectViewRow(0);
            const QString next = w->DBGridEh1->currentValue("liushuihao").toString();
            bares << BenchData::replay(sql.replaceInStrings("'" + serial + "'", "'" + next + "'"), true) /
                         1000.0;
            w->DBGridEh1->refresh();
        }
        target("会员消费列表 删除 (list read again)", median(deletes), median(bares), 50);
        return int(QDialog::Rejected);
    });
    QElapsedTimer t;
    t.start();
    Windows::open("xs_ck_frm");
}

void saveAndDelete() {
    dm->EnsureStationNo();
    dm->RzRegIniFile1.writeString("xtbl", "khjf", "sp");
    QList<double> saves, bareSaves, deletes, bareDeletes;
    const int rounds =
        qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 7;
    for (int round = 0; round < rounds; ++round) {
        const Sale::Bill bill = BenchData::cardSale(round, 1000, BenchData::TenYearsLinesPerSale);
        QElapsedTimer t;
        t.start();
        const QString serial = Sale::save(bill);
        saves << msSince(t);
        t.start();
        if (!SavedSales::remove(serial)) qFatal("sale not found");
        deletes << msSince(t);
        // Bare: the same statements again, committed as the save's are.
        QString again;
        const QStringList saveSql = BenchData::statementsOf([&] { again = Sale::save(bill); });
        QStringList deleteSql = BenchData::statementsOf([&] { SavedSales::remove(again); });
        bareSaves << BenchData::replay(saveSql, true) / 1000.0; // the sale stands again
        bareDeletes << BenchData::replay(deleteSql, true) / 1000.0;
    }
    target("50-line card sale saved", median(saves), median(bareSaves), 10, 1.3);
    target("a sale deleted", median(deletes), median(bareDeletes), 10);
}

// Clicks `button` of the window and waits for its rows and the footer sum of
// `field`; timed once, then run again under the statement log and its
// statements timed bare. Returns both times.
std::pair<double, double> timeClick(QApplication& app, const QString& what, DataGrid* grid,
                                    const std::function<void()>& click, const QString& field, double maxMs,
                                    double maxRatio) {
    auto run = [&] {
        click();
        (void)grid->footerText(field);
        app.processEvents();
    };
    QElapsedTimer t;
    t.start();
    run();
    const double ms = msSince(t);
    const double bare = BenchData::replay(BenchData::statementsOf(run)) / 1000.0;
    target(what, ms, bare, maxMs, maxRatio);
    return {ms, bare};
}

// 会员消费统计 over a range, every grouping: the grid's rows, sums and chart,
// beside the grouping's statement and its chart's top ten run bare; with
// `toTheEnd` each grouping also read to its last row.
void statistics(QApplication& app, const QDate& from, const QDate& to, const QString& what, double maxMs,
                double maxRatio, bool toTheEnd) {
    Ttj_fl_frm w;
    w.DateTimePicker1->setDate(from);
    w.DateTimePicker2->setDate(to);
    const QList<ReportLines::Grouping>& groupings = w.groupings();
    for (int g = 0; g < groupings.size(); ++g) {
        w.RzRadioGroup1->setItemIndex(g);
        QElapsedTimer t;
        t.start();
        w.RzBitBtn2Click();
        (void)w.DBGridEh1->footerText("金额");
        app.processEvents();
        const double ms = msSince(t);
        const GroupedQuery q = ReportLines::salesGroups(groupings[g], true, from, to);
        const double groups = BenchData::readBare(q.sql(), q.params());
        const double bare =
            groups +
            BenchData::readBare(ListOrder::unordered(q.sql()) + " order by 金额 desc limit 10", q.params());
        target(what + " " + groupings[g].item, ms, bare, maxMs, maxRatio);
        std::printf("  (the grouping alone bare: %.1f ms, ratio %.2f)\n", groups, ms / groups);
        if (toTheEnd) BenchData::readToEndTargets(what + " " + groupings[g].item, w.DBGridEh1, ms, bare);
    }
}

// 会员消费分析, 实际销售 of every line: the first page and the sums, then
// sorted by 小计金额 (a title clicked): its first page.
void salesAnalysis(QApplication& app) {
    Ttj_mx_frm w;
    w.DateTimePicker1->setDate(QDate(2016, 1, 1));
    w.DateTimePicker2->setDate(QDate(2025, 12, 31));
    w.RzRadioGroup1->setItemIndex(2);
    timeClick(
        app, "会员消费分析 实际销售, every line", w.DBGridEh1, [&] { w.RzBitBtn1Click(); }, "xjjine", 0, 1.5);
    QElapsedTimer t;
    t.start();
    w.RzBitBtn1Click();
    (void)w.DBGridEh1->footerText("xjjine");
    app.processEvents();
    const double opened = msSince(t);
    const QString sql = w.DBGridEh1->sql();
    const QVariantList params = w.DBGridEh1->params();
    t.restart();
    w.DBGridEh1->sortByField("xjjine", Qt::DescendingOrder);
    (void)w.DBGridEh1->value(0, "xjjine");
    app.processEvents();
    const double sorted = msSince(t);
    target("会员消费分析 every line sorted by 金额: first page", sorted,
           BenchData::readBare(ListOrder::over(sql, {}, "\"xjjine\" DESC") + " LIMIT 256", params), 1000);
    w.RzBitBtn1Click();
    t.restart();
    w.RzBitBtn1Click();
    (void)w.DBGridEh1->footerText("xjjine");
    app.processEvents();
    BenchData::readToEndTargets("会员消费分析 实际销售, every line", w.DBGridEh1, msSince(t));
    (void)opened;
}

// The peak memory of this program alone, in MB (the resource usage would
// count the bench that started it too, up to the start).
double peakOfThisProgramMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// One export in this program (`bench_tenyears MEMBERS export-one WHAT
// FORMAT`): 会员消费分析 实际销售 of 2025 ("year") or of every line
// ("tenyears") exported from its grid, or the member list ("members")
// exported by its 导出; FORMAT "xlsx" or "txt". Prints one line: the time
// of the export, the file's size, and the peak memory before it and after.
void exportOne(QApplication& app, TestHome& home, const QString& what, const QString& format) {
    const QString file = home.path("export." + format);
    const int filter = format == "xlsx" ? 0 : 1;
    double ms = 0, before = 0;
    int rows = 0;
    if (what == "members") {
        home.prompts.files.enqueue(file);
        home.prompts.saveFilters.enqueue(filter);
        home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
            app.processEvents();
            auto* grid = d->findChild<DataGrid*>("DBGridEh1");
            (void)grid->footerText("mingcheng");
            rows = grid->footerCount();
            before = peakOfThisProgramMb();
            QElapsedTimer t;
            t.start();
            User::click(d, "RzToolButton4"); // 导出
            ms = msSince(t);
            return int(QDialog::Rejected);
        });
        Windows::open("kh_jiben_frm");
    } else {
        Ttj_mx_frm w;
        w.DateTimePicker1->setDate(what == "year" ? QDate(2025, 1, 1) : QDate(2016, 1, 1));
        w.DateTimePicker2->setDate(QDate(2025, 12, 31));
        w.RzRadioGroup1->setItemIndex(2);
        w.RzBitBtn1Click();
        (void)w.DBGridEh1->footerText("xjjine");
        app.processEvents();
        rows = w.DBGridEh1->footerCount();
        before = peakOfThisProgramMb();
        QElapsedTimer t;
        t.start();
        QString error;
        if (!w.DBGridEh1->exportTo(
                file, filter == 0 ? DataGrid::ExportFormat::Xlsx : DataGrid::ExportFormat::Text, &error))
            qFatal("export failed: %s", qPrintable(error));
        ms = msSince(t);
    }
    if (!home.prompts.texts().isEmpty()) qFatal("said: %s", qPrintable(home.prompts.texts().join('|')));
    std::printf("export %s %s: %d rows, %.2f s, %.1f MB file, peak %.0f MB (%.0f MB before the export)\n",
                qPrintable(what), qPrintable(format), rows, ms / 1000, QFileInfo(file).size() / 1048576.0,
                peakOfThisProgramMb(), before);
}

// Each export of exportOne in a program of its own, so that each peak is its
// own: a workbook's peak within 1.5x its text's.
void exports(int members) {
    const struct {
        const char* what;
        const char* caption;
    } lists[] = {{"year", "会员消费分析 实际销售 of 2025"},
                 {"tenyears", "会员消费分析 实际销售 of every line"},
                 {"members", "会员列表 导出"}};
    for (const auto& list : lists) {
        double peak[2] = {0, 0};
        for (int f = 0; f < 2; ++f) {
            const QString format = f == 0 ? "xlsx" : "txt";
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            run.start(QCoreApplication::applicationFilePath(),
                      {QString::number(members), "export-one", list.what, format});
            if (!run.waitForFinished(-1) || run.exitCode() != 0) qFatal("the export did not run to its end");
            for (const QByteArray& line : run.readAllStandardOutput().split('\n'))
                if (line.startsWith("export ")) {
                    std::printf("  %s\n", line.constData());
                    peak[f] = line.mid(line.indexOf("peak ") + 5).split(' ').first().toDouble();
                }
        }
        std::printf("%s: workbook peak %.0f MB, text peak %.0f MB (%.2fx, target: <= 1.5x): %s\n",
                    list.caption, peak[0], peak[1], peak[0] / peak[1],
                    peak[0] <= 1.5 * peak[1] ? "met" : "NOT MET");
    }
}

// 营业报表 over every line, beside its grouping run bare.
void businessReport(QApplication& app) {
    Ttj_yybb_frm w;
    w.DateTimePicker1->setDate(QDate(2016, 1, 1));
    w.DateTimePicker2->setDate(QDate(2025, 12, 31));
    QElapsedTimer t;
    t.start();
    w.RzBitBtn1Click();
    (void)w.DBGridEh1->footerText("销售金额");
    app.processEvents();
    const double ms = msSince(t);
    const GroupedQuery q = BusinessReport::grouping(QDate(2016, 1, 1), QDate(2025, 12, 31));
    target("营业报表 over every line", ms, BenchData::readBare(q.sql(), q.params()), 0, 1.5);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int members = argc > 1 ? QString(argv[1]).toInt() : 100000;
    // `bench_tenyears MEMBERS PART` runs one part: list, save, month, all, report, lines, export.
    const QString part = argc > 2 ? QString(argv[2]) : QString();
    if (part == "export") {
        // The database is built first when there is none, then each export runs on its own.
        if (!QFile::exists(BenchData::tenYearsFile(members))) {
            TestHome home;
            BenchData::tenYears(home, members);
        }
        exports(members);
        return 0;
    }
    TestHome home;
    BenchData::tenYears(home, members);
    dm->LoginId = 2;
    if (part == "export-one") {
        exportOne(app, home, argv[3], argv[4]);
        return 0;
    }

    auto runs = [&](const char* name) { return part.isEmpty() || part == name; };
    if (runs("list")) salesList(app, home);
    if (runs("save")) saveAndDelete();
    if (runs("month"))
        statistics(app, QDate(2025, 12, 1), QDate(2025, 12, 31), "会员消费统计 a month", 300, 0, false);
    if (runs("all"))
        statistics(app, QDate(2016, 1, 1), QDate(2025, 12, 31), "会员消费统计 every line", 0, 1.5, true);
    if (runs("report")) businessReport(app);
    if (runs("lines")) salesAnalysis(app);
    const double peak = BenchData::peakMemoryMb();
    std::printf("peak memory of the process: %.0f MB (target: under 200 MB): %s\n", peak,
                peak < 200 ? "met" : "NOT MET");
    return 0;
}
