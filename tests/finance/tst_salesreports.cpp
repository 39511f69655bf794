// The sales statistics and the sales analysis over a month of sales lines:
// grouped sums, the chart, prints, and lines narrowed by goods, member and staff.

#include "core/data/captions.h"
#include "core/data/db.h"
#include "core/data/steppedread.h"
#include "core/report/reportflow.h"
#include "core/report/reportpreview.h"
#include "core/ui/dbtree.h"
#include "core/ui/radiogroup.h"
#include "core/ui/sqlpagemodel.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"
#include "filereaders.h"
#include "finance/reports/lineanalysis.h"
#include "finance/reports/reportlines.h"
#include "finance/reports/statswindow.h"
#include "finance/reports/tj.h"
#include "otherpc.h"
#include "reportfixture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QSqlQuery>
#include <QTimer>

using namespace ReportFixture;

namespace {
// The bars of the chart as "label=value", largest first.
QStringList bars(StatsWindow* w) {
    QStringList out;
    const QList<QBarSet*> sets = w->Series1->barSets();
    if (sets.size() != 1) return out;
    const auto axes = w->DBChart1->chart()->axes(Qt::Horizontal);
    auto* x = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
    for (int i = 0; i < sets[0]->count(); ++i)
        out << (x ? x->categories().value(i).trimmed() : QString()) + "=" + QString::number(sets[0]->at(i));
    return out;
}

const QStringList SumFields{"mingcheng", "数量", "金额", "毛利"};

void setUp(TestHome&) {
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    masterData();
    sales();
}
} // namespace

class TestSalesReports : public QObject {
    Q_OBJECT
  private slots:
    void statisticsByMember();
    void statisticsByGoodsAndPrint();
    void statisticsScrolledToTheEnd();
    void goodsVariantsToldApart_data();
    void goodsVariantsToldApart();
    void goodsVariantsPrintApart();
    void chartWidthKeptWithTheLayout();
    void groupingsWithoutWindow_data();
    void groupingsWithoutWindow();
    void analysisByMemberAndStaff();
    void analysisByCategory();
    void analysisByAttributeCountsOldReturns();
    void analysisFiguresOfOneMoment();
    void memberTreeOfOneMoment();
    void analysisInOneOrder();
    void analysisOpensWithColumnsMeasured_data();
    void analysisOpensWithColumnsMeasured();
    void statisticsSummedInSteps_data();
    void statisticsSummedInSteps();
    void statisticsMarkedWhenAnotherPcSaves();
    void oneSumOfTheRowsAsShown();
};

void TestSalesReports::statisticsByMember() {
    TestHome home;
    setUp(home);
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        DataGrid* grid = w->DBGridEh1;
        // Opened on the month back with 减退货 ticked: returns and the gift count.
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(w->DateTimePicker1->date(), QDate(2024, 2, 29));
        QCOMPARE(rows(grid, SumFields),
                 (QList<QStringList>{
                     {"", "1", "20", "10"}, {"张三", "3", "150", "60"}, {"李四", "6", "100", "48"}}));
        QCOMPARE(grid->caption("mingcheng"), QString("会员姓名"));
        QCOMPARE(grid->footerText("mingcheng"), QString("合计："));
        QCOMPARE(grid->footerSum("数量"), money(10));
        QCOMPARE(grid->footerSum("金额"), money(270));
        QCOMPARE(grid->footerSum("毛利"), money(118));
        QCOMPARE(w->DBChart1->chart()->title(), QString("客户名称前10名排行"));
        QCOMPARE(bars(w), (QStringList{"张三=150", "李四=100", "=20"}));

        User::check(w->RzRadioGroup2, "Item1", true); // 数量
        QCOMPARE(bars(w), (QStringList{"李四=6", "张三=3", "=1"}));

        // Only the lines of kind 销售.
        User::check(d, "CheckBox1", false);
        User::click(d, "RzBitBtn2");
        QCOMPARE(rows(grid, SumFields),
                 (QList<QStringList>{
                     {"", "1", "20", "10"}, {"张三", "5", "250", "100"}, {"李四", "5", "100", "60"}}));
        QCOMPARE(grid->footerSum("数量"), money(11));
        QCOMPARE(grid->footerSum("金额"), money(370));
        QCOMPARE(grid->footerSum("毛利"), money(170));
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

// 600 members, one line each: scrolled to the last row, the grid shows it
// with its sums, and the grouping was worked out once for all its pages.
void TestSalesReports::statisticsScrolledToTheEnd() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    {
        Transaction t(dm->ADOConnection1());
        for (int i = 1; i <= 600; ++i) {
            const QString member = "KH" + QString::number(i);
            dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values (?, ?)",
                        {member, "会员" + QString::number(i)});
            dm->ExecSQL(
                "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                "khbianhao, avgprice, sfpf, xsrq) values ('XS1', 'SP1', 'CK1', ?, 1, 1, ?, ?, 0, '销售', "
                "'2024-03-10')",
                {double(i), double(i), member});
        }
        t.commit();
    }
    QStringList groupings;
    Db::setStatementLog(dm->ADOConnection1(), [&](const QString& sql) {
        // The grid's grouping, not the chart's top ten nor a look at its fields.
        if (sql.contains("group by") && !sql.startsWith("EXPLAIN") && !sql.contains("limit 10") &&
            !sql.endsWith("LIMIT 0"))
            groupings << sql;
    });
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        DataGrid* grid = w->DBGridEh1;
        QVERIFY(User::reachable(grid));
        QCOMPARE(grid->footerSum("金额"), money(180300));
        QScrollBar* bar = grid->verticalScrollBar();
        for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid->rowCountShown(), 600);
        // Codes in text order: KH99 is the last.
        QCOMPARE(grid->value(599, "mingcheng").toString(), QString("会员99"));
        QCOMPARE(grid->value(599, "金额").toDouble(), 99.0);
        QCOMPARE(grid->value(0, "mingcheng").toString(), QString("会员1"));
    });
    Db::setStatementLog(dm->ADOConnection1(), {});
    QCOMPARE(groupings.size(), 1);
    QCOMPARE(home.prompts.texts(), QStringList());
}

