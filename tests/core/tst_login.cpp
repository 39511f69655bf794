// Rights catalogue, rights test, the login window, the company window and the
// resource files.

#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/platform/app.h"
#include "core/ui/company.h"
#include "core/ui/keptwork.h"
#include "core/ui/log.h"
#include "core/ui/uresourceload.h"
#include "core/ui/windows.h"
#include "otherpc.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Filled by the factories that fakeWindow registers. It lists, in order, the forms the code under
// test asked the registry to open, and each test row that uses it clears it first.
QStringList g_opened; // form names opened through the registry by the fakes below

// Replaces the registry's factory for formName with one that only records the name and returns
// Accepted, so a test can see that a form was asked for without showing it. The lambda captures
// formName by value because it outlives this call.
void fakeWindow(const QString& formName) {
    Windows::registerFactory(formName, [formName](QWidget*, const Windows::Preset&) {
        g_opened << formName;
        return int(QDialog::Accepted);
    });
}

// An empty staff code is stored as a Null QVariant rather than as empty text, so a login without
// staff has Null in ywybianhao.
void addLogin(const QString& name, const QString& password, const QString& staff = {}) {
    dm->ExecSQL("insert into log (name, password, ywybianhao) values (?, ?, ?)",
                {name, password, staff.isEmpty() ? QVariant() : QVariant(staff)});
}

// With no row for the name, the null QVariant converts to 0.
int loginId(const QString& name) {
    return dm->Scalar("select id from log where name = ?", {name}).toInt();
}

// Adds a logpass row with enable 0 for the right looked up by code; rightsTest shows that such a
// row refuses the right, while having no row grants it.
void refuse(int login, const QString& code) {
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, 0)", {login, dm->RightId(code)});
}

// Types a name and password into the login window and presses 确定.
ScriptedPrompts::Driver typeLogin(const QString& name, const QString& password) {
    // After pressing the button, the driver returns the dialog's result. A refused login leaves
    // the window open, so the result is still Rejected, which login() checks.
    return [name, password](QDialog* d) {
        User::type(d, "RzComboBox1", name);
        User::type(d, "RzEdit1", password);
        User::click(d, "RzBitBtn1");
        return d->result();
    };
}

// Creates or truncates the file and fills it with 2048 bytes of 'x', so the file exists but cannot
// load as a resource file; this reaches the broken-file message instead of the missing-file one.
void writeJunk(const QString& path) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QByteArray(2048, 'x'));
}
} // namespace

class TestLogin : public QObject {
    Q_OBJECT
  private slots:
    void catalogueOfNewDatabase();
    void rightsTest();
    void login_data();
    void login();
    void loginWindowKeys();
    void doubleClickAsksForManager_data();
    void doubleClickAsksForManager();
    void companyWindow();
    void resources();
    void resourceErrors_data();
    void resourceErrors();
};

