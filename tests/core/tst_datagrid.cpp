// The data grid: footers over all rows, sorting, the quick search done by the
// database, the filter row, layouts kept across a requery, columns sized to
// their contents, display texts and export; long statements read to their end
// through a window of rows.

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/inifile.h"
#include "core/data/steppedread.h"
#include "core/data/wholefile.h"
#include "core/ui/datagrid.h"
#include "core/ui/quickfilter.h"
#include "core/ui/sqlpagemodel.h"
#include "filereaders.h"
#include "testhome.h"
#include "user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

class TestDataGrid : public QObject {
    Q_OBJECT
  private slots:
    void footerOverAllSqlRows();
    void footerOfOwnModelFollowsChanges();
    void titleClickSortsAllRows();
    void requeryKeepsLayoutAndSearch();
    void quickSearchInTheDatabase_data();
    void quickSearchInTheDatabase();
    void searchAndSortKeepTheListOrder();
    void filterRowOverOwnModel();
    void columnsSizedToContents();
    void ownModelColumnsWidenAsLinesCome();
    void ownModelFillsTheGridWidth();
    void savedLayoutWinsOverSizing();
    void displayTexts();
    void failingStatementLeavesGridEmpty();
    void readToTheEndThroughAWindow_data();
    void readToTheEndThroughAWindow();
    void exportWritesWhatIsShown_data();
    void exportWritesWhatIsShown();
    void workbookHoldsFiguresAsShown();
    void workbookOfManyRowsHoldsShortestNumbers();
    void failedExportKeepsTheEarlierFile_data();
    void failedExportKeepsTheEarlierFile();

  private:
    static void addSuppliers(int n);
};

// n suppliers G0001.. with yucunje 0.1 each and qiankuanje = the row number.
void TestDataGrid::addSuppliers(int n) {
    Transaction t(dm->ADOConnection1());
    for (int i = 1; i <= n; ++i)
        dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje) values (?, ?, ?, ?)",
                    {QString("G%1").arg(i, 4, 10, QChar('0')), QString("供货商%1").arg(i), 0.1, double(i)});
    t.commit();
}

// Rows of the grid's statement held in memory.
static int rowsRead(const DataGrid& grid) {
    const auto* rows = qobject_cast<const SqlPageModel*>(grid.sourceModel());
    return rows ? rows->rowsKept() : -1;
}

void TestDataGrid::footerOverAllSqlRows() {
    TestHome home;
    addSuppliers(600);
    DataGrid grid;
    grid.resize(600, 300);
    QVERIFY(grid.setQuery("select * from gy"));
    grid.setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    grid.setFooter("mingcheng", DataGrid::FooterKind::Count);
    grid.setFooter("yucunje", DataGrid::FooterKind::Sum);
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    QCOMPARE(grid.rowCountShown(), 600); // counted at once
    QVERIFY(rowsRead(grid) < 600);       // read lazily
    QCOMPARE(grid.footerCount(), 600);
    QCOMPARE(grid.footerSum("yucunje"), Currency::fromInt(60)); // 600 x 0.1, exactly
    QCOMPARE(grid.footerText("yucunje"), QString("60"));
    QCOMPARE(grid.footerText("qiankuanje"), QString("180300"));
    QCOMPARE(grid.footerText("bianhao"), QString("合计："));
    QVERIFY(rowsRead(grid) < 600);

    // A search in force: the footer covers the rows kept; off again: all rows.
    ApplyQuickFilter(grid.filterModel(), "G001");
    QCOMPARE(grid.rowCountShown(), 10);
    QCOMPARE(grid.footerCount(), 10);
    QCOMPARE(grid.footerSum("qiankuanje"), Currency::fromInt(145));
    grid.filterModel()->setSearchText({});
    QCOMPARE(grid.footerCount(), 600);
    QCOMPARE(grid.footerSum("qiankuanje"), Currency::fromInt(180300));
}