void TestSalesReports::statisticsByGoodsAndPrint() {
    TestHome home;
    setUp(home);
    QString printedTemplate;
    QStringList printedDatasets;
    int printedRows = -1;
    QVariant from, to;
    home.prompts.onDialog("ReportPreview", [&](QDialog*) {
        const Report& r = static_cast<StatsWindow*>(Windows::find("tj_fl_frm"))->LastPrintout;
        printedTemplate = r.templateName();
        printedDatasets = r.datasetNames();
        printedRows =
            r.dataset(printedDatasets.value(0)) ? r.dataset(printedDatasets.value(0))->rowCount() : -1;
        from = r.variable("开始日期");
        to = r.variable("结束日期");
        return int(QDialog::Rejected);
    });
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        User::check(w->RzRadioGroup1, "Item2", true); // 按商品
        User::click(d, "RzBitBtn2");
        QCOMPARE(w->DBGridEh1->caption("mingcheng"), QString("商品名称"));
        QCOMPARE(rows(w->DBGridEh1, SumFields), (QList<QStringList>{{"甲商品", "3", "150", "60"},
                                                                    {"乙商品", "6", "120", "70"},
                                                                    {"丙商品", "1", "0", "-12"}}));

        // A new grouping redraws the chart by it at once, the grid stays.
        User::check(w->RzRadioGroup1, "Item0", true);
        User::check(w->RzRadioGroup2, "Item2", true); // 毛利
        QCOMPARE(w->DBChart1->chart()->title(), QString("客户名称前10名排行"));
        QCOMPARE(bars(w).value(0), QString("张三=60"));
        QCOMPARE(w->DBGridEh1->caption("mingcheng"), QString("商品名称"));

        // 打印 prints the grouping of the last 查找.
        User::click(d, "RzBitBtn1");
        QCOMPARE(printedTemplate, QString("report/销售统计qry2"));
        QCOMPARE(printedDatasets, QStringList{"frxDBDataset2"});
        QCOMPARE(printedRows, 3);
        QCOMPARE(from.toString(), QString("从： 2024-02-29"));
        QCOMPARE(to.toString(), QString("到： 2024-03-31"));

        // By day: the date is its own name.
        User::check(w->RzRadioGroup1, "Item4", true);
        User::click(d, "RzBitBtn2");
        QCOMPARE(w->DBGridEh1->caption("xsrq"), QString("日期"));
        QCOMPARE(rows(w->DBGridEh1, {"xsrq", "数量"}).first(), (QStringList{"2024-03-02", "5"}));
        QCOMPARE(w->ShownGrouping(), 4);
        User::trigger(d, "ShowFilter");
    });
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

// The chart takes at least a third of the window; where the user drags the
// splitter is where it stands the next time.
void TestSalesReports::chartWidthKeptWithTheLayout() {
    TestHome home;
    setUp(home);
    auto chartShare = [](StatsWindow* w) {
        const QList<int> sizes = w->findChild<QSplitter*>("Splitter1")->sizes();
        return double(sizes[1]) / (sizes[0] + sizes[1]);
    };
    double dragged = 0;
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        QVERIFY2(w->DBChart1->width() * 3 >= w->width(), qPrintable(QString::number(w->DBChart1->width())));
        QVERIFY(w->DBChart1->chart()->titleFont().pointSizeF() > w->font().pointSizeF());
        // The user drags the splitter's handle 150 pixels to the left.
        QSplitterHandle* handle = w->findChild<QSplitter*>("Splitter1")->handle(1);
        const QPoint at = handle->rect().center();
        const double before = chartShare(w);
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QTest::mouseMove(handle, at - QPoint(150, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at - QPoint(150, 0));
        dragged = chartShare(w);
        QVERIFY2(dragged > before + 0.05, qPrintable(QString("%1 -> %2").arg(before).arg(dragged)));
    });
    drive(home, "tj_fl_frm",
          [&](QDialog* d) { QVERIFY(qAbs(chartShare(static_cast<StatsWindow*>(d)) - dragged) < 0.02); });
}

