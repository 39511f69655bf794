// The backup and restore window: a backup into a new nested folder, two in
// one second, a restore of that backup and of the undo copy, backups of an
// earlier version and in WAL mode, restores that must be refused, and
// restores killed at any moment, which leave nothing behind.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dbbackup.h"
#include "core/data/dm.h"
#include "core/data/notice.h"
#include "core/platform/app.h"
#include "core/ui/windows.h"
#include "olddatabase.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
void inWindow(TestHome& home, const std::function<void(QDialog*)>& steps) {
    home.prompts.onDialog("Fbackup", [steps](QDialog* d) {
        steps(d);
        return int(QDialog::Rejected);
    });
    Windows::open("Fbackup");
}

QByteArray bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& file, const QByteArray& content, qint64 at = 0) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(at) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file));
}

// Runs statements on a database file of its own connection.
void onFile(const QString& file, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "onfile");
        db.setDatabaseName(file);
        if (!db.open()) qFatal("cannot open %s", qPrintable(file));
        for (const QString& sql : statements)
            Db::exec(db, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase("onfile");
}

// Restores `file` through the window; the message it shows.
QString restoreInWindow(TestHome& home, const QString& file) {
    home.prompts.clear();
    inWindow(home, [&](QDialog* d) {
        User::chooseTab(d, "RzPageControl1", "数据恢复");
        if (!file.isEmpty()) User::type(d, "RzEdit2", file);
        User::click(d, "RzBitBtn3");
    });
    return home.prompts.lastText();
}

const char* const RestoreChildArg = "--restore-child";

// Child process: the program started on the program folder `home`, restoring
// `file`; killed by the test at a moment of its choice, or at the step
// `stopAt` (-1: none) by itself ("die") or held there until the test closes
// its input ("wait").
int restoreChild(const QString& home, const QString& file, int stopAt, const QString& action) {
    Notice::setHandler([](Notice::Kind, const QString& text, const QString&) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    App::setHome(home);
    Tdm data;
    dm = &data;
    int code = 0;
    if (!data.DataModuleCreate(&code)) return 2;
    DbBackup::setRestoreStepHook([stopAt, action](DbBackup::RestoreStep step) {
        if (int(step) != stopAt) return;
        if (action == "die") std::raise(SIGKILL);
        std::printf("waiting\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    });
    std::printf("restoring\n");
    std::fflush(stdout);
    QString why;
    if (DbBackup::restore(file, &why)) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

// The shop's name in a database file: which data it holds. Empty when there
// is no such file.
QString shopNameIn(const QString& file) {
    if (!QFile::exists(file)) return {};
    QString name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "shopname");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open()) qFatal("cannot open %s", qPrintable(file));
        name = Db::scalar(db, "select userunitname from company").toString();
        db.close();
    }
    QSqlDatabase::removeDatabase("shopname");
    return name;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The journal mode a newly opened connection finds the file in.
QString journalMode(const QString& file) {
    QString mode;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "journal");
        db.setDatabaseName(file);
        if (db.open()) mode = Db::scalar(db, "PRAGMA journal_mode").toString();
        db.close();
    }
    QSqlDatabase::removeDatabase("journal");
    return mode;
}
} // namespace

class TestBackup : public QObject {
    Q_OBJECT
  private slots:
    void backupAndRestore();
    void olderBackupIsBroughtUpToDate();
    void walBackupComesBackInOwnJournalMode();
    void restoreRefused_data();
    void restoreRefused();
    void restoreFailureToldInChinese_data();
    void restoreFailureToldInChinese();
    void killedRestoresLeaveNothingBehind();
    void restoreUnderWayOnAnotherPc();
    void cleanup() { Db::setBusyTimeout(10000); }
};

