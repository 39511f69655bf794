// Long lists read as several PCs share the file: the rows counted first and
// each page read on its own, the footer's figures and a whole read (an
// export) done in short reads of one moment, and another PC's change during
// the reading read again or told, never shown as blank or doubled rows.

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/steppedread.h"
#include "core/ui/datagrid.h"
#include "core/ui/quickfilter.h"
#include "core/ui/sqlpagemodel.h"
#include "filereaders.h"
#include "otherpc.h"
#include "testhome.h"

#include <QFile>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// n suppliers G00001.. with qiankuanje = the row number.
void addSuppliers(int n) {
    Transaction t(dm->ADOConnection1());
    for (int i = 1; i <= n; ++i)
        dm->ExecSQL("insert into gy (bianhao, mingcheng, qiankuanje) values (?, ?, ?)",
                    {QString("G%1").arg(i, 5, 10, QChar('0')), QString("供货商%1").arg(i), double(i)});
    t.commit();
}

// Reads short enough that every footer and whole read goes in steps.
struct ShortSteps {
    ShortSteps() { SteppedRead::setStepMs(0); }
    ~ShortSteps() { SteppedRead::setStepMs(100); }
};

// Runs `write` as another PC at the start of the reads of the main connection
// whose statement contains all of `marks` (from the `from`-th such read on, at
// most `times` times), between two reads of one work.
struct WriteBetweenReads {
    WriteBetweenReads(const QStringList& marks, std::function<void()> write, int from = 2, int times = 1) {
        Db::setStatementLog(dm->ADOConnection1(), [=, this](const QString& sql) {
            for (const QString& m : marks)
                if (!sql.contains(m)) return;
            ++seen;
            if (seen >= from && written < times) {
                ++written;
                write();
            }
        });
    }
    ~WriteBetweenReads() { Db::setStatementLog(dm->ADOConnection1(), {}); }
    int seen = 0;
    int written = 0;
};

// The row at the bottom of the grid's rows on screen.
int lastShown(const DataGrid& grid) {
    return grid.indexAt(QPoint(5, grid.viewport()->height() - 3)).row();
}

QStringList codes(const DataGrid& grid) {
    QStringList out;
    for (int r = 0; r < grid.rowCountShown(); ++r)
        out << grid.value(r, "bianhao").toString();
    return out;
}

QStringList codesInTheDatabase() {
    QStringList out;
    QSqlQuery q = dm->OpenSQL("select bianhao from gy order by bianhao");
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

class TestPagedReads : public QObject {
    Q_OBJECT
  private slots:
    void listHasItsLengthAtOnce();
    void listAtItsEndFollowsNewRows();
    void anotherPcsChangeIsReadAgain_data();
    void anotherPcsChangeIsReadAgain();
    void footerOfOneMoment();
    void footerToldWhenTheDataKeepsChanging();
    void exportReadsEveryRowOfOneMoment();
    void groupingWorkedOutInSteps_data();
    void groupingWorkedOutInSteps();
    void searchReadsTheWorkedOutRows();
    void sortedFirstPageInSteps();
};

// The scroll bar has the list's full length before the first drag: one drag
// to its end shows the last row, read without the rows between.
void TestPagedReads::listHasItsLengthAtOnce() {
    TestHome home;
    addSuppliers(10000);
    DataGrid grid;
    grid.resize(600, 300);
    grid.show();
    QVERIFY(grid.setQuery("select bianhao, mingcheng, qiankuanje from gy"));
    QCOMPARE(grid.rowCountShown(), 10000);
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(lastShown(grid), 9999);
    QCOMPARE(grid.value(9999, "bianhao").toString(), QString("G10000"));
    const auto* rows = qobject_cast<const SqlPageModel*>(grid.sourceModel());
    QVERIFY2(rows->rowsKept() <= 8 * SqlPageModel::FirstPage, qPrintable(QString::number(rows->rowsKept())));
}

// Scrolled to its end, a list stays there when another PC's rows come in:
// the last line stays on screen.
void TestPagedReads::listAtItsEndFollowsNewRows() {
    TestHome home;
    addSuppliers(10000);
    DataGrid grid;
    grid.resize(600, 300);
    grid.show();
    QVERIFY(grid.setQuery("select bianhao, mingcheng, qiankuanje from gy order by bianhao"));
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(grid.value(lastShown(grid), "bianhao").toString(), QString("G10000"));
    OtherPc::exec("insert into gy (bianhao, mingcheng) values ('Z1', '新供货商'), ('Z2', '新供货商')");
    (void)grid.value(5000, "bianhao"); // a page not read before tells the change
    QCoreApplication::processEvents();
    grid.viewport()->repaint();
    QCOMPARE(grid.rowCountShown(), 10002);
    QCOMPARE(lastShown(grid), 10001);
    QCOMPARE(grid.value(10001, "bianhao").toString(), QString("Z2"));
}

void TestPagedReads::anotherPcsChangeIsReadAgain_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("thisPc"); // saved by this PC itself, on the list's connection
    QTest::newRow("rows deleted before the page")
        << "delete from gy where bianhao <= 'G00100'" << 2900 << false;
    QTest::newRow("rows added before the page")
        << "insert into gy (bianhao, mingcheng) select 'A' || bianhao, mingcheng from gy where bianhao <= "
           "'G00300'"
        << 3300 << false;
    QTest::newRow("figures changed") << "update gy set qiankuanje = qiankuanje + 1" << 3000 << false;
    QTest::newRow("this PC adds a row before the page")
        << "insert into gy (bianhao, mingcheng) values ('A00001', '新供货商')" << 3001 << true;
    QTest::newRow("this PC deletes rows") << "delete from gy where bianhao <= 'G00010'" << 2990 << true;
}