void TestDataGrid::footerOfOwnModelFollowsChanges() {
    TestHome home;
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"spmingcheng", "shuliang", "xjjine"});
    auto addLine = [&](const QString& name, double qty, double amount) {
        QList<QStandardItem*> row{new QStandardItem(name), new QStandardItem, new QStandardItem};
        row[1]->setData(qty, Qt::EditRole);
        row[2]->setData(amount, Qt::EditRole);
        model.appendRow(row);
    };
    addLine("甲", 2, 0.1);
    addLine("乙", 1.5, 0.2);
    DataGrid grid;
    grid.setSourceModel(&model);
    grid.setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    grid.setFooter("shuliang", DataGrid::FooterKind::Sum);
    grid.setFooter("xjjine", DataGrid::FooterKind::Sum);
    grid.setDecimals("xjjine", 2);
    QCOMPARE(grid.footerSum("xjjine"), Currency::parse("0.3"));
    QCOMPARE(grid.footerText("xjjine"), QString("0.30"));
    QCOMPARE(grid.footerText("shuliang"), QString("3.5"));

    model.item(0, 2)->setData(10.25, Qt::EditRole);
    QCOMPARE(grid.footerText("xjjine"), QString("10.45"));
    addLine("丙", -1, -0.45);
    QCOMPARE(grid.footerText("xjjine"), QString("10.00"));
    QCOMPARE(grid.footerText("shuliang"), QString("2.5"));
    model.removeRow(0);
    QCOMPARE(grid.footerSum("xjjine"), Currency::parse("-0.25"));
}

void TestDataGrid::titleClickSortsAllRows() {
    TestHome home;
    addSuppliers(600);
    DataGrid grid;
    grid.resize(600, 300);
    grid.show();
    grid.setQuery("select * from gy");
    grid.setColumns({"bianhao", "mingcheng", "qiankuanje"});
    QHeaderView* h = grid.horizontalHeader();
    const int col = grid.viewColumn("qiankuanje");
    QVERIFY(User::reachable(h));
    auto clickTitle = [&] {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    };
    clickTitle();
    QCOMPARE(grid.sortField(), QString("qiankuanje"));
    QCOMPARE(grid.value(0, "bianhao").toString(), QString("G0001"));
    clickTitle();
    QCOMPARE(grid.sortOrder(), Qt::DescendingOrder);
    // The last row of the table comes first although it was never fetched before.
    QCOMPARE(grid.value(0, "bianhao").toString(), QString("G0600"));
    QCOMPARE(grid.rowCountShown(), 600);

    // A window's own model sorts in the grid.
    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({"mingcheng"});
    for (const char* s : {"b", "c", "a"})
        model.appendRow(new QStandardItem(s));
    grid.setSourceModel(&model);
    grid.sortByField("mingcheng", Qt::AscendingOrder);
    QCOMPARE(grid.value(0, "mingcheng").toString(), QString("a"));
    QCOMPARE(grid.value(2, "mingcheng").toString(), QString("c"));
}

void TestDataGrid::requeryKeepsLayoutAndSearch() {
    TestHome home;
    addSuppliers(30);
    DataGrid grid;
    grid.setQuery("select * from gy");
    grid.setColumns({"bianhao", "mingcheng", "dianhua"});
    grid.setFieldVisible("dianhua", false);
    grid.setColumnWidth(grid.viewColumn("mingcheng"), 155);
    ApplyQuickFilter(grid.filterModel(), "G002");
    QCOMPARE(grid.rowCountShown(), 10);

    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('G0029b', 'x')");
    QVERIFY(grid.refresh());
    QVERIFY(!grid.isFieldVisible("dianhua"));
    QCOMPARE(grid.columnWidth(grid.viewColumn("mingcheng")), 155);
    QCOMPARE(grid.rowCountShown(), 11);
    QCOMPARE(grid.fields(), (QStringList{"bianhao", "mingcheng", "dianhua"}));
    QVERIFY(!grid.isFieldVisible("yucunje")); // not a grid column
    grid.showAllColumns();
    QVERIFY(grid.isFieldVisible("dianhua"));
    QVERIFY(!grid.isFieldVisible("yucunje"));
}

void TestDataGrid::quickSearchInTheDatabase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("letters in any case") << "g001" << 10;
    QTest::newRow("chinese and digits") << "供货商12" << 11; // 12, 120-129
    QTest::newRow("a quote is only text") << "o'neil" << 1;
    QTest::newRow("% is only text: nothing found, all rows") << "%" << 601;
    QTest::newRow("_ is only text") << "a_b" << 1;
    QTest::newRow("blanks: the search off") << "   " << 601;
}

