// The pieces a list reads its rows with, without a window: the pages kept in
// memory, reads held short and done in steps of one moment, the footer's
// figures and rows worked out into a table of their own. "Another PC" is a
// second connection that writes between two steps of a read.

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/keyranges.h"
#include "core/data/listorder.h"
#include "core/data/listtotals.h"
#include "core/data/pagecache.h"
#include "core/data/steppedread.h"
#include "core/data/worktable.h"
#include "datahome.h"
#include "otherpc.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

namespace {
// n suppliers G00001.. with qiankuanje = the row number / 10.
void addSuppliers(int n) {
    Transaction t(dm->ADOConnection1());
    for (int i = 1; i <= n; ++i)
        dm->ExecSQL("insert into gy (bianhao, mingcheng, qiankuanje) values (?, ?, ?)",
                    {QString("G%1").arg(i, 5, 10, QChar('0')), QString("供货商%1").arg(i), i / 10.0});
    t.commit();
}

// Every step as short as can be: a few hundred rows each.
struct ShortSteps {
    ShortSteps() { SteppedRead::setStepMs(0); }
    ~ShortSteps() { SteppedRead::setStepMs(100); }
};

const QString Suppliers = "select bianhao, qiankuanje from gy order by bianhao";

// The codes of `sql` read in steps by position, with `between` run after
// each step (its number, from 1); *outcome of the try kept.
QStringList readInSteps(const std::function<void(int step)>& between, SteppedRead::Outcome* outcome,
                        int* tries = nullptr) {
    QStringList codes;
    int step = 0, restarts = 0;
    QString error;
    const bool ok = SteppedRead::run(
        dm->ADOConnection1(),
        {[&](qint64 offset, int rows) {
             QSqlQuery q = Db::query(dm->ADOConnection1(), Suppliers + " limit ? offset ?", {rows, offset});
             int got = 0;
             for (; q.next(); ++got)
                 codes << q.value(0).toString();
             return got;
         },
         [&] {
             codes.clear();
             ++restarts;
         },
         [&](qint64) {
             between(++step);
             return true;
         }},
        outcome, &error);
    if (!ok) qWarning() << error;
    if (tries) *tries = restarts;
    return codes;
}

QStringList codesInTheDatabase() {
    QStringList out;
    QSqlQuery q = dm->OpenSQL(Suppliers);
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

class TestListReads : public QObject {
    Q_OBJECT
  private slots:
    void pageCacheKeepsThePagesUsedLast();
    void stepsStartAgainWhenAnotherPcSaves();
    void stepsToldWhenTheDataKeepsChanging();
    void oneReadHeldShort();
    void ownSavesMoveTheCounter();
    void totalsInOneReadOrInSteps();
    void workTableFromCopiesHoldsNoLock();
    void listOrder_data();
    void listOrder();
    void steppedByKeys_data();
    void steppedByKeys();
};

// A window of 64 pages: the page used longest ago is forgotten first, a page
// read again counts as used.
void TestListReads::pageCacheKeepsThePagesUsedLast() {
    PageCache pages;
    const PageCache::Rows two{{1}, {2}};
    for (int p = 0; p < PageCache::KeptPages; ++p)
        pages.keep(p, two);
    QVERIFY(pages.find(0)); // used now: page 1 is the oldest
    pages.keep(100, two);
    QVERIFY(pages.find(0));
    QVERIFY(!pages.find(1));
    QCOMPARE(pages.find(100)->value(1).value(0).toInt(), 2);
    QCOMPARE(pages.rowsKept(), 2 * PageCache::KeptPages);
    pages.clear();
    QCOMPARE(pages.rowsKept(), 0);
}

// Another PC saves between two steps: the read starts again and keeps the
// rows of one moment, none twice and none left out.
void TestListReads::stepsStartAgainWhenAnotherPcSaves() {
    DataHome home;
    ShortSteps steps;
    addSuppliers(2000);
    SteppedRead::Outcome outcome;
    int tries = 0;
    const QStringList codes = readInSteps(
        [](int step) {
            if (step == 2) OtherPc::exec("insert into gy (bianhao, mingcheng) values ('G00000', '新供货商')");
        },
        &outcome, &tries);
    QCOMPARE(tries, 2);
    QVERIFY(!outcome.changed);
    QCOMPARE(codes.size(), 2001);
    QCOMPARE(codes, codesInTheDatabase());
}

// Another PC saving between every two steps: after three tries the last is
// kept and said to have changed while it was read.
void TestListReads::stepsToldWhenTheDataKeepsChanging() {
    DataHome home;
    ShortSteps steps;
    addSuppliers(2000);
    SteppedRead::Outcome outcome;
    int tries = 0;
    int n = 0;
    readInSteps(
        [&n](int) {
            OtherPc::exec("insert into gy (bianhao, mingcheng) values (?, '新供货商')",
                          {QString("H%1").arg(++n)});
        },
        &outcome, &tries);
    QCOMPARE(tries, SteppedRead::Tries);
    QVERIFY(outcome.changed);
}

// This PC's own saves move the change counter as another PC's do; its work
// tables, a save rolled back and a read do not.
void TestListReads::ownSavesMoveTheCounter() {
    DataHome home;
    addSuppliers(600);
    const QSqlDatabase db = dm->ADOConnection1();
    const auto counter = [&] {
        return Db::readMoment(db, [&] { Db::scalar(db, "select count(*) from gy"); });
    };
    const qint64 before = counter();
    QCOMPARE(counter(), before);
    Db::exec(db, "create temp table scratch (a)");
    Db::exec(db, "insert into temp.scratch values (1)");
    {
        Transaction t(db);
        Db::exec(db, "insert into gy (bianhao) values ('G99')");
    } // rolled back
    QCOMPARE(counter(), before);
    dm->ExecSQL("update gy set qiankuanje = 1 where bianhao = 'G00001'");
    const qint64 saved = counter();
    QVERIFY(saved != before);
    OtherPc::exec("update gy set qiankuanje = 2 where bianhao = 'G00001'");
    QVERIFY(counter() != saved);

    // A read in steps starts again after this PC's own save between two steps.
    ShortSteps steps;
    SteppedRead::Outcome outcome;
    int tries = 0;
    const QStringList codes = readInSteps(
        [](int step) {
            if (step == 1) dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('G00000', '新供货商')");
        },
        &outcome, &tries);
    QCOMPARE(tries, 2);
    QCOMPARE(codes, codesInTheDatabase());
}

// A read that finishes within the time a read may take counts; one that does
// not is stopped, and nothing of it counts.
void TestListReads::oneReadHeldShort() {
    DataHome home;
    addSuppliers(300);
    qint64 counter = -1;
    int rows = 0;
    const auto count = [&] { rows = Db::scalar(dm->ADOConnection1(), "select count(*) from gy").toInt(); };
    QVERIFY(SteppedRead::inOneRead(dm->ADOConnection1(), count, &counter));
    QCOMPARE(rows, 300);
    QVERIFY(counter >= 0);
    ShortSteps steps;
    const QString slow = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000000) "
                         "select count(*) from n";
    QVERIFY(!SteppedRead::inOneRead(
        dm->ADOConnection1(), [&] { Db::scalar(dm->ADOConnection1(), slow); }, &counter));
    QVERIFY_THROWS_EXCEPTION(
        DbError, SteppedRead::inOneRead(
                     dm->ADOConnection1(),
                     [&] { Db::scalar(dm->ADOConnection1(), "select * from nosuchtable"); }, &counter));
}

// The count and the sums, exact to the ten-thousandth, alike in one read and
// in steps; a change of another PC between two steps makes them read again.
void TestListReads::totalsInOneReadOrInSteps() {
    DataHome home;
    addSuppliers(3000);
    const auto figures = [](int stepMs) {
        SteppedRead::setStepMs(stepMs);
        ListTotals::Figures f;
        QString error;
        const ListTotals::Result r = ListTotals::read(
            dm->ADOConnection1(), Suppliers, {}, {"qiankuanje"}, 3000, false,
            [](qint64, qint64) { return true; }, &f, &error);
        SteppedRead::setStepMs(100);
        return r == ListTotals::Result::Read ? f : ListTotals::Figures{-1, {}, {}};
    };
    const ListTotals::Figures once = figures(100);
    QCOMPARE(once.count, 3000);
    QCOMPARE(once.sums, QList<qint64>{3000LL * 3001 / 2 * 1000}); // 0.1 + 0.2 + ... + 300.0
    QVERIFY(!once.moment.changed);

    bool written = false;
    Db::setStatementLog(dm->ADOConnection1(), [&](const QString& sql) {
        if (!written && sql.contains("OFFSET 256")) {
            written = true;
            OtherPc::exec(
                "insert into gy (bianhao, mingcheng, qiankuanje) values ('G09999', '新供货商', 0.7)");
        }
    });
    const ListTotals::Figures stepped = figures(0);
    Db::setStatementLog(dm->ADOConnection1(), {});
    QVERIFY(written);
    QCOMPARE(stepped.count, 3001);
    QCOMPARE(stepped.sums, QList<qint64>{3000LL * 3001 / 2 * 1000 + 7000});
    QVERIFY(!stepped.moment.changed);
}

// Worked out from copies of its tables, a statement's rows keep its order,
// and reading them holds no lock of the file: another PC saves at once.
void TestListReads::workTableFromCopiesHoldsNoLock() {
    DataHome home;
    addSuppliers(3000);
    ShortSteps steps;
    WorkTable table;
    WorkTable::Made made;
    QString error;
    QVERIFY2(WorkTable::workOut(
                 dm->ADOConnection1(),
                 "select bianhao, qiankuanje from gy where qiankuanje > ? order by qiankuanje desc", {299.5},
                 2, false, WorkTable::Steps::FromCopies, [](qint64, qint64) { return true; }, &table, &made,
                 &error),
             qPrintable(error));
    QCOMPARE(made.rows, 5);
    QVERIFY(table.connectionName() != dm->ADOConnection1().connectionName());
    QSqlQuery q = Db::query(table.db(), table.rowsSql(), {1, 3});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("G02999"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("G02998"));
    // Read on: another PC saves without waiting for it.
    QElapsedTimer t;
    t.start();
    OtherPc::exec("delete from gy where bianhao = 'G03000'");
    QVERIFY(t.elapsed() < 1000);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("G02997"));
    QVERIFY(!q.next());
    q.finish();
    const QString reader = table.connectionName();
    table.drop();
    QVERIFY(!QSqlDatabase::contains(reader));
}