void TestBackup::backupAndRestore() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15)));
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '可乐')");
    const QString folder = home.path("a/b/c/");
    QString stampFolder;
    inWindow(home, [&](QDialog* d) {
        User::click(d, "RzBitBtn1");
        QVERIFY(
            home.prompts.lastText().startsWith("数据库备份成功！\n备份文件：")); // the preset folder databak/
        User::type(d, "RzEdit1", folder);
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(),
                 "数据库备份成功！\n备份文件：" +
                     QDir::toNativeSeparators(home.path("a/b/c/2026_05_01 09_30_15/qmsoft.dat")));
        QCOMPARE(d->findChild<QWidget*>("RzProgressStatus1")->property("value").toInt(), 100);
        User::click(d, "RzBitBtn1"); // the same second: the stamped folder exists
        QCOMPARE(home.prompts.lastText(),
                 "不能创建备份路径！\n" + QDir::toNativeSeparators(home.path("a/b/c/2026_05_01 09_30_15")) +
                     "：已经存在");
        User::type(d, "RzEdit1", "  ");
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("请指定备份路径！"));
    });
    const QString backup = home.path("a/b/c/2026_05_01 09_30_15/qmsoft.dat");
    QVERIFY(DbBackup::isSoundDatabase(backup));

    // Changes after the backup are gone after the restore; the program goes on.
    dm->ExecSQL("delete from sp");
    dm->ExecSQL("insert into company (userunitname) values ('新店')");
    dm->qrycompany.refresh();
    inWindow(home, [&](QDialog* d) {
        User::chooseTab(d, "RzPageControl1", "数据恢复");
        home.prompts.files.enqueue(backup);
        User::click(d, "SpeedButton2");
        User::click(d, "RzBitBtn3");
    });
    QCOMPARE(home.prompts.lastText(), QString("数据恢复成功！"));
    QCOMPARE(dm->Scalar("select mingcheng from sp").toString(), QString("可乐"));
    QVERIFY(dm->qrycompany.rows().isEmpty()); // the lookups read the restored data
    QVERIFY(QFile::exists(backup));           // the chosen backup stays where it is

    // The data before the restore was kept as txl.mdb.old: restoring it undoes the restore.
    inWindow(home, [&](QDialog* d) {
        User::chooseTab(d, "RzPageControl1", "数据恢复");
        User::type(d, "RzEdit2", home.path("txl.mdb.old"));
        User::click(d, "RzBitBtn3");
    });
    QCOMPARE(home.prompts.lastText(), QString("数据恢复成功！"));
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 0);
    QCOMPARE(dm->Scalar("select userunitname from company").toString(), QString("新店"));

    // Restoring the undo copy kept what it replaced: the two swap.
    QCOMPARE(restoreInWindow(home, home.path("txl.mdb.old")), QString("数据恢复成功！"));
    QCOMPARE(dm->Scalar("select mingcheng from sp").toString(), QString("可乐"));
    QVERIFY(!dm->Exists("select 1 from company"));
    QCOMPARE(QDir(home.dir()).entryList({"txl.mdb*"}),
             (QStringList{"txl.mdb", "txl.mdb.old"})); // no work file left
}

// A backup made before categories, the document number of purchases and the
// commission points: the restore brings it up to date, as 升级数据库 would.
void TestBackup::olderBackupIsBroughtUpToDate() {
    TestHome home;
    const QString backup = home.path("old.dat");
    OldDatabase::make(backup, {"spfl", "kcpd", "jfmx", "tceshi"},
                      {"sp.spfl", "sp.id", "jh.djh", "jh.id", "yewuc.tcds"});
    onFile(backup,
           {"insert into sp (bianhao, mingcheng, leixing) values ('SP1', '可乐', '饮料'), "
            "('SP2', '薯片', '零食'), ('SP3', '雪碧', '饮料')",
            // an older version had no walk-in customer: a card member comes first
            "delete from khinfo",
            "insert into khinfo (bianhao, mingcheng, shuihao) values ('KH7', '王五', '折扣卡')",
            // a sale of that version, numbered by the counter it kept elsewhere
            "insert into yewuzhu (liushuihao, khbianhao, zjine) values ('XS1', 'KH7', 40)",
            "insert into yewuc (liushuihao, spbianhao, shuliang, xjjine) values ('XS1', 'SP1', 1, 40)"});
    const QByteArray chosen = bytes(backup);
    QCOMPARE(restoreInWindow(home, backup), QString("数据恢复成功！"));
    for (const char* column : {"jh.djh", "jh.id", "sp.spfl", "yewuc.tcds"})
        QVERIFY2(Db::columnExists(dm->ADOConnection1(), QString(column).section('.', 0, 0),
                                  QString(column).section('.', 1)),
                 column);
    QVERIFY(Db::tableExists(dm->ADOConnection1(), "kcpd"));
    QStringList goods;
    QSqlQuery q = dm->OpenSQL("select sp.mingcheng || ':' || spfl.CataName from sp join spfl on spfl.keyid = "
                              "sp.spfl order by sp.bianhao");
    while (q.next())
        goods << q.value(0).toString();
    QCOMPARE(goods, (QStringList{"可乐:饮料", "薯片:零食", "雪碧:饮料"}));
    // The restored data got its walk-in customer ahead of the card member.
    QStringList members;
    QSqlQuery m = dm->OpenSQL("select bianhao from khinfo order by id");
    while (m.next())
        members << m.value(0).toString();
    QCOMPARE(members, (QStringList{"KH0", "KH7"}));
    // The counter made for it starts above the codes and serials it holds
    // (KH7; the two categories took 8 and 9): no new sale is numbered XS1.
    QCOMPARE(dm->NewSerialNo("liushuihao", "yewuzhu", "XS"), QString("XS10"));
    QCOMPARE(bytes(backup), chosen); // the chosen file stays as it was
}

