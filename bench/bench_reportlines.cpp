// The sales and purchase statistics (every grouping), the purchase report and
// the sales analysis over a range of 1,000,000 lines, each beside the bare SQL
// it needs, in one run: the first rows and the footer, then every row read to
// the end as a user scrolling there would, with the peak memory of the process.
// Build with `cmake --build build --target bench_reportlines`, run it headless;
// `bench_reportlines LINES` for a smaller look.

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/listorder.h"
#include "core/ui/datagrid.h"
#include "core/ui/radiogroup.h"
#include "finance/reports/reportlines.h"
#include "finance/reports/tj_fl.h"
#include "finance/reports/tj_jh.h"
#include "finance/reports/tj_jhfl.h"
#include "finance/reports/tj_mx.h"
#include "otherpcsales.h"
#include "testhome.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <cstdio>
#include <functional>

namespace {
// Prepares the statement once and runs it once per row. bind adds row i's values in placeholder
// order, and any failed insert ends the program. The caller supplies the transaction.
template <class F> void insertMany(const QString& sql, int rows, F bind) {
    QSqlQuery q(dm->ADOConnection1());
    q.prepare(sql);
    for (int i = 0; i < rows; ++i) {
        bind(q, i);
        if (!q.exec()) qFatal("insert failed");
    }
}

// Cycles over the 31 days of March 2024: i = 0 gives March 1, i = 30 gives March 31, and i = 31
// gives March 1 again.
QString day(int i) {
    return Clock::dateText(QDate(2024, 3, 1).addDays(i % 31));
}

// Runs the statements and reads every value of every row.
qint64 bare(const QList<ReportLines::Statement>& statements) {
    QElapsedTimer t;
    t.start();
    double sink = 0;
    for (const ReportLines::Statement& s : statements) {
        QSqlQuery q(dm->ADOConnection1());
        // The rows are read once, front to back, so the query does not need to keep rows it has
        // passed.
        q.setForwardOnly(true);
        q.prepare(s.sql);
        // Parameters are bound by position, in the order of the statement's placeholders.
        for (const QVariant& p : s.params)
            q.addBindValue(p);
        if (!q.exec()) qFatal("bare statement failed: %s", qPrintable(s.sql));
        const int n = q.record().count();
        while (q.next())
            for (int c = 0; c < n; ++c)
                sink += q.value(c).toDouble();
    }
    // The comparison uses the summed values, so the reads count for something. It prints a space
    // only in that one case.
    if (sink == 0.5) std::printf(" ");
    return t.elapsed();
}

qint64 timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.elapsed();
}

// The ratio is window time over bare time, and 0 when bare is 0 to avoid dividing by zero. For
// example, 150 ms against 100 ms prints 1.50.
void line(const QString& what, qint64 window, qint64 bareMs) {
    std::printf("%-34s window %6lld ms   bare SQL %6lld ms   ratio %.2f\n", qPrintable(what), window, bareMs,
                bareMs ? double(window) / double(bareMs) : 0.0);
}

