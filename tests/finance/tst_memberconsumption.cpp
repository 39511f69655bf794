// The member consumption report: sales, returns and gift lines of a day or a
// range with their gross profit, the sales/returns filter and the printouts.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/report/reportflow.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "finance/reports/tj.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace TestData;

namespace {
// Goods SP1..SP3 in warehouse 一号仓; members 张三 and 李四; the March lines.
void addMarch() {
    // Every line below sells from CK1, so the warehouse-grouped printout has the single group 一号仓.
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓')");
    // SP3 has empty spec fields; SP1 and SP2 each carry a unit, which the 单位 column shows.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, guige, xinghao, yanse, danwei) values "
                "('SP1', '毛巾', '大号', 'M1', '白', '条'), ('SP2', '牙刷', '软毛', 'Y2', '蓝', '支'), "
                "('SP3', '水杯', '', '', '', '个')");
    // Member names come from khinfo by khbianhao: KH1 is 张三 and KH2 is 李四.
    dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values ('KH1', '张三'), ('KH2', '李四')");
    // Every line gets discount 1 and staff YWY1; the placeholders take date, member, goods, unit
    // price, quantity, amount, unit cost and kind, in that order.
    const char* sql = "insert into yewuc (xsrq, khbianhao, spbianhao, ckbianhao, danjia, shuliang, xjjine, "
                      "avgprice, sfpf, zhekou, ywybianhao) values (?, ?, ?, 'CK1', ?, ?, ?, ?, ?, 1, 'YWY1')";
    // Gross profit is amount minus quantity times avgprice: 250 - 5*30 = 100.
    dm->ExecSQL(sql, {"2024-03-02", "KH1", "SP1", 50.0, 5.0, 250.0, 30.0, "销售"});
    // A return has a negative quantity and amount: -100 - (-2*30) = -40.
    dm->ExecSQL(sql, {"2024-03-03", "KH1", "SP1", 50.0, -2.0, -100.0, 30.0, "退货"});
    // A gift line with no price: 0 - 1*12 = -12; it is neither a sale nor a return.
    dm->ExecSQL(sql, {"2024-03-05", "KH2", "SP3", 0.0, 1.0, 0.0, 12.0, "积分兑换"});
    // Entered after the gift line, dated before it.
    dm->ExecSQL(sql, {"2024-03-04", "KH2", "SP2", 20.0, 4.0, 80.0, 10.0, "销售"});
    // No cost: the day grid shows a null gross profit for it, while the grouped printout counts it
    // with cost 0, giving 20.
    dm->ExecSQL(sql, {"2024-03-04", "KH2", "SP2", 20.0, 1.0, 20.0, QVariant(), "销售"});
    // Outside March.
    dm->ExecSQL(sql, {"2024-02-29", "KH1", "SP1", 50.0, 1.0, 50.0, 30.0, "销售"});
    // Together with 02-29, this line falls outside March and shows only when a range reaches it.
    dm->ExecSQL(sql, {"2024-04-01", "KH1", "SP1", 50.0, 1.0, 50.0, 30.0, "销售"});
}

// What the preview and the designer were asked to show.
struct Printouts {
    // Counts of opened dialogs, which the tests read after a print or design action.
    int previews = 0;
    int designs = 0;
    explicit Printouts(TestHome& home) {
        // Each handler counts the dialog and rejects it, so the test goes on without the dialog
        // staying open.
        home.prompts.onDialog("ReportPreview", [this](QDialog*) {
            ++previews;
            return int(QDialog::Rejected);
        });
        home.prompts.onDialog("ReportDesigner", [this](QDialog*) {
            ++designs;
            return int(QDialog::Rejected);
        });
    }
};

// The March lines with today `today`; open() runs `body` in the opened window.
struct March {
    // Declared before printed so that it already exists when Printouts registers its handlers on
    // it.
    TestHome home;
    Printouts printed{home};
    explicit March(const QDate& today) {
        // The fixed clock sets today, which the day page shows on opening and the default month
        // range is taken from.
        Clock::setFixed(QDateTime(today, QTime(9, 0)));
        addMarch();
    }
    void open(const std::function<void(Ttj_frm*)>& body) {
        // Set only if the tj_frm handler ran; without it, a window that never opened would pass
        // silently.
        bool driven = false;
        home.prompts.onDialog("tj_frm", [&](QDialog* d) {
            driven = true;
            // The body runs while the dialog is up; rejecting it afterwards closes the window.
            body(static_cast<Ttj_frm*>(d));
            return int(QDialog::Rejected);
        });
        Windows::open("tj_frm");
        QVERIFY(driven);
        // Any dialog without a handler lands in unexpectedDialogs and fails the test here.
        QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
    }
};

