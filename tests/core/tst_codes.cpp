// Record codes, document numbers, the workstation number and the machine identifier.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/platform/hardwareinfo.h"
#include "testhome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
// Given as the first argument, together with a folder, it makes main run registerStation instead
// of the tests.
const char* const RegisterArg = "--register-station";

// Child process: opens the program folder `home` as one PC (SHOP_MACHINE_ID)
// and takes its workstation number.
int registerStation(const QString& home) {
    App::setHome(home);
    Tdm d;
    // Points the global dm at this stack object for the child's run; it is reset to nullptr before
    // d is destroyed so no dangling pointer is left behind.
    dm = &d;
    int code = 0;
    // Exit code 2 tells the parent the database could not be opened.
    if (!d.DataModuleCreate(&code)) return 2;
    QTextStream out(stdout);
    // "ready" is printed before EnsureStationNo, so the parent knows the child has opened the
    // folder and is about to register.
    out << "ready" << Qt::endl;
    d.EnsureStationNo();
    // The station number is the last thing the child prints; the parent reads it after consuming
    // the "ready" line.
    out << StationNo << Qt::endl;
    dm = nullptr;
    return 0;
}

void makeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A QVERIFY failure in a void helper only returns from the helper.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QStringList pcids() {
    QStringList out;
    // Rows come out as "pcid=myid" in myid order, so one comparison checks both the machine ids
    // and their numbers.
    QSqlQuery q = dm->OpenSQL("select pcid || '=' || myid from indication order by myid");
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

class TestCodes : public QObject {
    Q_OBJECT
  private slots:
    // Runs after every test function so that one test's machine id does not carry over into the
    // next.
    void cleanup() { qunsetenv("SHOP_MACHINE_ID"); }

    void codesShareOneCounter();
    void codeHeldAlreadyIsPassedOver();
    void docNumber_data();
    void docNumber();

    void stationNumberIsKeptPerMachine();
    void failedRegistrationIsSilent();
    void twoPcsRegisterAtOnce_data();
    void twoPcsRegisterAtOnce();

    void diskSerial_data();
    void diskSerial();
    void machineIdFallsBackToProcessor();
};

void TestCodes::codesShareOneCounter() {
    TestHome home;
    // Every table and prefix draws from a single counter: SP1, KH2, XS3, S4.
    QCOMPARE(dm->NewCode("bianhao", "sp", "SP"), QString("SP1"));
    QCOMPARE(dm->NewCode("bianhao", "khinfo", "KH"), QString("KH2"));
    QCOMPARE(dm->NewSerialNo("liushuihao", "yewuzhu", "XS"), QString("XS3"));
    QCOMPARE(dm->NewCode("keyid", "spfl", "S"), QString("S4"));
    // The count of tceshi rows with t = '1' matches the four codes handed out.
    QCOMPARE(dm->Scalar("select count(*) from tceshi where t = '1'").toInt(), 4);
}

// A restored or imported table may hold codes and serials the counter has
// not reached: they are passed over, in their own table only.
void TestCodes::codeHeldAlreadyIsPassedOver() {
    TestHome home;
    dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values ('KH1', '甲'), ('kh2', '乙'), ('KH4', '丁')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP7', '水')");
    // The counter tries KH1, which is held, then kh2, which is also held despite its lower case,
    // and returns KH3.
    QCOMPARE(dm->NewCode("bianhao", "khinfo", "KH"), QString("KH3"));
    QCOMPARE(dm->NewCode("bianhao", "khinfo", "KH"), QString("KH5"));
    // gscc holds no KH codes, so the shared counter simply moves on from 5 to KH6.
    QCOMPARE(dm->NewCode("bianhao", "gscc", "KH"), QString("KH6"));
    // The counter reaches 7, SP7 is held in sp, so SP8 is returned.
    QCOMPARE(dm->NewCode("bianhao", "sp", "SP"), QString("SP8"));
    // So are the serials a document table holds.
    dm->ExecSQL("insert into yewuzhu (liushuihao) values ('XS9'), ('XS10')");
    dm->ExecSQL("insert into numcounxs (liushuihao) values ('JC12')");
    // The counter is at 9; XS9 and XS10 are held, so XS11 is returned. Next, 12 finds JC12 held in
    // numcounxs and returns JC13.
    QCOMPARE(dm->NewSerialNo("liushuihao", "yewuzhu", "XS"), QString("XS11"));
    QCOMPARE(dm->NewSerialNo("liushuihao", "numcounxs", "JC"), QString("JC13"));
}

void TestCodes::docNumber_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    // Today is 2010-04-02 (D = 100402).
    QTest::newRow("first of the day") << QStringList{"XS21004010077"} << "XS2"
                                      << "XS21004020001";
    QTest::newRow("next after the largest")
        << QStringList{"XS21004020040", "XS21004020041", "XS21004020009"} << "XS2"
        << "XS21004020042";
    QTest::newRow("other stations apart") << QStringList{"XS31004020050", "XS21004020003"} << "XS2"
                                          << "XS21004020004";
    QTest::newRow("other prefix apart") << QStringList{"JH21004020050"} << "XS2"
                                        << "XS21004020001";
    // 9999 is followed by 10000 rather than wrapping, so 10000 becomes 10001.
    QTest::newRow("goes on past 9999")
        << QStringList{"XS21004029998", "XS21004029999", "XS210040210000"} << "XS2"
        << "XS210040210001";
    QTest::newRow("hand-typed text is not counted") << QStringList{"XS21004020005", "XS2100402zz99"} << "XS2"
                                                    << "XS21004020006";
}

