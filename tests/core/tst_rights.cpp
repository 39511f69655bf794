// Users and rights: hashed passwords and the login, the list of logins with
// its add and edit dialogs, the rights of one login, and the catalogue's own
// dialogs.

#include "core/data/dm.h"
#include "core/data/password.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/keptwork.h"
#include "core/ui/log.h"
#include "core/ui/logpass.h"
#include "core/ui/permission.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "otherpc.h"
#include "testhome.h"
#include "typing.h"
#include "user.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace {
// Several rows may share a name, so the lowest id is taken.
int loginId(const QString& name) {
    return dm->Scalar("select id from log where name = ? order by id", {name}).toInt();
}

// Reads the stored form as it is: plain text, a hash, or empty.
QString storedPassword(int id) {
    return dm->Scalar("select password from log where id = ?", {id}).toString();
}

// Any query giving one integer fits, not just counts; assignRights reads a passid through it.
int count(const QString& sql, const QVariantList& params = {}) {
    return dm->Scalar(sql, params).toInt();
}

// Looks a right up in the catalogue by the name shown for it.
int rightId(const QString& name) {
    return dm->Scalar("select id from pass where name = ?", {name}).toInt();
}

// Runs a driver's checks (a failed check leaves them early) and gives the window's result.
ScriptedPrompts::Driver driver(std::function<void(QDialog*)> steps) {
    // A failed QVERIFY or QCOMPARE returns from `steps` early and leaves the window open, so an
    // open window counts as Rejected. A window that the steps closed gives its own result.
    return [steps](QDialog* d) {
        steps(d);
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    };
}

QTreeWidget* tree(QWidget* w, const char* name) {
    auto* t = w->findChild<QTreeWidget*>(name);
    // A function returning a pointer cannot use QVERIFY, which expands to a bare return, so a
    // missing tree stops the whole run.
    if (!t) qFatal("no tree %s", name);
    return t;
}

QTreeWidgetItem* node(QTreeWidget* t, const QString& text) {
    // Matches the exact text at any depth. When several nodes match, the first found is used, and
    // none gives nullptr.
    const QList<QTreeWidgetItem*> found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks a node's text with the mouse, as a user selects it.
void clickNode(QTreeWidget* t, QTreeWidgetItem* n) {
    // A failed check here returns from this helper only; the failure is recorded and the caller
    // goes on.
    QVERIFY(n);
    // Scrolling first puts visualItemRect inside the viewport, where the click can reach the node.
    t->scrollToItem(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
    QCOMPARE(t->currentItem(), n);
}

// Right-clicks the tree over the selected node: its pop-up opens with its
// items set, then closes again.
void popup(QWidget* window, QTreeWidget* t) {
    // With no current node, the click goes near the top-left corner of the viewport, at (2, 2).
    const QPoint at = t->currentItem() ? t->visualItemRect(t->currentItem()).center() : QPoint(2, 2);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, t->viewport()->mapToGlobal(at));
    // sendEvent delivers at once, so the menu is already open when the next line looks for it.
    QApplication::sendEvent(t->viewport(), &e);
    auto* menu = window->findChild<QMenu*>("PopupMenu1");
    QVERIFY(menu && menu->isVisible());
    // Hiding the menu lets the following trigger run without a menu left open over the window.
    menu->hide();
}

// Selects a node, then pops the tree's menu up and chooses an item.
void choose(QWidget* window, QTreeWidget* t, const QString& nodeText, const char* action) {
    clickNode(t, node(t, nodeText));
    popup(window, t);
    // The popup has just been opened over this node, so the action works on that selection.
    User::trigger(window, action);
}

// Ticks or unticks a node with the space bar, as a user does.
void tick(QTreeWidget* t, const QString& text, bool on) {
    QTreeWidgetItem* n = node(t, text);
    clickNode(t, n);
    const Qt::CheckState wanted = on ? Qt::Checked : Qt::Unchecked;
    // At most two presses, so a node that never reaches the wanted state ends the loop, and the
    // check below fails instead of hanging.
    for (int i = 0; i < 2 && n->checkState(0) != wanted; ++i)
        User::key(t, Qt::Key_Space);
    QCOMPARE(n->checkState(0), wanted);
}

// The names of the second-level nodes that are ticked, or unticked.
QStringList rights(QTreeWidget* t, bool ticked) {
    // Only children of top-level nodes are looked at; folders themselves and any deeper nodes are
    // left out.
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j) {
            // A partly checked node counts as unticked.
            const QTreeWidgetItem* n = t->topLevelItem(i)->child(j);
            if ((n->checkState(0) == Qt::Checked) == ticked) out << n->text(0);
        }
    return out;
}

QStringList topNodes(QTreeWidget* t) {
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        out << t->topLevelItem(i)->text(0);
    return out;
}

// Answers the staff picker with the row of `code`.
void pickStaff(TestHome& home, const QString& code) {
    home.prompts.onDialog("ywy_jiben_frm1", [code](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // All rows are fetched first, so a code further down the list is shown and can be found.
        grid->fetchAll();
        for (int r = 0; r < grid->rowCountShown(); ++r) {
            // Rows of other codes are passed over. A row with the code is selected and chosen with
            // Return.
            if (grid->value(r, "bianhao").toString() != code) continue;
            grid->selectViewRow(r);
            User::key(grid, Qt::Key_Return);
        }
        // The picker's own result is handed back.
        return d->result();
    });
}

// Opens the list of logins and runs `steps` in it.
void inLoginList(TestHome& home, std::function<void(QDialog*)> steps) {
    // The driver is registered before the window opens, so it is in place when the window shows.
    home.prompts.onDialog("logpass_frm", driver(std::move(steps)));
    Windows::open("logpass_frm");
}