void TestListReads::listOrder_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("unordered");
    QTest::addColumn<QString>("overRows"); // over the fields a, b, id
    QTest::newRow("columns of the rows")
        << "select a, b, id from x where (select 1 from y order by z) order by l.a desc, \"b\", id"
        << "select a, b, id from x where (select 1 from y order by z)"
        << "\"a\" desc, \"b\", \"id\"";
    QTest::newRow("a union ordered whole")
        << "select a, b, id from x union all select a, b, id from y order by a collate nocase, id"
        << "select a, b, id from x union all select a, b, id from y"
        << "\"a\" collate nocase, \"id\"";
    QTest::newRow("no order") << "select a, b, id from x"
                              << "select a, b, id from x"
                              << "";
    QTest::newRow("only inside brackets, or quoted")
        << "select a, 'order by b' as b, id from (select * from x order by a)"
        << "select a, 'order by b' as b, id from (select * from x order by a)"
        << "";
    QTest::newRow("a limit: kept whole") << "select a, b, id from x order by a limit 10"
                                         << "select a, b, id from x order by a limit 10"
                                         << "\"a\"";
    QTest::newRow("a term that is no column") << "select a, b, id from x order by sum(a), id"
                                              << "select a, b, id from x"
                                              << "";
    QTest::newRow("a column not in the rows") << "select a, b, id from x order by c"
                                              << "select a, b, id from x"
                                              << "";
}