void TestSalesReports::groupingsWithoutWindow_data() {
    QTest::addColumn<int>("grouping");
    QTest::addColumn<bool>("lessReturns");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::newRow("按仓库") << 1 << true << QList<QStringList>{{"一号仓", "10", "270", "118"}};
    QTest::newRow("按业务员") << 3 << true
                              << QList<QStringList>{{"小王", "4", "150", "48"}, {"小李", "6", "120", "70"}};
    QTest::newRow("按业务员 销售") << 3 << false
                                   << QList<QStringList>{{"小王", "5", "250", "100"},
                                                         {"小李", "6", "120", "70"}};
}

void TestSalesReports::groupingsWithoutWindow() {
    QFETCH(int, grouping);
    QFETCH(bool, lessReturns);
    QFETCH(QList<QStringList>, expected);
    TestHome home;
    setUp(home);
    const GroupedQuery g = ReportLines::salesGroups(ReportLines::salesGroupings()[grouping], lessReturns,
                                                    QDate(2024, 3, 1), QDate(2024, 3, 31));
    QSqlQuery q = dm->OpenSQL(g.sql(), g.params());
    QList<QStringList> got;
    while (q.next())
        got << QStringList{q.value("mingcheng").toString(), QString::number(q.value("数量").toDouble()),
                           QString::number(q.value("金额").toDouble()),
                           QString::number(q.value("毛利").toDouble())};
    QCOMPARE(got, expected);
}

// Two colours of one T-shirt are two rows that read apart: model and colour
// stand beside the name, in the sales and in the purchase statistics.
void TestSalesReports::goodsVariantsToldApart_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("sales") << "tj_fl_frm";
    QTest::newRow("purchases") << "tj_jhfl_frm";
}

void TestSalesReports::goodsVariantsToldApart() {
    QFETCH(QString, form);
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    masterData();
    dm->ExecSQL("insert into sp (bianhao, mingcheng, xinghao, yanse) values ('SP7', 'T恤', 'XL', '红'), "
                "('SP8', 'T恤', 'XL', '蓝')");
    for (const char* goods : {"SP7", "SP8", "SP8"}) {
        sale("KH1", goods, 1, 30, 10, "销售", "YWY1", 1, "2024-03-20");
        dm->ExecSQL("insert into jhc (spbianhao, shuliang, xjjine, jhrq) values (?, 1, 10, '2024-03-20')",
                    {goods});
    }
    drive(home, form, [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        User::check(w->RzRadioGroup1, "Item2", true); // 按商品
        User::click(d, "RzBitBtn2");
        DataGrid* grid = w->DBGridEh1;
        QCOMPARE(grid->fields().mid(0, 3), (QStringList{"mingcheng", "xinghao", "yanse"}));
        QVERIFY(grid->isFieldVisible("xinghao") && grid->isFieldVisible("yanse"));
        QCOMPARE(grid->caption("xinghao"), QString("商品型号"));
        QCOMPARE(grid->caption("yanse"), QString("商品颜色"));
        QCOMPARE(rows(grid, {"mingcheng", "xinghao", "yanse", "数量"}),
                 (QList<QStringList>{{"T恤", "XL", "红", "1"}, {"T恤", "XL", "蓝", "2"}}));
        // The chart's bars are told apart the same way.
        QStringList labels;
        for (const QString& bar : bars(w))
            labels << bar.section('=', 0, 0);
        QCOMPARE(labels, (QStringList{"T恤 XL 蓝", "T恤 XL 红"}));
        // Other groupings have no goods columns.
        User::check(w->RzRadioGroup1, "Item0", true);
        User::click(d, "RzBitBtn2");
        QVERIFY(!grid->isFieldVisible("xinghao"));
    });
}

// Printed and exported, the two colours are two rows that read apart; company
// and title stand once.
void TestSalesReports::goodsVariantsPrintApart() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    masterData();
    dm->ExecSQL("delete from company");
    dm->ExecSQL("insert into company (userunitname) values ('好运来商店')");
    dm->qrycompany.refresh();
    dm->ExecSQL("insert into sp (bianhao, mingcheng, xinghao, yanse) values ('SP7', 'T恤', 'XL', '红'), "
                "('SP8', 'T恤', 'XL', '蓝')");
    for (const char* goods : {"SP7", "SP8", "SP8"})
        sale("KH1", goods, 1, 30, 10, "销售", "YWY1", 1, "2024-03-20");
    const QString pdf = home.path("goods.pdf"), xlsx = home.path("goods.xlsx");
    home.prompts.onDialog("ReportPreview", [](QDialog*) { return int(QDialog::Rejected); });
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        User::check(w->RzRadioGroup1, "Item2", true); // 按商品
        User::click(d, "RzBitBtn2");
        User::click(d, "RzBitBtn1");
        QVERIFY(w->LastPrintout.exportPdf(pdf) && w->LastPrintout.exportXlsx(xlsx));
    });
    QCOMPARE(FileReaders::pdfLinesWith(pdf, "T恤"),
             (QStringList{"T恤 XL 红 1 30.00 20.00", "T恤 XL 蓝 2 60.00 40.00"}));
    QCOMPARE(FileReaders::sheetRowsWith(xlsx, "T恤"),
             (QStringList{"T恤 XL 红 1 30 20", "T恤 XL 蓝 2 60 40"}));
    for (const char* once : {"好运来商店", "会员消费统计（按商品）"}) {
        QCOMPARE(FileReaders::pdfText(pdf).count(QString::fromUtf8(once)), 1);
        QCOMPARE(FileReaders::sheetRowsWith(xlsx, QString::fromUtf8(once)).size(), 1);
    }
}