// Opens the rights window of `login` from the list and runs `steps` in it.
void inRights(TestHome& home, const QString& login, std::function<void(QDialog*)> steps) {
    home.prompts.onDialog("permission_frm", driver(std::move(steps)));
    // The list is opened with a driver that selects the login and presses RzBitBtn2. That opens
    // the rights window, which the driver registered just before handles.
    inLoginList(home, [login](QDialog* d) {
        clickNode(tree(d, "RzTreeView1"), node(tree(d, "RzTreeView1"), login));
        User::click(d, "RzBitBtn2");
    });
}

// Types a name and password into the login window and presses 确定.
int logIn(TestHome& home, const QString& name, const QString& password) {
    // With a wrong password the window stays open, and the driver reports Rejected.
    home.prompts.onDialog("Form5", driver([name, password](QDialog* d) {
                              User::fill(d, "RzComboBox1", name);
                              User::fill(d, "RzEdit1", password);
                              User::click(d, "RzBitBtn1");
                          }));
    // Gives Accepted only when the login window closed itself after 确定.
    return Windows::showModal(Form5, nullptr);
}

void insertLogin(const QString& name, const QString& password) {
    // The password is stored as given, unhashed, as an older database holds it.
    dm->ExecSQL("insert into log (name, password) values (?, ?)", {name, password});
}

// Makes every statement of `what` on `table` fail, as a locked or damaged database would.
void failOn(const QString& table, const QString& what) {
    // The SQLite trigger aborts each matching statement with 磁盘已满, which the tests look for in the
    // error shown. The trigger's name depends only on the table, so a table can take one such
    // trigger.
    dm->ExecSQL(QString("create trigger fail_%1 before %2 on %1 begin select raise(abort, '磁盘已满'); end")
                    .arg(table, what));
}
} // namespace

// Each private slot is a test run by QTest, and a slot ending in _data supplies the rows of its
// namesake.
class TestRights : public QObject {
    Q_OBJECT
  private slots:
    void passwordRules_data();
    void passwordRules();
    void hashIsSaltedAndQuick();
    void loginStoresPlainTextHashed();
    void loginTriesEveryRowOfTheName();
    void addLogin();
    void addLoginRefusesBadNames_data();
    void addLoginRefusesBadNames();
    void loginStaffDeletedMeanwhile_data();
    void loginStaffDeletedMeanwhile();
    void listButtonsAndPopup();
    void editLogin_data();
    void editLogin();
    void editRefusesAnotherLoginsName();
    void deleteLogin();
    void deleteLoginFailureRollsBack();
    void assignRights();
    void assignFailureKeepsTheOldRows();
    void otherPcChangesSurvive();
    void deleteFromCatalogue();
    void catalogueAddAndEditKeepTicks();
    void editCatalogueRow();
};

void TestRights::passwordRules_data() {
    QTest::addColumn<QString>("stored"); // "#x": the hash of x
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("no password, none typed") << ""
                                             << "" << true;
    QTest::newRow("no password, one typed") << ""
                                            << "x" << false;
    QTest::newRow("hash, right") << "#Secret"
                                 << "Secret" << true;
    QTest::newRow("hash, letter case") << "#Secret"
                                       << "secret" << false;
    QTest::newRow("hash, none typed") << "#Secret"
                                      << "" << false;
    QTest::newRow("hash, the hash itself typed") << "#Secret"
                                                 << "=" << false;
    // A stored value not in the hashed form is compared as plain text, with letter case counting.
    QTest::newRow("older plain text") << "Secret"
                                      << "Secret" << true;
    QTest::newRow("older plain text, letter case") << "Secret"
                                                   << "SECRET" << false;
    QTest::newRow("chinese password") << "#密码123"
                                      << "密码123" << true;
    QTest::newRow("damaged hash") << "pbkdf2-sha256$x$y$z"
                                  << "x" << false;
}

void TestRights::passwordRules() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    // A hash carries its own salt, so it is made at run time from the text after the #.
    if (stored.startsWith('#')) stored = Password::hash(stored.mid(1));
    // The = stands for typing the stored hash itself, which must not count as the password.
    if (typed == "=") typed = stored;
    QCOMPARE(Password::matches(stored, typed), matches);
}

void TestRights::hashIsSaltedAndQuick() {
    QElapsedTimer t;
    t.start();
    // "!" is no character of the stored form, so the password cannot turn up in it by chance.
    const QString a = Password::hash("pw!");
    // Hashing one password must take under 300 ms, and the time taken is printed on failure.
    QVERIFY2(t.elapsed() < 300, qPrintable(QString::number(t.elapsed())));
    const QString b = Password::hash("pw!");
    QVERIFY(Password::isHashed(a));
    QVERIFY(a != b); // a salt of its own for each
    QVERIFY(!a.contains("pw!"));
    QVERIFY(a.size() > 50); // longer than the old Text(50), kept whole
    // An empty password stays empty, the form that the no-password rows compare against.
    QCOMPARE(Password::hash(""), QString(""));
    // The edit of a login: empty keeps, one blank clears, anything else replaces.
    QCOMPARE(Password::fromEdit("", a), a);
    QCOMPARE(Password::fromEdit(" ", a), QString(""));
    // Two blanks are a password, not a clear; only exactly one blank empties it.
    QVERIFY(Password::matches(Password::fromEdit("  ", a), "  "));
    QVERIFY(Password::matches(Password::fromEdit("new", a), "new"));
}