// What a list's order is, and how a search, a sort, a count and a sum read it.
void TestListReads::listOrder() {
    QFETCH(QString, sql);
    QFETCH(QString, unordered);
    QFETCH(QString, overRows);
    QCOMPARE(ListOrder::unordered(sql), unordered);
    QCOMPARE(ListOrder::overRows(sql, {"a", "b", "id"}), overRows);
    const QString sorted = ListOrder::over(sql, "t.b = 1", "\"b\" DESC", {"a", "b", "id"});
    QCOMPARE(sorted, QString("SELECT * FROM (%1) AS t WHERE t.b = 1 ORDER BY \"b\" DESC%2")
                         .arg(overRows.isEmpty() ? sql : unordered,
                              overRows.isEmpty() ? QString() : ", " + overRows));
}

void TestListReads::steppedByKeys_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<int>("kind"); // ListShape::Kind, as the list built it
    QTest::newRow("lines by date, document and line")
        << "select l.* from l order by l.xsrq, l.liushuihao, l.id" << true << int(ListShape::Kind::Plain);
    QTest::newRow("by id alone") << "select * from gy order by \"id\"" << true << int(ListShape::Kind::Plain);
    QTest::newRow("by id, then more")
        << "select * from gy order by id, bianhao" << false << int(ListShape::Kind::Plain);
    QTest::newRow("by id downwards") << "select * from gy order by id desc" << false
                                     << int(ListShape::Kind::Plain);
    QTest::newRow("by another key") << "select * from kc order by spbianhao, ckbianhao" << false
                                    << int(ListShape::Kind::Plain);
    QTest::newRow("no order") << "select * from gy" << false << int(ListShape::Kind::Plain);
    QTest::newRow("a union")
        << "select l.* from (select id from a union all select id from b) l order by l.id" << false
        << int(ListShape::Kind::Union);
    QTest::newRow("a merge's whole")
        << "select l.* from (select id from a union all select id from b) l order by l.id" << false
        << int(ListShape::Kind::Merge);
    QTest::newRow("a grouping") << "select g.* from g order by id" << false << int(ListShape::Kind::Grouping);
}

// Which lists are read in steps by ranges of their keys, rather than by position.
void TestListReads::steppedByKeys() {
    QFETCH(QString, sql);
    QFETCH(bool, byKeys);
    QFETCH(int, kind);
    QCOMPARE(KeyRanges::usable(sql, ListShape::Kind(kind)), byKeys);
}

QTEST_MAIN(TestListReads)
#include "tst_listreads.moc"