// A long list is searched by the database: every row counts, though only the
// first page was read, and the footer follows the rows found.
void TestDataGrid::quickSearchInTheDatabase() {
    QFETCH(QString, text);
    QFETCH(int, rows);
    TestHome home;
    addSuppliers(600);
    dm->ExecSQL("insert into gy (bianhao, mingcheng, qiankuanje) values ('X1', 'O''Neil a_b', 5)");
    DataGrid grid;
    grid.setQuery("select * from gy");
    grid.setFooter("mingcheng", DataGrid::FooterKind::Count);
    QVERIFY(grid.filterModel()->searchesSource());
    QVERIFY(rowsRead(grid) < 600);
    ApplyQuickFilter(grid.filterModel(), text);
    QCOMPARE(grid.footerCount(), rows);
    grid.fetchAll();
    QCOMPARE(grid.rowCountShown(), rows);
    QCOMPARE(grid.filterModel()->isFiltering(), rows != 601);

    // Kept over a refresh; dropped when it no longer finds anything.
    QVERIFY(grid.refresh());
    QCOMPARE(grid.footerCount(), rows);
    if (rows < 601) {
        dm->ExecSQL(
            "delete from gy where id in (select id from gy where mingcheng like ? or bianhao like ? or "
            "mingcheng like ?)",
            {"%" + text.trimmed() + "%", "%" + text.trimmed() + "%", "%O'Neil%"});
        QVERIFY(grid.refresh());
        QVERIFY(!grid.filterModel()->isFiltering());
        QCOMPARE(grid.footerCount(), 601 - rows - (text == "o'neil" || text == "a_b" ? 0 : 1));
    }
}

// A search keeps the rows in the list's own order; a sort keeps it as its
// second key.
void TestDataGrid::searchAndSortKeepTheListOrder() {
    TestHome home;
    addSuppliers(30);
    dm->ExecSQL("update gy set mingcheng = '大' || mingcheng where bianhao in ('G0013', 'G0023', 'G0003')");
    dm->ExecSQL("update gy set yucunje = 5 where bianhao in ('G0023', 'G0013')");
    DataGrid grid;
    grid.setQuery("select bianhao, mingcheng, yucunje, qiankuanje, id from gy order by qiankuanje desc, id");
    const auto codes = [&] {
        QStringList out;
        for (int r = 0; r < grid.rowCountShown(); ++r)
            out << grid.value(r, "bianhao").toString();
        return out;
    };
    ApplyQuickFilter(grid.filterModel(), "大");
    QCOMPARE(codes(), (QStringList{"G0023", "G0013", "G0003"}));
    grid.sortByField("yucunje", Qt::AscendingOrder);
    QCOMPARE(codes(), (QStringList{"G0003", "G0023", "G0013"}));
    ApplyQuickFilter(grid.filterModel(), "");
    grid.sortByField("yucunje", Qt::DescendingOrder);
    QCOMPARE(codes().mid(0, 4), (QStringList{"G0023", "G0013", "G0030", "G0029"}));
}

