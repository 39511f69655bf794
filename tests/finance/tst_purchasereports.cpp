// The purchase report, the purchase statistics and the purchase detail over
// purchase lines (two of them equal) and a return to a supplier.

#include "core/data/inifile.h"
#include "core/report/reportpreview.h"
#include "core/ui/radiogroup.h"
#include "core/ui/windows.h"
#include "finance/reports/dayrange.h"
#include "finance/reports/lineanalysis.h"
#include "finance/reports/reportlines.h"
#include "finance/reports/statswindow.h"
#include "reportfixture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QSqlQuery>
#include <QTabWidget>

using namespace ReportFixture;

namespace {
// The clock is fixed before the master data and purchases are loaded, so every date worked out
// from today is the same on each run.
void setUp() {
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    masterData();
    purchases();
}

// What the last preview showed: rows stays -1 when the printout has no frxDBDataset1, and from and
// to hold its 开始日期 and 结束日期 variables as text.
struct Printed {
    QString templateName;
    QStringList datasets;
    int rows = -1;
    QString from, to;
};

// Records the printout of the window each time the preview shows.
void recordPrints(TestHome& home, const QString& form, Printed& printed) {
    // The handler runs for each ReportPreview dialog; printed is captured by reference, so it must
    // outlive every preview the test opens, while form is copied.
    home.prompts.onDialog("ReportPreview", [&printed, form](QDialog*) {
        // The printout is read from the window found by its form name, so this only works while
        // that window is open.
        const Report& r = static_cast<DayRangeReport*>(Windows::find(form))->LastPrintout;
        printed.templateName = r.templateName();
        printed.datasets = r.datasetNames();
        printed.rows = r.dataset("frxDBDataset1") ? r.dataset("frxDBDataset1")->rowCount() : -1;
        printed.from = r.variable("开始日期").toString();
        printed.to = r.variable("结束日期").toString();
        // Answering Rejected closes the preview, so the test can go on.
        return int(QDialog::Rejected);
    });
}
} // namespace

// QtTest runs each private slot as its own test; statisticsWithoutWindow_data supplies the rows
// statisticsWithoutWindow runs once each.
class TestPurchaseReports : public QObject {
    Q_OBJECT
  private slots:
    void reportDayAndRange();
    void reportOpensOnDefaultPage();
    void reportMergesPages();
    void statistics();
    void statisticsWithoutWindow_data();
    void statisticsWithoutWindow();
    void detailBySupplier();
};

