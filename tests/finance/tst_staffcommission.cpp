// The staff commission report: totals per staff member from sales lines, card
// business and introductions, the journals behind them, the staff tree and
// the card-kind filter.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/data/inifile.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "finance/reports/ywy_tcck.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QDateEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace TestData;

namespace {
// Drives the staff commission window and the totals function against one small data set. addMarch
// seeds staff, sales lines and card and introduction records. onWindow and onMarch open the window
// as a modal dialog and run a test body inside it, while rows and clickNode read grids and click
// tree nodes the way a user would. SaleSql is the shared sales insert: its placeholders are date,
// staff code, danjia, shuliang, xjjine, tcds and the sale kind, with product SP1 and zhekou 1
// fixed.
const char* const SaleSql = "insert into yewuc (xsrq, ywybianhao, spbianhao, danjia, shuliang, xjjine, tcds, "
                            "sfpf, zhekou) values (?, ?, 'SP1', ?, ?, ?, ?, ?, 1)";

// Staff 小李 (entered first) and 小王; their sales, card business and introductions.
void addMarch() {
    // YWY2 is entered before YWY1, so the tree, which lists staff in entry order, puts 小李 first,
    // while totals come out in code order with YWY1 first.
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY2', '小李'), ('YWY1', '小王')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '毛巾')");
    dm->ExecSQL(SaleSql, {"2024-03-05", "YWY1", 50.0, 3.0, 150.0, 2.0, "销售"});
    // A return with quantity -1 and tcds -2 shows as -2 in the sales journal, so YWY1's sales
    // commission is 6 - 2 = 4.
    dm->ExecSQL(SaleSql, {"2024-03-06", "YWY1", 50.0, -1.0, -50.0, -2.0, "退货"});
    // With tcds 0 this line adds nothing to YWY2 and does not appear in the sales journal.
    dm->ExecSQL(SaleSql, {"2024-03-07", "YWY2", 20.0, 2.0, 40.0, 0.0, "销售"});
    // A line without staff is listed in the sales journal under an empty name but counts toward
    // nobody's total.
    dm->ExecSQL(SaleSql, {"2024-03-08", "", 50.0, 1.0, 50.0, 2.0, "销售"});
    // This line falls outside March; a range of April alone yields just this line, 1 * 2 = 2.
    dm->ExecSQL(SaleSql, {"2024-04-01", "YWY1", 50.0, 1.0, 50.0, 2.0, "销售"});
    const char* sql = "insert into introducemember (riqi, ywy, kind, ncount, contmoney, hymc, hycard) "
                      "values (?, ?, ?, ?, ?, ?, ?)";
    // Top-up 10 and refund -5 give YWY1 a card credit of 5.
    dm->ExecSQL(sql, {"2024-03-10", "YWY1", "折扣卡客户充值", 10.0, 250.0, "张三", "C001"});
    dm->ExecSQL(sql, {"2024-03-11", "YWY1", "折扣卡客户退卡", -5.0, -80.0, "张三", "C001"});
    // A count-card top-up with ncount 0 leaves YWY2's credit at 0 and is hidden from the card
    // journal.
    dm->ExecSQL(sql, {"2024-03-12", "YWY2", "计次卡客户充值", 0.0, 300.0, "李四", "C002"});
    dm->ExecSQL(sql, {"2024-03-13", "YWY2", "业务员介绍客户", 8.0, QVariant(), "王五", "C003"});
    // YWY9 has no yewuyuan row, so it is dropped from totals but still listed among introductions
    // with a blank name.
    dm->ExecSQL(sql, {"2024-03-14", "YWY9", "业务员介绍客户", 3.0, QVariant(), "赵六", "C004"});
}

// Registers the handler before Windows::open is called. Returning Rejected closes the dialog once
// body finishes, so open returns control to the test.
void onWindow(TestHome& home, std::function<void(Tywy_tcck_frm*)> body) {
    home.prompts.onDialog("ywy_tcck_frm", [body](QDialog* d) {
        body(static_cast<Tywy_tcck_frm*>(d));
        return int(QDialog::Rejected);
    });
}

// Each row's fields joined by "|".
QStringList rows(DataGrid* grid, const QStringList& fields) {
    // Loads every row first, so rowCountShown counts the whole result and not only the first
    // fetched batch.
    grid->fetchAll();
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        QStringList row;
        for (const QString& f : fields)
            row << grid->displayText(f, grid->value(r, f));
        out << row.join('|');
    }
    return out;
}