// The filter row over a window's own model: shown texts, every condition and
// the quick search together; the footer follows.
void TestDataGrid::filterRowOverOwnModel() {
    TestHome home;
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"spmingcheng", "xjjine"});
    const QList<QPair<QString, double>> lines = {
        {"苹果汁", 3}, {"橙汁", 12.5}, {"面包", 30}, {"Apple", 1.25}};
    for (const auto& [name, amount] : lines) {
        QList<QStandardItem*> row{new QStandardItem(name), new QStandardItem};
        row[1]->setData(amount, Qt::EditRole);
        model.appendRow(row);
    }
    QWidget window;
    window.resize(600, 300);
    DataGrid grid(&window);
    grid.resize(600, 300);
    grid.setSourceModel(&model);
    grid.setDecimals("xjjine", 2);
    grid.setFooter("xjjine", DataGrid::FooterKind::Sum);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    grid.showFilterRow();
    QLineEdit* amount = grid.filterEdit("xjjine");
    User::type(amount, ".50"); // 12.50 as shown
    QCOMPARE(grid.rowCountShown(), 1);
    QCOMPARE(grid.value(0, "spmingcheng").toString(), QString("橙汁"));
    User::type(amount, "3"); // 3.00 and 30.00
    QCOMPARE(grid.rowCountShown(), 2);
    QCOMPARE(grid.footerText("xjjine"), QString("33.00"));
    User::type(grid.filterEdit("spmingcheng"), "汁");
    QCOMPARE(grid.rowCountShown(), 1);
    QCOMPARE(grid.value(0, "spmingcheng").toString(), QString("苹果汁"));
    User::type(amount, "");
    QCOMPARE(grid.rowCountShown(), 2);
    ApplyQuickFilter(grid.filterModel(), "橙");
    QCOMPARE(grid.rowCountShown(), 1);
    QCOMPARE(grid.footerText("xjjine"), QString("12.50"));
    grid.hideFilterRow();
    QVERIFY(!User::reachable(grid.filterEdit("spmingcheng")));
    QCOMPARE(grid.rowCountShown(), 1); // the search stays
    grid.filterModel()->setSearchText({});
    QCOMPARE(grid.rowCountShown(), 4);
    QCOMPARE(grid.footerText("xjjine"), QString("46.75"));
}

