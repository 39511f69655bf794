// Visible document numbers stay unique when several PCs save at once: the
// save takes the number inside its transaction and draws the next one when
// another save took it; a workstation registration that failed is tried again.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "purchasefixture.h"
#include "stock/jinhuo_xs.h"
#include "stock/purchase.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <cstdio>
#include <iostream>
#include <string>

using namespace PurchaseFixture;

namespace {
// Switch that main looks for to run this executable as one PC saving purchases instead of running
// the tests; the parent passes it with the program folder and the save count, four arguments in
// all.
const char* const SaveArg = "--save-purchases";
// Ten child PCs with five saves each: the final checks expect 10 × 5 = 50 rows in jh, all with
// different djh values.
const int Pcs = 10;
const int SavesPerPc = 5;

// Built on each call from the current StationNo, so station 1 gives "JH1". The number drawn
// continues with the date part, as in "JH1240309" followed by four digits.
QString prefix() {
    return "JH" + QString::number(StationNo);
}

// One line of SP10 at 32, paid in full.
Purchase::Bill bill(const QString& number) {
    // Due and paid are both 32, so the save leaves no difference to book; callers vary only the
    // number.
    Purchase::Bill b;
    b.number = number;
    b.supplier = "GHS3";
    b.supplierName = "华联供货";
    b.warehouse = "CK2";
    b.staff = "YWY1";
    b.due = cash("32");
    b.paid = cash("32");
    b.date = Day;
    // The line reads goods, price, quantity, factor and amount, here 32 × 1 × 1 = 32.
    b.lines = {{"SP10", cash("32"), 1, 1, cash("32"), {}}};
    return b;
}

// Child process: one PC on the program folder `home`. It proposes its first
// number as its window would, says "ready", waits for "go", then saves
// `count` purchases, each with the number proposed just before. Prints how
// many saves had to draw a new number.
int savePurchases(const QString& home, int count) {
    // The home is set before the data module is created, so this child opens the parent's database
    // and every child writes into the same tables.
    App::setHome(home);
    // Every child runs at 10:00 of the same Day, so all build numbers with the same date part and
    // their first proposals collide.
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    Tdm d;
    // The global dm points at this process's own module while it saves, and is cleared again
    // before the normal return.
    dm = &d;
    int code = 0;
    // Exit code 2 tells the parent the database could not be opened; the parent prints the child's
    // standard error for any exit code other than 0.
    if (!d.DataModuleCreate(&code)) return 2;
    // All children share the machine id PC-SAME, and the test expects them to end with the single
    // registration row PC-SAME=1.
    d.EnsureStationNo();
    // Proposed before "ready", while no save has run yet, so all ten children propose the same
    // first number.
    QString shown = d.NextDocNumber("djh", "jh", prefix());
    std::printf("ready\n");
    // Flushed because stdout to a pipe is buffered; unflushed, the parent's wait for a readable
    // line would time out.
    std::fflush(stdout);
    std::string go;
    // Blocks until the parent writes "go", which it does only after every child said "ready", so
    // the saves of all children overlap.
    std::getline(std::cin, go);
    int redrawn = 0;
    for (int i = 0; i < count; ++i) {
        QString saved;
        try {
            // The number actually written comes back in saved; any value other than the one
            // proposed counts as a redraw.
            Purchase::save(bill(shown), &saved);
        } catch (const DbError& e) {
            // A database error ends the child with exit code 3 and its message on standard error,
            // which the parent shows when the exit code is checked.
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 3;
        }
        if (saved != shown) ++redrawn;
        // The next proposal is drawn only after the save, as the window does for its next bill, so
        // it can collide again with another child's save.
        shown = d.NextDocNumber("djh", "jh", prefix());
    }
    // The count is the last output; the parent has already read "ready" and converts the rest with
    // toInt.
    std::printf("%d\n", redrawn);
    dm = nullptr;
    return 0;
}

// Records what the window shows as its number whenever a message is shown.
class NumberAtMessage : public Prompt::Handler {
  public:
    // Every prompt is passed to the scripted handler unchanged; box also records. The window is
    // held by reference to the test's pointer, so the test sets it inside the window callback and
    // clears it before the window goes away.
    NumberAtMessage(ScriptedPrompts& inner, Tjinhuo_xs_frm*& window) : m_inner(inner), m_window(window) {}
    QStringList seen; // "message: number"
    Prompt::Button box(const Prompt::Box& b) override {
        // Read before the inner handler answers, so the record holds the number on screen when the
        // message appears; nothing is recorded while the pointer is null.
        if (m_window) seen << b.text + ": " + m_window->bianhao->text();
        return m_inner.box(b);
    }
    bool input(const QString& c, const QString& l, QString& v) override { return m_inner.input(c, l, v); }
    QString openFile(const QString& c, const QString& d, const QString& f) override {
        return m_inner.openFile(c, d, f);
    }
    QString saveFile(const QString& c, const QString& d, const QString& f, QString* chosen) override {
        return m_inner.saveFile(c, d, f, chosen);
    }
    QString chooseFolder(const QString& c, const QString& d) override { return m_inner.chooseFolder(c, d); }
    int exec(QDialog* dialog) override { return m_inner.exec(dialog); }