QStringList column(DataGrid* grid, const QString& field) {
    // Loads every row first, so rowCountShown covers the whole result and not only the fetched
    // part.
    grid->fetchAll();
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

void showRange(QWidget* w, const QString& from, const QString& to) {
    // The range controls live on the 月报表 tab; RzBitBtn2 runs the range query.
    User::chooseTab(w, "RzPageControl2", "月报表");
    User::type(w, "DateTimePicker2", from);
    User::type(w, "DateTimePicker3", to);
    User::click(w, "RzBitBtn2");
}

// The figures of the printout's "小计：" rows, by the group heading before them.
QHash<QString, double> groupProfits(const Report& report) {
    QHash<QString, double> out;
    QString group;
    for (const ReportFlow::Part& part : report.flow().parts)
        for (const ReportFlow::Row& row : part.rows) {
            // A one-cell heading such as 仓库：一号仓 sets the group; mid(3) drops the three-character
            // prefix, leaving 一号仓.
            if (row.size() == 1 && row[0].text.startsWith("仓库：")) group = row[0].text.mid(3);
            // Cell 9 of a subtotal row holds the gross profit; a later subtotal under the same
            // heading replaces the earlier figure.
            if (!row.isEmpty() && row[0].text == "小计：") out.insert(group, row[9].number.toDouble());
        }
    return out;
}
} // namespace

class TestMemberConsumption : public QObject {
    Q_OBJECT
  private slots:
    void lineOrder();
    void dayReport();
    void rangeAndFilter_data();
    void rangeAndFilter();
    void rangePrint();
    void opensOnSettingsPage();
    void captionsUnitsAndDeletedGoods();
    void emptyDay();
};

// Lines by date, then as entered; the kind narrows them.
void TestMemberConsumption::lineOrder() {
    TestHome home;
    addMarch();
    // Runs the report's own statement directly, without the window, and lists the date and
    // quantity of each line.
    const auto dates = [](MemberConsumption::Kind kind) {
        const ReportLines::Statement s =
            MemberConsumption::lines(QDate(2024, 3, 1), QDate(2024, 3, 31), kind);
        QSqlQuery q = dm->OpenSQL(s.sql, s.params);
        QStringList out;
        while (q.next())
            out << q.value("xsrq").toString() + " " + q.value("shuliang").toString();
        return out;
    };
    // The gift line was entered before both 03-04 lines but comes after them by date; 02-29 and
    // 04-01 stay outside the range, and All keeps the gift line.
    QCOMPARE(dates(MemberConsumption::Kind::All),
             (QStringList{"2024-03-02 5", "2024-03-03 -2", "2024-03-04 4", "2024-03-04 1", "2024-03-05 1"}));
    QCOMPARE(dates(MemberConsumption::Kind::Returns), QStringList{"2024-03-03 -2"});
}