// A new database must hold each listed code exactly once, one level under a top-level folder, with
// no other coded rows. The fixed rows must sit in their folders, and there must be a single admin
// login with no rights rows.
void TestLogin::catalogueOfNewDatabase() {
    TestHome home;
    // Every code that a guarded place tests, once each.
    const QStringList codes{
        "kh_jiben_frm",   "hytixing_frm",    "hycard_frm",        "kc_frm",          "xs_xspos_frm",
        "xs_xs_frm",      "ncount_xs_frm",   "jf_xs_frm",         "logpass_frm",     "MainForm_frm_N7",
        "jinhuo_xs_frm",  "jinhuo_ck_frm",   "gsth_xs_frm",       "gsth_ck_frm",     "diaoboz_frm",
        "diaoboz_ck_frm", "kbcaifen_frm",    "kbzengjia_frm",     "cfsp_pt_frm",     "sp_jiben_frm",
        "ck_jiben_frm",   "ghs_jiben_frm",   "ywy_jiben_frm",     "jifen_sp_frm",    "ghswldk_frm",
        "gsqtzc_frm",     "gsqtsr_frm",      "gsqtsrlb_frm",      "gsqtzclb_frm",    "warning_frm",
        "xs_ck_frm",      "ncountxs_ck_frm", "tj_cwtj_frm",       "chongzhi_ck_frm", "tj_yybb_frm",
        "gsccmx_frm",     "tj_frm",          "tj_mx_frm",         "tj_fl_frm",       "change_cardmoney_frm",
        "jf_ck_frm",      "tj_jh_frm",       "tj_jhmx_frm",       "tj_jhfl_frm",     "ywy_tcck_frm",
        "xs_xs_frm_s",    "xs_xs_frm_price", "xs_xsckdelete_frm", "kcjine"};
    for (const QString& code : codes) {
        QCOMPARE(dm->Scalar("select count(*) from pass where compass = ?", {code}).toInt(), 1);
        // Two levels: every right sits in a folder.
        QCOMPARE(
            dm->Scalar("select f.pid from pass r join pass f on f.id = r.pid where r.compass = ?", {code})
                .toInt(),
            0);
    }
    // Together with the once-each count above, this rules out extra coded rows: the 49 listed
    // codes must give exactly 49 rows with a compass.
    QCOMPARE(dm->Scalar("select count(*) from pass where compass is not null").toInt(), codes.size());
    // Folders 1 and 35 receive the fixed rows below, and both must be top level (pid 0).
    for (int folder : {1, 35})
        QCOMPARE(dm->Scalar("select pid from pass where id = ?", {folder}).toInt(), 0);
    // The rows that the database upgrade would add, where it would add them.
    const struct {
        const char* code;
        const char* name;
        int folder;
    } fixed[] = {{"jf_xs_frm", "积分单据", 35},
                 {"jf_ck_frm", "积分查看", 35},
                 {"tj_yybb_frm", "营业报表", 1},
                 {"kcjine", "不显示库存金额", 35},
                 {"xs_xsckdelete_frm", "删除销售单", 35}};
    // Each fixed row must carry exactly this name and parent folder; q.next() fails the test if
    // the code is absent.
    for (const auto& f : fixed) {
        QSqlQuery q = dm->OpenSQL("select name, pid from pass where compass = ?", {f.code});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString(f.name));
        QCOMPARE(q.value(1).toInt(), f.folder);
    }
    // The only login is id 2, named admin, with a password that reads as empty text. It has no
    // logpass rows, so under the no-row rule checked in rightsTest it holds every right.
    QCOMPARE(dm->Scalar("select count(*) from log").toInt(), 1);
    QSqlQuery q = dm->OpenSQL("select id, name, password, qx from log");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toString(), QString("admin"));
    QCOMPARE(q.value(2).toString(), QString(""));
    QCOMPARE(q.value(3).toString(), QString("a"));
    QCOMPARE(dm->Scalar("select count(*) from logpass").toInt(), 0);
}

// HasRight grants a right when the login has no logpass row for it and otherwise follows that
// row's enable; the right id -1 is refused.
void TestLogin::rightsTest() {
    TestHome home;
    const int kc = dm->RightId("kc_frm");
    QVERIFY(!dm->HasRight(2, -1));
    QVERIFY(dm->HasRight(2, kc)); // no row: granted
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)", {kc});
    QVERIFY(!dm->HasRight(2, kc));
    // Setting enable to 1 on the stored row grants the right again, so the flag is read, not just
    // whether a row exists.
    dm->ExecSQL("update logpass set enable = 1");
    QVERIFY(dm->HasRight(2, kc));
    // A right added after the assignment has no row: granted.
    dm->ExecSQL("insert into pass (pid, name, compass) values (1, '新权限', 'new_frm')");
    QVERIFY(dm->HasRight(2, dm->RightId("new_frm")));

    // A code missing from the catalogue refuses with the place's own text.
    dm->LoginId = 2;
    QCOMPARE(dm->RightId("no_such_frm"), -1);
    // With RightId -1 the check fails and shows the text passed in. The granted kc_frm check below
    // shows nothing, so the prompt count stays at 1.
    QVERIFY(!dm->CheckRight("no_such_frm", "没有权限"));
    QCOMPARE(home.prompts.texts(), QStringList{"没有权限"});
    QVERIFY(dm->CheckRight("kc_frm", "没有权限"));
    QCOMPARE(home.prompts.shown.size(), 1);
}