  private:
    ScriptedPrompts& m_inner;
    Tjinhuo_xs_frm*& m_window;
};

// Registration rows as "pcid=myid" ordered by myid, for example "OTHER=4"; || is SQL string
// concatenation.
QStringList stationRows() {
    QStringList out;
    QSqlQuery q = dm->OpenSQL("select pcid || '=' || myid from indication order by myid");
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

class TestDocNumbers : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { qunsetenv("SHOP_MACHINE_ID"); }

    void saveTakesAFreeNumber_data();
    void saveTakesAFreeNumber();
    void windowShowsTheNumberSaved();
    void failedRegistrationTriedAgainAtNextWindow();
    void tenPcsWithOneMachineIdSaveTogether();
};

void TestDocNumbers::saveTakesAFreeNumber_data() {
    // Each listed number is inserted before the save under the dummy liushuihao 'JH0', so it
    // counts as taken.
    QTest::addColumn<QStringList>("saved"); // numbers other saves wrote before
    QTest::addColumn<QString>("shown");     // the window's number
    QTest::addColumn<QString>("expected");
    const QString stem = "JH1240309";
    QTest::newRow("free number kept") << QStringList{} << stem + "0001" << stem + "0001";
    QTest::newRow("taken: the next one") << QStringList{stem + "0001"} << stem + "0001" << stem + "0002";
    // With 0001, 0002 and 0007 taken and 0002 proposed, the save does not fill the gap at 0003 but
    // goes past the highest, to 0008.
    QTest::newRow("taken: past every later one")
        << QStringList{stem + "0001", stem + "0002", stem + "0007"} << stem + "0002" << stem + "0008";
    // A lowercase "jh…0001" already stored counts as the same number, so 0002 is drawn.
    QTest::newRow("taken in other case") << QStringList{"jh12403090001"} << stem + "0001" << stem + "0002";
    QTest::newRow("typed by hand, free") << QStringList{stem + "0001"} << "手工A1"
                                         << "手工A1";
    // A hand-typed number that is taken is not incremented; the save draws from the dated sequence
    // instead, here its first number 0001.
    QTest::newRow("typed by hand, taken") << QStringList{"手工A1"} << "手工A1" << stem + "0001";
    QTest::newRow("empty") << QStringList{} << "" << stem + "0001";
}

void TestDocNumbers::saveTakesAFreeNumber() {
    QFETCH(QStringList, saved);
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    TestHome home;
    setUp();
    // Set before EnsureStationNo so this PC registers as PC-A; with no other registration it gets
    // station 1, which gives the stem JH1240309.
    qputenv("SHOP_MACHINE_ID", "PC-A");
    dm->EnsureStationNo();
    QCOMPARE(StationNo, 1);
    for (const QString& n : saved)
        dm->ExecSQL("insert into jh (liushuihao, djh) values ('JH0', ?)", {n});

    QString number;
    const QString serial = Purchase::save(bill(shown), &number);
    QCOMPARE(number, expected);
    // The number reported and the number stored for the returned serial must agree, and the count
    // of one shows the taken number was not written a second time.
    QCOMPARE(dm->Scalar("select djh from jh where liushuihao = ?", {serial}).toString(), expected);
    QCOMPARE(rows("jh", "djh = ?", {expected}), 1);
}

void TestDocNumbers::windowShowsTheNumberSaved() {
    TestHome home;
    setUp();
    Tjinhuo_xs_frm* window = nullptr;
    NumberAtMessage watch(home.prompts, window);
    Prompt::setHandler(&watch);
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        window = w;
        const QString shown = w->bianhao->text();
        QVERIFY(shown.endsWith("2403090001"));
        // Meanwhile another PC with the same workstation number saves that number.
        dm->ExecSQL("insert into jh (liushuihao, djh) values ('JH0', ?)", {shown});

        User::type(w, "tiaoxingma", "6901");
        User::key(w->tiaoxingma, Qt::Key_Return);
        home.prompts.answers.enqueue(QMessageBox::No); // 是否打印单据
        User::click(w, "RzBitBtn1");
        // The proposed number with its last four digits replaced: "…0001" becomes "…0002".
        const QString taken = shown.left(shown.size() - 4) + "0002";
        QCOMPARE(dm->Scalar("select djh from jh where liushuihao = ?", {w->SerialNo}).toString(), taken);
        // The success message must already show the number saved, not the one proposed; the
        // recorded list is printed when it does not.
        QVERIFY2(watch.seen.contains("添加成功: " + taken), qPrintable(watch.seen.join("|")));
        // 0001 and 0002 are both taken now, so the window proposes 0003.
        QVERIFY(w->bianhao->text().endsWith("2403090003")); // ready for the next bill
        // Cleared before the window closes, so a message shown afterwards does not read a
        // destroyed window.
        window = nullptr;
    });
    // Prompts go back to the scripted handler before the watcher goes out of scope.
    Prompt::setHandler(&home.prompts);
    QCOMPARE(rows("jh"), 2);
}

