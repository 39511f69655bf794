// The finance analysis and the business report, driven through their named
// controls over fixtures of the journal and of the document lines.

#include "core/data/steppedread.h"
#include "core/report/reportpreview.h"
#include "core/ui/sqlpagemodel.h"
#include "finance/reports/tj_cwtj.h"
#include "finance/reports/tj_yybb.h"

#include "core/data/db.h"
#include "filereaders.h"
#include "financefixture.h"
#include "otherpc.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

using namespace FinanceFixture;

namespace {
// Member KH1 and supplier GHS1 both named 王五; movements of March and one of February.
void analysisFixture() {
    // Fixing the clock at 2024-03-31 18:00 makes the last day of March "today", so the default
    // range and each date filter below are worked out against that day; cleanup puts the clock
    // back after every test.
    Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三'), ('YWY2', '李四')");
    dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values ('KH1', '王五'), ('KH2', '赵六')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('GHS1', '王五'), ('ghs2', '新华纸品')");
    // The same insert serves every movement: kahao is fixed in the SQL, and the bound values are
    // amount, kind, staff code, counterpart name, link, serial and date, in that order.
    const char* sql = "insert into gsccmx (kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq) values "
                      "('现金流', ?, ?, ?, ?, ?, ?, ?)";
    // In March the amounts are 60 and -430 for 王五 and -100 for 房租, which gives the 3 rows and -470
    // checked later; the 250 of February only enters once the start date moves back to 2024-02-01.
    dm->ExecSQL(sql, {60.0, "销售", "YWY1", "王五", "yewuzhu", "XS1", "2024-03-02"});
    dm->ExecSQL(sql, {-430.0, "公司欠款进货", "YWY2", "王五", "jh", "JH1", "2024-03-10"});
    dm->ExecSQL(sql, {-100.0, "公司其他支出", "YWY1", "房租", "", "1", "2024-03-31"});
    dm->ExecSQL(sql, {250.0, "客户储值", "YWY2", "赵六", "hycz", "1", "2024-02-20"});
}

// Searches only the direct children of the first top-level item and returns the first whose text
// matches and, when a code is given, whose NodeCode matches too; the code is what tells the two 王五
// nodes apart. Returns nullptr when the tree has no top-level item or nothing matches.
QTreeWidgetItem* nodeOf(QTreeWidget* tree, const QString& text, const QString& code = {}) {
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == text &&
            (code.isEmpty() || Ttj_cwtj_frm::NodeCode(root->child(i)) == code))
            return root->child(i);
    return nullptr;
}

// Texts of the children of the first top-level item, in tree order; an empty list when the tree
// has no top-level item.
QStringList childTexts(QTreeWidget* tree) {
    QStringList out;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

// Four goods, three warehouses (CK3 without stock rows) and the lines of the example.
void businessFixture() {
    // The same fixed day as the analysis; the report runs for this day on opening, which is why
    // the one 2024-03-31 purchase is the only row shown before 查询.
    Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '甲商品'), ('SP2', '乙商品'), ('SP3', "
                "'丙商品'), ('SP4', '丁商品')");
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓'), ('CK3', '三号仓')");
    // Stock rows exist only for CK1 and CK2, and the combo offers exactly 全部, 一号仓 and 二号仓, so 三号仓
    // stays out of the list.
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 9, 'CK1'), ('SP1', 5, 'CK2'), "
        "('SP2', 2, 'CK1')");
    // The SP2 purchase of 2024-02-29 falls before the 2024-03-01 start used later, and the
    // 2024-03-31 purchase is the only line of the opening day.
    const char* jhc = "insert into jhc (spbianhao, shuliang, xjjine, ckbianhao, jhrq) values (?, ?, ?, ?, ?)";
    dm->ExecSQL(jhc, {"SP1", 10, 300.0, "CK1", "2024-03-01"});
    dm->ExecSQL(jhc, {"SP1", 5, 150.0, "CK2", "2024-03-31"});
    dm->ExecSQL(jhc, {"SP2", 4, 80.0, "CK1", "2024-02-29"});
    dm->ExecSQL("insert into gsthc (spbianhao, shuliang, xjjine, ckbianhao, rq) values ('SP1', 2, 60, 'CK1', "
                "'2024-03-12')");
    const char* yewuc = "insert into yewuc (spbianhao, shuliang, xjjine, ckbianhao, sfpf, xsrq) values "
                        "(?, ?, ?, ?, ?, ?)";
    // Customer returns are stored with negative quantity and amount yet are reported as positive
    // figures, so the -1/-50 of SP1 shows as 1 50; the 积分兑换 line of SP3 counts nowhere, and the
    // SP4 sale of 2024-04-01 lies after the range end.
    dm->ExecSQL(yewuc, {"SP1", 3, 150.0, "CK1", "销售", "2024-03-05"});
    dm->ExecSQL(yewuc, {"SP2", 2, 40.0, "CK2", "销售", "2024-03-06"});
    dm->ExecSQL(yewuc, {"SP1", -1, -50.0, "CK1", "退货", "2024-03-07"});
    dm->ExecSQL(yewuc, {"SP3", -2, -30.0, "CK1", "退货", "2024-03-08"});
    dm->ExecSQL(yewuc, {"SP3", 1, 0.0, "赠品仓", "积分兑换", "2024-03-09"});
    dm->ExecSQL(yewuc, {"SP4", 1, 10.0, "CK1", "销售", "2024-04-01"});
}