void TestPurchaseReports::reportDayAndRange() {
    TestHome home;
    setUp();
    Printed printed;
    recordPrints(home, "tj_jh_frm", printed);
    drive(home, "tj_jh_frm", [&](QDialog* d) {
        auto* w = static_cast<DayRangeReport*>(d);
        // The window opens on its first page, the single-day report.
        QCOMPARE(w->PageControl->objectName(), QString("RzPageControl1"));
        QCOMPARE(w->PageControl->currentIndex(), 0);
        User::type(d, "DateTimePicker1", "2024-03-01");
        // RzBitBtn4 queries the one day typed into DateTimePicker1.
        User::click(d, "RzBitBtn4");
        // Both equal lines count, the return is negative.
        QCOMPARE(rows(w->DBGridEh1, {"shuliang", "xjjine", "khmingcheng", "spmingcheng", "ckmingcheng"}),
                 (QList<QStringList>{{"10", "300", "甲供货商", "甲商品", "一号仓"},
                                     {"10", "300", "甲供货商", "甲商品", "一号仓"},
                                     {"-3", "-90", "甲供货商", "甲商品", "一号仓"}}));
        QCOMPARE(w->DBGridEh1->footerText("spmingcheng"), QString("合计："));
        // 17 = 10 + 10 - 3 and 510 = 300 + 300 - 90: the negative return lowers both footer sums.
        QCOMPARE(w->DBGridEh1->footerSum("shuliang"), money(17));
        QCOMPARE(w->DBGridEh1->footerSum("xjjine"), money(510));
        QCOMPARE(w->DBGridEh1->value(0, "spdanwei").toString(), QString("瓶"));
        User::click(d, "RzBitBtn2");
        QCOMPARE(printed.templateName, QString("report/统计天月进货"));
        QCOMPARE(printed.rows, 3);
        QCOMPARE(printed.from, QString("2024-03-01"));
        // A single-day print puts the bare date in 开始日期 and leaves 结束日期 empty.
        QCOMPARE(printed.to, QString());

        // A page change queries the range.
        User::chooseTab(d, "RzPageControl1", "月报表");
        User::type(d, "DateTimePicker2", "2024-03-01");
        User::type(d, "DateTimePicker3", "2024-03-31");
        User::click(d, "RzBitBtn5");
        // The March range adds one line to the day's three: 37 - 17 = 20 in quantity and 610 - 510
        // = 100 in amount, the 乙供货商 figures the statistics also show.
        QCOMPARE(w->DBGridEh1->footerCount(), 4);
        QCOMPARE(w->DBGridEh1->footerSum("shuliang"), money(37));
        QCOMPARE(w->DBGridEh1->footerSum("xjjine"), money(610));
        User::click(d, "RzBitBtn1");
        // Range prints put 从： and 到： before their dates.
        QCOMPARE(printed.from, QString("从： 2024-03-01"));
        QCOMPARE(printed.to, QString("到： 2024-03-31"));
        User::trigger(d, "Print2"); // 按供货商（打印）
        QCOMPARE(printed.templateName, QString("report/统计天月进货(客户)"));
        QCOMPARE(printed.datasets, QStringList{"frxDBDataset1"});
    });
    // A dialog with no handler would be listed here, so only the previews opened.
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

// More lines than a page, purchases and returns of one day and documents
// between each other's: the pages, read after one another or jumped to, keep
// the order of the lines put together, and the footer sums them all.
void TestPurchaseReports::reportMergesPages() {
    TestHome home;
    setUp();
    {
        QSqlQuery q(dm->ADOConnection1());
        // 700 purchases on 5 to 7 March with serials M000 to M096 (i % 97 padded to three digits),
        // so each serial recurs over several lines and dates.
        for (int i = 0; i < 700; ++i)
            QVERIFY(
                q.exec(QString("insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, "
                               "xjjine, khbianhao, jhrq) values ('M%1', 'SP001', 'CK001', 2, 1, 1, %2, "
                               "'GHS001', '2024-03-0%3')")
                           .arg(i % 97, 3, 10, QChar('0'))
                           .arg(i % 7 + 1)
                           .arg(i % 3 + 5)));
        // 300 returns reuse serials M000 to M088, so their documents fall between the purchases'
        // and both tables must be merged into one order.
        for (int i = 0; i < 300; ++i)
            QVERIFY(q.exec(QString("insert into gsthc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, "
                                   "zhekou, xjjine, khbianhao, rq) values ('M%1', 'SP001', 'CK001', 2, 1, 1, "
                                   "%2, 'GHS001', '2024-03-0%3')")
                               .arg(i % 89, 3, 10, QChar('0'))
                               .arg(i % 5 + 1)
                               .arg(i % 3 + 5)));
    }
    // The expected rows and sum come from the report's own statement run directly, with its params
    // bound by position in their order.
    const ReportLines::Statement whole = ReportLines::purchaseReport(QDate(2024, 3, 5), QDate(2024, 3, 7));
    QList<QStringList> expected;
    QSqlQuery q(dm->ADOConnection1());
    q.prepare(whole.sql);
    for (const QVariant& v : whole.params)
        q.addBindValue(v);
    QVERIFY(q.exec());
    Currency sum;
    while (q.next()) {
        expected << QStringList{q.value("liushuihao").toString(), q.value("xjjine").toString()};
        sum += money(q.value("xjjine"));
    }
    // At least the 1000 lines inserted, more than one page of the grid.
    QVERIFY(expected.size() >= 1000);
    drive(home, "tj_jh_frm", [&](QDialog* d) {
        auto* w = static_cast<DayRangeReport*>(d);
        User::chooseTab(d, "RzPageControl1", "月报表");
        User::type(d, "DateTimePicker2", "2024-03-05");
        User::type(d, "DateTimePicker3", "2024-03-07");
        User::click(d, "RzBitBtn5");
        const auto row = [&](int r) {
            return QStringList{w->DBGridEh1->value(r, "liushuihao").toString(),
                               w->DBGridEh1->value(r, "xjjine").toString()};
        };
        // A jump past pages not read, then every row in order.
        const int n = int(expected.size());
        // The last row is read first, jumping over pages never read, then row 600 from the middle.
        QCOMPARE(row(n - 1), expected[n - 1]);
        QCOMPARE(row(600), expected[600]);
        QList<QStringList> shown;
        for (int r = 0; r < n; ++r)
            shown << row(r);
        QCOMPARE(shown, expected);
        // The footer counts and sums all rows, not only those the grid has read.
        QCOMPARE(w->DBGridEh1->footerCount(), n);
        QCOMPARE(w->DBGridEh1->footerSum("xjjine"), sum);
    });
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

void TestPurchaseReports::reportOpensOnDefaultPage() {
    TestHome home;
    setUp();
    drive(home, "tj_jh_frm", [&](QDialog* d) {
        User::chooseTab(d, "RzPageControl1", "月报表");
        // RzLabel7 on the month page stores that page as the one to open on and confirms with
        // 修改成功.
        User::click(d, "RzLabel7");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"修改成功"});
    // The fallback 0 differs from the expected 1, so the value must have been written; the later
    // check falls back to 1 for the same reason.
    QCOMPARE(dm->RzRegIniFile1.readInteger("tj_frm", "tj_jh_frm", 0), 1);
    drive(home, "tj_jh_frm", [&](QDialog* d) {
        auto* w = static_cast<DayRangeReport*>(d);
        QCOMPARE(w->PageControl->currentIndex(), 1);
        // Opening on page 1 means a date range, not a single day.
        QVERIFY(!w->SingleDay());
        // The range opens one month back: every March line.
        QCOMPARE(w->DBGridEh1->footerCount(), 4);
        User::chooseTab(d, "RzPageControl1", "日报表");
        User::click(d, "RzLabel5");
    });
    QCOMPARE(dm->RzRegIniFile1.readInteger("tj_frm", "tj_jh_frm", 1), 0);
}

void TestPurchaseReports::statistics() {
    TestHome home;
    setUp();
    drive(home, "tj_jhfl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        // The purchase statistics have no print button.
        QVERIFY(!d->findChild<QWidget*>("RzBitBtn1")); // no print
        QCOMPARE(w->RzRadioGroup2->items()->buttons().size(), 2);
        // CheckBox1 starts ticked, so returns are subtracted: 甲供货商 shows 17 and 510 rather than 20
        // and 600.
        QCOMPARE(rows(w->DBGridEh1, {"mingcheng", "数量", "金额"}),
                 (QList<QStringList>{{"甲供货商", "17", "510"}, {"乙供货商", "20", "100"}}));
        QCOMPARE(w->DBGridEh1->caption("mingcheng"), QString("供货商"));
        QCOMPARE(w->DBGridEh1->footerSum("金额"), money(610));
        // Item1 charts quantities, largest first, so 乙供货商's 20 stands before 甲供货商's 17.
        User::check(w->RzRadioGroup2, "Item1", true); // 数量
        const QBarSet* set = w->Series1->barSets().value(0);
        QVERIFY(set);
        QCOMPARE(set->count(), 2);
        QCOMPARE(set->at(0), 20.0);
        auto* x = qobject_cast<QBarCategoryAxis*>(w->DBChart1->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(x);
        QCOMPARE(x->categories().value(0), QString("乙供货商"));
        QCOMPARE(w->DBChart1->chart()->title(), QString("供货商前10名排行"));

        // Unticked, the return no longer counts once RzBitBtn2 queries again: 甲供货商 becomes 20 and
        // 600.
        User::check(d, "CheckBox1", false);
        User::click(d, "RzBitBtn2");
        QCOMPARE(rows(w->DBGridEh1, {"mingcheng", "数量", "金额"}),
                 (QList<QStringList>{{"甲供货商", "20", "600"}, {"乙供货商", "20", "100"}}));
    });
    // Nothing goes through the shared work table.
    QCOMPARE(dm->Scalar("select count(*) from tempjh").toInt(), 0);
}

void TestPurchaseReports::statisticsWithoutWindow_data() {
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QList<QStringList>>("expected");
    // The grouping is an index into purchaseGroupings(): 1 by warehouse, 2 by goods, 4 by date,
    // each with the return subtracted.
    QTest::newRow("按仓库") << 1 << QList<QStringList>{{"一号仓", "17", "510"}, {"二号仓", "20", "100"}};
    QTest::newRow("按商品") << 2 << QList<QStringList>{{"甲商品", "17", "510"}, {"乙商品", "20", "100"}};
    QTest::newRow("按日期") << 4
                            << QList<QStringList>{{"2024-03-01", "17", "510"}, {"2024-03-10", "20", "100"}};
}

void TestPurchaseReports::statisticsWithoutWindow() {
    QFETCH(int, grouping);
    QFETCH(QList<QStringList>, expected);
    TestHome home;
    setUp();
    // true subtracts returns, giving the same 17 and 510 for 甲's lines as the window with
    // CheckBox1 ticked.
    const GroupedQuery g = ReportLines::purchaseGroups(ReportLines::purchaseGroupings()[grouping], true,
                                                       QDate(2024, 3, 1), QDate(2024, 3, 31));
    QSqlQuery q = dm->OpenSQL(g.sql(), g.params());
    QList<QStringList> got;
    // QString::number writes a whole double without decimals, so 17.0 compares as "17".
    while (q.next())
        got << QStringList{q.value("mingcheng").toString(), QString::number(q.value("数量").toDouble()),
                           QString::number(q.value("金额").toDouble())};
    QCOMPARE(got, expected);
}

void TestPurchaseReports::detailBySupplier() {
    TestHome home;
    setUp();
    drive(home, "tj_jhmx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        QCOMPARE(w->RzPageControl1->tabText(1), QString("按供货商"));
        User::type(d, "DateTimePicker1", "2024-03-01");
        User::type(d, "DateTimePicker2", "2024-03-31");
        // Item2 (实际进货) shows the purchases and the return together.
        User::check(w->RzRadioGroup1, "Item2", true); // 实际进货
        User::chooseTab(d, "RzPageControl1", "按供货商");
        // Double-clicking the supplier's node queries its lines with no button clicked.
        doubleClickNode(w->RzTreeView2, "甲供货商");
        QCOMPARE(rows(w->DBGridEh2, {"shuliang", "xjjine", "czkhmc", "jhrq"}),
                 (QList<QStringList>{{"10", "300", "甲供货商", "2024-03-01"},
                                     {"10", "300", "甲供货商", "2024-03-01"},
                                     {"-3", "-90", "甲供货商", "2024-03-01"}}));
        QCOMPARE(w->DBGridEh2->footerSum("shuliang"), money(17));
        QCOMPARE(w->DBGridEh2->footerSum("xjjine"), money(510));
        QCOMPARE(w->DBGridEh2->caption("czkhmc"), QString("供货商"));
        // The purchase detail has no gross-profit column.
        QVERIFY(!w->DBGridEh2->fields().contains("mltj"));

        // Item1 (退货) needs RzBitBtn1 to query again; the return keeps its negative quantity and
        // amount but a positive price, 90 / 3 = 30.
        User::check(w->RzRadioGroup1, "Item1", true); // 退货
        User::click(d, "RzBitBtn1");
        QCOMPARE(rows(w->DBGridEh2, {"shuliang", "xjjine", "jinjia"}),
                 (QList<QStringList>{{"-3", "-90", "30"}}));
        QVERIFY(d->findChild<QWidget*>("RzBitBtn3"));
    });
    // No message box was shown during the whole run.
    QCOMPARE(home.prompts.texts(), QStringList());
}

QTEST_MAIN(TestPurchaseReports)
#include "tst_purchasereports.moc"