void TestCodes::docNumber() {
    QFETCH(QStringList, existing);
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2010, 4, 2), QTime(23, 59)));
    for (const QString& n : existing)
        dm->ExecSQL("insert into yewuzhu (djh) values (?)", {n});
    QCOMPARE(dm->NextDocNumber("djh", "yewuzhu", prefix), expected);
    // Proposing a number writes nothing.
    QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), existing.size());
}

void TestCodes::stationNumberIsKeptPerMachine() {
    TestHome home;
    qputenv("SHOP_MACHINE_ID", "PC-A");
    // MachineId is taken from SHOP_MACHINE_ID, and the first machine gets number 1.
    dm->EnsureStationNo();
    QCOMPARE(StationNo, 1);
    QCOMPARE(MachineId, QString("PC-A"));

    // Set once per run: a later call keeps it.
    qputenv("SHOP_MACHINE_ID", "PC-B");
    dm->EnsureStationNo();
    QCOMPARE(StationNo, 1);

    // Next run of another PC, then the first PC again.
    StationNo = 0;
    dm->EnsureStationNo();
    QCOMPARE(StationNo, 2);
    StationNo = 0;
    qputenv("SHOP_MACHINE_ID", "PC-A");
    // PC-A gets 1 again from its stored row instead of a new number.
    dm->EnsureStationNo();
    QCOMPARE(StationNo, 1);
    QCOMPARE(pcids(), (QStringList{"PC-A=1", "PC-B=2"}));
    // Registration shows no prompt.
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestCodes::failedRegistrationIsSilent() {
    TestHome home;
    dm->ExecSQL("insert into indication (pcid, myid) values (?, ?)", {"OTHER", 4});
    dm->ExecSQL(
        "create trigger refuse before insert on indication begin select raise(abort, 'disk full'); end");
    qputenv("SHOP_MACHINE_ID", "PC-A");
    dm->EnsureStationNo();
    // The number is the largest stored myid plus one (4 + 1); because the insert fails, it is not
    // stored and nothing is shown.
    QCOMPARE(StationNo, 5); // used for this run only
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(pcids(), QStringList{"OTHER=4"});

    // The next run stores it.
    dm->ExecSQL("drop trigger refuse");
    StationNo = 0;
    // The next run computes 5 again and now stores it.
    dm->EnsureStationNo();
    QCOMPARE(StationNo, 5);
    QCOMPARE(pcids(), (QStringList{"OTHER=4", "PC-A=5"}));
}

void TestCodes::twoPcsRegisterAtOnce_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("two PCs") << "PC-A"
                             << "PC-B" << QStringList{"1", "2"} << QStringList{"1", "2"};
    // The same machine registering twice at once must get the same number both times and produce
    // only one row.
    QTest::newRow("one PC twice") << "PC-A"
                                  << "PC-A" << QStringList{"1", "1"} << QStringList{"1"};
}