// A change of another PC, or of this PC without reading the list again,
// between two pages: the rows are counted and read again, so the list and its
// footer show one moment, without a blank or a doubled row.
void TestPagedReads::anotherPcsChangeIsReadAgain() {
    QFETCH(QString, change);
    QFETCH(int, rows);
    QFETCH(bool, thisPc);
    TestHome home;
    addSuppliers(3000);
    DataGrid grid;
    grid.resize(600, 300);
    grid.show();
    QVERIFY(grid.setQuery("select bianhao, mingcheng, qiankuanje from gy order by bianhao"));
    grid.setFooter("mingcheng", DataGrid::FooterKind::Count);
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    QCOMPARE(grid.footerCount(), 3000);
    QCOMPARE(grid.value(0, "bianhao").toString(), QString("G00001"));

    if (thisPc)
        dm->ExecSQL(change);
    else
        OtherPc::exec(change);
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QCOMPARE(grid.rowCountShown(), rows);
    QCOMPARE(grid.footerCount(), rows);
    QCOMPARE(grid.footerSum("qiankuanje"), Currency::fromDb(dm->Scalar("select sum(qiankuanje) from gy")));
    const QStringList shown = codes(grid);
    QVERIFY(!shown.contains(QString()));
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), rows);
    QCOMPARE(shown, codesInTheDatabase());
}

// The sums of a long list are read in short reads; a sale saved at another PC
// between two of them makes them read again: the footer agrees with one
// statement over the table, and the rows with the footer.
void TestPagedReads::footerOfOneMoment() {
    TestHome home;
    ShortSteps steps;
    addSuppliers(2000);
    DataGrid grid;
    grid.resize(600, 300);
    QVERIFY(grid.setQuery("select bianhao, mingcheng, qiankuanje from gy"));
    grid.setFooter("mingcheng", DataGrid::FooterKind::Count);
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    QCOMPARE(grid.rowCountShown(), 2000);
    WriteBetweenReads write({"SUM(", "OFFSET"}, [] {
        OtherPc::exec(
            "insert into gy (bianhao, mingcheng, qiankuanje) values ('G09999', '新供货商', 1000000)");
        OtherPc::exec("delete from gy where bianhao = 'G00001'");
    });
    const Currency sum = grid.footerSum("qiankuanje");
    const int count = grid.footerCount();
    QCOMPARE(write.written, 1);
    QVERIFY2(write.seen > 8, qPrintable(QString::number(write.seen))); // read in steps
    QCOMPARE(count, dm->Scalar("select count(*) from gy").toInt());
    QCOMPARE(sum, Currency::fromDb(dm->Scalar("select sum(qiankuanje) from gy")));
    QCOMPARE(sum, Currency::fromInt(2000 * 2001 / 2 - 1 + 1000000));
    QVERIFY(!grid.footerChangedWhileRead());
    QCoreApplication::processEvents();
    QCOMPARE(grid.rowCountShown(), 2000);
    QCOMPARE(grid.value(0, "bianhao").toString(), QString("G00002"));
    QCOMPARE(grid.value(1999, "bianhao").toString(), QString("G09999"));
}

