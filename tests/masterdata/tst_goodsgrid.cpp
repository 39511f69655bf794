// The grid of the goods list and the goods picker as a user meets it: a long
// list open while another PC saves, and the filter row of 显示过滤 / 取消过滤.

#include "core/data/db.h"
#include "core/ui/sqlpagemodel.h"
#include "core/ui/windows.h"
#include "goodsfixture.h"
#include "masterdata/sp_jiben.h"
#include "user.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSqlQuery>

using namespace GoodsFixture;

namespace {
// Registers a handler for `form`, opens the form, and fails when the handler never ran. Without
// that check, a form that does not appear would pass with none of the steps' checks made. The
// handler captures `ran` and `steps` by reference, so it has to run while Windows::open is still
// inside this call.
void inWindow(TestHome& home, const QString& form, const std::function<void(QDialog*)>& steps) {
    bool ran = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        steps(d);
        ran = true;
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    // A failing QVERIFY2 returns only from this helper. In the same way, a failing check inside
    // `steps` ends only that lambda.
    QVERIFY2(ran, qPrintable(form + " was not shown"));
}

DataGrid* grid(QDialog* d) {
    return child<DataGrid>(d, "DBGridEh1");
}

// Takes the list by value, so the caller's literal is sorted in a copy. Paired with shownNames,
// which also sorts, comparisons ignore the grid's row order.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

QStringList shownNames(QDialog* d) {
    QStringList out;
    // The model reads a page at a time, so every row is fetched before the loop reads values by
    // row number.
    grid(d)->fetchAll();
    for (int r = 0; r < grid(d)->rowCountShown(); ++r)
        out << grid(d)->value(r, "mingcheng").toString();
    out.sort();
    return out;
}

// Another PC saving: a connection of its own with a busy time-out of `waitMs`.
// Returns how long the write took, or -1 when it failed.
qint64 writeFromAnotherPc(const QString& file, int waitMs) {
    // The timer starts before the connection is added, so the time returned covers opening and any
    // busy wait as well as the insert.
    QElapsedTimer t;
    t.start();
    bool ok = false;
    {
        // A named connection of its own opens the same file apart from the main one, so SQLite's
        // locking applies between the two.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "another_pc");
        db.setDatabaseName(file);
        // With this option SQLite retries a locked database for up to `waitMs` before the
        // statement fails. A write blocked with 200 gives -1 after about 200 ms.
        db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(waitMs));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec("insert into ck (bianhao, mingcheng) values ('CK9', '另一台电脑')");
        }
        // The query and the database handle end with this block, before removeDatabase, which Qt
        // otherwise reports as a connection still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase("another_pc");
    // -1 marks a failed open or insert, so callers can tell a failure from a slow write that
    // succeeded.
    return ok ? t.elapsed() : -1;
}
} // namespace

class TestGoodsGrid : public QObject {
    Q_OBJECT
  private slots:
    void openListBlocksNoSave_data();
    void openListBlocksNoSave();
    void filterRow_data();
    void filterRow();
};

void TestGoodsGrid::openListBlocksNoSave_data() {
    QTest::addColumn<QString>("step");
    // Each row names what the user did in the list before the other PC saves; the step string
    // picks the branch taken in the test.
    QTest::newRow("opened") << "opened";
    QTest::newRow("scrolled down") << "scrolled";
    QTest::newRow("sorted on a title") << "sorted";
    QTest::newRow("searched") << "searched";
    QTest::newRow("filter row") << "filtered";
}