// Each shown row: goods name and the eight figures.
QStringList reportRows(DataGrid* grid) {
    // fetchAll first, so rowCountShown covers every row and not only those the model has read so
    // far.
    grid->fetchAll();
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        // The figures go through displayText, so they compare as the grid shows them and not as
        // raw values.
        QStringList row{grid->value(r, "czspmc").toString()};
        for (const char* f :
             {"进货", "进货金额", "公司退货", "退货金额", "销售", "销售金额", "客户退货", "客户退货金额"})
            row << grid->displayText(f, grid->value(r, f));
        out << row.join(' ');
    }
    return out;
}

// footerSum of each figure column with no decimals, in the same column order as reportRows.
QStringList footers(DataGrid* grid) {
    QStringList out;
    for (const char* f :
         {"进货", "进货金额", "公司退货", "退货金额", "销售", "销售金额", "客户退货", "客户退货金额"})
        out << grid->footerSum(f).toString(0);
    return out;
}
} // namespace

class TestFinanceReports : public QObject {
    Q_OBJECT
  private slots:
    // Runs after each test function and after each data row, so a fixed clock never carries over
    // into the next one.
    void cleanup() { Clock::reset(); }
    void analysisByTree();
    void analysisLayout();
    void businessReport();
    void businessReportKinds_data();
    void businessReportKinds();
    void businessReportPrints();
    void businessReportTellsVariantsApart();
    void businessReportRunsAlone();
    void businessReportFailedRun();
    void businessReportRerunOverUnreadRows();
    void businessReportOfOneMoment();
};