// Without a saved layout the columns follow their contents whenever rows
// arrive, never wider than half the window; a width set by hand stays, and so
// do the widths of a list read again.
void TestDataGrid::columnsSizedToContents() {
    TestHome home;
    QWidget window;
    window.resize(800, 400);
    DataGrid grid(&window);
    grid.resize(800, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    grid.setQuery("select * from gy");
    grid.setColumns({"bianhao", "mingcheng", "dizhi", "dianhua"});
    GridLayout::restore(&grid, "no_such_section");
    const int nameWidth = grid.columnWidth(grid.viewColumn("mingcheng"));
    QVERIFY(nameWidth < 150); // an empty list: as wide as the title

    dm->ExecSQL("insert into gy (bianhao, mingcheng, dizhi, dianhua) values ('G1', ?, ?, '1')",
                {QString("很长的供货商名称").repeated(3), QString("地址").repeated(200)});
    grid.setColumnWidth(grid.viewColumn("dianhua"), 123); // by hand
    QVERIFY(grid.refresh());
    QVERIFY(grid.columnWidth(grid.viewColumn("mingcheng")) > nameWidth);
    const QString longName = QString("很长的供货商名称").repeated(3);
    QVERIFY(grid.columnWidth(grid.viewColumn("mingcheng")) > grid.fontMetrics().horizontalAdvance(longName));
    QCOMPARE(grid.columnWidth(grid.viewColumn("dizhi")), 400); // half the window
    QCOMPARE(grid.columnWidth(grid.viewColumn("dianhua")), 123);

    // Read again while it shows rows (after a delete), the columns keep their widths.
    const int sized = grid.columnWidth(grid.viewColumn("mingcheng"));
    dm->ExecSQL("update gy set mingcheng = ?", {QString("更长的供货商名称").repeated(5)});
    QVERIFY(grid.refresh());
    QCOMPARE(grid.value(0, "mingcheng").toString(), QString("更长的供货商名称").repeated(5));
    QCOMPARE(grid.columnWidth(grid.viewColumn("mingcheng")), sized);

    // A window's own model: its first rows size the columns.
    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({"spmingcheng"});
    grid.setSourceModel(&model);
    grid.setColumns({});
    const int before = grid.columnWidth(0);
    model.appendRow(new QStandardItem(QString("一件名称很长的商品").repeated(2)));
    QVERIFY(grid.columnWidth(0) > before);
}

// A document's lines: a column takes the room a later line's value or the
// footer's sum needs, a column sized by hand stays, and nothing narrows.
void TestDataGrid::ownModelColumnsWidenAsLinesCome() {
    TestHome home;
    QWidget window;
    window.resize(800, 400);
    DataGrid grid(&window);
    grid.resize(800, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels({"mingcheng", "zhekou", "xjjine", "xh"});
    grid.setSourceModel(&model);
    grid.setFooter("xjjine", DataGrid::FooterKind::Sum);
    GridLayout::restore(&grid, "no_such_section");
    grid.setColumnWidth(3, 300); // by hand: with the long name no room is left over
    auto line = [](const QString& discount, double amount) {
        auto* d = new QStandardItem;
        d->setData(discount.toDouble(), Qt::EditRole);
        auto* a = new QStandardItem;
        a->setData(amount, Qt::EditRole);
        return QList<QStandardItem*>{new QStandardItem(QString("一件名称很长的商品").repeated(4)), d, a,
                                     new QStandardItem("")};
    };
    model.appendRow(line("1", 32));
    QVERIFY(grid.columnWidth(2) < grid.fontMetrics().horizontalAdvance("91234567.89"));
    model.appendRow(line("0.95", 1224.08));
    model.appendRow(line("0.125", 91234567.89));
    QCOMPARE(grid.value(2, "zhekou").toString() + " " + grid.value(2, "xjjine").toString(),
             QString("0.125 91234567.89"));
    const QFontMetrics fm = grid.fontMetrics();
    QVERIFY(grid.columnWidth(1) > fm.horizontalAdvance("0.125"));
    QVERIFY(grid.columnWidth(2) > fm.horizontalAdvance("91234567.89"));
    QCOMPARE(grid.footerText("xjjine"), QString("91235823.97"));
    QVERIFY(grid.columnWidth(2) > fm.horizontalAdvance("91235823.97"));
    // Wide enough for what the cell draws, so nothing is cut to "…".
    for (int c = 1; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            QVERIFY(grid.columnWidth(c) >= grid.sizeHintForIndex(grid.model()->index(r, c)).width());

    // A changed value widens its column; a line taken away narrows nothing.
    model.setData(model.index(0, 2), 12345678901.5, Qt::EditRole);
    QVERIFY(grid.columnWidth(2) > fm.horizontalAdvance("12345678901.5"));
    const int wide = grid.columnWidth(2);
    model.removeRow(0);
    QCOMPARE(grid.columnWidth(2), wide);
    QCOMPARE(grid.columnWidth(3), 300);
}

// Short lines leave no empty room at the right: the columns not sized by hand
// share it, also after the window was made wider.
void TestDataGrid::ownModelFillsTheGridWidth() {
    TestHome home;
    QWidget window;
    window.resize(800, 400);
    DataGrid grid(&window);
    grid.resize(800, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"spmingcheng", "shuliang", "xh"});
    grid.setSourceModel(&model);
    GridLayout::restore(&grid, "no_such_section");
    grid.setColumnWidth(2, 50); // by hand
    model.appendRow({new QStandardItem("毛巾"), new QStandardItem("1"), new QStandardItem("")});
    auto total = [&] { return grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2); };
    QCOMPARE(total(), grid.viewport()->width());
    QCOMPARE(grid.columnWidth(2), 50);
    QVERIFY(grid.columnWidth(0) > grid.fontMetrics().horizontalAdvance("spmingcheng"));
    grid.resize(1000, 400);
    QCOMPARE(total(), grid.viewport()->width());
    QCOMPARE(grid.columnWidth(2), 50);
}

void TestDataGrid::savedLayoutWinsOverSizing() {
    TestHome home;
    addSuppliers(3);
    {
        DataGrid grid;
        grid.setQuery("select * from gy");
        grid.setColumns({"bianhao", "mingcheng"});
        grid.setColumnWidth(grid.viewColumn("mingcheng"), 61);
        QVERIFY(grid.saveLayout(dm->LayoutIni, "saved"));
    }
    QWidget window;
    window.resize(800, 400);
    DataGrid grid(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    grid.setQuery("select * from gy where 1 = 0");
    grid.setColumns({"bianhao", "mingcheng"});
    GridLayout::restore(&grid, "saved");
    QCOMPARE(grid.columnWidth(grid.viewColumn("mingcheng")), 61);
    dm->ExecSQL("update gy set mingcheng = ?", {QString("很长的供货商名称").repeated(4)});
    grid.setQuery("select * from gy");
    QCOMPARE(grid.columnWidth(grid.viewColumn("mingcheng")), 61);
}

void TestDataGrid::displayTexts() {
    TestHome home;
    DataGrid grid;
    QCOMPARE(grid.displayText("x", 1234567.5), QString("1234567.5"));
    QCOMPARE(grid.displayText("x", 0.30000000000000004), QString("0.3"));
    QCOMPARE(grid.displayText("x", -0.00001), QString("0"));
    grid.setDecimals("x", 2);
    QCOMPARE(grid.displayText("x", 3.0), QString("3.00"));
    QCOMPARE(grid.displayText("x", -0.001), QString("0.00"));
    QCOMPARE(grid.displayText("x", QVariant()), QString());
}

void TestDataGrid::failingStatementLeavesGridEmpty() {
    TestHome home;
    DataGrid grid;
    grid.setFooter("mingcheng", DataGrid::FooterKind::Count);
    QString error;
    QVERIFY(!grid.setQuery("select * from no_such_table", {}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(grid.isEmpty());
    QCOMPARE(grid.footerCount(), 0);
}

// 20,000 rows read from the first to the last and back, as a user scrolling
// there: the rows are right, only a window of them stays in memory, and a
// statement that groups, merges or sorts is worked out once, not for each page.
void TestDataGrid::readToTheEndThroughAWindow_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<bool>("sortedByGrid");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("runsAtOpening"); // statements reading gy, with the footer
    QTest::addColumn<int>("runsToTheEnd");  // statements reading gy, to the end and back
    const QString lines = "select bianhao, mingcheng, qiankuanje from gy";
    // Lines: the first page, the count and the sums, then each page by position.
    QTest::newRow("lines") << lines << QVariantList() << false << "供货商1"
                           << "供货商20000" << 3 << 79;
    QTest::newRow("grouping")
        << "select mingcheng, sum(qiankuanje) as qiankuanje from gy where qiankuanje > ? "
           "group by mingcheng"
        << QVariantList{0} << false << "供货商1"
        << "供货商9999" << 1 << 0;
    QTest::newRow("merge")
        << "select mingcheng, qiankuanje from gy union select mingcheng, qiankuanje from gy" << QVariantList()
        << false << "供货商1"
        << "供货商9999" << 1 << 0;
    QTest::newRow("sorted by a title") << lines << QVariantList() << true << "供货商20000"
                                       << "供货商1" << 1 << 0;
}

void TestDataGrid::readToTheEndThroughAWindow() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(bool, sortedByGrid);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, runsAtOpening);
    QFETCH(int, runsToTheEnd);
    // The statements counted are those of reads that finish in time; a slow
    // machine (a sanitizer build, other tests beside) must not turn them into
    // steps, which tst_listreads tests on their own.
    struct RoomyReads {
        RoomyReads() { SteppedRead::setStepMs(10000); }
        ~RoomyReads() { SteppedRead::setStepMs(100); }
    } roomy;
    TestHome home;
    addSuppliers(20000);
    DataGrid grid;
    grid.resize(600, 300);
    QStringList ran;
    Db::setStatementLog(dm->ADOConnection1(), [&](const QString& s) {
        const QString t = s.trimmed();
        if (t.contains("from gy") && !t.startsWith("EXPLAIN") && !t.endsWith("LIMIT 0")) ran << t;
    });
    QVERIFY(grid.setQuery(sql, params));
    if (sortedByGrid) {
        ran.clear();
        grid.sortByField("qiankuanje", Qt::DescendingOrder);
    }
    grid.setFooter("mingcheng", DataGrid::FooterKind::Count);
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    QCOMPARE(grid.footerCount(), 20000);
    QCOMPARE(grid.footerText("qiankuanje"), QString("200010000"));
    QCOMPARE(ran.size(), runsAtOpening);

    ran.clear();
    const auto* rows = qobject_cast<const SqlPageModel*>(grid.sourceModel());
    QVERIFY(rows);
    QAbstractItemModel* view = grid.model();
    int mostKept = 0;
    QString lastRead;
    for (int r = 0;; ++r) {
        while (r >= view->rowCount() && view->canFetchMore({}))
            view->fetchMore({});
        if (r >= view->rowCount()) break;
        lastRead = grid.value(r, "mingcheng").toString();
        mostKept = qMax(mostKept, rows->rowsKept());
    }
    QCOMPARE(grid.rowCountShown(), 20000);
    QCOMPARE(lastRead, last);
    QCOMPARE(grid.value(0, "mingcheng").toString(), first);
    QVERIFY2(mostKept <= 16384, qPrintable(QString::number(mostKept)));
    QCOMPARE(ran.size(), runsToTheEnd);
    Db::setStatementLog(dm->ADOConnection1(), {});
}

void TestDataGrid::exportWritesWhatIsShown_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("xlsx") << "out.xls"
                          << "out.xlsx";
    QTest::newRow("none") << "out"
                          << "out.xlsx";
    QTest::newRow("text") << "out.txt"
                          << "out.txt";
    QTest::newRow("html") << "out.htm"
                          << "out.htm";
}