void showMarch(QWidget* w) {
    User::type(w, "DateTimePicker1", "2024-03-01");
    User::type(w, "DateTimePicker2", "2024-03-31");
    User::click(w, "RzBitBtn1");
}

// Clicks the node of the staff tree as a user would.
void clickNode(Tywy_tcck_frm* w, const QString& text) {
    auto* tree = w->RzTreeView1;
    // Exact, recursive match, so both the root and the staff children under it can be found.
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) qFatal("no node %s", qPrintable(text));
    QVERIFY(User::reachable(tree));
    // Scrolls first so that visualItemRect gives a rectangle on screen to click.
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    // Confirms that the click really selected the node, not a neighbour.
    QCOMPARE(tree->currentItem(), found.first());
}

// The window opened on the fixture with today 2024-03-31, showing March, then `body`.
void onMarch(std::function<void(Tywy_tcck_frm*)> body) {
    TestHome home;
    // A fixed clock makes the window's default date range predictable.
    Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    addMarch();
    bool driven = false;
    onWindow(home, [&](Tywy_tcck_frm* w) {
        driven = true;
        showMarch(w);
        body(w);
    });
    Windows::open("ywy_tcck_frm");
    // Fails if the dialog never opened, since otherwise the body's checks would silently not run.
    QVERIFY(driven);
    // No message box may appear during the whole run.
    QCOMPARE(home.prompts.texts(), QStringList());
}

// Field order matches the expected strings: name|introduce|credit|xscount|ncount.
const QStringList TotalFields{"ywymc", "introduce", "credit", "xscount", "ncount"};
} // namespace

class TestStaffCommission : public QObject {
    Q_OBJECT
  private slots:
    void totals();
    void pages();
    void staffNode();
    void cardKindFilter();
    void rebuildOnlyForNewRange();
    void layoutPerPage();
};

// Staff without a staff row and lines without staff drop out; a return lowers
// the sales commission; the shared work tables are left alone.
void TestStaffCommission::totals() {
    TestHome home;
    addMarch();
    // A row placed in the work table beforehand; the count check below shows that totals neither
    // reads nor clears it.
    dm->ExecSQL("insert into introducemembertemp (ywy, ywymc, xscount) values ('YWY1', '小王', 99)");
    // YWY9 and the staffless sale are both absent, leaving two entries.
    const QList<StaffCommission::Total> t = StaffCommission::totals(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[0].ywy, QString("YWY1"));
    QCOMPARE(t[0].ywymc, QString("小王"));
    QCOMPARE(t[0].introduce, 0.0);
    QCOMPARE(t[0].credit, 5.0);
    QCOMPARE(t[0].xscount, 4.0);
    // ncount adds the three parts: 0 + 5 + 4 = 9.
    QCOMPARE(t[0].ncount(), 9.0);
    QCOMPARE(t[1].ywy, QString("YWY2"));
    QCOMPARE(t[1].introduce, 8.0);
    QCOMPARE(t[1].ncount(), 8.0);
    QCOMPARE(dm->Scalar("select count(*) from introducemembertemp").toInt(), 1);
    QCOMPARE(dm->Scalar("select count(*) from introducemembertemp2").toInt(), 0);
    // April alone: the one sale.
    const QList<StaffCommission::Total> april =
        StaffCommission::totals(QDate(2024, 4, 1), QDate(2024, 4, 30));
    QCOMPARE(april.size(), 1);
    // 1 * 2 = 2 from the April sale.
    QCOMPARE(april[0].xscount, 2.0);
}

