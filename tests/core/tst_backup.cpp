// The backup and restore window: a backup into a new nested folder, two in
// one second, a restore of that backup, and restores that must fail.

#include "core/data/clock.h"
#include "core/data/dbbackup.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/ui/windows.h"
#include "testhome.h"
#include "user.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>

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
} // namespace

class TestBackup : public QObject {
    Q_OBJECT
  private slots:
    void backupAndRestore();
    void restoreRefused_data();
    void restoreRefused();
};

void TestBackup::backupAndRestore() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15)));
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '可乐')");
    const QString folder = home.path("a/b/c/");
    QString stampFolder;
    inWindow(home, [&](QDialog* d) {
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("数据库备份成功！")); // the preset folder databak/
        User::type(d, "RzEdit1", folder);
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("数据库备份成功！"));
        QCOMPARE(d->findChild<QWidget*>("RzProgressStatus1")->property("value").toInt(), 100);
        User::click(d, "RzBitBtn1"); // the same second: the stamped folder exists
        QCOMPARE(home.prompts.lastText(), QString("不能创建备份路径！"));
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
}

void TestBackup::restoreRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("empty edit") << "";
    QTest::newRow("missing file") << "none.dat";
    QTest::newRow("text file") << "notes.dat";
    QTest::newRow("database without goods") << "other.dat";
    QTest::newRow("the database in use") << "txl.mdb";
}

void TestBackup::restoreRefused() {
    QFETCH(QString, file);
    TestHome home;
    QFile text(home.path("notes.dat"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a database\n");
    text.close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(home.path("other.dat"));
        QVERIFY(db.open());
        Db::exec(db, "create table log (id integer)");
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', '可乐')");
    const QByteArray before = bytes(home.path("txl.mdb"));
    inWindow(home, [&](QDialog* d) {
        User::chooseTab(d, "RzPageControl1", "数据恢复");
        if (!file.isEmpty()) User::type(d, "RzEdit2", home.path(file));
        User::click(d, "RzBitBtn3");
    });
    QCOMPARE(home.prompts.lastText(), QString("数据恢复失败！"));
    QCOMPARE(bytes(home.path("txl.mdb")), before);
    QCOMPARE(dm->Scalar("select mingcheng from sp").toString(), QString("可乐"));
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