void TestDataGrid::exportWritesWhatIsShown() {
    QFETCH(QString, name);
    QFETCH(QString, written);
    TestHome home;
    addSuppliers(300);
    dm->ExecSQL("update gy set mingcheng = ? where bianhao = 'G0002'", {"<b>&\t甲"});
    DataGrid grid;
    grid.setQuery("select * from gy order by bianhao");
    grid.setColumns({"bianhao", "mingcheng", "dianhua", "qiankuanje"});
    grid.setCaption("bianhao", "编号");
    grid.setCaption("mingcheng", "名称");
    grid.setFieldVisible("dianhua", false);
    grid.setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);

    QTemporaryDir dir;
    QString path, error;
    QVERIFY2(grid.exportToFile(dir.filePath(name), &path, &error), qPrintable(error));
    QCOMPARE(path, dir.filePath(written));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (written.endsWith(".xlsx")) {
        QVERIFY(bytes.startsWith("PK\x03\x04")); // a zip package
        QVERIFY(bytes.size() > 1000);
    } else if (written.endsWith(".txt")) {
        const QStringList lines = QString::fromUtf8(bytes).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 300 + 1); // titles, every row, footer
        QCOMPARE(lines[0], QString("编号\t名称\tqiankuanje"));
        QCOMPARE(lines[1], QString("G0001\t供货商1\t1"));
        QCOMPARE(lines[2], QString("G0002\t<b>& 甲\t2"));
        QCOMPARE(lines[300], QString("G0300\t供货商300\t300"));
        QCOMPARE(lines[301], QString("合计：\t\t45150"));
    } else {
        const QString html = QString::fromUtf8(bytes);
        QVERIFY(html.contains("<th>编号</th><th>名称</th><th>qiankuanje</th>"));
        QVERIFY(html.contains("&lt;b&gt;&amp;"));
        QVERIFY(html.contains("<td>G0300</td>"));
        QVERIFY(!html.contains("dianhua"));
        QCOMPARE(html.count("<tr>"), 302);
    }
}