// A backup in WAL mode: the shop's file stays in the rollback journal, which
// is safe on a shared folder, for every connection opened after the restore.
void TestBackup::walBackupComesBackInOwnJournalMode() {
    TestHome home;
    const QString backup = home.path("wal.dat");
    QVERIFY(Db::copyDatabase(dm->ADOConnection1(), backup, nullptr));
    onFile(backup, {"PRAGMA journal_mode=WAL", "insert into sp (bianhao, mingcheng) values ('SP1', '可乐')"});
    QCOMPARE(journalMode(backup), QString("wal"));
    QCOMPARE(restoreInWindow(home, backup), QString("数据恢复成功！"));
    QCOMPARE(dm->Scalar("select mingcheng from sp").toString(), QString("可乐"));
    QCOMPARE(journalMode(home.path("txl.mdb")), QString("delete"));
    QCOMPARE(bytes(home.path("txl.mdb")).mid(18, 2), QByteArray("\x01\x01", 2));
    QVERIFY(!QFile::exists(home.path("txl.mdb-wal")));
}

void TestBackup::restoreRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("locked");     // another PC holds the write lock of txl.mdb
    QTest::addColumn<QString>("message"); // %1: the file's path
    QTest::newRow("empty edit") << "" << false << "数据恢复失败：没有选择恢复文件。";
    QTest::newRow("missing file") << "none.dat" << false << "数据恢复失败：找不到文件 %1。";
    QTest::newRow("text file") << "notes.dat" << false << "数据恢复失败：%1 不是数据库文件。";
    QTest::newRow("empty file") << "empty.dat" << false << "数据恢复失败：%1 不是数据库文件。";
    QTest::newRow("damaged") << "damaged.dat" << false << "数据恢复失败：%1 已损坏。";
    QTest::newRow("three tables")
        << "three.dat" << false
        << "数据恢复失败：%1 不是本程序的数据库（缺少数据表 cfptsp, ck, company, dbsp, diaoboc 等 30 个）。";
    QTest::newRow("without company") << "nocompany.dat" << false
                                     << "数据恢复失败：%1 不是本程序的数据库（缺少数据表 company）。";
    QTest::newRow("the database in use") << "txl.mdb" << false << "数据恢复失败：%1 就是正在使用的数据库。";
    QTest::newRow("another PC writing")
        << "good.dat" << true << "数据恢复失败：另一台电脑正在写入数据，请稍后再试。";
}

// Nothing changes: not the database, not the undo copy of an earlier restore,
// and the program starts again on its data.
void TestBackup::restoreRefused() {
    QFETCH(QString, file);
    QFETCH(bool, locked);
    QFETCH(QString, message);
    TestHome home(false);
    Db::setBusyTimeout(200);
    QVERIFY(home.start());
    write(home.path("notes.dat"), "not a database\n");
    write(home.path("empty.dat"), {});
    OldDatabase::make(home.path("nocompany.dat"), {"company"}, {});
    onFile(home.path("three.dat"), {"create table log (id integer)", "create table pass (id integer)",
                                    "create table sp (bianhao text)"});
    QVERIFY(Db::copyDatabase(dm->ADOConnection1(), home.path("good.dat"), nullptr));
    QVERIFY(Db::copyDatabase(dm->ADOConnection1(), home.path("damaged.dat"), nullptr));
    write(home.path("damaged.dat"), QByteArray(4096, '\xa5'), 3 * 4096);
    write(home.path("txl.mdb.old"), "the undo copy of an earlier restore");
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '可乐')");
    const QByteArray before = bytes(home.path("txl.mdb"));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherpc");
        other.setDatabaseName(home.path("txl.mdb"));
        QVERIFY(other.open());
        if (locked) Db::exec(other, "BEGIN IMMEDIATE");
        const QString path = file.isEmpty() ? QString() : home.path(file);
        QCOMPARE(restoreInWindow(home, path), message.replace("%1", QDir::toNativeSeparators(path)));
        other.close();
    }
    QSqlDatabase::removeDatabase("otherpc");
    QCOMPARE(bytes(home.path("txl.mdb")), before);
    QCOMPARE(bytes(home.path("txl.mdb.old")), QByteArray("the undo copy of an earlier restore"));
    QCOMPARE(QDir(home.dir()).entryList({"txl.mdb*"}), (QStringList{"txl.mdb", "txl.mdb.old"}));
    QVERIFY(home.start());
    QCOMPARE(dm->Scalar("select mingcheng from sp").toString(), QString("可乐"));
}