void TestSalesReports::analysisByMemberAndStaff() {
    TestHome home;
    setUp(home);
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        // Today only at opening.
        QVERIFY(w->DBGridEh1->isEmpty());
        QVERIFY(w->CategoryMode());
        User::type(d, "DateTimePicker1", "2024-03-01");
        User::type(d, "DateTimePicker2", "2024-03-31");
        User::click(d, "RzBitBtn1");
        // 销售: the sales lines only, no return, no gift.
        QCOMPARE(rows(w->DBGridEh1, {"shuliang", "xjjine", "czkhmc"}),
                 (QList<QStringList>{
                     {"5", "250", "张三"}, {"4", "80", "李四"}, {"1", "20", "李四"}, {"1", "20", ""}}));
        QCOMPARE(w->DBGridEh1->footerText("czspmc"), QString("合计："));
        QCOMPARE(w->DBGridEh1->value(0, "czspmc").toString(), QString("甲商品"));
        QCOMPARE(w->DBGridEh1->value(0, "spdanwei").toString(), QString("瓶"));
        QCOMPARE(w->DBGridEh1->value(0, "czywymc").toString(), QString("小王"));
        QVERIFY(w->DBGridEh1->value(2, "mltj").isNull()); // no cost, no gross profit

        User::check(w->RzRadioGroup1, "Item2", true); // 实际销售
        User::click(d, "RzBitBtn1");
        QCOMPARE(w->DBGridEh1->footerCount(), 6);

        // A page change shows the same rows until 查询.
        User::chooseTab(d, "RzPageControl1", "按会员");
        QCOMPARE(w->DBGridEh2->footerCount(), 6);
        doubleClickNode(w->RzTreeView2, "张三");
        QCOMPARE(w->DBGridEh2->footerCount(), 2);
        QCOMPARE(w->DBGridEh2->footerSum("shuliang"), money(3));
        QCOMPARE(w->DBGridEh2->footerSum("xjjine"), money(150));
        QCOMPARE(w->DBGridEh2->footerSum("mltj"), money(60));
        QCOMPARE(w->DBGridEh2->caption("czkhmc"), QString("会员姓名"));

        // Commission: |tcds| × quantity, a return lowering it.
        User::chooseTab(d, "RzPageControl1", "按经办人");
        doubleClickNode(w->RzTreeView3, "小王");
        QCOMPARE(rows(w->DBGridEh3, {"shuliang", "khjf"}),
                 (QList<QStringList>{{"5", "10"}, {"-2", "-4"}, {"1", "0"}}));
        QCOMPARE(w->DBGridEh3->footerSum("khjf"), money(6));
        QCOMPARE(w->DBGridEh3->caption("khjf"), QString("员工提成"));
        QCOMPARE(w->DBGridEh1->fields().contains("khjf"), false);

        // 退货 of all staff: the return with its stored negative figures.
        doubleClickNode(w->RzTreeView3, "全部");
        User::check(w->RzRadioGroup1, "Item1", true);
        User::click(d, "RzBitBtn1");
        QCOMPARE(rows(w->DBGridEh3, {"shuliang", "xjjine", "sfpf"}),
                 (QList<QStringList>{{"-2", "-100", "退货"}}));
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

void TestSalesReports::analysisByCategory() {
    TestHome home;
    setUp(home);
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        User::type(d, "DateTimePicker1", "2024-03-01");
        User::type(d, "DateTimePicker2", "2024-03-31");
        User::check(w->RzRadioGroup1, "Item2", true);
        // A double-click on a category does not query; 查询 does.
        doubleClickNode(w->tv, "饮料");
        QVERIFY(w->DBGridEh1->isEmpty());
        User::click(d, "RzBitBtn1");
        QCOMPARE(w->DBGridEh1->footerCount(), 2);
        // A parent category holds the goods of its sub-categories.
        doubleClickNode(w->tv, "食品");
        User::click(d, "RzBitBtn1");
        QCOMPARE(w->DBGridEh1->footerCount(), 6);
    });
}