void TestRights::loginStoresPlainTextHashed() {
    TestHome home;
    insertLogin("clerk", "Secret"); // as an older database holds it
    const int clerk = loginId("clerk");
    // A wrong letter case fails, the message appears, and the stored text is untouched.
    QCOMPARE(logIn(home, "clerk", "secret"), int(QDialog::Rejected));
    QCOMPARE(home.prompts.texts(), QStringList{"您输入的密码有错误"});
    QCOMPARE(storedPassword(clerk), QString("Secret")); // a wrong password changes nothing

    // The first right login rewrites the plain text as a hash, and the next login leaves that hash
    // as it is.
    QCOMPARE(logIn(home, "clerk", "Secret"), int(QDialog::Accepted));
    QCOMPARE(dm->LoginId, clerk);
    const QString stored = storedPassword(clerk);
    QVERIFY(Password::isHashed(stored));
    QVERIFY(Password::matches(stored, "Secret"));
    QCOMPARE(logIn(home, "clerk", "Secret"), int(QDialog::Accepted));
    QCOMPARE(storedPassword(clerk), stored); // hashed once

    // The first login keeps its empty password.
    QCOMPARE(logIn(home, "admin", ""), int(QDialog::Accepted));
    // The admin row has id 2 in the test database.
    QCOMPARE(dm->LoginId, 2);
    QCOMPARE(storedPassword(2), QString(""));
    // Still only the message from the first attempt, so no later login showed any.
    QCOMPARE(home.prompts.texts(), QStringList{"您输入的密码有错误"});
}

void TestRights::loginTriesEveryRowOfTheName() {
    TestHome home;
    insertLogin("twin", "first");
    // The second twin row holds a hash and a staff code; the first holds plain text.
    dm->ExecSQL("insert into log (name, password, ywybianhao) values ('twin', ?, 'YWY2')",
                {Password::hash("second")});
    // Every row named twin is tried. "second" matches the later row, so the id is the highest and
    // that row's staff code comes along.
    const Password::Match m = Password::findLogin("twin", "second");
    QVERIFY(m.knownName);
    QCOMPARE(m.id, dm->Scalar("select max(id) from log").toInt());
    QCOMPARE(m.staffCode, QString("YWY2"));
    QCOMPARE(Password::findLogin("twin", "first").id, loginId("twin"));
    // A name that exists but with no matching password gives id 0. An unknown name also clears
    // knownName.
    QCOMPARE(Password::findLogin("twin", "third").id, 0);
    QVERIFY(!Password::findLogin("nobody", "").knownName);
}

void TestRights::addLogin() {
    TestHome home;
    // Two staff members for the picker, which pickStaff answers with YWY7.
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '李娜'), ('YWY8', '王强')");
    pickStaff(home, "YWY7");
    QStringList shownAfter;
    home.prompts.onDialog("logpass_add_frm", driver([](QDialog* d) {
                              QCOMPARE(d->windowTitle(), QString("添加登陆用户"));
                              User::fill(d, "pname", "收银员");
                              // Enter moves on to the next field.
                              User::key(User::control(d, "pname"), Qt::Key_Return);
                              QCOMPARE(QApplication::focusWidget(), User::control(d, "pass"));
                              User::fill(d, "pass", "pw1");
                              User::fill(d, "beizhu", "早班");
                              // Clicking the staff field opens the picker. The field then shows
                              // the name, while the code is kept behind it.
                              User::click(d, "ywybh");
                              QCOMPARE(qobject_cast<QLineEdit*>(User::control(d, "ywybh"))->text(),
                                       QString("李娜"));
                              User::click(d, "RzBitBtn1");
                          }));
    inLoginList(home, [&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("权限管理"));
        // RzBitBtn1 in the list opens the add window driven above, and the tree is read once it
        // closes.
        User::click(d, "RzBitBtn1");
        shownAfter = topNodes(tree(d, "RzTreeView1"));
        const QTreeWidgetItem* n = node(tree(d, "RzTreeView1"), "收银员");
        QVERIFY(n);
        // Each node keeps its login id, as text, under UserRole.
        QCOMPARE(n->data(0, Qt::UserRole).toString(), QString::number(loginId("收银员")));
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    // The new login is listed after admin.
    QCOMPARE(shownAfter, (QStringList{"admin", "收银员"}));
    QSqlQuery q = dm->OpenSQL("select name, password, memo, ywybianhao, qx from log where name = '收银员'");
    QVERIFY(q.next());
    // The password is stored hashed, the memo and staff code as typed and picked, and qx is left
    // null.
    QVERIFY(Password::isHashed(q.value(1).toString()));
    QVERIFY(Password::matches(q.value(1).toString(), "pw1"));
    QCOMPARE(q.value(2).toString(), QString("早班"));
    QCOMPARE(q.value(3).toString(), QString("YWY7"));
    QVERIFY(q.value(4).isNull());
    q.finish();
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());

    // The new login logs in with its password.
    QCOMPARE(logIn(home, "收银员", "pw1"), int(QDialog::Accepted));
    // Logging in takes the staff code from the login row.
    QCOMPARE(dm->LoginStaffCode, QString("YWY7"));
}

void TestRights::addLoginRefusesBadNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Names are compared without regard to letter case.
    QTest::newRow("taken") << "admin"
                           << "登陆账号不能重复";
    QTest::newRow("taken, other letter case") << "ADMIN"
                                              << "登陆账号不能重复";
    QTest::newRow("empty") << ""
                           << "请输入用户名";
    // A name of blanks counts as empty.
    QTest::newRow("blanks") << "   "
                            << "请输入用户名";
}