void TestBackup::restoreFailureToldInChinese_data() {
    QTest::addColumn<QString>("blocked"); // a folder where the restore writes a file
    QTest::addColumn<QString>("message"); // %1: the program folder
    QTest::newRow("work copy") << "txl.mdb.restore"
                               << "数据恢复失败：不能写入 %1/txl.mdb.restore：这是一个文件夹";
    QTest::newRow("undo copy") << "txl.mdb.undo"
                               << "数据恢复失败：不能写入 %1/txl.mdb.old：文件无法打开（这是一个文件夹）";
    QTest::newRow("marker") << "txl.mdb.restoring"
                            << "数据恢复失败：不能写入 %1/txl.mdb.restoring：这是一个文件夹";
}

// A file the restore cannot write is told with the system's reason in the
// shop's words, not the engine's English; nothing changes.
void TestBackup::restoreFailureToldInChinese() {
    QFETCH(QString, blocked);
    QFETCH(QString, message);
    TestHome home(false);
    QVERIFY(home.start());
    QVERIFY(Db::copyDatabase(dm->ADOConnection1(), home.path("good.dat"), nullptr));
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '可乐')");
    QVERIFY(QDir(home.dir()).mkdir(blocked));
    const QByteArray before = bytes(home.path("txl.mdb"));
    QCOMPARE(restoreInWindow(home, home.path("good.dat")), message.arg(QDir::toNativeSeparators(home.dir())));
    QCOMPARE(bytes(home.path("txl.mdb")), before);
    QCOMPARE(dm->Scalar("select mingcheng from sp").toString(), QString("可乐"));
}