// Another PC saving between every two reads: the figures of the last try
// are shown, and the footer says that they changed while they were read.
void TestPagedReads::footerToldWhenTheDataKeepsChanging() {
    TestHome home;
    ShortSteps steps;
    addSuppliers(2000);
    DataGrid grid;
    QVERIFY(grid.setQuery("select bianhao, mingcheng, qiankuanje from gy"));
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    int n = 0;
    WriteBetweenReads write(
        {"SUM(", "OFFSET"},
        [&n] {
            OtherPc::exec("insert into gy (bianhao, mingcheng, qiankuanje) values (?, '新供货商', 1)",
                          {QString("H%1").arg(++n)});
        },
        2, 1000);
    (void)grid.footerSum("qiankuanje");
    QVERIFY(write.written >= 3);
    QVERIFY(grid.footerChangedWhileRead());
    QCOMPARE(grid.findChild<QWidget*>("DataGridFooter")->toolTip(), DataGrid::ChangedWhileRead);
}

// An export reads every row, worked out from copies made in short reads of
// one moment: a change of another PC between two of them makes it copy
// again, and the file holds the rows of one statement over the table.
void TestPagedReads::exportReadsEveryRowOfOneMoment() {
    TestHome home;
    ShortSteps steps;
    addSuppliers(20000);
    DataGrid grid;
    QVERIFY(grid.setQuery("select bianhao, mingcheng, qiankuanje from gy"));
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    bool changed = false;
    QTimer::singleShot(0, [&] { // at the first step
        OtherPc::exec("delete from gy where bianhao <= 'G00010'");
        changed = true;
    });
    QTemporaryDir dir;
    QString written, error;
    QVERIFY2(grid.exportToFile(dir.filePath("out.txt"), &written, &error), qPrintable(error));
    QVERIFY(changed);
    QVERIFY(!grid.footerChangedWhileRead());
    QFile f(written);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 19990 + 1); // titles, every row, footer
    QCOMPARE(lines[1].section('\t', 0, 0), QString("G00011"));
    QCOMPARE(lines[19990].section('\t', 0, 0), QString("G20000"));
    QCOMPARE(lines.last().section('\t', 2, 2), QString::number(20000 * 20001 / 2 - 55));
    QCOMPARE(grid.rowCountShown(), 19990);
}

void TestPagedReads::groupingWorkedOutInSteps_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("oneStatement"); // the same figures, for comparing
    QTest::newRow("grouping")
        << "select substr(bianhao, 1, 4) as k, count(*) as n, sum(qiankuanje) as qiankuanje from gy group by "
           "substr(bianhao, 1, 4)"
        << "select substr(bianhao, 1, 4), count(*), sum(qiankuanje) from gy group by 1 order by 1";
    QTest::newRow("sorted, names joined")
        << "select g.bianhao as k, 1 as n, (select count(*) from gy x where x.bianhao = g.bianhao) * "
           "qiankuanje "
           "as qiankuanje from gy g order by qiankuanje desc, g.bianhao"
        << "select bianhao, 1, qiankuanje from gy order by qiankuanje desc, bianhao";
}

// A grouping or sort over many rows is worked out from copies of its tables
// made in short reads of one moment; a sale saved at another PC between two
// of them makes it copy again, so the rows agree with one statement after.
void TestPagedReads::groupingWorkedOutInSteps() {
    QFETCH(QString, sql);
    QFETCH(QString, oneStatement);
    TestHome home;
    ShortSteps steps;
    addSuppliers(3000);
    DataGrid grid;
    bool written = false;
    QTimer::singleShot(0, [&] { // at the first step
        OtherPc::exec(
            "insert into gy (bianhao, mingcheng, qiankuanje) values ('G00000', '新供货商', 1000000)");
        written = true;
    });
    QVERIFY(grid.setQuery(sql));
    QVERIFY(written);
    grid.setFooter("n", DataGrid::FooterKind::Sum);
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    QVERIFY(qobject_cast<const SqlPageModel*>(grid.sourceModel())->keepsRowsInTable());
    QList<QStringList> shown, expected;
    for (int r = 0; r < grid.rowCountShown(); ++r)
        shown << QStringList{grid.value(r, "k").toString(), grid.value(r, "n").toString(),
                             grid.value(r, "qiankuanje").toString()};
    QSqlQuery q = dm->OpenSQL(oneStatement);
    while (q.next())
        expected << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    QCOMPARE(shown, expected);
    QCOMPARE(grid.footerSum("n"), Currency::fromInt(3001));
    QCOMPARE(grid.footerSum("qiankuanje"), Currency::fromInt(3000 * 3001 / 2 + 1000000));
    QVERIFY(!grid.footerChangedWhileRead());
    // The copies are gone; the other PC saves at once.
    OtherPc::exec("delete from gy where bianhao = 'G00000'");
}