void TestRights::addLoginRefusesBadNames() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestHome home;
    int result = -1;
    home.prompts.onDialog("logpass_add_frm", [&](QDialog* d) {
        User::fill(d, "pname", name);
        User::fill(d, "pass", "pw");
        User::click(d, "RzBitBtn1");
        // 99 marks a window still open after 确定, so the user could correct the name; RzBitBtn2
        // then closes it.
        result = d->isVisible() ? 99 : d->result(); // still open: the user may correct it
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    inLoginList(home, [](QDialog* d) { User::click(d, "RzBitBtn1"); });
    QCOMPARE(result, 99);
    QCOMPARE(home.prompts.texts(), QStringList{message});
    // Only the first login remains in the table.
    QCOMPARE(count("select count(*) from log"), 1);
}

void TestRights::loginStaffDeletedMeanwhile_data() {
    QTest::addColumn<bool>("adding");
    QTest::newRow("添加") << true;
    QTest::newRow("修改") << false;
}

// The staff member chosen for a login deleted at another PC before 确定:
// refused naming it, nothing written, the editor open; a login whose stored
// staff member is gone keeps it when only the memo is changed.
void TestRights::loginStaffDeletedMeanwhile() {
    QFETCH(bool, adding);
    TestHome home;
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '李娜'), ('YWY8', '王强')");
    insertLogin("clerk", "");
    // The staff code of clerk points to a staff member who is not in the table.
    dm->ExecSQL("update log set ywybianhao = 'YWY9' where name = 'clerk'"); // deleted long ago
    pickStaff(home, "YWY8");
    QStringList refused;
    bool stayed = false;
    home.prompts.onDialog(adding ? "logpass_add_frm" : "logpass_modf_frm", driver([&](QDialog* d) {
                              if (adding) User::fill(d, "pname", "收银员");
                              // The picker chooses YWY8, and another PC deletes that row before 确定
                              // is pressed.
                              User::click(d, "ywybh");
                              OtherPc::exec("delete from yewuyuan where bianhao = 'YWY8'");
                              User::click(d, "RzBitBtn1");
                              // The messages are read while the window is still open, and it is
                              // then closed with RzBitBtn2.
                              refused = home.prompts.texts();
                              stayed = d->isVisible();
                              User::click(d, "RzBitBtn2");
                          }));
    inLoginList(home, [&](QDialog* d) {
        // Adding opens from RzBitBtn1, editing from the popup's N2 on clerk.
        if (adding)
            User::click(d, "RzBitBtn1");
        else
            choose(d, tree(d, "RzTreeView1"), "clerk", "N2");
    });
    QCOMPARE(refused, QStringList{"员工“王强”（YWY8）已不存在，请重新选择"});
    QVERIFY(stayed);
    // Still just admin and clerk, and no row names YWY8.
    QCOMPARE(count("select count(*) from log"), 2);
    QCOMPARE(count("select count(*) from log where ywybianhao = 'YWY8'"), 0);

    home.prompts.clear();
    // Only the memo is changed this time, so the missing YWY9 is not checked again and stays in
    // place.
    home.prompts.onDialog("logpass_modf_frm", driver([](QDialog* d) {
                              User::fill(d, "beizhu", "晚班");
                              User::click(d, "RzBitBtn1");
                          }));
    inLoginList(home, [](QDialog* d) { choose(d, tree(d, "RzTreeView1"), "clerk", "N2"); });
    QCOMPARE(home.prompts.texts(), QStringList{"修改成功"});
    QCOMPARE(dm->Scalar("select memo || '|' || ywybianhao from log where name = 'clerk'").toString(),
             QString("晚班|YWY9"));
}

void TestRights::listButtonsAndPopup() {
    TestHome home;
    insertLogin("clerk", "");
    insertLogin("boss", "");
    dm->LoginId = loginId("clerk"); // the current login may be deleted too
    inLoginList(home, [](QDialog* d) {
        QTreeWidget* t = tree(d, "RzTreeView1");
        QCOMPARE(topNodes(t), (QStringList{"admin", "clerk", "boss"}));
        auto* assign = d->findChild<QPushButton*>("RzBitBtn2");
        // When the list opens, admin is current and the assign button is off.
        QCOMPARE(t->currentItem(), t->topLevelItem(0));
        QVERIFY(!assign->isEnabled());
        auto* remove = d->findChild<QAction*>("N1");
        auto* edit = d->findChild<QAction*>("N2");
        // admin can be neither assigned rights nor deleted. The other two can, clerk included
        // although it is the current login.
        const struct {
            const char* login;
            bool assignable;
            bool deletable;
        } rows[] = {{"clerk", true, true}, {"admin", false, false}, {"boss", true, true}};
        for (const auto& r : rows) {
            clickNode(t, node(t, r.login));
            QCOMPARE(assign->isEnabled(), r.assignable);
            popup(d, t);
            QCOMPARE(remove->isEnabled(), r.deletable);
            // Editing stays possible for every login.
            QVERIFY(edit->isEnabled());
        }
        // RzButton1 closes the list.
        User::click(d, "RzButton1");
        QVERIFY(!d->isVisible());
    });
    QVERIFY(home.prompts.shown.isEmpty());
    // After closing, the window's global pointer is null again.
    QVERIFY(logpass_frm == nullptr);
}

void TestRights::editLogin_data() {
    QTest::addColumn<QString>("typed");      // into the empty password edit
    QTest::addColumn<QString>("logsInWith"); // the password afterwards
    QTest::newRow("left empty keeps it") << ""
                                         << "old";
    QTest::newRow("one blank clears it") << " "
                                         << "";
    // A typed password with a blank inside replaces the old one whole.
    QTest::newRow("typed replaces it") << "neu 1"
                                       << "neu 1";
}