void TestFinanceReports::analysisByTree() {
    TestHome home;
    analysisFixture();
    withWindow<Ttj_cwtj_frm>(home, "tj_cwtj_frm", [&](Ttj_cwtj_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QCOMPARE(w->windowTitle(), QString("财务往来分析"));
        // It opens on the counterpart tab with the range 2024-02-29 to 2024-03-31 under the fixed
        // clock.
        QCOMPARE(w->RzPageControl1->currentWidget(), w->TabSheet2);
        QCOMPARE(w->DateTimePicker1->date(), QDate(2024, 2, 29));
        QCOMPARE(w->DateTimePicker2->date(), QDate(2024, 3, 31));
        // Empty until 查询, with zero footers.
        QVERIFY(grid->isEmpty());
        QCOMPARE(grid->footerCount(), 0);
        QCOMPARE(grid->footerText("kahao"), QString("合计："));
        QCOMPARE(grid->caption("czywymc"), QString("经办人"));

        // Members first (the walk-in customer among them), then suppliers; suppliers red whatever the case of
        // their code.
        QCOMPARE(childTexts(w->RzTreeView2), (QStringList{"散客", "王五", "赵六", "王五", "新华纸品"}));
        // Both nodes read 王五, so the code picks the member (KH1) and the supplier (GHS1) apart.
        QTreeWidgetItem* member = nodeOf(w->RzTreeView2, "王五", "KH1");
        QTreeWidgetItem* supplier = nodeOf(w->RzTreeView2, "王五", "GHS1");
        QCOMPARE(supplier->foreground(0).color(), QColor(Qt::red));
        QCOMPARE(nodeOf(w->RzTreeView2, "新华纸品")->foreground(0).color(), QColor(Qt::red));
        QVERIFY(member->foreground(0).color() != QColor(Qt::red));

        // Start 2024-03-01 and no node chosen: the three March movements, 60 - 430 - 100, give
        // -470.
        User::type(w, "DateTimePicker1", "2024-03-01");
        User::click(w, "RzBitBtn1");
        QCOMPARE(grid->footerCount(), 3);
        QCOMPARE(grid->footerSum("jine"), cash("-470"));

        // The counterpart compares names: either 王五 finds both.
        clickNode(w->RzTreeView2, member);
        // Choosing either 王五 node: 60 + (-430) = -370 over 2 rows.
        User::click(w, "RzBitBtn1");
        QCOMPARE(grid->footerCount(), 2);
        QCOMPARE(grid->footerSum("jine"), cash("-370"));
        clickNode(w->RzTreeView2, supplier);
        User::click(w, "RzBitBtn1");
        QCOMPARE(grid->footerCount(), 2);
        QCOMPARE(grid->footerSum("jine"), cash("-370"));

        User::chooseTab(w, "RzPageControl1", "帐户");
        // The account tree has four entries under its root.
        QCOMPARE(childTexts(w->RzTreeView1).size(), 4);
        clickNode(w->RzTreeView1, nodeOf(w->RzTreeView1, "公司其他支出"));
        User::click(w, "RzBitBtn1");
        QCOMPARE(grid->footerCount(), 1);
        QCOMPARE(grid->footerSum("jine"), cash("-100"));
        QCOMPARE(grid->value(0, "khmc").toString(), QString("房租"));
        QCOMPARE(grid->value(0, "czywymc").toString(), QString("张三"));
        // The top-level item stands for the whole list, so choosing it drops the account filter
        // and brings back all three March rows.
        clickNode(w->RzTreeView1, w->RzTreeView1->topLevelItem(0)); // 全部
        User::click(w, "RzBitBtn1");
        QCOMPARE(grid->footerCount(), 3);

        User::chooseTab(w, "RzPageControl1", "经办人");
        // 张三 (YWY1) has 60 and -100 in March: -40 over 2 rows.
        clickNode(w->RzTreeView3, nodeOf(w->RzTreeView3, "张三"));
        User::click(w, "RzBitBtn1");
        QCOMPARE(grid->footerCount(), 2);
        QCOMPARE(grid->footerSum("jine"), cash("-40"));

        // The February recharge comes in with the range.
        User::type(w, "DateTimePicker1", "2024-02-01");
        User::click(w, "RzBitBtn1");
        // Still 2 for 张三, as the February line is 李四's; 李四 then has -430 + 250 = -180 over 2 rows.
        QCOMPARE(grid->footerCount(), 2);
        clickNode(w->RzTreeView3, nodeOf(w->RzTreeView3, "李四"));
        User::click(w, "RzBitBtn1");
        QCOMPARE(grid->footerCount(), 2);
        QCOMPARE(grid->footerSum("jine"), cash("-180"));
    });
    // No message box appeared during the whole run.
    QCOMPARE(home.prompts.texts(), QStringList());
}

void TestFinanceReports::analysisLayout() {
    TestHome home;
    analysisFixture();
    withWindow<Ttj_cwtj_frm>(home, "tj_cwtj_frm", [&](Ttj_cwtj_frm* w) {
        User::click(w, "RzBitBtn1");
        // N1 saves the column layout: a section named after form and grid is written to LayoutIni,
        // and none under the form name alone.
        User::trigger(w, "N1");
        QCOMPARE(home.prompts.texts(), QStringList{"列状态保存成功!"});
    });
    QVERIFY(dm->LayoutIni.sectionExists("tj_cwtj_frmDBGridEh1"));
    QVERIFY(!dm->LayoutIni.sectionExists("tj_cwtj_frm"));
}