// Without the category tree the goods attributes narrow the lines, and the
// returns of older data (thc) still count, negated.
void TestSalesReports::analysisByAttributeCountsOldReturns() {
    TestHome home;
    setUp(home);
    dm->RzRegIniFile1.writeBool("othertreeview", "tree2", false);
    dm->ExecSQL(
        "insert into thc (spbianhao, ckbianhao, shuliang, xjjine, avgprice, khbianhao, ywybianhao, xsrq, "
        "tcds) values ('SP1', 'CK1', 1, 50, 30, 'KH1', 'YWY1', '2024-03-07', 2)");
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        QVERIFY(!w->CategoryMode());
        QCOMPARE(w->RzTreeView1->topLevelItemCount(), 4);
        QCOMPARE(w->RzTreeView1->topLevelItem(0)->text(0), Captions::read("sp", "leixing", "类型"));
        QCOMPARE(w->RzTreeView1->topLevelItem(0)->childCount(), 2); // 饮料, 零食; no empty value
        User::type(d, "DateTimePicker1", "2024-03-01");
        User::type(d, "DateTimePicker2", "2024-03-31");
        doubleClickNode(w->RzTreeView1, "饮料");
        // 销售: the sales lines of SP1, not its return.
        QCOMPARE(rows(w->DBGridEh1, {"shuliang", "sfpf"}), (QList<QStringList>{{"5", "销售"}}));
        User::check(w->RzRadioGroup1, "Item2", true);
        doubleClickNode(w->RzTreeView1, "饮料");
        QCOMPARE(rows(w->DBGridEh1, {"shuliang", "xjjine", "mltj", "khjf"}),
                 (QList<QStringList>{
                     {"5", "250", "100", "10"}, {"-2", "-100", "-40", "-4"}, {"-1", "-50", "-20", "-2"}}));
    });
}

// 实际销售 of a long month: the footer's sums are read in short reads by
// ranges of the lines' keys, and a sale saved at another PC between two of
// them makes them read again: they agree with one statement over the lines,
// and the list with them.
void TestSalesReports::analysisFiguresOfOneMoment() {
    TestHome home;
    setUp(home);
    {
        Transaction t(dm->ADOConnection1());
        for (int i = 0; i < 3000; ++i)
            sale("KH2", "SP2", 1, 3, 1.0, "销售", "YWY2", QVariant(), "2024-03-20");
        t.commit();
    }
    SteppedRead::setStepMs(0);
    int seen = 0;
    Db::setStatementLog(dm->ADOConnection1(), [&](const QString& sql) {
        if (!sql.contains("SUM(") || !sql.contains("s.\"id\" >")) return;
        if (++seen == 2)
            OtherPc::exec(
                "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                "khbianhao, avgprice, sfpf, xsrq) values ('XS9', 'SP1', 'CK1', 70, 1, 1, 70, 'KH1', 30, "
                "'销售', '2024-03-31')");
    });
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        User::type(d, "DateTimePicker1", "2024-03-01");
        User::type(d, "DateTimePicker2", "2024-03-31");
        User::check(w->RzRadioGroup1, "Item2", true); // 实际销售
        User::click(d, "RzBitBtn1");
        DataGrid* grid = w->DBGridEh1;
        const Currency amount = grid->footerSum("xjjine");
        const Currency quantity = grid->footerSum("shuliang");
        QVERIFY2(seen > 3, qPrintable(QString::number(seen))); // read in steps, the sale saved between two
        QSqlQuery one =
            dm->OpenSQL("select count(*), sum(xjjine), sum(shuliang) from yewuc where xsrq between "
                        "'2024-03-01' and '2024-03-31'");
        QVERIFY(one.next());
        QCOMPARE(grid->footerCount(), one.value(0).toInt());
        QCOMPARE(grid->footerCount(), 3006 + 1);
        QCOMPARE(amount, Currency::fromDb(one.value(1)));
        QCOMPARE(amount, money(270 + 9000 + 70));
        QCOMPARE(quantity, Currency::fromDb(one.value(2)));
        QVERIFY(!grid->footerChangedWhileRead());
        // The rows are counted again for the moment of the sums.
        QCoreApplication::processEvents();
        QCOMPARE(grid->rowCountShown(), 3007);
        QCOMPARE(grid->value(3006, "liushuihao").toString(), QString("XS9"));
    });
    Db::setStatementLog(dm->ADOConnection1(), {});
    SteppedRead::setStepMs(100);
    QCOMPARE(home.prompts.texts(), QStringList());
}

// Many members: the member tree is read as a long list is, in short reads
// of one moment; a member added at another PC between two of them is read
// with all the others, none twice.
void TestSalesReports::memberTreeOfOneMoment() {
    TestHome home;
    setUp(home);
    {
        Transaction t(dm->ADOConnection1());
        for (int i = 0; i < 20000; ++i)
            dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values (?, ?)",
                        {QString("M%1").arg(i, 5, 10, QChar('0')), QString("会员%1").arg(i)});
        t.commit();
    }
    SteppedRead::setStepMs(0);
    bool written = false;
    QTimer::singleShot(0, [&] { // at the first step
        OtherPc::exec("insert into khinfo (bianhao, mingcheng) values ('M99999', '新会员')");
        written = true;
    });
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        QVERIFY(written);
        QTreeWidgetItem* root = w->RzTreeView2->topLevelItem(0);
        QSet<QString> codes;
        for (int i = 0; i < root->childCount(); ++i)
            codes << root->child(i)->data(0, Qt::UserRole).toString();
        QCOMPARE(root->childCount(), dm->Scalar("select count(*) from khinfo").toInt());
        QCOMPARE(codes.size(), root->childCount());
        QVERIFY(codes.contains("M99999"));
    });
    SteppedRead::setStepMs(100);
    QCOMPARE(home.prompts.texts(), QStringList());
}