void TestRights::editLogin() {
    QFETCH(QString, typed);
    QFETCH(QString, logsInWith);
    TestHome home;
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '李娜'), ('YWY8', '王强')");
    insertLogin("clerk", "old");
    insertLogin("boss", "");
    dm->ExecSQL("update log set memo = '早班', ywybianhao = 'YWY7' where name = 'clerk'");
    const int clerk = loginId("clerk");
    pickStaff(home, "YWY8");
    home.prompts.onDialog("logpass_modf_frm", driver([typed](QDialog* d) {
                              QCOMPARE(d->windowTitle(), QString("修改登陆用户"));
                              auto text = [d](const char* n) {
                                  return qobject_cast<QLineEdit*>(User::control(d, n));
                              };
                              QCOMPARE(text("pname")->text(), QString("clerk"));
                              QCOMPARE(text("pass")->text(), QString()); // never shown
                              QCOMPARE(text("beizhu")->text(), QString("早班"));
                              QCOMPARE(text("ywybh")->text(), QString("李娜"));
                              // The field shows the staff name, and Picker::code gives the code
                              // behind it.
                              QCOMPARE(Picker::code(text("ywybh")), QString("YWY7"));
                              User::fill(d, "pname", "收银员");
                              // Left empty, the edit keeps the stored password.
                              if (!typed.isEmpty()) User::fill(d, "pass", typed);
                              User::fill(d, "beizhu", "晚班");
                              // The picker is answered with YWY8 through pickStaff.
                              User::click(d, "ywybh");
                              User::click(d, "RzBitBtn1");
                          }));
    QString selectedAfter;
    bool assignable = false;
    inLoginList(home, [&](QDialog* d) {
        choose(d, tree(d, "RzTreeView1"), "clerk", "N2");
        selectedAfter = tree(d, "RzTreeView1")->currentItem()->text(0);
        assignable = d->findChild<QPushButton*>("RzBitBtn2")->isEnabled();
    });
    QCOMPARE(home.prompts.texts(), QStringList{"修改成功"});
    QCOMPARE(selectedAfter, QString("收银员")); // the same place, the new name
    // A selected login other than admin keeps the assign button on.
    QVERIFY(assignable);
    QSqlQuery q = dm->OpenSQL("select name, memo, ywybianhao, password from log where id = ?", {clerk});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("收银员"));
    QCOMPARE(q.value(1).toString(), QString("晚班"));
    QCOMPARE(q.value(2).toString(), QString("YWY8"));
    // The stored password is empty exactly when the login is to work with an empty one, as after
    // one blank.
    QCOMPARE(q.value(3).toString().isEmpty(), logsInWith.isEmpty());
    q.finish();
    // Clearing the prompts keeps the edit's message out of the login check.
    home.prompts.clear();
    // The renamed login logs in under its new name with the expected password and is still the
    // same row.
    QCOMPARE(logIn(home, "收银员", logsInWith), int(QDialog::Accepted));
    QCOMPARE(dm->LoginId, clerk);
}

void TestRights::editRefusesAnotherLoginsName() {
    TestHome home;
    insertLogin("clerk", "pw");
    const int clerk = loginId("clerk");
    home.prompts.onDialog("logpass_modf_frm", [](QDialog* d) {
        // Admin differs from admin only in letter case and is refused as a duplicate.
        User::fill(d, "pname", "Admin");
        User::click(d, "RzBitBtn1");
        // Read before the next fill: the window must still be open for the user to correct the
        // name.
        const bool stayed = d->isVisible();
        // Its own name again is fine.
        User::fill(d, "pname", "clerk");
        User::fill(d, "beizhu", "改");
        User::click(d, "RzBitBtn1");
        // -1 gives Rejected's place to a marker that shows if the first 确定 closed the window.
        return stayed ? d->result() : -1;
    });
    inLoginList(home, [](QDialog* d) { choose(d, tree(d, "RzTreeView1"), "clerk", "N2"); });
    QCOMPARE(home.prompts.texts(), (QStringList{"登陆账号不能重复", "修改成功"}));
    QCOMPARE(dm->Scalar("select name from log where id = ?", {clerk}).toString(), QString("clerk"));
    QCOMPARE(dm->Scalar("select memo from log where id = ?", {clerk}).toString(), QString("改"));
    // The admin row is untouched.
    QCOMPARE(count("select count(*) from log where name = 'admin'"), 1);
}

void TestRights::deleteLogin() {
    TestHome home;
    insertLogin("clerk", "");
    insertLogin("boss", "");
    const int clerk = loginId("clerk");
    // Two rows for clerk and one for the login with id 2.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, 25, 0), (?, 27, 1), (2, 25, 0)",
                {clerk, clerk});
    QStringList after;
    bool assignable = true;
    inLoginList(home, [&](QDialog* d) {
        // N1 from the popup deletes the selected login, with no question or message shown.
        choose(d, tree(d, "RzTreeView1"), "clerk", "N1");
        after = topNodes(tree(d, "RzTreeView1"));
        assignable = d->findChild<QPushButton*>("RzBitBtn2")->isEnabled();
    });
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(after, (QStringList{"admin", "boss"}));
    // With clerk gone, the assign button is off again.
    QVERIFY(!assignable);
    QCOMPARE(count("select count(*) from log where id = ?", {clerk}), 0);
    QCOMPARE(count("select count(*) from logpass where logid = ?", {clerk}), 0);
    // Only the other login's row remains, so a deleted login's rights go with it.
    QCOMPARE(count("select count(*) from logpass"), 1);
}

void TestRights::deleteLoginFailureRollsBack() {
    TestHome home;
    insertLogin("clerk", "");
    const int clerk = loginId("clerk");
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, 25, 0)", {clerk});
    // Deletes of rights rows fail, so the delete of the login must fail as a whole.
    failOn("logpass", "delete");
    QStringList after;
    inLoginList(home, [&](QDialog* d) {
        choose(d, tree(d, "RzTreeView1"), "clerk", "N1");
        after = topNodes(tree(d, "RzTreeView1"));
    });
    // One message, carrying the database's own error.
    QCOMPARE(home.prompts.shown.size(), 1);
    QVERIFY(home.prompts.lastText().contains("磁盘已满"));
    // The tree still lists clerk, and both tables keep their rows.
    QCOMPARE(after, (QStringList{"admin", "clerk"}));
    QCOMPARE(count("select count(*) from log where id = ?", {clerk}), 1);
    QCOMPARE(count("select count(*) from logpass"), 1);
}