// Each row types a name and password into the login window. message is the single prompt expected
// (empty when the login succeeds), and staff is the LoginStaffCode expected afterwards.
void TestLogin::login_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: logged in
    QTest::addColumn<QString>("staff");
    QTest::newRow("fresh admin") << "admin"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("unknown name") << "nobody"
                                  << ""
                                  << "您输入的用户名有错误"
                                  << "";
    QTest::newRow("empty name") << ""
                                << ""
                                << "您输入的用户名有错误"
                                << "";
    QTest::newRow("wrong password") << "clerk"
                                    << "nope"
                                    << "您输入的密码有错误"
                                    << "";
    // The stored password is 'Secret', so a typed 'secret' must fail: passwords compare by letter
    // case.
    QTest::newRow("password letter case") << "clerk"
                                          << "secret"
                                          << "您输入的密码有错误"
                                          << "";
    // A password made of quotes and SQL text is compared as plain text and fails like any other
    // wrong password.
    QTest::newRow("password with quote") << "clerk"
                                         << "' or '1'='1"
                                         << "您输入的密码有错误"
                                         << "";
    QTest::newRow("clerk") << "clerk"
                           << "Secret"
                           << ""
                           << "YWY7";
    // login() inserts 'night' with a Null password, and an empty typed password must match it.
    QTest::newRow("no password set") << "night"
                                     << ""
                                     << ""
                                     << "";
}

void TestLogin::login() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, staff);
    TestHome home;
    addLogin("clerk", "Secret", "YWY7");
    dm->ExecSQL("insert into log (name) values ('night')"); // a Null password is the empty one
    home.prompts.onDialog("Form5", typeLogin(name, password));
    const int result = Windows::showModal(Form5, nullptr);
    // No row ends the program, not even a refused one; only Esc and 取消 do that, as loginWindowKeys
    // checks.
    QVERIFY(!App::ending());
    if (!message.isEmpty()) {
        QCOMPARE(home.prompts.texts(), QStringList{message});
        QCOMPARE(result, int(QDialog::Rejected)); // the window stayed open
        QCOMPARE(dm->LoginId, 0);
        return;
    }
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dm->LoginId, loginId(name));
    QCOMPARE(dm->LoginName, name);
    QCOMPARE(dm->LoginStaffCode, staff);
    // The fresh admin row has id 2, as catalogueOfNewDatabase checks.
    if (name == "admin") QCOMPARE(dm->LoginId, 2);
}

void TestLogin::loginWindowKeys() {
    TestHome home;
    addLogin("clerk", "pw");
    // The names in table order, the first chosen; Enter in the password edit logs in.
    home.prompts.onDialog("Form5", [](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>("RzComboBox1");
        // QCOMPARE returns from the enclosing function when it fails, so the checks run in a void
        // lambda; the driver itself must return an int.
        [&] {
            QCOMPARE(d->windowTitle(), QString("登陆"));
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->itemText(1), QString("clerk"));
            QCOMPARE(combo->currentText(), QString("admin"));
        }();
        // Enter in the password edit logs in with the name already chosen, admin, and the empty
        // password.
        User::key(User::control(d, "RzEdit1"), Qt::Key_Return);
        return d->result();
    });
    QCOMPARE(Windows::showModal(Form5, nullptr), int(QDialog::Accepted));
    QCOMPARE(dm->LoginName, QString("admin"));

    // Esc in the password edit, and 取消, end the program at once.
    for (const bool esc : {true, false}) {
        // The previous pass left the ending flag set, so it is cleared first; otherwise
        // App::ending() would not show which key ended the program.
        App::resetEnding();
        home.prompts.onDialog("Form5", [esc](QDialog* d) {
            if (esc)
                User::key(User::control(d, "RzEdit1"), Qt::Key_Escape);
            else
                User::click(d, "RzBitBtn2");
            return d->result();
        });
        QCOMPARE(Windows::showModal(Form5, nullptr), int(QDialog::Rejected));
        QVERIFY(App::ending());
        QCOMPARE(App::exitCode(), 0);
    }
    // Form5 is null again once the modal window has closed and the program is ending.
    QVERIFY(Form5 == nullptr);
}

// messages lists the prompts expected during the manager check, and opened says whether the
// manager form was asked for. An empty name stands for pressing 取消 in the check window.
void TestLogin::doubleClickAsksForManager_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("opened");
    QTest::newRow("manager") << "boss"
                             << "Boss1" << QStringList{} << true;
    QTest::newRow("admin") << "admin"
                           << "" << QStringList{} << true;
    // clerk types the right password, but refuse() has disabled logpass_frm for that login.
    QTest::newRow("refused the right") << "clerk"
                                       << "pw" << QStringList{"没有权限"} << false;
    QTest::newRow("wrong password") << "boss"
                                    << "boss1" << QStringList{"您输入的密码有错误"} << false;
    QTest::newRow("unknown") << "who"
                             << "" << QStringList{"您输入的用户名有错误"} << false;
    QTest::newRow("cancelled") << ""
                               << "" << QStringList{} << false;
}