// A search of rows worked out from copies reads their work table: the file
// is not read again, and the rows found are of the moment of those shown.
// A search kept while another statement is run reads that statement's rows
// as a list is read first, then searches them the same way.
void TestPagedReads::searchReadsTheWorkedOutRows() {
    TestHome home;
    ShortSteps steps;
    addSuppliers(3000);
    const QString grouping =
        "select substr(bianhao, 1, 5) as k, count(*) as n, sum(qiankuanje) as qiankuanje "
        "from gy where qiankuanje > ? group by substr(bianhao, 1, 5)";
    DataGrid grid;
    QVERIFY(grid.setQuery(grouping, {0}));
    grid.setFooter("n", DataGrid::FooterKind::Sum);
    QVERIFY(qobject_cast<const SqlPageModel*>(grid.sourceModel())->keepsRowsInTable());
    QCOMPARE(grid.rowCountShown(), 301);
    OtherPc::exec("insert into gy (bianhao, mingcheng, qiankuanje) values ('G0010X', '新供货商', 7)");
    QStringList read; // what the search reads of the shared file
    Db::setStatementLog(dm->ADOConnection1(), [&](const QString& sql) {
        if (sql.contains("from gy", Qt::CaseInsensitive)) read << sql;
    });
    ApplyQuickFilter(grid.filterModel(), "g001");
    QCOMPARE(read, QStringList());
    QCOMPARE(grid.rowCountShown(), 10);
    QCOMPARE(grid.value(0, "k").toString(), QString("G0010"));
    QCOMPARE(grid.value(0, "n").toInt(), 10);
    QCOMPARE(grid.footerSum("n"), Currency::fromInt(100));
    grid.sortByField("qiankuanje", Qt::DescendingOrder);
    QCOMPARE(read, QStringList());
    QCOMPARE(grid.value(0, "k").toString(), QString("G0019"));

    // Another statement with the search kept: worked out in steps, searched after.
    QVERIFY(grid.setQuery(grouping, {1}));
    QCOMPARE(grid.rowCountShown(), 10);
    QCOMPARE(grid.value(0, "k").toString(), QString("G0010"));
    QCOMPARE(grid.value(0, "n").toInt(), 11);
    QCOMPARE(grid.footerSum("n"), Currency::fromInt(101)); // the new supplier counts now
    for (const QString& sql : read)
        QVERIFY2(!sql.contains("LIMIT 1") && !sql.contains("like"), qPrintable(sql));
    Db::setStatementLog(dm->ADOConnection1(), {});

    // Read again after a change, the search reads the file again.
    OtherPc::exec("insert into gy (bianhao, mingcheng, qiankuanje) values ('G0010Y', '新供货商', 9)");
    QVERIFY(grid.refresh());
    QCOMPARE(grid.value(0, "k").toString(), QString("G0010"));
    QCOMPARE(grid.value(0, "n").toInt(), 12);
}

// A sort of a list longer than a read shows its first page without sorting
// every row at once: the best rows of each range of keys, the page sorted
// from them, of one moment (read again after another PC's save between two
// steps); the rest is worked out once a row past the first page is wanted.
void TestPagedReads::sortedFirstPageInSteps() {
    TestHome home;
    ShortSteps steps;
    addSuppliers(3000);
    dm->ExecSQL("update gy set qiankuanje = (id * 7919) % 1000");
    DataGrid grid;
    grid.resize(600, 300);
    QVERIFY(grid.setQuery("select bianhao, qiankuanje, id from gy order by id"));
    bool written = false;
    QTimer::singleShot(0, [&] { // at the first step
        OtherPc::exec("update gy set qiankuanje = 5000 where bianhao = 'G02999'");
        written = true;
    });
    grid.sortByField("qiankuanje", Qt::DescendingOrder);
    QVERIFY(written);
    const auto* rows = qobject_cast<const SqlPageModel*>(grid.sourceModel());
    QVERIFY(!rows->keepsRowsInTable());
    const auto expected = [](int offset) {
        QStringList out;
        QSqlQuery q =
            dm->OpenSQL("select bianhao from gy order by qiankuanje desc, id limit 256 offset ?", {offset});
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    const auto shown = [&](int from) {
        QStringList out;
        for (int r = from; r < from + 256; ++r)
            out << grid.value(r, "bianhao").toString();
        return out;
    };
    QCOMPARE(shown(0), expected(0));
    QCOMPARE(shown(0).first(), QString("G02999"));
    QCOMPARE(grid.rowCountShown(), 3000);
    (void)grid.value(1000, "bianhao"); // scrolled on
    QCoreApplication::processEvents();
    QVERIFY(rows->keepsRowsInTable());
    QCOMPARE(shown(256), expected(256));
}

QTEST_MAIN(TestPagedReads)
#include "tst_pagedreads.moc"