void TestRights::assignRights() {
    TestHome home;
    insertLogin("clerk", "");
    const int clerk = loginId("clerk");
    // A row with enable 0 withholds a right, and a right with no row is held, as the counts below
    // show.
    const int kc = dm->RightId("kc_frm");
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, 0)", {clerk, kc});
    QStringList unticked;
    int ticked = 0;
    inRights(home, "clerk", [&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("权限"));
        QTreeWidget* t = tree(d, "RzCheckTree1");
        unticked = rights(t, false);
        // 48 ticked plus the one withheld make 49 rights under the folders.
        ticked = rights(t, true).size();
        // The folder node keeps its catalogue id under UserRole.
        QCOMPARE(node(t, "统计查询")->data(0, Qt::UserRole).toString(), QString("1"));
        // RzBitBtn2 writes and leaves the window open, and RzBitBtn1 then closes it.
        User::click(d, "RzBitBtn2");
        QVERIFY(d->isVisible()); // stays open
        User::click(d, "RzBitBtn1");
    });
    QCOMPARE(unticked, QStringList{"库存查看"});
    QCOMPARE(ticked, 48);
    // Confirmed unchanged: nothing toggled, nothing written.
    QCOMPARE(home.prompts.texts(), QStringList{"权限分配成功"});
    QCOMPARE(count("select count(*) from logpass where logid = ?", {clerk}), 1);
    // count() reads the passid here, which must be the kc right's id.
    QCOMPARE(count("select passid from logpass where logid = ? and enable = 0", {clerk}), kc);
    // No row is written for any folder (pid 0).
    QCOMPARE(count("select count(*) from logpass l join pass p on p.id = l.passid where p.pid = 0"), 0);

    // Everything unticked, folder by folder: every row refuses, the login holds nothing.
    home.prompts.clear();
    inRights(home, "clerk", [&](QDialog* d) {
        QTreeWidget* t = tree(d, "RzCheckTree1");
        // Unticking each folder unticks every right under it as well.
        for (const QString& folder : topNodes(t))
            tick(t, folder, false);
        QCOMPARE(rights(t, true), QStringList{});
        User::click(d, "RzBitBtn2");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"权限分配成功"});
    // One withholding row per right, 49 in all.
    QCOMPARE(count("select count(*) from logpass where logid = ? and enable = 0", {clerk}), 49);
    QSqlQuery codes = dm->OpenSQL("select compass from pass where pid <> 0");
    // Every right in the catalogue is then refused to clerk.
    while (codes.next())
        QVERIFY2(!dm->HasRight(clerk, dm->RightId(codes.value(0).toString())),
                 qPrintable(codes.value(0).toString()));
    // No row is written for the admin login, id 2.
    QCOMPARE(count("select count(*) from logpass where logid = 2"), 0);

    // One right ticked again.
    inRights(home, "clerk", [&](QDialog* d) {
        QTreeWidget* t = tree(d, "RzCheckTree1");
        QCOMPARE(rights(t, true), QStringList{});
        // Ticking one right back lifts its refusal while the others stay.
        tick(t, "库存查看", true);
        User::click(d, "RzBitBtn2");
    });
    QVERIFY(dm->HasRight(clerk, kc));
    QVERIFY(!dm->HasRight(clerk, dm->RightId("xs_xs_frm")));
}

void TestRights::assignFailureKeepsTheOldRows() {
    TestHome home;
    insertLogin("clerk", "");
    const int clerk = loginId("clerk");
    // One refusal row already exists, and inserts into logpass will now fail.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, 25, 0)", {clerk});
    failOn("logpass", "insert");
    inRights(home, "clerk", [](QDialog* d) {
        tick(tree(d, "RzCheckTree1"), "库存查看", true);
        User::click(d, "RzBitBtn2");
    });
    // The failure is reported, the old row stays, and right 25 stays refused.
    QCOMPARE(home.prompts.texts(), QStringList{"分配权限失败"});
    QCOMPARE(count("select count(*) from logpass"), 1);
    QVERIFY(!dm->HasRight(clerk, 25));
}

// Another admin works at another PC while the windows are open here.
void TestRights::otherPcChangesSurvive() {
    TestHome home;
    insertLogin("clerk", "old");
    dm->ExecSQL("update log set memo = '早班' where name = 'clerk'");
    const int clerk = loginId("clerk");
    const int kc = dm->RightId("kc_frm");
    const int sales = dm->RightId("xs_xs_frm");
    // A right taken away there stays away after 确定 here; a right toggled here is written.
    inRights(home, "clerk", [&](QDialog* d) {
        QTreeWidget* t = tree(d, "RzCheckTree1");
        // With no rows for clerk, kc starts ticked.
        QCOMPARE(node(t, "库存查看")->checkState(0), Qt::Checked);
        // Another PC withholds kc while the window here still shows it ticked.
        OtherPc::exec("insert into logpass (logid, passid, enable) values (?, ?, 0)", {clerk, kc});
        // Confirming with nothing toggled here writes nothing, so the refusal from the other PC
        // stays.
        User::click(d, "RzBitBtn2");
        // Unticking one right and confirming again writes just that change.
        tick(t, "积分查看", false);
        User::click(d, "RzBitBtn2");
    });
    QCOMPARE(home.prompts.texts(), (QStringList{"权限分配成功", "权限分配成功"}));
    QVERIFY(!dm->HasRight(clerk, kc));
    QVERIFY(!dm->HasRight(clerk, rightId("积分查看")));
    QVERIFY(dm->HasRight(clerk, sales));
    // Two refusals in all, kc from the other PC and 积分查看 from here, while the sales right stays
    // held.
    QCOMPARE(count("select count(*) from logpass where logid = ?", {clerk}), 2);

    // A password set there stays after only the memo is edited here.
    home.prompts.clear();
    home.prompts.onDialog(
        "logpass_modf_frm", driver([&](QDialog* d) {
            // The password changes at the other PC while the edit window is open.
            OtherPc::exec("update log set password = ? where id = ?", {Password::hash("999"), clerk});
            User::fill(d, "beizhu", "晚班");
            User::click(d, "RzBitBtn1");
        }));
    inLoginList(home, [](QDialog* d) { choose(d, tree(d, "RzTreeView1"), "clerk", "N2"); });
    QCOMPARE(home.prompts.texts(), QStringList{"修改成功"});
    QCOMPARE(dm->Scalar("select memo from log where id = ?", {clerk}).toString(), QString("晚班"));
    // Editing the memo here did not write back the password read earlier.
    QVERIFY(Password::matches(storedPassword(clerk), "999"));

    // The memo changed at both PCs: told, nothing written, the memo of the
    // other PC shown, the name typed here kept.
    home.prompts.clear();
    QString shownAfter;
    home.prompts.onDialog("logpass_modf_frm", driver([&](QDialog* d) {
                              // The memo changes at the other PC after the window read it.
                              OtherPc::exec("update log set memo = '夜班' where id = ?", {clerk});
                              User::fill(d, "beizhu", "中班");
                              User::fill(d, "pname", "收银员");
                              User::click(d, "RzBitBtn1");
                              QVERIFY(d->isVisible());
                              shownAfter = qobject_cast<QLineEdit*>(User::control(d, "beizhu"))->text() +
                                           "/" + qobject_cast<QLineEdit*>(User::control(d, "pname"))->text();
                          }));
    inLoginList(home, [](QDialog* d) { choose(d, tree(d, "RzTreeView1"), "clerk", "N2"); });
    // The message names the changed field, 备注. Nothing is written, so the name in the table stays
    // clerk.
    QCOMPARE(home.prompts.texts(), QStringList{KeptWork::message(RecordEdit::ChangedText, {"备注"})});
    QCOMPARE(shownAfter, QString("夜班/收银员"));
    QCOMPARE(dm->Scalar("select memo from log where id = ?", {clerk}).toString(), QString("夜班"));
    QCOMPARE(dm->Scalar("select name from log where id = ?", {clerk}).toString(), QString("clerk"));
}

