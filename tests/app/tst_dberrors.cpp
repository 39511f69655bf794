// Database errors never end the program: a database without its core tables is
// refused at start like a missing file; an error in a handler or in the first
// showing reaches the user as a message through the one catch at the event
// level, and the program goes on.

#include "../sales/salefixture.h"
#include "app/mainformhy.h"
#include "app/shopapplication.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/ui/linemodel.h"
#include "core/ui/windows.h"
#include "sales/pos/xs_xspos.h"
#include "testhome.h"
#include "user.h"
#include "writelock.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {
const char* const HoldLockArg = "--hold-lock";
const int ShortBusyTime = 300; // ms; the program's own is far longer

// Child process: another PC holding an exclusive lock on `path` until the
// test closes its input.
int holdLock(const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "holder");
    db.setDatabaseName(path);
    if (!db.open()) return 2;
    QSqlQuery q(db);
    if (!q.exec("BEGIN EXCLUSIVE")) return 3;
    std::printf("locked\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    q.exec("ROLLBACK");
    return 0;
}

// Another PC that keeps txl.mdb locked while it lives.
class LockHolder {
  public:
    explicit LockHolder(const QString& path) {
        m_process.start(QCoreApplication::applicationFilePath(), {HoldLockArg, path});
        if (!m_process.waitForStarted()) qFatal("lock holder did not start");
        if (!m_process.waitForReadyRead(20000) || m_process.readLine().trimmed() != "locked")
            qFatal("lock holder did not lock: %s", m_process.readAllStandardError().constData());
    }
    ~LockHolder() { release(); }
    void release() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(20000)) m_process.kill();
    }

  private:
    QProcess m_process;
};

void makeEmptyFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
}

// A database file whose only table is not one of the shop's.
void makeForeignDatabase(const QString& path) {
    QFile::remove(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        if (!db.open()) qFatal("cannot make %s", qPrintable(path));
        Db::exec(db, "create table notes (t text)");
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
}

// Logs in as admin through the login window.
ScriptedPrompts::Driver logInAsAdmin(bool* shown = nullptr) {
    return [shown](QDialog* d) {
        if (shown) *shown = true;
        User::type(d, "RzComboBox1", "admin");
        User::click(d, "RzBitBtn1");
        return d->result();
    };
}

void fakeWindow(const QString& formName, QStringList* opened) {
    Windows::registerFactory(formName, [formName, opened](QWidget*, const Windows::Preset&) {
        *opened << formName;
        return int(QDialog::Accepted);
    });
}

// The main window shown and logged in as admin.
struct LoggedIn {
    explicit LoggedIn(TestHome& home) {
        dm->ExecSQL("insert into company (userunitname) values ('好运来超市')");
        home.prompts.onDialog("Form5", logInAsAdmin());
        window.show();
        window.FormShow();
        if (dm->LoginId != 2) qFatal("no login");
    }
    TMainFormhy_frm window;
};
} // namespace

class TestDbErrors : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { Db::setBusyTimeout(10000); }

    void startRefusesDatabaseWithoutCoreTables_data();
    void startRefusesDatabaseWithoutCoreTables();
    void startRefusesFileThatCannotBeWritten_data();
    void startRefusesFileThatCannotBeWritten();
    void startRefusesFolderWithoutLocks_data();
    void startRefusesFolderWithoutLocks();
    void qtTextsInChinese();
    void errorInHandlerIsShownAndProgramGoesOn_data();
    void errorInHandlerIsShownAndProgramGoesOn();
    void missingRightsTableShownAtGuardedButton();
    void lockedDatabaseAtPlainClick();
    void lockedDatabaseAtFirstShowingEndsOrderly();
    void saleWhileAnotherPcWritesKeepsTheBill();
};

void TestDbErrors::startRefusesDatabaseWithoutCoreTables_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("database of other tables") << "foreign";
    QTest::newRow("without company") << "company";
    QTest::newRow("without log") << "log";
}

void TestDbErrors::startRefusesDatabaseWithoutCoreTables() {
    QFETCH(QString, damage);
    TestHome home(false);
    const QString path = home.path("txl.mdb");
    if (damage == "empty")
        makeEmptyFile(path);
    else if (damage == "foreign")
        makeForeignDatabase(path);
    else {
        QVERIFY(home.start());
        dm->ExecSQL("drop table " + damage);
        home.stop();
    }
    int code = 0;
    QVERIFY(!home.start(&code));
    QCOMPARE(code, 1);
    QCOMPARE(home.prompts.shown.size(), 1);
    QVERIFY2(home.prompts.lastText().contains(path), qPrintable(home.prompts.lastText()));
    if (damage != "empty" && damage != "foreign")
        QVERIFY2(home.prompts.lastText().contains(damage), qPrintable(home.prompts.lastText()));
    QCOMPARE(QFileInfo(path).size() == 0, damage == "empty"); // nothing written into it
}