void TestFinanceReports::businessReport() {
    TestHome home;
    businessFixture();
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QCOMPARE(w->windowTitle(), QString("营业报表"));
        QStringList offered;
        for (int i = 0; i < w->RzComboBox1->count(); ++i)
            offered << w->RzComboBox1->itemText(i);
        QCOMPARE(offered, (QStringList{"全部", "一号仓", "二号仓"}));
        QCOMPARE(w->RzComboBox1->itemData(0).toString(), QString("quanbu"));
        QCOMPARE(grid->caption("客户退货"), QString("会员退货数量"));
        QVERIFY(!grid->isFieldVisible("库存"));
        QCOMPARE(grid->footerText("czspmc"), QString("合计："));
        QCOMPARE(reportRows(grid), QStringList{"甲商品 5 150 0 0 0 0 0 0"}); // today's run

        // From 2024-03-01, 甲商品 has purchases 10 + 5 = 15 for 300 + 150 = 450, while the SP2
        // purchase of 2024-02-29 is left out, so 乙商品 shows only its sale.
        User::type(w, "DateTimePicker1", "2024-03-01");
        User::click(w, "RzBitBtn1");
        QCOMPARE(reportRows(grid), (QStringList{"甲商品 15 450 2 60 3 150 1 50", "乙商品 0 0 0 0 2 40 0 0",
                                                "丙商品 0 0 0 0 0 0 2 30"}));
        // The footers add up the rows, e.g. sales 3 + 2 = 5 for 150 + 40 = 190 and customer
        // returns 1 + 2 = 3 for 50 + 30 = 80.
        QCOMPARE(footers(grid), (QStringList{"15", "450", "2", "60", "5", "190", "3", "80"}));
        QCOMPARE(grid->value(0, "库存").toDouble(), 0.0);

        // 一号仓 keeps only CK1 lines: 甲商品 loses the CK2 purchase of 5/150, and 乙商品 drops out because
        // its only line in range is a CK2 sale.
        User::choose(w, "RzComboBox1", "一号仓");
        User::click(w, "RzBitBtn1");
        QCOMPARE(reportRows(grid), (QStringList{"甲商品 10 300 2 60 3 150 1 50", "丙商品 0 0 0 0 0 0 2 30"}));

        // 隐藏选中列 hides the column of the clicked cell.
        clickRow(grid, 0, "销售");
        User::trigger(w, "N2");
        QVERIFY(!grid->isFieldVisible("销售"));
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

// Each kind of line lands in its own two columns, for all warehouses and for
// the line's own warehouse alike; a sale line of another kind counts nowhere.
void TestFinanceReports::businessReportKinds_data() {
    // insert is the SQL of one line; kind fills sfpf of a sale and is empty for the jhc and gsthc
    // inserts, which then take no parameters; row is the one expected report row, empty when none
    // is expected.
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("row");
    const QString sale = "insert into yewuc (spbianhao, shuliang, xjjine, ckbianhao, sfpf, xsrq) values "
                         "('SP1', ?, ?, 'CK1', ?, '2024-03-05')";
    QTest::newRow("purchase") << QString("insert into jhc (spbianhao, shuliang, xjjine, ckbianhao, jhrq) "
                                         "values ('SP1', 4, 120, 'CK1', '2024-03-05')")
                              << QString() << "甲商品 4 120 0 0 0 0 0 0";
    QTest::newRow("return to supplier")
        << QString("insert into gsthc (spbianhao, shuliang, xjjine, ckbianhao, "
                   "rq) values ('SP1', 2, 60, 'CK1', '2024-03-05')")
        << QString() << "甲商品 0 0 2 60 0 0 0 0";
    QTest::newRow("sale") << sale << "销售"
                          << "甲商品 0 0 0 0 3 150 0 0";
    QTest::newRow("customer return") << sale << "退货"
                                     << "甲商品 0 0 0 0 0 0 3 150";
    QTest::newRow("points exchange") << sale << "积分兑换" << QString();
}

void TestFinanceReports::businessReportKinds() {
    QFETCH(QString, insert);
    QFETCH(QString, kind);
    QFETCH(QString, row);
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '甲商品')");
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓')");
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 1, 'CK1'), ('SP1', 1, 'CK2')");
    // A customer return is stored negated, -3 and -150, yet the expected row shows 3 150.
    const double sign = kind == "退货" ? -1 : 1;
    dm->ExecSQL(insert, kind.isEmpty() ? QVariantList{} : QVariantList{3 * sign, 150 * sign, kind});
    const QStringList expected = row.isEmpty() ? QStringList() : QStringList{row};
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        User::type(w, "DateTimePicker1", "2024-03-01");
        // Every line goes to CK1, so 二号仓, offered because it has a stock row, always shows
        // nothing, while 全部 and 一号仓 both show the expected row.
        for (const char* warehouse : {"全部", "一号仓", "二号仓"}) {
            User::choose(w, "RzComboBox1", warehouse);
            User::click(w, "RzBitBtn1");
            QCOMPARE(reportRows(w->DBGridEh1), QString(warehouse) == "二号仓" ? QStringList() : expected);
        }
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