void TestCodes::twoPcsRegisterAtOnce() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, rows);
    TestHome home;

    // Hold the write lock until both have looked for their row and wait for
    // the lock, so that they register at the same moment.
    QList<QProcess*> children;
    {
        // An immediate transaction holds the write lock on the parent's connection until the block
        // ends.
        Transaction hold(dm->ADOConnection1(), Transaction::Immediate);
        for (const QString& id : {first, second}) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("SHOP_MACHINE_ID", id);
            p->setProcessEnvironment(env);
            // Each child is this same executable started in registration mode on the test's
            // folder, with its own machine id in the environment.
            p->start(QCoreApplication::applicationFilePath(), {RegisterArg, home.dir()});
            QVERIFY(p->waitForStarted());
            children << p;
        }
        for (QProcess* p : children) {
            QTRY_VERIFY_WITH_TIMEOUT(p->canReadLine(), 20000);
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        // The pause gives both children time to reach EnsureStationNo and wait on the lock;
        // leaving the block commits and releases it.
        QTest::qWait(300);
    }
    QStringList got;
    for (QProcess* p : children) {
        // A child may already have exited; otherwise it gets up to 30 seconds.
        QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(30000));
        QCOMPARE(p->exitCode(), 0);
        got << QString::fromLatin1(p->readAll().trimmed());
        delete p;
    }
    // Sorted because the two children may finish in either order.
    got.sort();
    QCOMPARE(got, numbers);
    QStringList stored;
    QSqlQuery q = dm->OpenSQL("select myid from indication order by myid");
    while (q.next())
        stored << q.value(0).toString();
    QCOMPARE(stored, rows);
}

void TestCodes::diskSerial_data() {
    // Each entry is "path=content", a file created under a temporary root that stands in for the
    // file system.
    QTest::addColumn<QStringList>("files"); // path=content
    QTest::addColumn<QString>("serial");
    QTest::newRow("nvme serial trimmed")
        << QStringList{"sys/block/nvme0n1/device/serial=  S4EWNX0R123456   \n",
                       "sys/block/nvme0n1/removable=0"}
        << "S4EWNX0R123456";
    QTest::newRow("virtio serial") << QStringList{"sys/block/vda/serial=vd-77"} << "vd-77";
    // The disk's dev value "8:0" selects run/udev/data/b8:0, whose ID_SERIAL_SHORT line gives the
    // serial.
    QTest::newRow("ATA serial from udev")
        << QStringList{"sys/block/sda/dev=8:0\n",
                       "run/udev/data/b8:0=S:disk/by-id/x\nE:ID_SERIAL_SHORT=WD-WX11A\n"}
        << "WD-WX11A";
    QTest::newRow("loop and removable disks skipped")
        << QStringList{"sys/block/loop0/serial=L", "sys/block/sda/removable=1", "sys/block/sda/serial=USB",
                       "sys/block/sdb/serial=FIXED"}
        << "FIXED";
    // The first disk has no serial, so the result is empty rather than sdb's B.
    QTest::newRow("first disk without serial")
        << QStringList{"sys/block/sda/removable=0", "sys/block/sdb/serial=B"} << "";
    QTest::newRow("no disks") << QStringList{} << "";
}

void TestCodes::diskSerial() {
    QFETCH(QStringList, files);
    QFETCH(QString, serial);
    QTemporaryDir root;
    QDir().mkpath(root.filePath("sys/block"));
    for (const QString& f : files) {
        // Splits at the first '=' only, so content holding '=' survives, as in
        // "E:ID_SERIAL_SHORT=WD-WX11A".
        const qsizetype eq = f.indexOf('=');
        makeFile(root.filePath(f.left(eq)), f.mid(eq + 1).toLatin1());
    }
    THardwareInfo info(root.path());
    QCOMPARE(info.GetDiskSerial(), serial);
    // When a disk serial exists, the machine identifier is that serial.
    if (!serial.isEmpty()) QCOMPARE(MachineIdOf(info), serial);
}

void TestCodes::machineIdFallsBackToProcessor() {
    // With nothing under the root, neither a disk serial nor etc/machine-id is found.
    QTemporaryDir root; // a PC whose disk tells nothing
    THardwareInfo info(root.path());
    const QString cpu = info.GetCpuInfo(1);
#if defined(__x86_64__) || defined(__i386__)
    // On x86 the processor identifier is expected to be 24 uppercase hexadecimal digits.
    QVERIFY2(QRegularExpression("^[0-9A-F]{24}$").match(cpu).hasMatch(), qPrintable(cpu));
#endif
    QCOMPARE(MachineIdOf(info), cpu);
    QCOMPARE(info.GetCpuInfo(1), cpu); // stable

    // Before the processor comes the system's machine id.
    makeFile(root.filePath("etc/machine-id"), "0123456789abcdef0123456789abcdef\n");
    // Once etc/machine-id exists it is preferred over the processor, with its trailing newline
    // dropped.
    QCOMPARE(MachineIdOf(info), QString("0123456789abcdef0123456789abcdef"));
}

// A hand-written main in place of QTEST_MAIN, so the same binary can also run as a registration
// child.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], RegisterArg) == 0) {
        QApplication app(argc, argv);
        return registerStation(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestCodes t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_codes.moc"