void TestDbErrors::startRefusesFileThatCannotBeWritten_data() {
    QTest::addColumn<QString>("locked"); // what cannot be written
    QTest::addColumn<QString>("named");  // the file the message names
    QTest::newRow("read-only txl.mdb") << "txl.mdb"
                                       << "txl.mdb";
    QTest::newRow("read-only pos.mdb") << "pos.mdb"
                                       << "pos.mdb";
    QTest::newRow("read-only program folder") << ""
                                              << "txl.mdb";
    // Settings written later would be gone at the next start.
    QTest::newRow("read-only data/sys.ini") << "data/sys.ini"
                                            << "data/sys.ini";
    QTest::newRow("read-only data folder") << "data"
                                           << "data/sys.ini";
}

void TestDbErrors::startRefusesFileThatCannotBeWritten() {
    QFETCH(QString, locked);
    QFETCH(QString, named);
    TestHome home(false);
    int code = 0;
    {
        WriteLock lock(locked.isEmpty() ? home.dir() : home.path(locked));
        if (!lock.locked()) QSKIP("cannot make the file read-only here");
        QVERIFY(!home.start(&code));
    }
    QCOMPARE(code, 1);
    QCOMPARE(home.prompts.shown.size(), 1);
    const QString text = home.prompts.lastText();
    QVERIFY2(text.contains(home.path(named)) && text.contains("不能写入"), qPrintable(text));
    QVERIFY(home.start()); // writable again, it starts
}

void TestDbErrors::startRefusesFolderWithoutLocks_data() {
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("reason");
    // The message says what "No locks available" would.
    QTest::newRow("no locks available") << int(ENOLCK) << "";
    QTest::newRow("another refusal") << int(EINVAL) << "（参数无效）";
    QTest::newRow("one we have no words for")
        << int(EPROTO) << "（系统错误：" + QString::fromLocal8Bit(std::strerror(EPROTO)) + "）";
}

// A program folder on a share that takes no byte-range locks (an NFS share
// without its lock service answers "no locks available"): the program says
// so and what to do, in Chinese, before the database would wait on every
// read as on another PC's save, and does not start.
void TestDbErrors::startRefusesFolderWithoutLocks() {
    QFETCH(int, refusal);
    QFETCH(QString, reason);
    TestHome home(false);
    int calls = 0;
    Db::setLockCall([&calls, refusal](int, int, struct flock*) {
        ++calls;
        errno = refusal;
        return -1;
    });
    int code = 0;
    const bool started = home.start(&code);
    Db::setLockCall({});
    QVERIFY(!started);
    QCOMPARE(code, 1);
    QCOMPARE(calls, 1);
    QCOMPARE(home.prompts.texts(),
             QStringList{QString("数据库所在的文件夹 %1 不支持文件锁%2。\n"
                                 "几台电脑共用一个程序文件夹时，数据库靠文件锁才不会被同时写坏，"
                                 "所以程序不能在这个文件夹里使用数据库。\n"
                                 "请把程序文件夹放在支持文件锁的共享上：开启了锁服务的 NFS 共享，"
                                 "或挂载时没有 nobrl 选项的 SMB 共享；"
                                 "不要用同步软件在几台电脑之间同步这个文件夹。")
                             .arg(home.dir(), reason)});
    QCOMPARE(QDir(home.dir()).entryList({".locktest-*"}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(home.start()); // on a folder that takes locks it starts
}

// Qt's own buttons and context menus speak Chinese like the rest of the program.
void TestDbErrors::qtTextsInChinese() {
    QVERIFY(static_cast<ShopApplication*>(qApp)->loadQtTranslations());
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    QVERIFY2(items.join(' ').contains("粘贴"), qPrintable(items.join(' ')));
}

void TestDbErrors::errorInHandlerIsShownAndProgramGoesOn_data() {
    QTest::addColumn<bool>("database");
    QTest::newRow("database error") << true;
    QTest::newRow("other error") << false;
}

void TestDbErrors::errorInHandlerIsShownAndProgramGoesOn() {
    QFETCH(bool, database);
    TestHome home;
    QPushButton button("试");
    button.setObjectName("button");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        if (database) dm->ExecSQL("select * from no_such_table");
        throw std::runtime_error("磁盘已满");
    });
    button.show();
    User::click(&button);
    User::click(&button);
    QCOMPARE(clicks, 2);
    QCOMPARE(home.prompts.shown.size(), 2);
    QVERIFY2(home.prompts.lastText().contains(database ? "no_such_table" : "磁盘已满"),
             qPrintable(home.prompts.lastText()));
    QCOMPARE(home.prompts.shown.last().kind, Prompt::Kind::Critical);
    // The shop reads why in its words, not the statement that failed.
    if (database) QCOMPARE(home.prompts.lastText(), QString("数据库错误：no such table: no_such_table"));
    QVERIFY(!App::ending());
}