// The program killed while it restores, at any moment (every fifth time at
// the end of one of the restore's steps in turn, the others at a random
// moment), then started again: the restore was done or not at all, and
// txl.mdb.old holds the data from before the last restore that was done.
// Nothing else is left in the program folder or the temporary folder.
// SHOP_RESTORE_KILLS asks for another number of kills.
void TestBackup::killedRestoresLeaveNothingBehind() {
    const int Kills = qEnvironmentVariableIntValue("SHOP_RESTORE_KILLS") > 0
                          ? qEnvironmentVariableIntValue("SHOP_RESTORE_KILLS")
                          : 200;
    TestHome home;
    dm->ExecSQL("insert into company (userunitname) values ('原来的数据')");
    {
        // Goods enough for each step to take a moment to be killed in.
        Transaction tx(dm->ADOConnection1());
        for (int i = 1; i <= 500; ++i)
            dm->ExecSQL("insert into sp (bianhao, mingcheng, miaoshu) values (?, ?, ?)",
                        {QString("SP%1").arg(i), QString("商品%1").arg(i), QString(100, QChar(u'货'))});
        tx.commit();
    }
    QStringList backups, names;
    QVERIFY(QDir(home.dir()).mkdir("backups"));
    for (int b = 1; b <= 3; ++b) {
        backups << home.path(QString("backups/%1.dat").arg(b));
        names << QString("备份%1").arg(b);
        QVERIFY(Db::copyDatabase(dm->ADOConnection1(), backups.last(), nullptr));
        onFile(backups.last(), {"update company set userunitname = '" + names.last() + "'"});
    }
    const QStringList programFiles = filesIn(home.dir());
    QTemporaryDir temp; // the restoring program's temporary folder
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", temp.path());
    home.stop();

    QString now = "原来的数据", before; // the data of txl.mdb, and the data txl.mdb.old must hold
    qint64 restoreUs = 0;               // how long a restore takes, measured by the first one
    int done = 0;
    for (int kill = 0; kill <= Kills; ++kill) {
        int next = kill % 3;
        if (names[next] == now) next = (next + 1) % 3;
        const int dieAt = kill > 0 && kill % 5 == 0 ? (kill / 5) % 4 : -1;
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {RestoreChildArg, home.dir(), backups[next], QString::number(dieAt), "die"});
        QVERIFY2(child.waitForReadyRead(20000), child.readAllStandardError().constData());
        QElapsedTimer restoring;
        restoring.start();
        if (kill > 0 && dieAt < 0) {
            QThread::usleep(QRandomGenerator::global()->bounded(restoreUs * 6 / 5 + 1));
            child.kill();
        }
        QVERIFY(child.waitForFinished(20000));
        if (kill == 0) restoreUs = restoring.nsecsElapsed() / 1000;
        if (child.exitStatus() == QProcess::NormalExit)
            QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());

        QVERIFY(home.start()); // the next start
        QCOMPARE(dm->Scalar("pragma quick_check").toString(), QString("ok"));
        const QString restored = dm->Scalar("select userunitname from company").toString();
        if (restored != now) {
            QCOMPARE(restored, names[next]);
            before = now;
            now = restored;
            ++done;
        }
        home.stop();
        QCOMPARE(shopNameIn(home.path("txl.mdb.old")), before);
        QStringList expected = programFiles;
        if (!before.isEmpty()) expected << "txl.mdb.old";
        expected.sort();
        QVERIFY2(filesIn(home.dir()) == expected, qPrintable(QString("kill %1 (step %2) left: %3")
                                                                 .arg(kill)
                                                                 .arg(dieAt)
                                                                 .arg(filesIn(home.dir()).join(", "))));
        QCOMPARE(filesIn(temp.path()), QStringList());
    }
    // Kills came before and after restores were done.
    QVERIFY2(done > 1 && done < Kills, qPrintable(QString::number(done)));
}

// Another PC is restoring (held after its work copy is made) while this one
// starts and tries a restore of its own: the start leaves the other's files
// alone, the restore is refused, and the other's restore goes on to its end.
void TestBackup::restoreUnderWayOnAnotherPc() {
    TestHome home;
    dm->ExecSQL("insert into company (userunitname) values ('原来的数据')");
    const QString backup = home.path("other.dat");
    QVERIFY(Db::copyDatabase(dm->ADOConnection1(), backup, nullptr));
    onFile(backup, {"update company set userunitname = '备份'"});
    QProcess otherPc;
    otherPc.start(QCoreApplication::applicationFilePath(),
                  {RestoreChildArg, home.dir(), backup,
                   QString::number(int(DbBackup::RestoreStep::WorkCopyMade)), "wait"});
    QVERIFY(otherPc.waitForReadyRead(20000) && otherPc.readLine() == "restoring\n");
    while (otherPc.canReadLine() || otherPc.waitForReadyRead(20000))
        if (otherPc.readLine() == "waiting\n") break;
    QVERIFY(QFile::exists(home.path("txl.mdb.restore")));

    QVERIFY(home.start());
    QVERIFY(QFile::exists(home.path("txl.mdb.restore")));
    QVERIFY(QFile::exists(home.path("txl.mdb.restoring")));
    QCOMPARE(restoreInWindow(home, backup), QString("数据恢复失败：另一台电脑正在恢复数据，请稍后再试。"));
    QCOMPARE(dm->Scalar("select userunitname from company").toString(), QString("原来的数据"));

    otherPc.closeWriteChannel();
    QVERIFY(otherPc.waitForFinished(20000));
    QCOMPARE(otherPc.exitCode(), 0);
    QCOMPARE(dm->Scalar("select userunitname from company").toString(), QString("备份"));
    QCOMPARE(shopNameIn(home.path("txl.mdb.old")), QString("原来的数据"));
    QCOMPARE(QDir(home.dir()).entryList({"txl.mdb*"}), (QStringList{"txl.mdb", "txl.mdb.old"}));
}

int main(int argc, char** argv) {
    if (argc == 6 && qstrcmp(argv[1], RestoreChildArg) == 0) {
        QCoreApplication app(argc, argv);
        return restoreChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            std::atoi(argv[4]), QString::fromLocal8Bit(argv[5]));
    }
    QApplication app(argc, argv);
    TestBackup t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_backup.moc"