void TestDataGrid::workbookHoldsFiguresAsShown() {
    TestHome home;
    addSuppliers(3); // yucunje 0.1 each, qiankuanje 1, 2, 3
    QWidget window;
    window.setWindowTitle("供货商列表");
    auto* grid = new DataGrid(&window);
    // Figures a double does not hold exactly, a negative nought, and two places kept.
    grid->setQuery("select bianhao, mingcheng, yucunje * 3 as sanbei, 67.9 + 0.03 as jine, -0.0 as ling, "
                   "qiankuanje from gy order by bianhao");
    grid->setDecimals("qiankuanje", 2);
    grid->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    grid->setFooter("mingcheng", DataGrid::FooterKind::Count);
    grid->setFooter("jine", DataGrid::FooterKind::Sum);
    grid->setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    const QString xlsx = home.path("gy.xlsx");
    QString error;
    QVERIFY2(grid->exportTo(xlsx, DataGrid::ExportFormat::Xlsx, &error), qPrintable(error));

    using namespace FileReaders;
    QCOMPARE(sheetNames(xlsx), QStringList{"供货商列表"});
    const auto rows = sheetRows(xlsx);
    QCOMPARE(rows.size(), 1 + 3 + 1);
    auto texts = [](const QList<SheetCell>& row) {
        QStringList out;
        for (const SheetCell& c : row)
            out << (c.number ? "=" : "") + c.text;
        return out;
    };
    QCOMPARE(texts(rows[1]), QStringList({"G0001", "供货商1", "=0.3", "=67.93", "=0", "=1"}));
    QCOMPARE(texts(rows[4]), QStringList({"合计：", "=3", "=203.79", "=6"}));
    QVERIFY(!zipEntry(xlsx, "xl/worksheets/sheet1.xml").contains("00000"));
    // Two places kept on the figures of a field shown with two.
    QVERIFY(zipEntry(xlsx, "xl/styles.xml").contains("formatCode=\"0.00\""));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QCOMPARE(QFileInfo(xlsx).permissions() & readable, readable);
}