// The first rows and the footer, as the window shows them.
void firstRows(DataGrid* grid, const QString& sumField) {
    (void)grid->footerSum(sumField);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    // bench_reportlines [LINES] [purchase]: "purchase" runs the purchase report alone.
    int lines = 1000000;
    bool purchaseOnly = false;
    // "purchase" in any position sets the flag, and any other argument is read as the line count
    // (a non-number gives 0).
    for (int i = 1; i < argc; ++i) {
        if (QString(argv[i]) == "purchase")
            purchaseOnly = true;
        else
            lines = QString(argv[i]).toInt();
    }
    const int goods = 10000, members = 2000, suppliers = 500;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Fixes the clock at 10:00 on the last day of the range, so code reading Clock sees the same
    // date on every run.
    Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));

    QElapsedTimer t;
    t.start();
    {
        // The whole data set goes in one transaction, committed after the last table.
        Transaction tr(dm->ADOConnection1());
        insertMany("insert into sp (bianhao, mingcheng, guige, danwei) values (?, ?, '500ml', '瓶')", goods,
                   [](QSqlQuery& q, int i) {
                       q.addBindValue("SP" + QString::number(i));
                       q.addBindValue("商品" + QString::number(i));
                   });
        insertMany("insert into khinfo (bianhao, mingcheng) values (?, ?)", members, [](QSqlQuery& q, int i) {
            q.addBindValue("KH" + QString::number(i));
            q.addBindValue("会员" + QString::number(i));
        });
        insertMany("insert into gy (bianhao, mingcheng) values (?, ?)", suppliers, [](QSqlQuery& q, int i) {
            q.addBindValue("GHS" + QString::number(i));
            q.addBindValue("供货商" + QString::number(i));
        });
        insertMany("insert into yewuyuan (bianhao, mingcheng) values (?, ?)", 20, [](QSqlQuery& q, int i) {
            q.addBindValue("YWY" + QString::number(i));
            q.addBindValue("员工" + QString::number(i));
        });
        insertMany("insert into ck (bianhao, mingcheng) values (?, ?)", 5, [](QSqlQuery& q, int i) {
            q.addBindValue("CK" + QString::number(i));
            q.addBindValue("仓库" + QString::number(i));
        });
        // Sales lines are skipped for the purchase run, because the purchase part below reads only
        // jhc and gsthc.
        if (!purchaseOnly)
            insertMany(
                "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                "ywybianhao, "
                "khbianhao, avgprice, sfpf, xsrq, tcds) values (?, ?, ?, 10, ?, 1, ?, ?, ?, 6, ?, ?, 1)",
                lines, [&](QSqlQuery& q, int i) {
                    // Every 20th line is a return, with quantity -1, amount -10 and 退货. The others
                    // have 2, 20 and 销售. Five lines share a number (i = 0 to 4 give XS0), and
                    // goods are spread by i * 7 modulo the goods count.
                    const bool ret = i % 20 == 0;
                    q.addBindValue("XS" + QString::number(i / 5));
                    q.addBindValue("SP" + QString::number(i * 7 % goods));
                    q.addBindValue("CK" + QString::number(i % 5));
                    q.addBindValue(ret ? -1.0 : 2.0);
                    q.addBindValue(ret ? -10.0 : 20.0);
                    q.addBindValue("YWY" + QString::number(i % 20));
                    q.addBindValue("KH" + QString::number(i % members));
                    q.addBindValue(ret ? "退货" : "销售");
                    q.addBindValue(day(i));
                });
        // Purchases get lines minus a tenth and returns get the tenth, so the two together hold
        // the line count the print reports. For 1,000,000: 900,000 in jhc and 100,000 in gsthc.
        const int returns = lines / 10;
        insertMany("insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, "
                   "ywybianhao, "
                   "khbianhao, jhrq) values (?, ?, ?, 6, 3, 1, 18, ?, ?, ?)",
                   lines - returns, [&](QSqlQuery& q, int i) {
                       q.addBindValue("JH" + QString::number(i / 5));
                       q.addBindValue("SP" + QString::number(i * 7 % goods));
                       q.addBindValue("CK" + QString::number(i % 5));
                       q.addBindValue("YWY" + QString::number(i % 20));
                       q.addBindValue("GHS" + QString::number(i % suppliers));
                       q.addBindValue(day(i));
                   });
        insertMany("insert into gsthc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                   "ywybianhao, "
                   "khbianhao, rq) values (?, ?, ?, 6, 1, 1, 6, ?, ?, ?)",
                   returns, [&](QSqlQuery& q, int i) {
                       q.addBindValue("TH" + QString::number(i / 5));
                       q.addBindValue("SP" + QString::number(i * 3 % goods));
                       q.addBindValue("CK" + QString::number(i % 5));
                       q.addBindValue("YWY" + QString::number(i % 20));
                       q.addBindValue("GHS" + QString::number(i % suppliers));
                       q.addBindValue(day(i));
                   });
        tr.commit();
    }
    std::printf("%d sales lines, %d purchase and return lines, %d goods: made in %lld ms\n\n", lines, lines,
                goods, t.elapsed());
    // The range starts the day before the first data day, so it covers every row, all of which
    // fall in March.
    const QDate from(2024, 2, 29), to(2024, 3, 31);
    // Two text parameters. Statements over both purchase tables bind range + range, four in all.
    const QVariantList range{Clock::dateText(from), Clock::dateText(to)};

    // Statistics: the grouped sums and the chart's top ten, for each grouping.
    for (const bool sales : {true, false}) {
        // Breaks before any window is made, so the purchase-only run skips both statistics
        // windows.
        if (purchaseOnly) break;
        // Sales use Ttj_fl_frm and purchases Ttj_jhfl_frm, both driven through the StatsWindow
        // interface.
        StatsWindow* w = sales ? static_cast<StatsWindow*>(new Ttj_fl_frm) : new Ttj_jhfl_frm;
        const QList<ReportLines::Grouping>& groupings = w->groupings();
        for (int g = 0; g < groupings.size(); ++g) {
            // Radio item g selects grouping g before the query button is clicked.
            w->RzRadioGroup1->setItemIndex(g);
            // The window's time is the query click plus the footer sum of 金额.
            const qint64 window = timed([&] {
                w->RzBitBtn2Click();
                firstRows(w->DBGridEh1, "金额");
            });
            const QString col = groupings[g].column;
            QList<ReportLines::Statement> need;
            if (sales) {
                // The grouped quantity, amount and margin (amount minus average price × quantity),
                // then the same grouping's top ten by amount, as the chart needs.
                const QString sums =
                    QString("select %1, sum(shuliang), sum(xjjine), sum(xjjine) - sum(avgprice * "
                            "shuliang) from yewuc where xsrq between ? and ? group by %1")
                        .arg(col);
                need << ReportLines::Statement{sums, range}
                     << ReportLines::Statement{sums + " order by sum(xjjine) desc limit 10", range};
            } else {
                // Purchases and negated returns are merged. jhc's date column is jhrq and gsthc's
                // is rq, so the rq grouping reads jhrq on the purchase side, and any other column
                // has the same name on both sides.
                const QString src =
                    QString("select %1 as k, shuliang, xjjine from jhc where jhrq between ? and ? "
                            "union all select %2, 0 - shuliang, 0 - xjjine from gsthc where rq "
                            "between ? and ?")
                        .arg(col == "rq" ? "jhrq" : col, col);
                const QString sums = "select k, sum(shuliang), sum(xjjine) from (" + src + ") s group by k";
                need << ReportLines::Statement{sums, range + range}
                     << ReportLines::Statement{sums + " order by sum(xjjine) desc limit 10", range + range};
            }
            const QString what = QString(sales ? "会员消费统计 " : "进货统计 ") + groupings[g].item;
            // The bare statements run after the window, on the same connection.
            const qint64 bareMs = bare(need);
            line(what, window, bareMs);
            // Reads the grid to its last row and reports that beside the first-rows and bare
            // times.
            BenchData::readToEndTargets(what, w->DBGridEh1, window, bareMs);
        }
        // Each statistics window is deleted before the next kind is built.
        delete w;
    }

    // The purchase report over the range page: a merge of its purchase and
    // return lines, read half by half; first quiet, then with another PC saving.
    for (const bool busy : {false, true}) {
        // The second pass runs OtherPcSales on the same database file while the window loads. It
        // is stopped once the window's timings are taken, so the bare statements run quiet.
        OtherPcSales* other = busy ? new OtherPcSales(dm->ADOConnection1().databaseName(), 100) : nullptr;
        auto* w = new Ttj_jh_frm;
        w->DateTimePicker2->setDate(from);
        w->DateTimePicker3->setDate(to);
        // The dates are set first. Showing page 1 is what loads the report, and that alone is the
        // first-rows time.
        const qint64 first = timed([&] { w->PageControl->setCurrentIndex(1); });
        const qint64 window = first + timed([&] { firstRows(w->DBGridEh1, "xjjine"); });
        QAbstractItemModel* m = w->DBGridEh1->model();
        // Rows are fetched in steps of 256: row 256 is the next page, and pages 2 to 11 are rows
        // 512 to 2816, of which the slowest is kept.
        const qint64 next = timed([&] { (void)m->index(256, 0).data(); });
        qint64 later = 0;
        for (int page = 2; page < 12; ++page)
            later = qMax(later, timed([&] { (void)m->index(page * 256, 0).data(); }));
        // The middle row, then the last row, test a jump far from the rows already read.
        const qint64 middle = timed([&] { (void)m->index(m->rowCount() / 2, 0).data(); });
        const qint64 end = timed([&] { (void)m->index(m->rowCount() - 1, 0).data(); });
        const QString what = busy ? "实际进货报表 月报表, another PC saving" : "实际进货报表 月报表";
        if (other) other->stop();
        // Beside what the first rows and the footer need bare: the count and
        // the sums of the lines, and the first page of each half.
        const QString rows =
            "select shuliang, xjjine from jhc where jhrq between ? and ? union all select 0 - shuliang, "
            "0 - xjjine from gsthc where rq between ? and ?";
        // The bare comparison is one count-and-sums over the merged lines, then the first 256 rows
        // of each half in date and id order.
        const qint64 bareMs =
            bare({{"select count(*), sum(xjjine), sum(shuliang) from (" + rows + ") t", range + range},
                  {"select * from jhc where jhrq between ? and ? order by jhrq, id limit 256", range},
                  {"select * from gsthc where rq between ? and ? order by rq, id limit 256", range}});
        std::printf("%s (%d rows)\n", qPrintable(what), m->rowCount());
        std::printf("  first rows %lld ms (target <= 100 ms)\n", first);
        line("  first rows and footer", window, bareMs);
        // The target is 1.5 × bare in whole milliseconds: a bare time of 101 allows 151.
        std::printf("  target <= 1.5x bare: %s\n", window <= bareMs * 3 / 2 ? "met" : "NOT MET");
        std::printf("  the next page %lld ms, later pages at most %lld ms (target <= 200 ms)\n", next, later);
        std::printf("  a page in the middle %lld ms, the last %lld ms\n", middle, end);
        if (other) {
            std::printf("  another PC meanwhile: %d saves, slowest %.1f ms, %d failed (target <= 150 ms)\n",
                        other->saves(), other->slowestMs(), other->failed());
            delete other;
        }
        // Only the quiet pass is read to the end, so the read is not mixed with another PC's
        // saves.
        if (!busy) BenchData::readToEndTargets("实际进货报表 月报表", w->DBGridEh1, window);
        delete w;
    }
    // The purchase-only run ends here, without the sales analysis or the peak memory.
    if (purchaseOnly) return 0;

    // The sales analysis, 实际销售 of every line.
    {
        auto* w = new Ttj_mx_frm;
        w->DateTimePicker1->setDate(from);
        w->DateTimePicker2->setDate(to);
        // Radio item 2 is the choice this bench reports as 实际销售.
        w->RzRadioGroup1->setItemIndex(2);
        const qint64 window = timed([&] {
            w->RzBitBtn1Click();
            firstRows(w->DBGridEh1, "xjjine");
        });
        line("会员消费分析 实际销售", window,
             bare({{"select * from yewuc where xsrq between ? and ?", range}}));
        // Beside what the first rows and the footer need bare: the count and
        // the sums of the lines, and their first page.
        const QString sql = w->DBGridEh1->sql();
        const QString rows = ListOrder::unordered(sql);
        line("  beside count, sums, first page", window,
             bare({{"select count(*), sum(xjjine), sum(shuliang), sum(mltj) from (" + rows + ") t", range},
                   {"select * from (" + sql + ") t limit 256", range}}));
        BenchData::readToEndTargets("会员消费分析 实际销售", w->DBGridEh1, window);
        delete w;
    }
    // Read after every window has run and been deleted, so it is the peak over the whole process.
    const double peak = BenchData::peakMemoryMb();
    std::printf("peak memory of the process: %.0f MB (target: under 300 MB): %s\n", peak,
                peak < 300 ? "met" : "NOT MET");
    return 0;
}