void TestStaffCommission::pages() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 4, 15), QTime(9, 0)));
    addMarch();
    bool driven = false;
    onWindow(home, [&](Tywy_tcck_frm* w) {
        driven = true;
        QCOMPARE(w->windowTitle(), QString("员工提成"));
        // One month back.
        QCOMPARE(w->DateTimePicker1->date(), QDate(2024, 3, 15));
        QCOMPARE(w->DateTimePicker2->date(), QDate(2024, 4, 15));
        auto* tree = w->RzTreeView1;
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QString("全部"));
        QVERIFY(root->isExpanded());
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->text(0), QString("小李"));
        // Each staff node carries its code in UserRole, while its text is the name.
        QCOMPARE(root->child(0)->data(0, Qt::UserRole).toString(), QString("YWY2"));

        showMarch(w);
        DataGrid* g1 = w->DBGridEh1;
        // YWY1 sorts before YWY2, as in totals; the footer sum is 9 + 8 = 17.
        QCOMPARE(rows(g1, TotalFields), (QStringList{"小王|0|5|4|9", "小李|8|0|0|8"}));
        QCOMPARE(g1->footerSum("ncount"), cash("17"));
        QCOMPARE(g1->footerText("ywy"), QString("合计："));
        QVERIFY(!g1->isFieldVisible("ywy"));
        QCOMPARE(g1->caption("introduce"), QString("介绍新会员提成"));
        QCOMPARE(g1->caption("ncount"), QString("合计"));
        QVERIFY(!w->N2->isVisible());

        User::chooseTab(w, "RzPageControl1", "介绍会员提成");
        DataGrid* g2 = w->DBGridEh2;
        QCOMPARE(rows(g2, {"ywy", "czywy", "hymc", "ncount"}),
                 (QStringList{"YWY2|小李|王五|8", "YWY9||赵六|3"}));
        QCOMPARE(g2->footerSum("ncount"), cash("11"));
        QVERIFY(!g2->isFieldVisible("ywy"));

        User::chooseTab(w, "RzPageControl1", "会员充值员工提成");
        DataGrid* g3 = w->DBGridEh3;
        QCOMPARE(rows(g3, {"czywy", "contmoney", "ncount", "kind"}),
                 (QStringList{"小王|250|10|折扣卡客户充值", "小王|-80|-5|折扣卡客户退卡"}));
        // 250 - 80 = 170 money, and 10 - 5 = 5 commission; the count-card row with ncount 0 is
        // left out.
        QCOMPARE(g3->footerSum("contmoney"), cash("170"));
        QCOMPARE(g3->footerSum("ncount"), cash("5"));
        QCOMPARE(g3->footerText("ywy"), QString("合计："));

        User::chooseTab(w, "RzPageControl1", "销售提成");
        DataGrid* g4 = w->DBGridEh4;
        QCOMPARE(rows(g4, {"czywy", "czspmc", "shuliang", "xjjine", "ncount", "xsrq"}),
                 (QStringList{"小王|毛巾|3|150|6|2024-03-05", "小王|毛巾|-1|-50|-2|2024-03-06",
                              "|毛巾|1|50|2|2024-03-08"}));
        QCOMPARE(g4->footerSum("ncount"), cash("6"));
        // Commissions 6 - 2 + 2 = 6 and amounts 150 - 50 + 50 = 150, including the staffless line;
        // YWY2's zero-tcds line is absent.
        QCOMPARE(g4->footerSum("xjjine"), cash("150"));
        QVERIFY(!g4->isFieldVisible("ywybianhao"));
        QCOMPARE(g4->caption("ncount"), QString("员工提成"));
    });
    Windows::open("ywy_tcck_frm");
    QVERIFY(driven);
    QCOMPARE(home.prompts.shown.size(), 0);
}

// A staff node narrows each page; the root shows everybody again.
void TestStaffCommission::staffNode() {
    onMarch([&](Tywy_tcck_frm* w) {
        DataGrid* g1 = w->DBGridEh1;
        clickNode(w, "小王");
        QCOMPARE(rows(g1, TotalFields), QStringList{"小王|0|5|4|9"});
        QCOMPARE(g1->footerSum("ncount"), cash("9"));

        User::chooseTab(w, "RzPageControl1", "销售提成");
        DataGrid* g4 = w->DBGridEh4;
        // Only YWY1's two lines remain; the staffless line goes too.
        QCOMPARE(rows(g4, {"ncount"}), (QStringList{"6", "-2"}));
        User::chooseTab(w, "RzPageControl1", "介绍会员提成");
        // YWY1 introduced nobody, so the introduction page is empty for that node.
        QVERIFY(w->DBGridEh2->isEmpty());
        clickNode(w, "小李");
        QCOMPARE(rows(w->DBGridEh2, {"hymc"}), QStringList{"王五"});

        clickNode(w, "全部");
        User::chooseTab(w, "RzPageControl1", "员工总提成");
        QCOMPARE(g1->footerSum("ncount"), cash("17"));
    });
}