// The lines come by date, then document, then line, read by position or
// worked out; a sort by amount keeps that order among equal amounts.
void TestSalesReports::analysisInOneOrder() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    masterData();
    // Saved out of their order: (serial, date, amount).
    const char* lines[][3] = {{"XS9", "2024-03-10", "20"},
                              {"XS2", "2024-03-10", "20"},
                              {"XS5", "2024-03-09", "30"},
                              {"XS2", "2024-03-10", "20"},
                              {"XS1", "2024-03-11", "30"}};
    for (const auto& l : lines)
        dm->ExecSQL("insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                    "khbianhao, sfpf, xsrq) values (?, 'SP1', 'CK1', ?, 1, 1, ?, 'KH1', '销售', ?)",
                    {l[0], QString(l[2]).toDouble(), QString(l[2]).toDouble(), l[1]});
    const auto order = [](DataGrid* g) {
        QStringList out;
        for (const QStringList& r : rows(g, {"liushuihao", "id"}))
            out << r.join('/');
        return out;
    };
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        User::type(d, "DateTimePicker1", "2024-03-01");
        User::type(d, "DateTimePicker2", "2024-03-31");
        User::click(d, "RzBitBtn1");
        DataGrid* g = w->DBGridEh1;
        const QStringList byDate{"XS5/3", "XS2/2", "XS2/4", "XS9/1", "XS1/5"};
        QCOMPARE(order(g), byDate);
        const QStringList byAmount{"XS2/2", "XS2/4", "XS9/1", "XS5/3", "XS1/5"};
        QHeaderView* h = g->horizontalHeader();
        const int col = g->viewColumn("xjjine");
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
        QCOMPARE(g->sortField(), QString("xjjine"));
        QCOMPARE(order(g), byAmount);
        // Worked out from copies in short steps: the same order.
        SteppedRead::setStepMs(0);
        User::click(d, "RzBitBtn1");
        QCOMPARE(order(g), byDate);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
        QVERIFY(qobject_cast<const SqlPageModel*>(g->sourceModel())->keepsRowsInTable());
        QCOMPARE(order(g), byAmount);
        SteppedRead::setStepMs(100);
    });
}

void TestSalesReports::analysisOpensWithColumnsMeasured_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("date");
    QTest::newRow("会员消费分析") << "tj_mx_frm"
                                  << "xsrq";
    QTest::newRow("进货明细") << "tj_jhmx_frm"
                              << "jhrq";
}

// Opened on today's lines, the analyses show their names and dates whole:
// the columns are measured on the first rows read, under their captions.
void TestSalesReports::analysisOpensWithColumnsMeasured() {
    QFETCH(QString, form);
    QFETCH(QString, date);
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    masterData();
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    const QString name = "山泉矿泉水天然饮用水五百毫升装（整箱十二瓶，春节礼品装）";
    dm->ExecSQL("update sp set mingcheng = ? where bianhao = 'SP1'", {name});
    sale("KH1", "SP1", 2, 6, 2.0, "销售", "YWY1", QVariant(), "2024-03-31");
    dm->ExecSQL("insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, "
                "ywybianhao, khbianhao, jhrq) values ('JH1', 'SP1', 'CK1', 2, 3, 1, 6, 'YWY1', 'GHS1', "
                "'2024-03-31')");
    drive(home, form, [&](QDialog* d) {
        DataGrid* g = static_cast<LineAnalysisWindow*>(d)->DBGridEh1;
        QCOMPARE(g->value(0, "czspmc").toString(), name);
        // The width a cell needs for its text, as the grid measures it.
        const auto fits = [&](const QString& field, const QString& text) {
            const int c = g->viewColumn(field);
            return g->columnWidth(c) >= g->fontMetrics().horizontalAdvance(text) + 6;
        };
        QVERIFY(fits("czspmc", name));
        QVERIFY(fits(date, "2024-03-31"));
    });
    WorkArea::setSource({});
}

namespace {
// 600 more March lines, two a day a member, of goods SP1 to SP3 in turn.
void manyLines() {
    Transaction t(dm->ADOConnection1());
    for (int i = 0; i < 600; ++i)
        sale(i % 2 ? "KH1" : "KH2", QString("SP%1").arg(1 + i % 3).toUtf8().constData(), 1, 2 + i % 5,
             i % 4 ? QVariant(1.0) : QVariant(), "销售", "YWY1", QVariant(),
             QString("2024-03-%1").arg(1 + i % 30, 2, 10, QChar('0')).toUtf8().constData());
    t.commit();
}

// Runs `at` at the start of each step of a grouping summed in parts of its
// range of dates (before the step reads anything).
struct AtSummingSteps {
    explicit AtSummingSteps(std::function<void()> at) {
        Db::setStatementLog(dm->ADOConnection1(), [=, this](const QString& sql) {
            if (!sql.startsWith("select xsrq from yewuc where xsrq >=")) return;
            ++steps;
            at();
        });
    }
    ~AtSummingSteps() { Db::setStatementLog(dm->ADOConnection1(), {}); }
    int steps = 0;
};
} // namespace

void TestSalesReports::statisticsSummedInSteps_data() {
    QTest::addColumn<int>("grouping");
    QTest::newRow("按客户") << 0;
    QTest::newRow("按商品") << 2;
    QTest::newRow("按日期") << 4;
}