void TestRights::deleteFromCatalogue() {
    TestHome home;
    insertLogin("clerk", "");
    const int clerk = loginId("clerk");
    const int points = rightId("积分查看");
    const int kc = rightId("库存查看");
    // clerk is withheld from 积分查看 and 库存查看, and the login with id 2 holds 积分查看.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, 0), (2, ?, 1), (?, ?, 0)",
                {clerk, points, points, clerk, kc});
    // Answers to the next two confirmation questions, taken in order: No, then Yes.
    home.prompts.answers.enqueue(QMessageBox::No);
    home.prompts.answers.enqueue(QMessageBox::Yes);
    bool goneFromTree = false;
    inRights(home, "clerk", [&](QDialog* d) {
        QTreeWidget* t = tree(d, "RzCheckTree1");
        // A folder with rights under it is refused at once, with no question asked.
        choose(d, t, "统计查询", "N4"); // holds rights
        QVERIFY(node(t, "统计查询"));
        choose(d, t, "积分查看", "N4"); // No
        QVERIFY(node(t, "积分查看"));
        choose(d, t, "积分查看", "N4"); // Yes
        goneFromTree = node(t, "积分查看") == nullptr;
        User::click(d, "RzBitBtn2");
    });
    QVERIFY(goneFromTree);
    QCOMPARE(home.prompts.texts(), (QStringList{"需要先删除节点", "连带删除登陆权限表里相关内容。",
                                                "连带删除登陆权限表里相关内容。", "权限分配成功"}));
    // The folder, id 1, is still in the catalogue.
    QCOMPARE(count("select count(*) from pass where id = 1"), 1);
    QCOMPARE(count("select count(*) from pass where id = ?", {points}), 0);
    // Deleting the right removes its rows for every login, those of the id 2 login included.
    QCOMPARE(count("select count(*) from logpass where passid = ?", {points}), 0);
    // The assignment after the delete toggled nothing and wrote nothing.
    QCOMPARE(count("select count(*) from logpass where logid = ?", {clerk}), 1);
    QCOMPARE(count("select count(*) from logpass where logid = ? and enable = 0", {clerk}), 1);

    // A failing delete leaves both tables as they were and says why.
    home.prompts.clear();
    // From here on, deletes from logpass fail.
    failOn("logpass", "delete");
    bool stillShown = false;
    inRights(home, "clerk", [&](QDialog* d) {
        QTreeWidget* t = tree(d, "RzCheckTree1");
        choose(d, t, "库存查看", "N4");
        stillShown = node(t, "库存查看") != nullptr;
    });
    QVERIFY(stillShown);
    // Two prompts, the last carrying the database error, and the right stays in both the tree and
    // the catalogue.
    QCOMPARE(home.prompts.shown.size(), 2);
    QVERIFY(home.prompts.lastText().contains("磁盘已满"));
    QCOMPARE(count("select count(*) from pass where id = ?", {kc}), 1);
}