// Two colours of one T-shirt are two rows with model and colour beside the name.
void TestFinanceReports::businessReportTellsVariantsApart() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    // Same name and model, only the colour differs, so only the extra columns tell the two rows
    // apart; both sales fall on the opening day.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, xinghao, yanse) values ('SP7', 'T恤', 'XL', '红'), "
                "('SP8', 'T恤', 'XL', '蓝')");
    for (const char* goods : {"SP7", "SP8"})
        dm->ExecSQL(
            "insert into yewuc (spbianhao, shuliang, xjjine, ckbianhao, sfpf, xsrq) values (?, 1, 30, "
            "'CK1', '销售', '2024-03-31')",
            {goods});
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        // Model and colour are the fields right after the name, and both are visible.
        QCOMPARE(grid->fields().mid(0, 3), (QStringList{"czspmc", "czspxh", "czspyanse"}));
        QVERIFY(grid->isFieldVisible("czspxh") && grid->isFieldVisible("czspyanse"));
        QCOMPARE(grid->caption("czspyanse"), QString("商品颜色"));
        grid->fetchAll();
        QStringList shown;
        for (int r = 0; r < grid->rowCountShown(); ++r)
            shown << QStringList{grid->value(r, "czspmc").toString(), grid->value(r, "czspxh").toString(),
                                 grid->value(r, "czspyanse").toString()}
                         .join(' ');
        QCOMPARE(shown, (QStringList{"T恤 XL 红", "T恤 XL 蓝"}));
        // So they print and export, under the warehouse and the title once.
        home.prompts.onDialog("ReportPreview", [](QDialog*) { return int(QDialog::Rejected); });
        User::click(w, "RzBitBtn2");
        QVERIFY(w->LastPrintout.exportPdf(home.path("report.pdf")));
        QVERIFY(w->LastPrintout.exportXlsx(home.path("report.xlsx")));
    });
    const QString pdf = home.path("report.pdf"), xlsx = home.path("report.xlsx");
    // The PDF shows the figures with two decimals and the sheet with none; after that, 仓库：全部 and
    // the title must each appear exactly once in both files.
    QCOMPARE(FileReaders::pdfLinesWith(pdf, "T恤"), (QStringList{"T恤 XL 红 0 0.00 0 0.00 1 30.00 0 0.00",
                                                                 "T恤 XL 蓝 0 0.00 0 0.00 1 30.00 0 0.00"}));
    QCOMPARE(FileReaders::sheetRowsWith(xlsx, "T恤"),
             (QStringList{"T恤 XL 红 0 0 0 0 1 30 0 0", "T恤 XL 蓝 0 0 0 0 1 30 0 0"}));
    for (const char* once : {"仓库：全部", "营业报表"}) {
        QCOMPARE(FileReaders::pdfText(pdf).count(QString::fromUtf8(once)), 1);
        QCOMPARE(FileReaders::sheetRowsWith(xlsx, QString::fromUtf8(once)).size(), 1);
    }
}