// A list of 5,000 goods open on one PC: another PC's save goes through at
// once, whatever the user did in the list before.
void TestGoodsGrid::openListBlocksNoSave() {
    QFETCH(QString, step);
    TestHome home;
    categories();
    {
        Transaction t(dm->ADOConnection1());
        // All 5,000 inserts commit once. Codes come out as SP0001 to SP5000, and prices as i % 97,
        // from 0 to 96, which the sort step checks.
        for (int i = 1; i <= 5000; ++i)
            dm->ExecSQL(
                "insert into sp (bianhao, mingcheng, spfl, leixing, lsjia) values (?, ?, 'S2', '上衣', ?)",
                {QString("SP%1").arg(i, 4, 10, QChar('0')), QString("商品%1").arg(i), i % 97});
        t.commit();
    }
    const QString file = dm->ADOConnection1().databaseName();

    // The detector itself: a statement left unfinished does block the other PC.
    {
        // Control case: a query stepped once and still open keeps the other connection from
        // writing, so -1 here shows the checks below would catch a grid that leaves its query
        // open. The query ends with this block, before the list opens.
        QSqlQuery open = dm->OpenSQL("select * from sp");
        QVERIFY(open.next());
        QCOMPARE(writeFromAnotherPc(file, 200), -1);
    }

    inWindow(home, "sp_jiben_frm", [&](QDialog* d) {
        DataGrid* g = grid(d);
        QVERIFY(g->rowCountShown() > 0);
        // Together with the next check: the full count is known while fewer rows are held, so
        // counting does not read the whole table.
        QCOMPARE(g->rowCountShown(), 5000); // counted at once
        QVERIFY(qobject_cast<const SqlPageModel*>(g->sourceModel())->rowsKept() <
                5000); // read a page at a time
        if (step == "scrolled") {
            // The first scroll may fetch more rows and move the maximum. After its events are
            // processed, the second scroll goes to the end as it then stands.
            g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            QVERIFY(g->rowCountShown() > 256);
        } else if (step == "sorted") {
            QHeaderView* h = g->horizontalHeader();
            const int col = g->viewColumn("lsjia");
            // The header must be reachable before it is clicked. After two clicks on the middle of
            // the lsjia section, the first row holds 96, the highest value of i % 97.
            QVERIFY(User::reachable(h));
            QTest::mouseClick(
                h->viewport(), Qt::LeftButton, {},
                QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
            QTest::mouseClick(
                h->viewport(), Qt::LeftButton, {},
                QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
            QCOMPARE(g->value(0, "lsjia").toDouble(), 96.0);
        } else if (step == "searched") {
            User::typeKeys(User::control(d, "RzEdit1"), "商品12");
            User::key(User::control(d, "RzEdit1"), Qt::Key_Return);
            QCOMPARE(g->footerText("mingcheng"), QString("111")); // 商品12, 120-129, 1200-1299
        } else if (step == "filtered") {
            // N9 shows the filter row. 商品49 matches 商品49, 商品490 to 499 and 商品4900 to 4999: 1 + 10
            // + 100 = 111.
            User::trigger(d, "N9");
            User::type(g->filterEdit("mingcheng"), "商品49");
            QCOMPARE(g->rowCountShown(), 111);
        }
        QCOMPARE(g->footerText("mingcheng"), step == "searched" || step == "filtered" ? "111" : "5000");
        // A five-second busy wait would let the write through behind a lock. Taking under one
        // second means it did not wait on the open list.
        const qint64 ms = writeFromAnotherPc(file, 5000);
        QVERIFY2(ms >= 0, "the other PC could not save");
        QVERIFY2(ms < 1000, qPrintable(QString("the other PC waited %1 ms").arg(ms)));
    });
    // After the window closes, the main connection sees the other connection's row.
    QVERIFY(dm->Exists("select 1 from ck where bianhao = 'CK9'"));
}

void TestGoodsGrid::filterRow_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("goods list") << "sp_jiben_frm";
    QTest::newRow("goods picker") << "sp_jiben_frm1";
}

void TestGoodsGrid::filterRow() {
    QFETCH(QString, form);
    TestHome home;
    categories();
    // Prices where matching by text differs from comparing numbers: "2.5" appears in 12.5 but not
    // in 2.25 or 25, and "5" appears in every price but 3.
    const QList<QStringList> rows = {{"SP1", "苹果汁", "12.5"},
                                     {"SP2", "橙汁", "5"},
                                     {"SP3", "面包", "3"},
                                     {"SP4", "Apple 汁", "25"},
                                     {"SP5", "牛奶", "2.25"}};
    for (const QStringList& r : rows)
        dm->ExecSQL("insert into sp (bianhao, mingcheng, spfl, leixing, lsjia, sfkb, sfjkc) "
                    "values (?, ?, 'S4', '食品', ?, '否', '是')",
                    {r[0], r[1], r[2].toDouble()});
    const QStringList all = sorted({"Apple 汁", "牛奶", "橙汁", "苹果汁", "面包"});

    inWindow(home, form, [&](QDialog* d) {
        DataGrid* g = grid(d);
        QCOMPARE(shownNames(d), all);
        QVERIFY(!g->isFilterRowShown());
        QVERIFY(!User::reachable(g->filterEdit("mingcheng")));

        User::trigger(d, "N9"); // 显示过滤
        QVERIFY(g->isFilterRowShown());
        QLineEdit* name = g->filterEdit("mingcheng");
        QVERIFY(User::reachable(name));
        // The edit sits under its column's title.
        const QHeaderView* h = g->horizontalHeader();
        // The edit's left edge lines up with the name column's section, and it lies between the
        // header's bottom and the first data row.
        const QPoint under = name->mapTo(g, QPoint(0, 0));
        QCOMPARE(under.x(),
                 h->mapTo(g, QPoint(h->sectionViewportPosition(g->viewColumn("mingcheng")), 0)).x());
        QVERIFY(under.y() >= h->mapTo(g, QPoint(0, h->height())).y());
        QVERIFY(under.y() + name->height() <= g->viewport()->mapTo(g, QPoint(0, 0)).y());
        QVERIFY(!User::reachable(g->filterEdit("bianhao"))); // a hidden column has none shown

        // 汁 matches three names, APPLE finds Apple 汁 though the case differs, and an empty edit
        // lifts the condition.
        User::type(name, "汁");
        QCOMPARE(shownNames(d), sorted({"Apple 汁", "橙汁", "苹果汁"}));
        QCOMPARE(g->footerText("mingcheng"), QString("3"));
        User::type(name, "APPLE"); // without regard to case
        QCOMPARE(shownNames(d), QStringList{"Apple 汁"});
        User::type(name, "");
        QCOMPARE(shownNames(d), all);

        // Numbers by the text they show; conditions of two columns together.
        User::type(g->filterEdit("lsjia"), "2.5");
        QCOMPARE(shownNames(d), sorted({"苹果汁"}));
        // The price filter 5 keeps 12.5, 5, 25 and 2.25 and drops 面包 at 3. The name filter 汁 then
        // also drops 牛奶, as both conditions must hold.
        User::type(g->filterEdit("lsjia"), "5");
        QCOMPARE(shownNames(d), sorted({"Apple 汁", "橙汁", "牛奶", "苹果汁"}));
        User::type(name, "汁");
        QCOMPARE(shownNames(d), sorted({"Apple 汁", "橙汁", "苹果汁"}));
        User::type(g->filterEdit("lsjia"), "");

        // With the quick search: both hold.
        User::typeKeys(User::control(d, "RzEdit1"), "果");
        User::key(User::control(d, "RzEdit1"), Qt::Key_Return);
        QCOMPARE(shownNames(d), QStringList{"苹果汁"});
        User::click(d, "RzBitBtn2"); // 全部
        QCOMPARE(shownNames(d), sorted({"Apple 汁", "橙汁", "苹果汁"}));
        QCOMPARE(name->text(), QString("汁"));

        // Hiding the filter row also drops its conditions, so all five rows and a footer of 5 come
        // back.
        User::trigger(d, "N10"); // 取消过滤
        QVERIFY(!g->isFilterRowShown());
        QVERIFY(!User::reachable(name));
        QCOMPARE(shownNames(d), all);
        QCOMPARE(g->footerText("mingcheng"), QString("5"));

        User::trigger(d, "N9"); // shown again: empty, all rows
        QCOMPARE(g->filterEdit("mingcheng")->text(), QString());
        QCOMPARE(shownNames(d), all);
    });
    // No step brought up a message box.
    QVERIFY(home.prompts.shown.isEmpty());
}

QTEST_MAIN(TestGoodsGrid)
#include "tst_goodsgrid.moc"
