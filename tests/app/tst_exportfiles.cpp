// Exports as files of a running shop: the member list of 100,000 members
// exported as a workbook in no more memory than as text, each in a copy of
// the program of its own; an export killed half-way leaves the file of that
// name as it was, and the book it was making goes at the next start, while
// a book another copy is making stays.

#include "app/mainformhy.h"
#include "benchdata.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/report/xlsxbook.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"
#include "filereaders.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int Members = 100000;
constexpr int Listed = Members + 1; // and the walk-in customer of every new database
const QByteArray Earlier = "the export of yesterday";

// A copy of the program on the database `db`: opens the member list and
// exports it through 导出 to `file` (save dialog filter `filter`: 0 a
// workbook, 1 text), saying "exporting" as it clicks; then prints its peak
// memory ("peak N kB") and every message shown.
int exportInChild(const QString& db, const QString& file, int filter) {
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    TestHome home;
    home.stop();
    QFile::remove(home.path("txl.mdb"));
    if (!QFile::copy(db, home.path("txl.mdb"))) return 2;
    QFile(home.path("txl.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!home.start()) return 3;
    dm->LoginId = 2;
    home.prompts.files.enqueue(file);
    home.prompts.saveFilters.enqueue(filter);
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        std::printf("exporting\n");
        std::fflush(stdout);
        User::click(d, "RzToolButton4");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    // The peak of this program alone (the resource usage would count the
    // memory of the test that started it, up to the start).
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 4;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("peak %s kB\n", line.mid(6).trimmed().split(' ').first().constData());
    for (const QString& text : home.prompts.texts())
        std::printf("said %s\n", qPrintable(text));
    return 0;
}

// Runs the member list's export in a copy of the program of its own, with
// the temporary folder `temporary`.
struct Child {
    Child(const QString& db, const QString& file, int filter, const QString& temporary) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", temporary);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {"--export", db, file, QString::number(filter)});
    }
    ~Child() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Waits until it says `line`; false when it ends or takes over `ms`.
    bool waitFor(const QByteArray& line, int ms) {
        QElapsedTimer t;
        t.start();
        while (!out.contains(line + "\n") && t.elapsed() < ms && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        out += process.readAllStandardOutput();
        return out.contains(line + "\n");
    }
    QByteArray finish() {
        process.waitForFinished(240000);
        out += process.readAllStandardOutput();
        return out;
    }
    QProcess process;
    QByteArray out;
};

// Whether process `pid` has a file of `folder` open.
bool writesIn(qint64 pid, const QString& folder) {
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files)) {
        char target[4096];
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (n > 0 && QFile::decodeName(QByteArray(target, n)).startsWith(folder + "/")) return true;
    }
    return false;
}

qint64 peakKb(const QByteArray& out) {
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("peak ")) return line.split(' ').value(1).toLongLong();
    return -1;
}
} // namespace

class TestExportFiles : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void workbookInTheMemoryOfItsText();
    void killedExportLeavesTheEarlierFile_data();
    void killedExportLeavesTheEarlierFile();

  private:
    QTemporaryDir m_data;
    QString m_db;
};

// The database of 100,000 members, made once for every test.
void TestExportFiles::initTestCase() {
    TestHome home;
    {
        Transaction t(dm->ADOConnection1());
        BenchData::cardMembers(Members);
        t.commit();
    }
    home.stop();
    m_db = m_data.filePath("members.mdb");
    QVERIFY(QFile::copy(home.path("txl.mdb"), m_db));
}

// 100,000 members exported by the member list's 导出, as a workbook and as
// text, each in a program of its own: the workbook's peak memory is at most
// 1.5 times the text's, and each file holds every member and the footer.
void TestExportFiles::workbookInTheMemoryOfItsText() {
    QTemporaryDir folder;
    qint64 peak[2] = {0, 0};
    for (int filter : {0, 1}) {
        const QString file = folder.filePath(filter == 0 ? "members.xlsx" : "members.txt");
        Child child(m_db, file, filter, folder.path());
        const QByteArray out = child.finish();
        QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.process.exitCode(), 0);
        QVERIFY2(!out.contains("said "), out.constData());
        peak[filter] = peakKb(out);
        QVERIFY(peak[filter] > 0);
        if (filter == 0) {
            const auto rows = FileReaders::sheetRows(file);
            QCOMPARE(rows.size(), 1 + Listed + 1);
            QCOMPARE(rows.last().first().ref, QString("B%1").arg(Listed + 2)); // the footer's count
            QCOMPARE(rows.last().first().text, QString::number(Listed));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 1 + Listed + 1);
            QVERIFY(lines.last().startsWith(QString("\t%1\t").arg(Listed)));
        }
    }
    qInfo("peak memory: workbook %lld kB, text %lld kB", peak[0], peak[1]);
    QVERIFY2(peak[0] <= peak[1] * 3 / 2,
             qPrintable(QString("%1 kB against %2 kB").arg(peak[0]).arg(peak[1])));
}

void TestExportFiles::killedExportLeavesTheEarlierFile_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::newRow("workbook") << 0 << "members.xlsx";
    QTest::newRow("text") << 1 << "members.txt";
}

// An export killed half-way leaves yesterday's file of that name as it was.
// The book a killed workbook export was making stays in the temporary folder
// until the next start, which removes it, but not the book of an export
// running meanwhile.
void TestExportFiles::killedExportLeavesTheEarlierFile() {
    QFETCH(int, filter);
    QFETCH(QString, name);
    QTemporaryDir folder, temporary;
    const QString file = folder.filePath(name);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Earlier);
    }
    {
        Child child(m_db, file, filter, temporary.path());
        QVERIFY2(child.waitFor("exporting", 60000), child.out.constData());
        const QByteArray wasTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", wasTemp); });
        // Once it writes beside the file (and, for a workbook, makes its book): half-way.
        QTRY_VERIFY_WITH_TIMEOUT(writesIn(child.process.processId(), folder.path()), 60000);
        if (filter == 0) QTRY_VERIFY_WITH_TIMEOUT(!XlsxBook::booksBeingMade().isEmpty(), 60000);
        QTest::qWait(200);
        child.process.kill();
        QVERIFY(child.process.waitForFinished());
        QCOMPARE(child.process.exitStatus(), QProcess::CrashExit); // killed before it was done
        QCOMPARE(XlsxBook::booksBeingMade().size(), filter == 0 ? 1 : 0);
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), Earlier);

    // The next start, while this copy exports a workbook of its own.
    TestHome home;
    dm->ExecSQL("insert into company (userunitname) values ('好运来超市')");
    home.prompts.onDialog("Form5", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    const QByteArray wasTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", wasTemp); });
    QStringList before, after;
    QString error;
    QVERIFY2(XlsxBook::write(
                 home.path("running.xlsx"),
                 [&](lxw_workbook*, QString*) {
                     before = XlsxBook::booksBeingMade();
                     TMainFormhy_frm w;
                     w.FormShow();
                     after = XlsxBook::booksBeingMade();
                     return true;
                 },
                 &error),
             qPrintable(error));
    QCOMPARE(before.size(), filter == 0 ? 2 : 1);
    QCOMPARE(after.size(), 1); // the running export's
    QVERIFY(before.contains(after.first()));
    QCOMPARE(XlsxBook::booksBeingMade(), QStringList());
    QVERIFY(QFileInfo(home.path("running.xlsx")).size() > 0);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--export")
        return exportInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                             QByteArray(argv[4]).toInt());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestExportFiles t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_exportfiles.moc"