// A grouping longer than a read is summed in steps over parts of its range
// of dates: its rows, footer and chart are those of the one statement. While
// it works the grid shows no rows and the chart no bars, never new columns
// over old rows.
void TestSalesReports::statisticsSummedInSteps() {
    QFETCH(int, grouping);
    TestHome home;
    setUp(home);
    manyLines();
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        DataGrid* grid = w->DBGridEh1;
        w->RzRadioGroup1->setItemIndex(grouping);
        const GroupedQuery q =
            ReportLines::salesGroups(ReportLines::salesGroupings()[grouping], true,
                                     w->DateTimePicker1->date(), w->DateTimePicker2->date());
        QList<QStringList> expected;
        QSqlQuery one = dm->OpenSQL(q.sql(), q.params());
        while (one.next())
            expected << QStringList{
                one.value("mingcheng").toString(), floatText(one.value("数量").toDouble()),
                floatText(one.value("金额").toDouble()), floatText(one.value("毛利").toDouble())};
        one.finish();
        QStringList meanwhile;
        {
            SteppedRead::setStepMs(0);
            AtSummingSteps at([&] {
                meanwhile << QString("%1 rows, %2 columns, %3 bars")
                                 .arg(grid->model()->rowCount())
                                 .arg(grid->model()->columnCount())
                                 .arg(w->Series1->count());
            });
            User::click(d, "RzBitBtn2");
            SteppedRead::setStepMs(100);
            QVERIFY2(at.steps > 2, qPrintable(QString::number(at.steps)));
        }
        QCOMPARE(QSet<QString>(meanwhile.begin(), meanwhile.end()),
                 QSet<QString>{"0 rows, 0 columns, 0 bars"});
        QCOMPARE(rows(grid, SumFields), expected);
        QVERIFY(!grid->footerChangedWhileRead());
        QCOMPARE(grid->footerSum("金额"), money(270 + 120 * (2 + 3 + 4 + 5 + 6)));
        // The chart's bars: the largest of those rows.
        std::sort(expected.begin(), expected.end(), [](const QStringList& a, const QStringList& b) {
            return a[2].toDouble() > b[2].toDouble();
        });
        QCOMPARE(bars(w).first().section('=', 1), expected.first()[2]);
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

// Another PC saving while a grouping is summed in steps: one pass, its
// figures shown and marked as read while the data changed.
void TestSalesReports::statisticsMarkedWhenAnotherPcSaves() {
    TestHome home;
    setUp(home);
    manyLines();
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        SteppedRead::setStepMs(0);
        int n = 0;
        AtSummingSteps at([&] {
            OtherPc::exec(
                "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                "khbianhao, sfpf, xsrq) values (?, 'SP1', 'CK1', 1, 1, 1, 1, 'KH1', '销售', '2024-03-15')",
                {QString("N%1").arg(++n)});
        });
        User::click(d, "RzBitBtn2");
        SteppedRead::setStepMs(100);
        QCOMPARE(n, at.steps); // one pass, not tried again
        QVERIFY(w->DBGridEh1->footerChangedWhileRead());
        QCOMPARE(w->DBGridEh1->findChild<QWidget*>("DataGridFooter")->toolTip(), DataGrid::ChangedWhileRead);
        QVERIFY(!bars(w).isEmpty());
    });
}

namespace {
// The figures of a column of rows as shown, summed, and the 合计 under them.
struct ShownSum {
    Currency rows, footer;
};

ShownSum exportedProfit(DataGrid* grid, const QString& file) {
    ShownSum out;
    if (!grid->exportTo(file, DataGrid::ExportFormat::Text)) return out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    const int column = lines.takeFirst().split('\t').indexOf("毛利");
    out.footer = Currency::parse(lines.takeLast().split('\t').value(column));
    for (const QString& l : lines)
        out.rows += Currency::parse(l.split('\t').value(column));
    return out;
}

// The printout's 毛利 cells of its rows, summed, and its 合计 row's.
ShownSum printedProfit(const Report& report) {
    ShownSum out;
    for (const ReportFlow::Part& part : report.flow().parts)
        for (const ReportFlow::Row& row : part.rows) {
            if (row.size() < 10 || !row[9].number.isValid()) continue;
            (row[0].text == "合计：" ? out.footer : out.rows) += Currency::parse(row[9].text);
        }
    return out;
}

// The footer's 毛利 and the rows' as they show, summed.
ShownSum gridProfit(DataGrid* grid) {
    ShownSum out;
    out.footer = grid->footerSum("mltj");
    grid->fetchAll();
    for (int r = 0; r < grid->rowCountShown(); ++r)
        out.rows += Currency::parse(grid->displayText("mltj", grid->value(r, "mltj")));
    return out;
}
} // namespace