void TestDocNumbers::failedRegistrationTriedAgainAtNextWindow() {
    TestHome home;
    setUp();
    qputenv("SHOP_MACHINE_ID", "PC-A");
    // Another PC holds 4, so the next free station number is 5.
    dm->ExecSQL("insert into indication (pcid, myid) values ('OTHER', 4)");
    // Every insert into indication fails, so this PC's registration cannot be stored.
    dm->ExecSQL(
        "create trigger refuse before insert on indication begin select raise(abort, 'disk full'); end");
    // The window still opens and numbers with station 5 although its registration was refused.
    withPurchase(home, [&](Tjinhuo_xs_frm* w) { QVERIFY(w->bianhao->text().startsWith("JH5240309")); });
    QCOMPARE(StationNo, 5);
    // Station 5 was held only in memory: the table still has OTHER alone.
    QCOMPARE(stationRows(), QStringList{"OTHER=4"});

    // Another PC registers meanwhile: the next window stores a number of our own.
    dm->ExecSQL("drop trigger refuse");
    // PC-B stores 5 meanwhile, so the next window does not keep 5 but registers again and gets 6.
    dm->ExecSQL("insert into indication (pcid, myid) values ('PC-B', 5)");
    withPurchase(home, [&](Tjinhuo_xs_frm* w) { QVERIFY(w->bianhao->text().startsWith("JH6240309")); });
    QCOMPARE(StationNo, 6);
    QCOMPARE(stationRows(), (QStringList{"OTHER=4", "PC-B=5", "PC-A=6"}));
    // Stored now: later windows keep it.
    withPurchase(home, [&](Tjinhuo_xs_frm*) {});
    // A third window adds no registration row, and no message was shown through all three windows.
    QCOMPARE(stationRows().size(), 3);
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestDocNumbers::tenPcsWithOneMachineIdSaveTogether() {
    TestHome home;
    setUp();
    QList<QProcess*> pcs;
    for (int i = 0; i < Pcs; ++i) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SHOP_MACHINE_ID", "PC-SAME");
        p->setProcessEnvironment(env);
        // Each child is this same executable started in child mode on the test's program folder.
        p->start(QCoreApplication::applicationFilePath(), {SaveArg, home.dir(), QString::number(SavesPerPc)});
        QVERIFY(p->waitForStarted());
        pcs << p;
    }
    for (QProcess* p : pcs) {
        // Up to 30 s per child for its "ready", so no child saves before all have made their first
        // proposal.
        QTRY_VERIFY_WITH_TIMEOUT(p->canReadLine(), 30000);
        QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
    }
    for (QProcess* p : pcs)
        p->write("go\n");
    int redrawn = 0;
    for (QProcess* p : pcs) {
        QVERIFY(p->waitForFinished(60000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        // "ready" was read earlier, so what remains on stdout is the redraw count.
        redrawn += p->readAll().trimmed().toInt();
        delete p;
    }
    // All proposed the same first number: all but one drew again.
    QVERIFY2(redrawn >= Pcs - 1, qPrintable(QString::number(redrawn)));
    QCOMPARE(rows("jh"), Pcs * SavesPerPc);
    // Fifty distinct numbers, all in the JH1240309 sequence of station 1.
    QCOMPARE(dm->Scalar("select count(distinct djh) from jh").toInt(), Pcs * SavesPerPc);
    QCOMPARE(rows("jh", "djh like 'JH1240309%'"), Pcs * SavesPerPc);
    QCOMPARE(stationRows(), QStringList{"PC-SAME=1"});
    // Each save adds one SP10 to the 10 in stock before.
    QCOMPARE(stock("SP10"), 10.0 + Pcs * SavesPerPc);
}

int main(int argc, char** argv) {
    // Child mode needs exactly four arguments and shows no widgets, so a QCoreApplication is
    // enough.
    if (argc == 4 && qstrcmp(argv[1], SaveArg) == 0) {
        QCoreApplication app(argc, argv);
        return savePurchases(QString::fromLocal8Bit(argv[2]), QString(argv[3]).toInt());
    }
    QApplication app(argc, argv);
    TestDocNumbers t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_docnumbers.moc"