void TestFinanceReports::businessReportPrints() {
    TestHome home;
    businessFixture();
    // Set by the preview handler to the page count of the printout of 一号仓's two rows.
    int pages = 0;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        pages = static_cast<TReportPreview*>(d)->pageCount();
        return int(QDialog::Rejected);
    });
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        User::type(w, "DateTimePicker1", "2024-03-01");
        User::choose(w, "RzComboBox1", "一号仓");
        User::click(w, "RzBitBtn1");
        User::click(w, "RzBitBtn2");
        QCOMPARE(pages, 1);
        const Report& r = w->LastPrintout;
        QCOMPARE(r.templateName(), QString("report/公司时段报表"));
        QVERIFY(r.templateExists());
        // 公司名称 carries the warehouse line and the dates carry their 从/到 prefixes; the range ends
        // on the clock's day, and no staff variable is set.
        QCOMPARE(r.variable("公司名称").toString(), QString("仓库：一号仓"));
        QCOMPARE(r.variable("开始日期").toString(), QString("从： 2024-03-01"));
        QCOMPARE(r.variable("结束日期").toString(), QString("到： 2024-03-31"));
        QVERIFY(!r.hasVariable("业务员名称"));
        // The dataset holds the same two rows as the grid under 一号仓, with 甲商品's CK1 purchase of
        // 300.
        QCOMPARE(r.dataset("frxDBDataset1")->rowCount(), 2);
        QCOMPARE(r.dataset("frxDBDataset1")->value(0, "czspmc").toString(), QString("甲商品"));
        QCOMPARE(r.dataset("frxDBDataset1")->value(0, "进货金额").toDouble(), 300.0);
    });
}

void TestFinanceReports::businessReportRunsAlone() {
    TestHome home;
    businessFixture();
    // Another workstation's rows in the shared work table stay as they are.
    dm->ExecSQL("insert into temp_baobiao (cpbh, gsjh, kc) values ('SP2', 99, 0)");
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        User::type(w, "DateTimePicker1", "2024-03-01");
        User::click(w, "RzBitBtn1");
        QCOMPARE(reportRows(w->DBGridEh1).size(), 3);
    });
    // The row put there beforehand survives the run untouched: still one row, gsjh 99.
    QCOMPARE(rows("temp_baobiao"), 1);
    QCOMPARE(dm->Scalar("select gsjh from temp_baobiao").toDouble(), 99.0);
    // The run's rows belong to this connection alone.
    {
        // A second connection to the same SQLite file sees no yybb_run table, so the run's rows
        // live in a table that only the first connection can see.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-pc");
        other.setDatabaseName(dm->ADOConnection1().databaseName());
        QVERIFY(other.open());
        QVERIFY(!Db::tableExists(other, "yybb_run"));
        QSqlQuery q(other);
        QVERIFY(!q.exec("select count(*) from yybb_run"));
        other.close();
    }
    // removeDatabase comes after the block, so no QSqlDatabase or QSqlQuery of that connection is
    // still alive, as Qt requires.
    QSqlDatabase::removeDatabase("other-pc");
}

void TestFinanceReports::businessReportFailedRun() {
    TestHome home;
    businessFixture();
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        User::type(w, "DateTimePicker1", "2024-03-01");
        User::click(w, "RzBitBtn1");
        QCOMPARE(reportRows(w->DBGridEh1).size(), 3);
        // A source that cannot be read: the message, and no rows of an earlier run.
        dm->ExecSQL("alter table gsthc rename to gsthc_away");
        User::click(w, "RzBitBtn1");
        // Exactly one message, and it names the missing table; the grid is emptied, not left with
        // the three rows of the first run, and the footer sum is the zero Currency.
        QCOMPARE(home.prompts.texts().size(), 1);
        QVERIFY2(home.prompts.lastText().contains("gsthc"), qPrintable(home.prompts.lastText()));
        QCOMPARE(reportRows(w->DBGridEh1), QStringList());
        QCOMPARE(w->DBGridEh1->footerSum("进货"), Currency());
    });
}

// A run while the grid has not read all rows of the last one yet.
void TestFinanceReports::businessReportRerunOverUnreadRows() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    {
        Transaction tx(dm->ADOConnection1());
        // 1500 purchases of distinct codes SP0000 to SP1499, zero-padded to four digits, each of 1
        // unit for 2, all inside one transaction; no sp rows exist for them.
        for (int i = 0; i < 1500; ++i)
            dm->ExecSQL(
                "insert into jhc (spbianhao, shuliang, xjjine, ckbianhao, jhrq) values (?, 1, 2, 'CK1', "
                "'2024-03-31')",
                {QString("SP%1").arg(i, 4, 10, QChar('0'))});
        tx.commit();
    }
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        // The opening run for today already lists all 1500 lines, but the page model has kept
        // fewer of them; the rerun must start over those unread rows without a message.
        QVERIFY(qobject_cast<const SqlPageModel*>(w->DBGridEh1->sourceModel())->rowsKept() < 1500);
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList());
        // 1500 lines × 2 = 3000, and the rows come sorted by code, so SP0000 is first.
        QCOMPARE(w->DBGridEh1->footerCount(), 1500);
        QCOMPARE(w->DBGridEh1->footerSum("进货金额"), cash("3000"));
        QCOMPARE(w->DBGridEh1->value(0, "cpbh").toString(), QString("SP0000"));
    });
}