void TestDbErrors::missingRightsTableShownAtGuardedButton() {
    TestHome home;
    dm->ExecSQL("drop table pass");
    home.stop();
    QVERIFY(home.start()); // the start does not need the rights
    QStringList opened;
    fakeWindow("kc_frm", &opened);
    home.prompts.onDialog("shezhisp_frm", [&](QDialog* d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    });

    LoggedIn main(home);
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(main.window.RzStatusPane2->text(), QString("操作员：admin"));

    User::click(main.window.PNGButton7); // 库存查看, guarded by its right
    QCOMPARE(home.prompts.shown.size(), 1);
    QVERIFY2(home.prompts.lastText().contains("pass"), qPrintable(home.prompts.lastText()));
    QVERIFY(opened.isEmpty());
    // The program goes on: the same button answers the same way, another opens.
    User::click(main.window.PNGButton7);
    QCOMPARE(home.prompts.shown.size(), 2);
    User::click(main.window.PNGButton5);
    QCOMPARE(opened, QStringList{"shezhisp_frm"});
    QVERIFY(!App::ending());
}

void TestDbErrors::lockedDatabaseAtPlainClick() {
    Db::setBusyTimeout(ShortBusyTime);
    TestHome home;
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '门店')");
    QStringList opened;
    fakeWindow("sp_jiben_frm", &opened);
    LoggedIn main(home);

    bool driven = false;
    home.prompts.onDialog("shezhisp_frm", [&](QDialog* page) {
        [&] {
            LockHolder otherPc(home.path("txl.mdb"));
            QElapsedTimer waited;
            waited.start();
            User::click(page, "RzBmpButton11"); // 商品信息
            QVERIFY(waited.elapsed() >= ShortBusyTime - 50);
            QCOMPARE(home.prompts.shown.size(), 1);
            QCOMPARE(home.prompts.lastText(), Db::OtherPcWriting);
            QVERIFY(opened.isEmpty());
            // The other PC is done: the same click opens the goods list.
            otherPc.release();
            User::click(page, "RzBmpButton11");
            QCOMPARE(opened, QStringList{"sp_jiben_frm"});
            QCOMPARE(home.prompts.shown.size(), 1);
            driven = true;
        }();
        return int(QDialog::Rejected);
    });
    User::click(main.window.PNGButton5); // 商品设置
    QVERIFY(driven);
    QVERIFY(!App::ending());
}

void TestDbErrors::lockedDatabaseAtFirstShowingEndsOrderly() {
    Db::setBusyTimeout(ShortBusyTime);
    TestHome home;
    bool loginShown = false;
    home.prompts.onDialog("Form5", logInAsAdmin(&loginShown));
    TMainFormhy_frm w;
    w.show();
    {
        LockHolder otherPc(home.path("txl.mdb"));
        w.FormShow();
    }
    QCOMPARE(home.prompts.shown.size(), 1);
    QCOMPARE(home.prompts.lastText(), Db::OtherPcWriting);
    // Without a login the program cannot go on: it ends in order.
    QVERIFY(!loginShown);
    QVERIFY(App::ending());
    QCOMPARE(App::exitCode(), 1);
}

// A cash sale at the counter while another PC writes: the cashier is told so
// in words, the bill stays on the screen, and paying again once the other PC
// is done saves it once.
void TestDbErrors::saleWhileAnotherPcWritesKeepsTheBill() {
    Db::setBusyTimeout(ShortBusyTime);
    TestHome home;
    SaleFixture::setUp();
    home.prompts.onDialog("xs_postj_frm", [](QDialog* d) {
        User::typeKeys(User::control(d, "RzEdit1"), "100");
        User::key(User::control(d, "RzEdit1"), Qt::Key_Return);
        User::key(QApplication::focusWidget(), Qt::Key_Return);
        return d->result();
    });
    int linesWhileLocked = -1, linesAfter = -1;
    home.prompts.onDialog("xs_xspos_frm", [&](QDialog* d) {
        auto* w = static_cast<Txs_xspos_frm*>(d);
        SaleFixture::scan(w, "6901");
        {
            LockHolder otherPc(home.path("txl.mdb"));
            User::typeKeys(w->tiaoxingma, "a");
            linesWhileLocked = w->ADOQc->count();
        }
        User::typeKeys(w->tiaoxingma, "a");
        linesAfter = w->ADOQc->count();
        return int(QDialog::Rejected);
    });
    Windows::open("xs_xspos_frm");
    QCOMPARE(home.prompts.texts(), (QStringList{"保存失败：" + Db::OtherPcWriting, "添加成功"}));
    QCOMPARE(linesWhileLocked, 1);
    QCOMPARE(linesAfter, 0);
    QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), 1);
    QCOMPARE(dm->Scalar("select count(*) from yewuc").toInt(), 1);
    QCOMPARE(SaleFixture::stock("SP10", "CK2"), 9.0);
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], HoldLockArg) == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    ShopApplication app(argc, argv);
    TestDbErrors t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dberrors.moc"