// A sheet of 20,000 rows passes through the writer in many pieces: every
// figure in its shortest text, those the library writes with sixteen digits
// (9.2 as 9.199999999999999) and those cut between two pieces alike.
void TestDataGrid::workbookOfManyRowsHoldsShortestNumbers() {
    TestHome home;
    addSuppliers(20000);
    DataGrid grid;
    grid.setQuery(
        "select bianhao, qiankuanje + 0.2 as a, 9.2 as b, yucunje * 3 as c from gy order by qiankuanje");
    const QString xlsx = home.path("many.xlsx");
    QString error;
    QVERIFY2(grid.exportTo(xlsx, DataGrid::ExportFormat::Xlsx, &error), qPrintable(error));
    // A whole zip: every entry's header, sizes and check sum as unzip tests them.
    QProcess test;
    test.start("unzip", {"-tq", xlsx});
    QVERIFY(test.waitForFinished());
    QVERIFY2(test.exitCode() == 0, test.readAllStandardOutput().constData());
    const QByteArray sheet = FileReaders::zipEntry(xlsx, "xl/worksheets/sheet1.xml");
    QVERIFY(sheet.size() > 1000000);
    QVERIFY(!sheet.contains("99999"));
    QVERIFY(!sheet.contains("00000"));
    const auto rows = FileReaders::sheetRows(xlsx);
    QCOMPARE(rows.size(), 1 + 20000);
    for (int r = 1; r <= 20000; ++r) {
        QStringList cells;
        for (const FileReaders::SheetCell& c : rows[r])
            cells << (c.number ? "=" : "") + c.text;
        const QStringList expected{QString("G%1").arg(r, 4, 10, QChar('0')), QString("=%1.2").arg(r), "=9.2",
                                   "=0.3"};
        if (cells != expected) QCOMPARE(cells, expected);
    }
}

void TestDataGrid::failedExportKeepsTheEarlierFile_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("workbook") << int(DataGrid::ExportFormat::Xlsx);
    QTest::newRow("text") << int(DataGrid::ExportFormat::Text);
    QTest::newRow("html") << int(DataGrid::ExportFormat::Html);
}

// An export that cannot be written to its end (files limited to 16 KB, as a
// full disk stops it) says why and leaves the file of that name as it was,
// with nothing beside it and no book of its own in the temporary folder.
void TestDataGrid::failedExportKeepsTheEarlierFile() {
    QFETCH(int, kind);
    const auto format = DataGrid::ExportFormat(kind);
    TestHome home;
    addSuppliers(3000);
    QTemporaryDir temporary, folder;
    const QByteArray wasTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", wasTemp); });
    const QString file = folder.filePath("list.out");
    QVERIFY(WholeFile::write(file, "the export before"));
    DataGrid grid;
    grid.setQuery("select * from gy order by bianhao");
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);

    QString error;
    {
        rlimit was{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &was) == 0);
        rlimit small = was;
        small.rlim_cur = 16 * 1024;
        const auto signal =
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails, the program goes on
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool written = grid.exportTo(file, format, &error);
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, signal);
        QVERIFY(!written);
    }
    QVERIFY2(error.startsWith("不能写入文件 " + file), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the export before"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.out"});
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Written in full once it can be.
    QVERIFY2(grid.exportTo(file, format, &error), qPrintable(error));
    QVERIFY(QFileInfo(file).size() > 16 * 1024);
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