void TestStaffCommission::cardKindFilter() {
    onMarch([&](Tywy_tcck_frm* w) {
        User::chooseTab(w, "RzPageControl1", "会员充值员工提成");
        DataGrid* g3 = w->DBGridEh3;
        for (const char* item : {"N2", "N3", "N4"})
            QVERIFY(w->findChild<QAction*>(item)->isVisible());
        // Only the top-up row stays; the refund row of the same card is filtered out, leaving 250.
        User::trigger(w, "N3"); // 显示折扣卡
        QCOMPARE(rows(g3, {"kind"}), QStringList{"折扣卡客户充值"});
        QCOMPARE(g3->footerSum("contmoney"), cash("250"));
        // 查询 keeps the filter.
        User::click(w, "RzBitBtn1");
        QCOMPARE(rows(g3, {"kind"}), QStringList{"折扣卡客户充值"});
        User::trigger(w, "N2"); // 显示计次卡: its one row has no commission
        // The only count-card row has ncount 0 and is already excluded, so nothing remains.
        QVERIFY(g3->isEmpty());
        User::trigger(w, "N4"); // 显示全部
        QCOMPARE(rows(g3, {"kind"}), (QStringList{"折扣卡客户充值", "折扣卡客户退卡"}));
        User::chooseTab(w, "RzPageControl1", "销售提成");
        // The card-kind actions show only on the card page, while N1 shows on the sales page.
        QVERIFY(!w->N2->isVisible());
        QVERIFY(w->N1->isVisible());
    });
}

// Page 0 keeps the figures of its last rebuild until the range changes; the
// journals show a new sale at once.
void TestStaffCommission::rebuildOnlyForNewRange() {
    onMarch([&](Tywy_tcck_frm* w) {
        DataGrid* g1 = w->DBGridEh1;
        QCOMPARE(rows(g1, TotalFields).last(), QString("小李|8|0|0|8"));
        // A new YWY2 sale with 1 * 5 = 5, inside the range already shown.
        dm->ExecSQL(SaleSql, {"2024-03-20", "YWY2", 10.0, 1.0, 10.0, 5.0, "销售"});
        User::click(w, "RzBitBtn1");
        // Same range, so page 0 is not rebuilt and still shows YWY2's old 8.
        QCOMPARE(rows(g1, TotalFields).last(), QString("小李|8|0|0|8"));
        User::chooseTab(w, "RzPageControl1", "销售提成");
        // The journal re-reads at once: 6, -2, the staffless 2, and the new 5.
        QCOMPARE(rows(w->DBGridEh4, {"ncount"}), (QStringList{"6", "-2", "2", "5"}));
        User::chooseTab(w, "RzPageControl1", "员工总提成");
        QCOMPARE(rows(g1, TotalFields).last(), QString("小李|8|0|0|8"));
        User::type(w, "DateTimePicker1", "2024-03-02");
        User::click(w, "RzBitBtn1");
        // A different start date forces a rebuild: xscount 5, so 8 + 0 + 5 = 13, and the footer
        // becomes 17 + 5 = 22.
        QCOMPARE(rows(g1, TotalFields).last(), QString("小李|8|0|5|13"));
        QCOMPARE(g1->footerSum("ncount"), cash("22"));
        // The shared work tables stay as they were.
        QCOMPARE(dm->Scalar("select count(*) from introducemembertemp").toInt(), 0);
    });
}

// 保存布局 writes the active page's grid under its own section.
void TestStaffCommission::layoutPerPage() {
    TestHome home;
    onWindow(home, [&](Tywy_tcck_frm* w) {
        User::chooseTab(w, "RzPageControl1", "会员充值员工提成");
        // N1 is triggered while the card page is active, so only that page's section is written.
        User::trigger(w, "N1");
    });
    Windows::open("ywy_tcck_frm");
    QCOMPARE(home.prompts.texts(), QStringList{"列状态保存成功!"});
    // The card page's layout lands in section ywy_tcck_frm3, and nothing is written under
    // ywy_tcck_frm1.
    QVERIFY(dm->LayoutIni.sectionExists("ywy_tcck_frm3"));
    QVERIFY(!dm->LayoutIni.sectionExists("ywy_tcck_frm1"));
}

QTEST_MAIN(TestStaffCommission)
#include "tst_staffcommission.moc"