void TestMemberConsumption::dayReport() {
    // Today is 03-20, so the typed date, not the default, picks 03-04.
    March m(QDate(2024, 3, 20));
    m.open([&](Ttj_frm* w) {
        QCOMPARE(w->windowTitle(), QString("会员消费报表"));
        QCOMPARE(w->PageControl->currentIndex(), 0);
        QVERIFY(!w->RzPageControl1->tabBar()->isVisible());
        User::type(w, "DateTimePicker1", "2024-03-04");
        User::click(w, "RzBitBtn1");
        DataGrid* grid = w->DBGridEh1;
        // Same date, so entry order decides: 4 comes before 1.
        QCOMPARE(column(grid, "shuliang"), (QStringList{"4", "1"}));
        QCOMPARE(grid->footerText("spmingcheng"), QString("合计："));
        QCOMPARE(grid->footerSum("shuliang"), cash("5"));
        QCOMPARE(grid->footerSum("xjjine"), cash("100"));
        // Only row 0 contributes: 80 - 4*10 = 40; the null profit of row 1 adds nothing.
        QCOMPARE(grid->footerSum("mltj"), cash("40"));
        // The line without a cost shows no gross profit.
        QCOMPARE(grid->value(0, "mltj").toDouble(), 40.0);
        QVERIFY(grid->value(1, "mltj").isNull());
        QCOMPARE(grid->value(0, "ckmingcheng").toString(), QString("一号仓"));
        QCOMPARE(grid->value(0, "khmingcheng").toString(), QString("李四"));

        User::click(w, "RzBitBtn5");
        QCOMPARE(m.printed.previews, 1);
        // RzBitBtn5 prints the ungrouped day template; a day has no end date, so 结束日期 stays empty.
        QCOMPARE(w->LastPrintout.templateName(), QString("report/统计天月销售"));
        QVERIFY(w->LastPrintout.templateExists());
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("2024-03-04"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString());
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 2);

        // Grouped by warehouse: the line without a cost counts with cost 0.
        User::trigger(w, "Print1");
        QCOMPARE(m.printed.previews, 2);
        QCOMPARE(w->LastPrintout.templateName(), QString("report/统计天月销售(仓库)"));
        QVERIFY(w->LastPrintout.templateExists());
        // 40 + (20 - 1*0) = 60.
        QCOMPARE(groupProfits(w->LastPrintout).value("一号仓"), 60.0);
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("2024-03-04"));

        // Each grouped template prints and opens in the designer.
        const QStringList groups{"仓库", "客户", "日期", "业务员"};
        // PrintN and DesignN map to groups[N-1] in this order; each design action opens the
        // designer once, which gives four.
        for (int i = 0; i < 4; ++i) {
            User::trigger(w, QString("Print%1").arg(i + 1));
            QCOMPARE(w->LastPrintout.templateName(), "report/统计天月销售(" + groups[i] + ")");
            QVERIFY(w->LastPrintout.templateExists());
            User::trigger(w, QString("Design%1").arg(i + 1));
            QCOMPARE(w->LastPrintout.templateName(), "report/统计天月销售(" + groups[i] + ")");
        }
        QCOMPARE(m.printed.designs, 4);
    });
}

void TestMemberConsumption::rangeAndFilter_data() {
    // The expected footer sums for each filter are given as text and parsed to Currency.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("profit");
    // All: 5-2+4+1+1 = 9 and 250-100+80+20+0 = 250, with profit 100-40+40-12 = 88; the costless
    // line adds nothing.
    QTest::newRow("all") << "MenuItem1"
                         << "销售和退货" << QStringList{"销售", "退货", "销售", "销售", "积分兑换"} << "9"
                         << "250"
                         << "88";
    // Sales only: the 03-02 line and both 03-04 lines, with 100+40 = 140 profit.
    QTest::newRow("sales") << "MenuItem2"
                           << "销售" << QStringList{"销售", "销售", "销售"} << "10"
                           << "350"
                           << "140";
    // Returns only: the 03-03 line alone.
    QTest::newRow("returns") << "MenuItem3"
                             << "退货" << QStringList{"退货"} << "-2"
                             << "-100"
                             << "-40";
}

// The filter narrows the rows on screen and stays for the next 查找, on either page.
void TestMemberConsumption::rangeAndFilter() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QStringList, kinds);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, profit);
    // Today is 03-04, so the day page later shows the two 03-04 sales.
    March m(QDate(2024, 3, 4));
    m.open([&](Ttj_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        showRange(w, "2024-03-01", "2024-03-31");
        // Unfiltered first: the five March lines.
        QCOMPARE(grid->footerCount(), 5);
        User::trigger(w, item);
        // One choice sets the caption on both menu buttons, the day page's and the range page's.
        QCOMPARE(w->DayKindMenu->text(), caption);
        QCOMPARE(w->RangeKindMenu->text(), caption);
        QCOMPARE(column(grid, "sfpf"), kinds);
        QCOMPARE(grid->footerSum("shuliang"), Currency::parse(quantity));
        QCOMPARE(grid->footerSum("xjjine"), Currency::parse(amount));
        QCOMPARE(grid->footerSum("mltj"), Currency::parse(profit));

        // Found again: still filtered.
        User::click(w, "RzBitBtn2");
        QCOMPARE(column(grid, "sfpf"), kinds);
        // What the grid shows is what prints.
        User::click(w, "RzBitBtn4");
        QCOMPARE(m.printed.previews, 1);
        const ReportDataset* rows = w->LastPrintout.dataset("frxDBDataset1");
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), int(kinds.size()));
        for (int r = 0; r < rows->rowCount(); ++r)
            QCOMPARE(rows->value(r, "sfpf").toString(), kinds[r]);

        // The day page keeps the filter too.
        User::chooseTab(w, "RzPageControl2", "日报表");
        // The shared grid reloads for today under the same filter; 03-04 has no return, so the
        // returns filter leaves it empty.
        const QStringList dayKinds = item == "MenuItem3" ? QStringList() : QStringList{"销售", "销售"};
        QCOMPARE(column(grid, "sfpf"), dayKinds);
    });
}