void TestRights::catalogueAddAndEditKeepTicks() {
    TestHome home;
    insertLogin("clerk", "");
    const int clerk = loginId("clerk");
    // step counts the add windows, so the first and second can be told apart.
    int step = 0;
    home.prompts.onDialog("permission_add_frm", driver([&](QDialog* d) {
                              auto* pid = qobject_cast<QLineEdit*>(User::control(d, "pid"));
                              QVERIFY(pid->isReadOnly());
                              QCOMPARE(d->windowTitle(), QString("权限增加（自用）"));
                              if (step++ == 0) {
                                  // A new top-level folder shows 一级父节点 as its parent, with code 0.
                                  QCOMPARE(pid->text(), QString("一级父节点"));
                                  QCOMPARE(Picker::code(pid), QString("0"));
                                  User::fill(d, "pname", "新模块");
                              } else {
                                  // The second add is under 新模块, shown as its parent.
                                  QCOMPARE(pid->text(), QString("新模块"));
                                  User::fill(d, "pname", "新功能");
                                  User::fill(d, "pass", "new_frm");
                                  User::fill(d, "beizhu", "新功能说明");
                              }
                              User::click(d, "RzBitBtn1");
                          }));
    QStringList afterFolder, afterItem;
    inRights(home, "clerk", [&](QDialog* d) {
        QTreeWidget* t = tree(d, "RzCheckTree1");
        // The untick lives only in the tree until RzBitBtn2 writes it.
        tick(t, "销售单", false); // not saved yet
        clickNode(t, node(t, "统计查询"));
        popup(d, t);
        // N1 on a selected folder adds a top-level folder.
        User::trigger(d, "N1"); // 新建文件夹
        QVERIFY(node(t, "新模块"));
        afterFolder = rights(t, false);
        // Nothing can be added under a right: a message appears, no window opens, and step stays
        // at 1.
        choose(d, t, "会员管理", "N2"); // under a right
        choose(d, t, "新模块", "N2");
        QTreeWidgetItem* added = node(t, "新功能");
        // The new right sits under the new folder.
        QVERIFY(added && added->parent() == node(t, "新模块"));
        // The new right comes ticked, and 销售单 is still the only unticked right.
        afterItem = rights(t, false);
        // The folder with its right cannot go; the right, then the folder can.
        choose(d, t, "新模块", "N4");
        choose(d, t, "新功能", "N4");
        choose(d, t, "新模块", "N4");
        QVERIFY(!node(t, "新模块"));
        User::click(d, "RzBitBtn2");
    });
    QCOMPARE(afterFolder, QStringList{"销售单"}); // the tick the user took away stays away
    QCOMPARE(afterItem, QStringList{"销售单"});   // the new right is held (no row yet)
    QCOMPARE(home.prompts.texts(),
             (QStringList{"添加成功", "不能在创建下层节点", "添加成功", "需要先删除节点",
                          "连带删除登陆权限表里相关内容。", "权限分配成功"}));
    // Neither new catalogue row remains after the deletes.
    QCOMPARE(count("select count(*) from pass where name in ('新模块', '新功能')"), 0);
    // Only the untick of 销售单 is written, as one refusal row.
    QCOMPARE(count("select count(*) from logpass where logid = ? and enable = 0", {clerk}), 1);
    QVERIFY(!dm->HasRight(clerk, dm->RightId("xs_xs_frm")));
}

void TestRights::editCatalogueRow() {
    TestHome home;
    insertLogin("clerk", "");
    const int kc = rightId("库存查看");
    int step = 0;
    home.prompts.onDialog("permission_modf_frm", driver([&](QDialog* d) {
                              QCOMPARE(d->windowTitle(), QString("权限修改（自用）"));
                              auto text = [d](const char* n) {
                                  return qobject_cast<QLineEdit*>(User::control(d, n));
                              };
                              // The combo holds five entries in every edit window.
                              auto* folders = d->findChild<QComboBox*>("RzComboBox1");
                              QCOMPARE(folders->count(), 5);
                              switch (step++) {
                              case 0: // a right: moved to another folder and renamed
                                  QCOMPARE(text("pid")->text(), QString("会员及销售"));
                                  QCOMPARE(text("pname")->text(), QString("库存查看"));
                                  QCOMPARE(text("pass")->text(), QString("kc_frm"));
                                  QCOMPARE(text("beizhu")->text(), QString("kc_frm"));
                                  // Choosing an entry in the combo moves the parent field and its
                                  // code to that folder, code 1.
                                  User::choose(d, "RzComboBox1", "统计查询");
                                  QCOMPARE(text("pid")->text(), QString("统计查询"));
                                  QCOMPARE(Picker::code(text("pid")), QString("1"));
                                  User::fill(d, "pname", "库存");
                                  User::click(d, "RzBitBtn1");
                                  break;
                              case 1: // a folder stays a folder
                                  QCOMPARE(text("pid")->text(), QString("一级父节点"));
                                  // For a folder, the combo leaves the code at 0, so the folder
                                  // stays top-level.
                                  User::choose(d, "RzComboBox1", "统计查询");
                                  QCOMPARE(Picker::code(text("pid")), QString("0"));
                                  User::fill(d, "pname", "系统");
                                  User::click(d, "RzBitBtn1");
                                  break;
                              default: // 取消 closes without a change
                                  User::fill(d, "pname", "不要");
                                  User::click(d, "RzBitBtn2");
                              }
                          }));
    QTreeWidgetItem* movedParent = nullptr;
    QString parentText;
    inRights(home, "clerk", [&](QDialog* d) {
        QTreeWidget* t = tree(d, "RzCheckTree1");
        choose(d, t, "库存查看", "N3");
        // The renamed right is looked for under its new name, and its parent is read.
        movedParent = node(t, "库存") ? node(t, "库存")->parent() : nullptr;
        parentText = movedParent ? movedParent->text(0) : QString();
        choose(d, t, "系统管理", "N3");
        QVERIFY(node(t, "系统"));
        choose(d, t, "系统", "N3");
        // The cancelled rename left no node named 不要.
        QVERIFY(!node(t, "不要"));
    });
    QCOMPARE(parentText, QString("统计查询"));
    // Three edit windows were driven, and no message was shown.
    QCOMPARE(step, 3);
    QVERIFY(home.prompts.shown.isEmpty());
    QSqlQuery q = dm->OpenSQL("select pid, name, compass from pass where id = ?", {kc});
    QVERIFY(q.next());
    // The stored row has the new parent, 1, and the new name, while its code is kept.
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QString("库存"));
    QCOMPARE(q.value(2).toString(), QString("kc_frm"));
    QCOMPARE(dm->Scalar("select pid from pass where name = '系统'").toInt(), 0);
}

QTEST_MAIN(TestRights)
#include "tst_rights.moc"
