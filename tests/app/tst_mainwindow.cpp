// The main window: first start, closing with the backup question, its
// commands and their rights, and the two launcher pages.

#include "app/mainformhy.h"
#include "app/shezhisp.h"
#include "app/tj_hycx.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/platform/shell.h"
#include "core/ui/bmpbutton.h"
#include "core/ui/company.h"
#include "core/ui/uresourceload.h"
#include "core/ui/windows.h"
#include "olddatabase.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>

namespace {
QStringList g_opened; // form names opened through the registry by the fakes

// For each form name, registers a factory in the Windows registry that only appends that name to
// g_opened and returns Accepted, so tests can see which form a command would open. The list is
// cleared after registering because g_opened is shared by every test function and would otherwise
// keep names from earlier ones.
void fakeWindows(const QStringList& formNames) {
    for (const QString& formName : formNames)
        Windows::registerFactory(formName, [formName](QWidget*, const Windows::Preset&) {
            g_opened << formName;
            return int(QDialog::Accepted);
        });
    g_opened.clear();
}

// Builds a dialog driver that clicks the named button and returns the dialog's result. The tests
// pass RzBitBtn1 on Form5 to log in and RzBitBtn2 to cancel the login.
ScriptedPrompts::Driver pressOk(const char* button) {
    return [button](QDialog* d) {
        User::click(d, button);
        return d->result();
    };
}

// A second login that is refused every right of the catalogue.
void loginRefusedEverything() {
    // Adds login 3 with an empty password. The next statement gives it one logpass row with enable
    // 0 for each pass row whose pid is not 0. Setting LoginId and LoginName afterwards makes later
    // right checks apply to this login.
    dm->ExecSQL("insert into log (id, name, password) values (3, 'clerk', '')");
    dm->ExecSQL("insert into logpass (logid, passid, enable) select 3, id, 0 from pass where pid <> 0");
    dm->LoginId = 3;
    dm->LoginName = "clerk";
}

// Row counts of every table of a database file.
QMap<QString, int> rowCounts(const QString& path) {
    // Opens the file on its own connection named "counts" and counts the rows of each table,
    // skipping SQLite's internal tables. If the file cannot be opened, the map comes back empty.
    QMap<QString, int> out;
    {
        // The inner scope destroys the QSqlDatabase handle before removeDatabase runs. Qt does not
        // release a connection while a handle to it is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "counts");
        db.setDatabaseName(path);
        if (db.open()) {
            QStringList tables;
            QSqlQuery q = Db::query(
                db, "select name from sqlite_master where type = 'table' and name not like 'sqlite%'");
            while (q.next())
                tables << q.value(0).toString();
            for (const QString& t : tables)
                out[t] = Db::scalar(db, "select count(*) from " + t).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("counts");
    return out;
}

// One row of mainCommands: the child button or action name to press, the right name given to
// RightId, the text expected when that right is refused, and the form expected to open.
struct Guarded {
    const char* button;
    const char* right;
    const char* refusal;
    const char* form;
};
} // namespace

// QtTest runs these private slots in declaration order. Most of them build a TestHome first, so
// each test works on its own program folder and database.
class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void firstStartOfNewFolder();
    void companyCancelledAsksAgain();
    void loginCancelledEndsProgram();
    void resourceFileMissingStillLogsIn_data();
    void resourceFileMissingStillLogsIn();
    void closeQuestion_data();
    void closeQuestion();
    void backupFailures();
    void exitEndsAtOnce();
    void remindersOpenFromMainWindow();  // before mainCommands, which puts stand-ins in the registry
    void oldDatabaseStartsAndUpgrades(); // before menuCommands, for the same reason
    void mainCommands_data();
    void mainCommands();
    void menuCommands();
    void launcherButtons_data();
    void launcherButtons();
    void goodsNeedWarehouse();
    void launcherWithoutResources();
};

void TestMainWindow::firstStartOfNewFolder() {
    TestHome home;
    // Records the order in which dialogs appear, to check that the company dialog comes before
    // login on a folder without a company.
    QStringList order;
    home.prompts.onDialog("Company_frm", [&](QDialog* d) {
        order << d->objectName();
        User::paste(User::control(d, "edtName"), "好运来超市"); // Chinese comes by input method
        User::click(d, "btnOK");
        return d->result();
    });
    home.prompts.onDialog("Form5", [&](QDialog* d) {
        order << d->objectName();
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    TMainFormhy_frm w;
    w.FormShow();
    QCOMPARE(order, (QStringList{"Company_frm", "Form5"}));
    // No message boxes were shown: only the two scripted dialogs appeared.
    QVERIFY(home.prompts.shown.isEmpty());
    QVERIFY(!App::ending());
    const QString edition = UResourceLoad::oemValue("softvernew");
    QVERIFY(!edition.isEmpty());
    // The caption is the OEM edition value followed by the company name just entered.
    QCOMPARE(w.windowTitle(), edition + "好运来超市");
    QCOMPARE(w.RzStatusPane1->text(), QString("岚樟软件"));
    QCOMPARE(w.RzStatusPane2->text(), QString("操作员：admin"));
    // 2 is the admin login's id in the test database, and admin is the login chosen by Form5's
    // default.
    QCOMPARE(dm->LoginId, 2);
    // The picture skin of hypic.dll.
    for (TPNGButton* b : w.findChildren<TPNGButton*>()) {
        QVERIFY2(!b->ImageNormal.isNull() && !b->ImageOver.isNull(), qPrintable(b->objectName()));
        QVERIFY(b->text().isEmpty());
    }
    QVERIFY(!w.Image9->picture().isNull());
    QVERIFY(!w.Image8->picture().isNull());
    QVERIFY(w.Image10->pixmap().width() > 0);

    // The next start knows the company.
    order.clear();
    // A second window on the same folder reads the stored company, so only the login dialog
    // appears.
    TMainFormhy_frm again;
    again.FormShow();
    QCOMPARE(order, QStringList{"Form5"});
}

void TestMainWindow::companyCancelledAsksAgain() {
    TestHome home;
    int asked = 0;
    home.prompts.onDialog("Company_frm", [&](QDialog* d) {
        ++asked;
        User::click(d, "btnCancel");
        return d->result();
    });
    home.prompts.onDialog("Form5", pressOk("RzBitBtn1"));
    TMainFormhy_frm w;
    w.FormShow();
    // With the company dialog cancelled, the caption is the edition value alone. The next start
    // asks for the company again, so asked ends at 2.
    QCOMPARE(w.windowTitle(), UResourceLoad::oemValue("softvernew"));
    TMainFormhy_frm again;
    again.FormShow();
    QCOMPARE(asked, 2);
}

void TestMainWindow::loginCancelledEndsProgram() {
    TestHome home;
    // Storing a company first means only the login dialog appears.
    dm->ExecSQL("insert into company (userunitname) values ('好运来超市')");
    home.prompts.onDialog("Form5", pressOk("RzBitBtn2"));
    TMainFormhy_frm w;
    w.FormShow();
    QVERIFY(App::ending());
    // A cancelled login leaves no operator, so the status pane shows only its prefix.
    QCOMPARE(dm->LoginId, 0);
    QCOMPARE(w.RzStatusPane2->text(), QString("操作员："));
}

void TestMainWindow::resourceFileMissingStillLogsIn_data() {
    // file is removed from the program folder. junk writes 1000 bytes of 'x' in its place, so the
    // file exists but cannot be loaded. messages are the expected prompts, and skin says whether
    // the picture skin still loads.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("junk");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("skin");
    QTest::newRow("ResIntf missing") << "ResIntf.dll" << false
                                     << QStringList{"程序依赖的文件: \"ResIntf.dll\" 没有找到"} << true;
    QTest::newRow("Resuorce broken") << "Resuorce.dll" << true
                                     << QStringList{"不能加载文件: \"Resuorce.dll\", 可能文件已经损坏"}
                                     << true;
    // A missing hypic.dll produces no message, only plain buttons, while a corrupted one is
    // reported.
    QTest::newRow("no skin") << "hypic.dll" << false << QStringList{} << false;
    QTest::newRow("skin broken") << "hypic.dll" << true
                                 << QStringList{"不能加载文件: \"hypic.dll\", 可能文件已经损坏"} << false;
}

void TestMainWindow::resourceFileMissingStillLogsIn() {
    QFETCH(QString, file);
    QFETCH(bool, junk);
    QFETCH(QStringList, messages);
    QFETCH(bool, skin);
    TestHome home;
    // The removal must succeed, which confirms that TestHome placed the file there.
    QVERIFY(QFile::remove(home.path(file)));
    if (junk) {
        // The QFile closes when it leaves this scope, before the window tries to load it.
        QFile f(home.path(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    dm->ExecSQL("insert into company (userunitname) values ('好运来超市')");
    bool loginShown = false;
    home.prompts.onDialog("Form5", [&](QDialog* d) {
        loginShown = true;
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    TMainFormhy_frm w;
    w.FormShow();
    QCOMPARE(home.prompts.texts(), messages);
    QVERIFY(loginShown);
    QCOMPARE(w.RzStatusPane2->text(), QString("操作员：admin"));
    // PNGButton2 serves as the sample of whether the picture skin was applied.
    QCOMPARE(!w.PNGButton2->ImageNormal.isNull(), skin);
}

void TestMainWindow::closeQuestion_data() {
    // answer is the button returned to the close question. savefile is "missing" for an ini path
    // that does not exist, "other" for an existing temporary folder, or empty for no setting.
    // backupIn says where the copy should appear.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("savefile"); // "missing", "other" or empty
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("backupIn"); // "code", "other" or empty for none
    QTest::newRow("cancel stays") << int(QMessageBox::Cancel) << "" << false << "";
    QTest::newRow("no ends") << int(QMessageBox::No) << "" << true << "";
    QTest::newRow("yes, folder missing") << int(QMessageBox::Yes) << "missing" << true << "code";
    QTest::newRow("yes, no folder set") << int(QMessageBox::Yes) << "" << true << "code";
    QTest::newRow("yes, folder set") << int(QMessageBox::Yes) << "other" << true << "other";
}

void TestMainWindow::closeQuestion() {
    QFETCH(int, answer);
    QFETCH(QString, savefile);
    QFETCH(bool, closes);
    QFETCH(QString, backupIn);
    TestHome home;
    dm->ExecSQL("insert into company (userunitname) values ('好运来超市')");
    QTemporaryDir other;
    // Written Windows-style with backslashes and a trailing separator. The expected message
    // further down names the same folder in native form without the trailing separator.
    if (savefile == "missing") dm->RzRegIniFile1.writeString("savefile", "path", home.path("gone\\away\\"));
    if (savefile == "other") dm->RzRegIniFile1.writeString("savefile", "path", other.path() + "\\");
    // A fixed clock makes the backup folder name predictable: date and time joined with
    // underscores, as in the copy path further down.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)));
    TMainFormhy_frm w;
    // Queued before close so the close question receives this answer. Cancel makes close return
    // false and leaves the program running.
    home.prompts.answers.enqueue(QMessageBox::StandardButton(answer));
    QCOMPARE(w.close(), closes);
    QCOMPARE(App::ending(), closes);

    QVERIFY(!home.prompts.shown.isEmpty());
    QCOMPARE(home.prompts.shown.first().text,
             QString("是否备份后退出\n\n是：备份后退出\n否：直接退出\n取消：继续停留在主界面\n\n"
                     "如果没有设置默认备份在安装目录下的code文件夹下"));
    QCOMPARE(home.prompts.shown.first().caption, QString("提示"));
    QCOMPARE(home.prompts.shown.first().kind, Prompt::Kind::Question);

    // A folder that was set but does not exist falls back to the program's code folder, just as no
    // setting does.
    const QString folder = backupIn == "other" ? other.path() : home.path("code");
    const QString copy = folder + "/2024_03_05 09_07_02/qmsoft.dat";
    if (backupIn.isEmpty()) {
        QCOMPARE(home.prompts.shown.size(), 1);
        QVERIFY(!QFile::exists(copy));
        return;
    }
    // Two prompts: the close question, then the backup result.
    QCOMPARE(home.prompts.shown.size(), 2);
    // The message names the copy, and a set folder that was not there.
    QString told = "数据库备份成功！\n备份文件：" + QDir::toNativeSeparators(copy);
    if (savefile == "missing")
        told += "\n设置的备份路径 " + QDir::toNativeSeparators(home.path("gone/away")) +
                " 不存在（如移动磁盘没有插上），已备份到程序文件夹中。";
    QCOMPARE(home.prompts.shown.last().text, told);
    QCOMPARE(home.prompts.shown.last().caption, QString("系统提示"));
    QVERIFY(QFile::exists(copy));
    // The missing folder is reported but not created.
    QVERIFY(!QDir(home.path("gone")).exists());
    const QMap<QString, int> copied = rowCounts(copy);
    // Checking that pass has rows keeps the next comparison from passing on two empty maps.
    QVERIFY(copied.contains("pass") && copied.value("pass") > 0);
    // The copy must hold the same tables with the same row counts as the live txl.mdb.
    QCOMPARE(copied, rowCounts(home.path("txl.mdb")));
}

void TestMainWindow::backupFailures() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)));
    // A second backup in the same second finds its folder taken.
    QVERIFY(QDir().mkpath(home.path("code/2024_03_05 09_07_02")));
    {
        TMainFormhy_frm w;
        // No answer is queued here, yet close still proceeds to a backup attempt and the window
        // still closes.
        QVERIFY(w.close());
        // Told with the folder that could not be made and why.
        QCOMPARE(home.prompts.lastText(),
                 "不能创建备份路径！\n" + QDir::toNativeSeparators(home.path("code/2024_03_05 09_07_02")) +
                     "：已经存在");
        QCOMPARE(home.prompts.shown.last().caption, QString("提示信息"));
    }
    // A copy that cannot be made is reported as such, and leaves nothing behind.
    App::resetEnding();
    home.prompts.clear();
    // One second later gives a new folder name, so the copy step is reached.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    // With the databases closed the copy fails. Only the prefix is compared because the reason
    // after the colon comes from the failure.
    dm->CloseDatabases();
    TMainFormhy_frm w;
    QVERIFY(w.close());
    QVERIFY2(home.prompts.lastText().startsWith(
                 "数据库备份失败！\n" +
                 QDir::toNativeSeparators(home.path("code/2024_03_05 09_07_03/qmsoft.dat")) + "："),
             qPrintable(home.prompts.lastText()));
    QCOMPARE(home.prompts.shown.last().caption, QString("系统提示"));
    QVERIFY(!QFile::exists(home.path("code/2024_03_05 09_07_03/qmsoft.dat")));
}

void TestMainWindow::exitEndsAtOnce() {
    TestHome home;
    TMainFormhy_frm w;
    w.show();
    // The exit button ends the program directly. The later close then asks nothing and creates no
    // backup folder under code.
    User::click(w.PNGButton9);
    QVERIFY(App::ending());
    QVERIFY(w.close());
    QVERIFY(home.prompts.shown.isEmpty());
    QVERIFY(QDir(home.path("code")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TestMainWindow::remindersOpenFromMainWindow() {
    TestHome home;
    TMainFormhy_frm w;
    dm->LoginId = 2;
    QString caption;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        caption = d->windowTitle();
        // The driver returns at once without touching the dialog. Only its caption matters here.
        return 0;
    });
    w.show();
    User::click(w.PNGButton3);
    QCOMPARE(caption, QString("事件提醒"));
    QVERIFY(home.prompts.shown.isEmpty());
}

// A database of an earlier version: the program reaches the main window, and
// 升级数据库 brings the database up to date.
void TestMainWindow::oldDatabaseStartsAndUpgrades() {
    // false leaves the program unstarted, so txl.mdb can be built from the given table and
    // table.column lists before start() runs. The assertions at the end check that the upgrade
    // brings in the id columns and the numcounxs table named in these lists.
    TestHome home(false);
    OldDatabase::make(
        home.path("txl.mdb"),
        {"kcpd", "jfmx", "spfl", "tceshi", "indication", "hycz", "jchycz", "numcounxs", "cardstate"},
        {"sp.spfl", "sp.id", "khinfo.id", "yewuzhu.id", "yewuc.id", "yewuc.tcds"});
    QVERIFY(home.start());
    dm->ExecSQL("insert into company (userunitname) values ('好运来超市')");
    home.prompts.onDialog("Form5", pressOk("RzBitBtn1"));
    TMainFormhy_frm w;
    w.show();
    w.FormShow();
    QCOMPARE(dm->LoginId, 2);
    QVERIFY(w.windowTitle().endsWith("好运来超市"));
    QString lastLine;
    home.prompts.onDialog("updata_frm", [&](QDialog* d) {
        // Next, then Button1 runs the upgrade. The log's last line is read before the final Next
        // closes the wizard.
        User::click(d, "btnNext");
        User::click(d, "Button1");
        lastLine = d->findChild<QPlainTextEdit*>("mmLog")->toPlainText().split('\n').last();
        User::click(d, "btnNext");
        return d->result();
    });
    // N2 is the menu item that opens updata_frm.
    User::trigger(&w, "N2");
    QCOMPARE(lastLine, QString("***********升级完成*************"));
    QVERIFY(home.prompts.shown.isEmpty());
    for (const char* table : {"sp", "khinfo", "yewuzhu", "yewuc"})
        QVERIFY(Db::columnExists(dm->ADOConnection1(), table, "id"));
    QVERIFY(Db::tableExists(dm->ADOConnection1(), "numcounxs"));
}

void TestMainWindow::mainCommands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("form");
    // Refusal texts differ between commands, with or without the leading 您, so each row carries
    // its own expected text.
    const Guarded rows[] = {
        {"PNGButton2", "kh_jiben_frm", "您没有权限", "kh_jiben_frm"},
        {"PNGButton3", "hytixing_frm", "您没有权限", "hytixing_frm"},
        {"PNGButton4", "hycard_frm", "您没有权限", "hycard_frm"},
        {"PNGButton7", "kc_frm", "没有权限", "kc_frm"},
        {"PNGButton1", "xs_xspos_frm", "没有权限", "xs_xspos_frm"},
        {"PNGButton8", "xs_xs_frm", "没有权限", "xs_xs_frm"},
        {"N4", "logpass_frm", "没有权限", "logpass_frm"},
        {"RzBitBtn5", "jf_xs_frm", "没有权限", "jf_xs_frm"},
    };
    for (const Guarded& g : rows)
        QTest::newRow(g.button) << g.button << g.right << g.refusal << g.form;
}

void TestMainWindow::mainCommands() {
    QFETCH(QString, button);
    QFETCH(QString, right);
    QFETCH(QString, refusal);
    QFETCH(QString, form);
    TestHome home;
    fakeWindows({"kh_jiben_frm", "hytixing_frm", "hycard_frm", "kc_frm", "xs_xspos_frm", "xs_xs_frm",
                 "logpass_frm", "jf_xs_frm"});
    TMainFormhy_frm w;
    w.show();
    // Buttons are found as child widgets and clicked. Names with no such child, such as the menu
    // item N4, are triggered as actions.
    auto press = [&] {
        if (auto* b = w.findChild<QAbstractButton*>(button))
            User::click(b);
        else
            User::trigger(&w, button);
    };
    // As admin (id 2) every command opens its form and shows no prompt.
    dm->LoginId = 2;
    press();
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(g_opened, form.isEmpty() ? QStringList{} : QStringList{form});

    // Refused just this right.
    g_opened.clear();
    // A single logpass row with enable 0 refuses only this right to login 2. The command must then
    // show its refusal and open nothing.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)", {dm->RightId(right)});
    press();
    QCOMPARE(home.prompts.texts(), QStringList{refusal});
    QVERIFY(g_opened.isEmpty());
}

void TestMainWindow::menuCommands() {
    TestHome home;
    // ncount_xs_frm is registered too, yet it is missing from the expected list because
    // PNGButton12 opens nothing without a chosen member.
    fakeWindows({"updata_frm", "Fbackup", "zx_frm", "sp_frm", "ncount_xs_frm"});
    QStringList shell;
    Shell::setOpener([&](const QString& target) {
        shell << target;
        return true;
    });
    TMainFormhy_frm w;
    w.show();
    // These menu items must work even for a login refused every right, so none of them checks a
    // right.
    loginRefusedEverything();
    for (const char* item : {"N2", "N3", "N14", "N15"})
        User::trigger(&w, item);
    // Count-card use needs a member chosen in the member panel.
    User::click(w.PNGButton12);
    QCOMPARE(g_opened, (QStringList{"updata_frm", "Fbackup", "zx_frm", "sp_frm"}));
    QVERIFY(home.prompts.shown.isEmpty());

    // 登陆 again: the status bar shows the new operator.
    home.prompts.onDialog("Form5", [](QDialog* d) {
        // Choosing admin logs back in as id 2, replacing login 3 set earlier.
        User::type(d, "RzComboBox1", "admin");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    User::trigger(&w, "N5");
    QCOMPARE(dm->LoginId, 2);
    QCOMPARE(w.RzStatusPane2->text(), QString("操作员：admin"));

    // 公司信息 changes the caption.
    home.prompts.onDialog("Company_frm", [](QDialog* d) {
        User::paste(User::control(d, "edtName"), "好运来超市"); // Chinese comes by input method
        User::click(d, "btnOK");
        return d->result();
    });
    User::trigger(&w, "N6");
    QVERIFY(w.windowTitle().endsWith("好运来超市"));

    // Backup folder: chosen, written, and the program folder's "code" opened.
    home.prompts.files.enqueue("/srv/backups");
    // N10 stores the folder given by the scripted file dialog under savefile/path in the ini file.
    User::trigger(&w, "N10");
    QCOMPARE(dm->RzRegIniFile1.readString("savefile", "path"), QString("/srv/backups"));
    User::trigger(&w, "N11");
    QCOMPARE(shell, QStringList{App::path("code")});

    // The manual, shipped with a new program folder; a missing one is named.
    QVERIFY(QFile::exists(home.path("help.doc")));
    // Renaming hides the manual so the missing-file message can be checked, and the rename back
    // restores it for the next trigger.
    QVERIFY(QFile::rename(home.path("help.doc"), home.path("help.old")));
    User::trigger(&w, "N13");
    QCOMPARE(home.prompts.lastText(), QString("程序依赖的文件: \"help.doc\" 没有找到"));
    QVERIFY(QFile::rename(home.path("help.old"), home.path("help.doc")));
    User::trigger(&w, "N13");
    QCOMPARE(shell.last(), App::path("help.doc"));
    // Nothing on the desktop opens them: the user is told, for the manual and the folder.
    Shell::setOpener([](const QString&) { return false; });
    home.prompts.clear();
    User::trigger(&w, "N13");
    User::trigger(&w, "N11");
    QCOMPARE(
        home.prompts.texts(),
        (QStringList{"无法打开“" + App::path("help.doc") + "”：此计算机没有能打开它的程序，或它已不存在。",
                     "无法打开“" + App::path("code") + "”：此计算机没有能打开它的程序，或它已不存在。"}));
    // An empty opener puts back the desktop's own opener.
    Shell::setOpener({});
    QVERIFY(!Shell::open(home.path("none.doc"))); // the desktop's opener: a missing file is a failure

    // 登陆 cancelled ends the program.
    home.prompts.onDialog("Form5", pressOk("RzBitBtn2"));
    User::trigger(&w, "N5");
    QVERIFY(App::ending());
}

void TestMainWindow::launcherButtons_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    // An empty refusal marks a button that opens its form even for a login refused every right.
    QTest::addColumn<QString>("refusal"); // empty: no right tested
    QTest::addColumn<QString>("form");
    const struct {
        const char* button;
        const char* caption;
        const char* refusal;
        const char* form;
    } goods[] = {
        {"RzBmpButton1", "入库单", "没有权限", "jinhuo_xs_frm"},
        {"RzBmpButton6", "入库列表", "没有权限", "jinhuo_ck_frm"},
        {"RzBmpButton3", "入库退货单", "没有权限", "gsth_xs_frm"},
        {"RzBmpButton2", "入库退货列表", "没有权限", "gsth_ck_frm"},
        {"RzBmpButton13", "仓间调拨", "没有权限", "diaoboz_frm"},
        {"RzBmpButton5", "仓间调拨列表", "没有权限", "diaoboz_ck_frm"},
        {"RzBmpButton4", "商品库存", "", "kc_frm"},
        {"RzBmpButton19", "库存查看", "", "kc2_frm"},
        {"RzBmpButton11", "商品信息", "没有权限", "sp_jiben_frm"},
        {"RzBmpButton7", "仓库信息", "没有权限", "ck_jiben_frm"},
        {"RzBmpButton8", "供货商信息", "没有权限", "ghs_jiben_frm"},
        {"RzBmpButton9", "员工信息", "没有权限", "ywy_jiben_frm"},
        {"RzBmpButton10", "赠品信息", "没有权限", "jifen_sp_frm"},
        {"RzBmpButton18", "商品赠品转换", "", "ck_dhkc_frm"},
        {"RzBmpButton14", "库存报警", "您没有权限", "warning_frm"},
        {"RzBmpButton12", "供货商往来打款", "没有权限", "ghswldk_frm"},
        {"RzBmpButton15", "拆分商品", "没有权限", "kbcaifen_frm"},
        {"RzBmpButton16", "打包商品", "没有权限", "kbzengjia_frm"},
        {"RzBmpButton17", "拆分普通商品", "没有权限", "cfsp_pt_frm"},
        {"RzBmpButton23", "公司其它收入", "没有权限", "gsqtsr_frm"},
        {"RzBmpButton22", "公司其它支出", "没有权限", "gsqtzc_frm"},
        {"RzBmpButton20", "其它收入列表", "没有权限", "gsqtsrlb_frm"},
        {"RzBmpButton24", "其它支出列表", "没有权限", "gsqtzclb_frm"},
    };
    // Row names carry the page caption because the same button names, such as RzBmpButton1, occur
    // on both pages and QtTest row names must stay apart.
    for (const auto& g : goods)
        QTest::newRow(qPrintable(QString("商品信息 ") + g.caption))
            << "shezhisp_frm" << g.button << g.caption << g.refusal << g.form;
    const struct {
        const char* button;
        const char* caption;
        const char* refusal;
        const char* form;
    } stats[] = {
        {"RzBmpButton1", "会员消费列表", "没有权限", "xs_ck_frm"},
        {"RzBmpButton2", "计次会员消费列表", "没有权限", "ncountxs_ck_frm"},
        {"RzBmpButton3", "财务往来分析", "没有权限", "tj_cwtj_frm"},
        {"RzBmpButton4", "会员充值查询", "没有权限", "chongzhi_ck_frm"},
        {"RzBmpButton5", "会员转账查询", "没有权限", "change_cardmoney_frm"},
        {"RzBmpButton6", "积分查询", "没有权限", "jf_ck_frm"},
        {"RzBmpButton7", "员工提成查询", "您没有权限", "ywy_tcck_frm"},
        {"RzBmpButton49", "进货报表", "您没有权限", "tj_jh_frm"},
        {"RzBmpButton50", "进货明细", "您没有权限", "tj_jhmx_frm"},
        {"RzBmpButton51", "进货统计", "您没有权限", "tj_jhfl_frm"},
        {"RzBmpButton52", "营业报表", "没有权限", "tj_yybb_frm"},
        {"RzBmpButton53", "财务往来查询", "没有权限", "gsccmx_frm"},
        {"RzBmpButton54", "会员消费报表", "没有权限", "tj_frm"},
        {"RzBmpButton55", "会员消费分析", "没有权限", "tj_mx_frm"},
        {"RzBmpButton56", "会员消费统计", "没有权限", "tj_fl_frm"},
    };
    for (const auto& s : stats)
        QTest::newRow(qPrintable(QString("统计查询 ") + s.caption))
            << "tj_hycx_frm" << s.button << s.caption << s.refusal << s.form;
}

void TestMainWindow::launcherButtons() {
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, refusal);
    QFETCH(QString, form);
    TestHome home;
    // A warehouse row is needed because the goods-information button refuses to open without one.
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '主仓库')");
    fakeWindows({form});
    TMainFormhy_frm w;
    w.show();
    // The page opens from the main window without a right, as a user would click.
    auto clickOnPage = [&] {
        home.prompts.onDialog(page, [&](QDialog* d) {
            BmpButton* b = d->findChild<BmpButton*>(button);
            // QVERIFY and QCOMPARE return from their enclosing function. Wrapping them in a void
            // lambda lets them compile inside a driver that returns int. A failure still records
            // the test as failed.
            [&] {
                QVERIFY(b);
                QCOMPARE(b->text(), caption);
                QVERIFY(b->hasBitmaps());
            }();
            // The click is skipped when the button is absent, so a failed lookup does not
            // dereference null.
            if (b) User::click(b);
            // Rejected closes the page after the click.
            return int(QDialog::Rejected);
        });
        // PNGButton5 opens the goods page and PNGButton6 opens the statistics page.
        User::click(page == "shezhisp_frm" ? w.PNGButton5 : w.PNGButton6);
    };
    dm->LoginId = 2;
    clickOnPage();
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(g_opened, QStringList{form});

    g_opened.clear();
    // Refusing every right checks that the page itself still opens and that each button applies
    // its own right.
    loginRefusedEverything();
    clickOnPage();
    if (refusal.isEmpty()) {
        QVERIFY(home.prompts.shown.isEmpty());
        QCOMPARE(g_opened, QStringList{form});
    } else {
        QCOMPARE(home.prompts.texts(), QStringList{refusal});
        QVERIFY(g_opened.isEmpty());
    }
    // Every dialog that appeared had a driver registered for it.
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
}

void TestMainWindow::goodsNeedWarehouse() {
    TestHome home;
    fakeWindows({"sp_jiben_frm"});
    dm->LoginId = 2;
    // The page is built directly here, without the main window.
    Tshezhisp_frm page;
    page.show();
    User::click(page.button("RzBmpButton11"));
    // With admin and no warehouse, the button asks for warehouse information first and opens
    // nothing.
    QCOMPARE(home.prompts.texts(), QStringList{"请先输入仓库信息，再输入产品信息"});
    QVERIFY(g_opened.isEmpty());
    // The right comes first.
    home.prompts.clear();
    // With the right refused and still no warehouse, the refusal is shown instead, so the right is
    // checked before the warehouse.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)",
                {dm->RightId("sp_jiben_frm")});
    User::click(page.button("RzBmpButton11"));
    QCOMPARE(home.prompts.texts(), QStringList{"没有权限"});
    // Clearing every logpass row gives admin all rights back before the warehouse is added.
    dm->ExecSQL("delete from logpass");
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '主仓库')");
    home.prompts.clear();
    User::click(page.button("RzBmpButton11"));
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(g_opened, QStringList{"sp_jiben_frm"});
}

void TestMainWindow::launcherWithoutResources() {
    TestHome home;
    QVERIFY(QFile::remove(home.path("Resuorce.dll")));
    fakeWindows({"kc_frm"});
    dm->LoginId = 2;
    // Constructing the statistics page alone reports the missing Resuorce.dll.
    Ttj_hycx_frm stats;
    QCOMPARE(home.prompts.texts(), QStringList{"程序依赖的文件: \"Resuorce.dll\" 没有找到"});
    // Still usable, with plain buttons.
    Tshezhisp_frm goods;
    goods.show();
    QVERIFY(!goods.button("RzBmpButton4")->hasBitmaps());
    User::click(goods.button("RzBmpButton4"));
    QCOMPARE(g_opened, QStringList{"kc_frm"});
}

// Generates main, which creates the application and runs the private slots in order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