void TestMemberConsumption::rangePrint() {
    March m(QDate(2024, 3, 4));
    // 小王 names YWY1, while YWY7 is left without a yewuyuan row.
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '小王')");
    m.open([&](Ttj_frm* w) {
        showRange(w, "2024-03-01", "2024-03-31");
        // A login without a linked staff member.
        dm->LoginStaffCode = "YWY7";
        User::click(w, "RzBitBtn4");
        // Range prints put 从： and 到： before the dates, unlike the day print.
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("从： 2024-03-01"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString("到： 2024-03-31"));
        QCOMPARE(w->LastPrintout.variable("业务员名称").toString(), QString());
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 5);
        // The name is taken when the print starts.
        dm->LoginStaffCode = "YWY1";
        User::trigger(w, "Print4");
        QCOMPARE(w->LastPrintout.variable("业务员名称").toString(), QString("小王"));
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("从： 2024-03-01"));
        // After a day query the day form again.
        User::chooseTab(w, "RzPageControl2", "日报表");
        User::click(w, "RzBitBtn5");
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("2024-03-04"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString());
    });
    // One preview each for RzBitBtn4, Print4 and RzBitBtn5.
    QCOMPARE(m.printed.previews, 3);
}

void TestMemberConsumption::opensOnSettingsPage() {
    March m(QDate(2024, 3, 31));
    // A saved page index of 1 makes the window open on its second page.
    dm->RzRegIniFile1.writeInteger("tj_frm", "pageindex", 1);
    m.open([&](Ttj_frm* w) {
        QCOMPARE(w->PageControl->currentIndex(), 1);
        // The range of the last month: 02-29 to 03-31.
        DataGrid* grid = w->DBGridEh1;
        // With today 03-31, the default range runs 02-29 to 03-31: the five March lines plus
        // 02-29, with 04-01 excluded.
        QCOMPARE(grid->footerCount(), 6);
        QCOMPARE(grid->value(0, "xsrq").toString(), QString("2024-02-29"));
    });
}

void TestMemberConsumption::captionsUnitsAndDeletedGoods() {
    March m(QDate(2024, 3, 2));
    // Ini captions replace the goods and warehouse column captions.
    dm->RzRegIniFile1.writeString("sp", "mingcheng", "品名");
    dm->RzRegIniFile1.writeString("ck", "mingcheng", "门店");
    // Without the member caption, its default.
    dm->RzRegIniFile1.deleteKey("sjk", "mingcheng");
    // A line whose goods were deleted since.
    dm->ExecSQL(
        "insert into yewuc (xsrq, khbianhao, spbianhao, ckbianhao, danjia, shuliang, xjjine, avgprice, "
        "sfpf) values ('2024-03-02', 'KH1', 'SP9', 'CK1', 7, 3, 21, 5, '销售')");
    m.open([&](Ttj_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QCOMPARE(grid->caption("spmingcheng"), QString("品名"));
        QCOMPARE(grid->caption("ckmingcheng"), QString("门店"));
        QCOMPARE(grid->caption("spguige"), QString("商品规格"));
        QCOMPARE(grid->caption("khmingcheng"), QString("姓名"));
        QCOMPARE(grid->caption("mltj"), QString("毛利"));
        QCOMPARE(grid->caption("sfpf"), QString("类型"));
        QCOMPARE(grid->caption("spdanwei"), QString("单位"));
        QCOMPARE(column(grid, "spdanwei"), (QStringList{"条", ""}));
        // SP9 has no sp row, so its name and unit show empty while its amount and profit still
        // count; SP1 comes first by entry order.
        QCOMPARE(column(grid, "spmingcheng"), (QStringList{"毛巾", ""}));
        QCOMPARE(column(grid, "xjjine"), (QStringList{"250", "21"}));
        // (250 - 5*30) + (21 - 3*5) = 100 + 6 = 106.
        QCOMPARE(grid->footerSum("mltj"), cash("106"));
    });
}

void TestMemberConsumption::emptyDay() {
    // There is no line on 03-10; the window opens on that day without a query click.
    March m(QDate(2024, 3, 10));
    m.open([&](Ttj_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QVERIFY(grid->isEmpty());
        // An empty grid still shows a zero amount footer and an empty, default Currency as the
        // profit sum.
        QCOMPARE(grid->footerText("xjjine"), QString("0"));
        QCOMPARE(grid->footerSum("mltj"), Currency());
    });
}

QTEST_MAIN(TestMemberConsumption)
#include "tst_memberconsumption.moc"