// Lines of goods sold by weight against a four-decimal cost have a 毛利 of
// five places that ends in 5 (10 - 3.1635 x 1.5 = 5.25475, kept as
// 5.2547499...): it shows 5.2548, and every 合计 over them, however its rows
// were read, is the sum of what the rows show.
void TestSalesReports::oneSumOfTheRowsAsShown() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    masterData();
    // (amount, cost, quantity): 毛利 5.25475, 1.48275 and 0.81475, each under its half as kept.
    const double lines[][3] = {{10, 3.1635, 1.5}, {3, 1.0115, 1.5}, {1, 0.1235, 1.5}};
    const int each = 700;
    {
        Transaction t(dm->ADOConnection1());
        for (int i = 0; i < each; ++i)
            for (const auto& l : lines)
                sale(i % 2 ? "KH1" : "KH2", i % 3 ? "SP1" : "SP2", l[2], l[0], l[1], "销售", "YWY1",
                     QVariant(),
                     QString("2024-03-%1").arg(1 + i % 30, 2, 10, QChar('0')).toUtf8().constData());
        t.commit();
    }
    const Currency shown = Currency::parse("5.2548") + Currency::parse("1.4828") + Currency::parse("0.8148");
    const Currency all = Currency::fromRaw(shown.raw() * each);
    home.prompts.onDialog("ReportPreview", [](QDialog*) { return int(QDialog::Rejected); });

    // 会员消费报表: its rows held, then read in steps by ranges of keys, then sorted by 毛利.
    drive(home, "tj_frm", [&](QDialog* d) {
        auto* w = static_cast<Ttj_frm*>(d);
        DataGrid* grid = w->DBGridEh1;
        const auto query = [&] {
            User::chooseTab(w, "RzPageControl2", "月报表");
            User::type(w, "DateTimePicker2", "2024-03-01");
            User::type(w, "DateTimePicker3", "2024-03-31");
            User::click(w, "RzBitBtn2");
        };
        query();
        QCOMPARE(grid->displayText("mltj", grid->value(0, "mltj")), QString("5.2548"));
        ShownSum held = gridProfit(grid);
        QCOMPARE(held.footer, all);
        QCOMPARE(held.rows, all);

        SteppedRead::setStepMs(0);
        int steps = 0;
        Db::setStatementLog(dm->ADOConnection1(), [&](const QString& sql) {
            if (sql.contains("shown_units(") && sql.contains("s.\"id\" >")) ++steps;
        });
        query();
        QCOMPARE(grid->footerSum("mltj"), all);
        Db::setStatementLog(dm->ADOConnection1(), {});
        QVERIFY2(steps > 1, qPrintable(QString::number(steps))); // summed in steps
        QCOMPARE(gridProfit(grid).rows, all);

        grid->sortByField("mltj", Qt::DescendingOrder);
        const ShownSum sorted = gridProfit(grid);
        QCOMPARE(sorted.footer, all);
        QCOMPARE(sorted.rows, all);

        const ShownSum exported = exportedProfit(grid, home.path("lines.txt"));
        QCOMPARE(exported.rows, all);
        QCOMPARE(exported.footer, all);

        // Printed at two places: the rows printed add up to the 合计 printed.
        User::click(w, "RzBitBtn4");
        const ShownSum printed = printedProfit(w->LastPrintout);
        QCOMPARE(printed.rows, Currency::fromRaw(Currency::parse("7.54").raw() * each));
        QCOMPARE(printed.footer, printed.rows);
        SteppedRead::setStepMs(100);
    });

    // 会员消费分析 of the category 食品 (SP1 in 饮料 and SP2 in 零食 under it), summed in steps.
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        auto* w = static_cast<LineAnalysisWindow*>(d);
        User::type(d, "DateTimePicker1", "2024-03-01");
        User::type(d, "DateTimePicker2", "2024-03-31");
        User::check(w->RzRadioGroup1, "Item2", true); // 实际销售
        doubleClickNode(w->tv, "食品");
        SteppedRead::setStepMs(0);
        User::click(d, "RzBitBtn1");
        const ShownSum tree = gridProfit(w->DBGridEh1);
        QCOMPARE(w->DBGridEh1->footerCount(), 3 * each);
        QCOMPARE(tree.footer, all);
        QCOMPARE(tree.rows, all);
        doubleClickNode(w->tv, "饮料"); // SP1 alone: two of every three
        User::click(d, "RzBitBtn1");
        const ShownSum part = gridProfit(w->DBGridEh1);
        QCOMPARE(part.footer, part.rows);
        QCOMPARE(part.footer, Currency::fromRaw(shown.raw() * (each - (each + 2) / 3)));
        SteppedRead::setStepMs(100);
    });

    // 会员消费统计 按商品, in one statement and summed in steps: each goods'
    // 毛利 is that of its lines as shown.
    drive(home, "tj_fl_frm", [&](QDialog* d) {
        auto* w = static_cast<StatsWindow*>(d);
        DataGrid* grid = w->DBGridEh1;
        w->RzRadioGroup1->setItemIndex(2);
        for (const int stepMs : {100, 0}) {
            SteppedRead::setStepMs(stepMs);
            User::click(d, "RzBitBtn2");
            SteppedRead::setStepMs(100);
            QStringList shownRows;
            for (const QStringList& r : rows(grid, {"mingcheng", "毛利"}))
                shownRows << r[0] + "=" + grid->displayText("毛利", r[1].toDouble());
            QCOMPARE(shownRows, (QStringList{"甲商品=3519.4184", "乙商品=1767.2616"}));
            QCOMPARE(grid->footerSum("毛利"), all);
        }
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

QTEST_MAIN(TestSalesReports)
#include "tst_salesreports.moc"