// A double click on the login window asks for a manager login in LogCheck_frm. The form opens
// through the registry only when that login passes and holds logpass_frm. Either way, the login
// window then logs in as admin.
void TestLogin::doubleClickAsksForManager() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QStringList, messages);
    QFETCH(bool, opened);
    TestHome home;
    // The fake stands in for the real form, so only the request is recorded. g_opened is global
    // and is cleared for each data row.
    fakeWindow("logpass_frm");
    g_opened.clear();
    addLogin("boss", "Boss1");
    addLogin("clerk", "pw");
    refuse(loginId("clerk"), "logpass_frm");

    bool asked = false;
    home.prompts.onDialog("LogCheck_frm", [&](QDialog* d) {
        asked = true;
        if (name.isEmpty()) {
            User::click(d, "RzBitBtn2");
            return d->result();
        }
        User::type(d, "RzEdit1", name);
        User::type(d, "RzEdit2", password);
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("Form5", [](QDialog* d) {
        // The double click lands 5 pixels from the left edge and 40 above the bottom edge; asked
        // must become true, so the check window has to open from there.
        QTest::mouseDClick(d, Qt::LeftButton, {}, QPoint(5, d->height() - 40));
        // The login window is still waiting afterwards.
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QCOMPARE(Windows::showModal(Form5, nullptr), int(QDialog::Accepted));
    QVERIFY(asked);
    QCOMPARE(home.prompts.texts(), messages);
    QCOMPARE(g_opened, opened ? QStringList{"logpass_frm"} : QStringList{});
    QCOMPARE(dm->LoginName, QString("admin")); // checking a manager does not log in
}

// The company window keeps a single row. The first OK inserts it, later OKs edit it, and 取消 writes
// nothing.
void TestLogin::companyWindow() {
    TestHome home;
    QCOMPARE(Company::name(), QString());
    // Builds a driver that pastes four values into the name, contact, address and phone edits, in
    // that order, then presses OK or Cancel.
    auto fill = [](const QStringList& values, bool ok) {
        return [values, ok](QDialog* d) {
            const char* edits[] = {"edtName", "edtContact", "edtAddr", "edtTel"};
            for (int i = 0; i < 4; ++i)
                User::paste(User::control(d, edits[i]), values.at(i)); // Chinese comes by input method
            User::click(d, ok ? "btnOK" : "btnCancel");
            return d->result();
        };
    };
    home.prompts.onDialog("Company_frm", fill({"好运来超市", "王芳", "人民路1号", "0571-1234"}, true));
    QCOMPARE(Windows::open("Company_frm"), int(QDialog::Accepted));
    QCOMPARE(Company::name(), QString("好运来超市"));

    // The window shows the row, and a change edits it rather than adding one.
    home.prompts.onDialog("Company_frm", [](QDialog* d) {
        // The check runs in a void lambda because QCOMPARE returns on failure, while the driver
        // must return an int.
        [&] { QCOMPARE(d->findChild<QLineEdit*>("edtTel")->text(), QString("0571-1234")); }();
        User::paste(User::control(d, "edtName"), "好运来二店"); // Chinese comes by input method
        User::click(d, "btnOK");
        return d->result();
    });
    Windows::open("Company_frm");
    // Cancel after pasting leaves the row untouched, so the name stays the second one set and the
    // row count stays 1.
    home.prompts.onDialog("Company_frm", fill({"丢弃", "", "", ""}, false));
    Windows::open("Company_frm");
    QCOMPARE(dm->Scalar("select count(*) from company").toInt(), 1);
    const CompanyInfo c = Company::read();
    QCOMPARE(c.userunitname, QString("好运来二店"));
    QCOMPARE(c.Contact, QString("王芳"));
    QCOMPARE(c.Address, QString("人民路1号"));

    // Another PC changes the phone while the window is open here: the contact
    // changed here keeps it; the phone changed at both is told and not written.
    QString phoneShown;
    // The other PC writes Phone while the window is open, and only Contact changes here. Both
    // changes survive and the window accepts.
    home.prompts.onDialog("Company_frm", [&](QDialog* d) {
        OtherPc::exec("update company set Phone = '0571-5555'");
        User::paste(User::control(d, "edtContact"), "李明");
        User::click(d, "btnOK");
        return d->result();
    });
    QCOMPARE(Windows::open("Company_frm"), int(QDialog::Accepted));
    // Here both sides change Phone. OK shows one changed-text message naming the field and leaves
    // the window open with the other PC's phone in the edit; 取消 then closes it Rejected.
    home.prompts.onDialog("Company_frm", [&](QDialog* d) {
        OtherPc::exec("update company set Phone = '0571-6666'");
        User::type(d, "edtTel", "0571-7777");
        User::click(d, "btnOK");
        phoneShown = d->findChild<QLineEdit*>("edtTel")->text();
        User::click(d, "btnCancel");
        return d->result();
    });
    QCOMPARE(Windows::open("Company_frm"), int(QDialog::Rejected));
    QCOMPARE(home.prompts.texts(), QStringList{KeptWork::message(RecordEdit::ChangedText, {"电话"})});
    QCOMPARE(phoneShown, QString("0571-6666"));
    // The contact set earlier stays, and Phone holds the other PC's latest value, not the one
    // typed here.
    QCOMPARE(dm->Scalar("select Contact || '/' || Phone from company").toString(), QString("李明/0571-6666"));
}

void TestLogin::resources() {
    TestHome home;
    QString error;
    // LoadResources reports failure through its return value and sets the error text, which is
    // printed if the check fails.
    QVERIFY2(UResourceLoad::LoadResources(&error), qPrintable(error));
    for (const char* name : {"SPLASHBMP", "LOGINBMP", "TAB_UP", "TAB_DOWN", "BUTTON_UP", "BUTTON_DOWN"})
        QVERIFY2(!UResourceLoad::bitmap(name).isNull(), name);
    // The edition name comes from ResIntf.dll and replaces the one of Resuorce.dll.
    ResourceLibrary version("ResIntf.dll");
    QVERIFY(version.load());
    // VerInfo is read as text; the field after the first '=' must equal the softvernew value.
    const QString verInfo = QString::fromUtf8(version.data("TEXT", "VerInfo")).trimmed();
    QCOMPARE(UResourceLoad::oemValue("softvernew"), verInfo.section('=', 1));
    QVERIFY(!UResourceLoad::oemValue("softvernew").isEmpty());
    QCOMPARE(UResourceLoad::oemValue("company1"), QString("岚樟软件公司"));
    QVERIFY(!UResourceLoad::oemValue("QQ").isEmpty());
    QVERIFY(!UResourceLoad::goodsFieldDef().isEmpty());
}

// Each row either removes one of the two resource files or replaces it with junk, and names the
// exact error text LoadResources must return.
void TestLogin::resourceErrors_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("junk"); // there but not a resource file
    QTest::addColumn<QString>("error");
    QTest::newRow("Resuorce missing")
        << "Resuorce.dll" << false << "程序依赖的文件: \"Resuorce.dll\" 没有找到";
    QTest::newRow("ResIntf missing") << "ResIntf.dll" << false << "程序依赖的文件: \"ResIntf.dll\" 没有找到";
    QTest::newRow("Resuorce broken") << "Resuorce.dll" << true
                                     << "不能加载文件: \"Resuorce.dll\", 可能文件已经损坏";
    QTest::newRow("ResIntf broken") << "ResIntf.dll" << true
                                    << "不能加载文件: \"ResIntf.dll\", 可能文件已经损坏";
}

void TestLogin::resourceErrors() {
    QFETCH(QString, file);
    QFETCH(bool, junk);
    QFETCH(QString, error);
    TestHome home;
    // Junk keeps the file present, so the cannot-load text is expected. Removal must succeed, so
    // that the not-found text is the one reached.
    if (junk)
        writeJunk(home.path(file));
    else
        QVERIFY(QFile::remove(home.path(file)));
    QString text;
    // A failed load returns false and sets the text to the message for the first file it could not
    // use.
    QVERIFY(!UResourceLoad::LoadResources(&text));
    QCOMPARE(text, error);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