// Over many lines the sums are worked out in short reads, by parts of the
// range of dates; a sale saved at another PC between two of them, of a date
// not summed yet, is counted, and the figures are marked as read while the
// data changed: one pass, never tried again and again.
void TestFinanceReports::businessReportOfOneMoment() {
    TestHome home;
    businessFixture();
    {
        Transaction tx(dm->ADOConnection1());
        // 3000 lines on 2024-03-20: i % 3 == 0 gives SP2 (1000 lines) and the rest are SP1; the
        // amount is i % 7; i % 5 == 0 gives a 退货 (600 lines), the others are sales; the quantity
        // is 1 throughout.
        for (int i = 0; i < 3000; ++i)
            dm->ExecSQL(
                "insert into yewuc (spbianhao, shuliang, xjjine, ckbianhao, sfpf, xsrq) values (?, 1, "
                "?, 'CK1', ?, '2024-03-20')",
                {i % 3 ? "SP1" : "SP2", double(i % 7), i % 5 ? "销售" : "退货"});
        tx.commit();
    }
    // A step delay of 0 lets the stepped read run without waiting between reads; it is set back to
    // 100 at the end because the setting is static and outlasts the window.
    SteppedRead::setStepMs(0);
    withWindow<Ttj_yybb_frm>(home, "tj_yybb_frm", [&](Ttj_yybb_frm* w) {
        User::type(w, "DateTimePicker1", "2024-03-01");
        bool written = false;
        QTimer::singleShot(0, [&] { // at the first step
            // The other PC's SP3 sale is dated 2024-03-31, inside the range.
            OtherPc::exec("insert into yewuc (spbianhao, shuliang, xjjine, ckbianhao, sfpf, xsrq) values "
                          "('SP3', 4, 88, 'CK1', '销售', '2024-03-31')");
            written = true;
        });
        User::click(w, "RzBitBtn1");
        QVERIFY(written);
        DataGrid* grid = w->DBGridEh1;
        const char* figures[] = {"进货", "进货金额", "公司退货", "退货金额",
                                 "销售", "销售金额", "客户退货", "客户退货金额"};
        // The grid rows become the code and eight figures formatted through Currency, the same
        // form as the expected rows below.
        grid->fetchAll();
        QStringList shown, expected;
        for (int r = 0; r < grid->rowCountShown(); ++r) {
            QStringList row{grid->value(r, "cpbh").toString()};
            for (const char* f : figures)
                row << Currency::fromDb(grid->value(r, f)).toString();
            shown << row.join(' ');
        }
        // The expected figures come from BusinessReport::grouping over the whole range in one
        // query, run after the other PC's insert, so equality means the stepped sums include that
        // sale.
        const GroupedQuery q = BusinessReport::grouping(QDate(2024, 3, 1), QDate(2024, 3, 31));
        QSqlQuery one = dm->OpenSQL(q.sql(), q.params());
        while (one.next()) {
            QStringList row{one.value("cpbh").toString()};
            for (const char* f : figures)
                row << Currency::fromDb(one.value(f)).toString();
            expected << row.join(' ');
        }
        QCOMPARE(shown, expected);
        // SP3 sorts last: the other PC's sale of 4/88 plus the fixture's customer return of 2/30,
        // stored as -2/-30.
        QCOMPARE(expected.last(), QString("SP3 0.00 0.00 0.00 0.00 4.00 88.00 2.00 30.00"));
        // The grid marks its footer as read while the data changed.
        QVERIFY(grid->footerChangedWhileRead());
    });
    SteppedRead::setStepMs(100);
    QCOMPARE(home.prompts.texts(), QStringList());
}

QTEST_MAIN(TestFinanceReports)
#include "tst_financereports.moc"
