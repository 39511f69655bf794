// The member windows driven as a user drives them: the list with its footer,
// masked passwords, group tree and SMS; the editor adding and editing; the
// caption editor; the card operations through their dialogs; points clearing
// and delete; the picker handing a member to its callers; 添加会员 of the main
// window.

#include "app/mainformhy.h"
#include "app/memberpanel.h"
#include "core/data/clock.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/keptwork.h"
#include "core/ui/picker.h"
#include "core/ui/smswindow.h"
#include "core/ui/windows.h"
#include "fakecaller.h"
#include "memberfixture.h"
#include "members/jf_xs.h"
#include "otherpc.h"
#include "sales/xs_xs.h"
#include "testdata.h"
#include "testhome.h"
#include "typing.h"
#include "user.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Each test drives real windows through TestHome's prompt handlers. A handler registered for a
// form runs when that form is shown modally, and its return value becomes the dialog's result.
class TestMemberWindows : public QObject {
    Q_OBJECT
  private slots:
    void listFooterMasksGroupsAndSms();
    void editorAddsMember();
    void editorEditsContactDataOnly();
    void editorKeepsWhatAnotherPcChanged();
    void editorBirthdayMayStayEmpty();
    void birthdayTypedFromTheKeyboard();
    void newMemberReferenceGoneMeanwhile_data();
    void newMemberReferenceGoneMeanwhile();
    void editedMemberKeepsStoredReferences();
    void captionEditor();
    void cardOperations();
    void transferOfTheShownBalance();
    void passwordChangedMeanwhile_data();
    void passwordChangedMeanwhile();
    void importedMemberWithoutKindHasNoCard();
    void failedOperationSaysSo();
    void pointsClearingAndDelete();
    void pickerHandsMemberToCallers();
    void mainWindowAddsMember();
    void spentReadsTheSameEverywhere_data();
    void spentReadsTheSameEverywhere();
};

namespace {
// Moves the grid to the row with bianhao equal to code, then reads the model's display data at the
// view column of field. The result is the text the grid shows there, for example "*" for a masked
// password.
QString cell(DataGrid* grid, const QString& code, const QString& field) {
    grid->locate("bianhao", code);
    const QModelIndex i = grid->model()->index(grid->currentIndex().row(), grid->viewColumn(field));
    return grid->model()->data(i).toString();
}

// A click on a node of the group tree.
void clickNode(QTreeWidget* tree, QTreeWidgetItem* item) {
    // The item is scrolled into view first so that visualItemRect lies inside the viewport. The
    // real mouse click then goes through the tree's own click handling.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Searches only the direct children of one top-level item, matching column 0 text, and returns
// nullptr when nothing matches. In listFooterMasksGroupsAndSms, root 1 has a node per card kind
// and root 0 a node per kehulx value.
QTreeWidgetItem* node(QTreeWidget* tree, int root, const QString& text) {
    QTreeWidgetItem* r = tree->topLevelItem(root);
    for (int i = 0; i < r->childCount(); ++i)
        if (r->child(i)->text(0) == text) return r->child(i);
    return nullptr;
}

// The code of the one member besides the walk-in customer.
QString memberCode() {
    // Assumes exactly one member besides the walk-in customer, as the birthday tests create. With
    // more, Scalar returns only the first.
    return dm->Scalar("select bianhao from khinfo where mingcheng <> '散客'").toString();
}

// KH1 has password 9, stored value 150, xuqiu 30, jifen 80, level 金卡 and phone 1391. KH2 has 20,
// 5, 10, no level and phone 1392.
void twoValueCards() {
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "9", 150, 0, 30, 80, "金卡", "1391"});
    addMember({"KH2", "C2", "乙", CardKind1, "使用", "", 20, 0, 5, 10, "", "1392"});
}
} // namespace

// Checks the list footer, password masking, field count and hidden adviser column, then sends SMS
// first to a card-kind group and then to the empty kehulx group.
void TestMemberWindows::listFooterMasksGroupsAndSms() {
    TestHome home;
    twoValueCards();
    addMember({"KH3", "C3", "丙", CardKind2, "使用", "", 0, 7, 0, 0, "", "1393"});
    // kehulx is set to null, empty and VIP, so the empty group must gather both null and empty
    // values.
    dm->ExecSQL("update khinfo set kehulx = null where bianhao = 'KH1'");
    dm->ExecSQL("update khinfo set kehulx = '' where bianhao = 'KH2'");
    dm->ExecSQL("update khinfo set kehulx = 'VIP' where bianhao = 'KH3'");
    QVariant phones;
    // Serving the SMS window with this lambda captures the phone numbers it receives, and
    // returning 1 stands for the window's result.
    Windows::serve(SmsWindow::Window, [&](QWidget*, const SmsWindow::Numbers& numbers) {
        phones = numbers.phones;
        return 1;
    });
    QStringList seen, groupPhones, emptyGroup;
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        seen << grid->footerText("bianhao") << grid->footerText("mingcheng")
             << grid->footerSum("yucunje").toString(2) << grid->footerSum("qiankuanje").toString(0)
             << grid->footerSum("jifen").toString(0) << cell(grid, "KH1", "yinyangzh")
             << cell(grid, "KH2", "yinyangzh") << cell(grid, "KH1", "zbianhao") << grid->caption("zbianhao")
             << QString::number(grid->fields().size()) << QString::number(grid->isFieldVisible("jbywyxm"));
        auto* tree = d->findChild<QTreeWidget*>("RzTreeView1");
        // Filtering to CardKind1 keeps KH1 and KH2. KH3 holds a count card.
        clickNode(tree, node(tree, 1, CardKind1));
        User::click(d, "RzBitBtn4"); // 群发短信 to the filtered members
        groupPhones = phones.toStringList();
        clickNode(tree, node(tree, 0, "")); // no alias: Null and "" alike
        User::click(d, "RzBitBtn4");
        emptyGroup = phones.toStringList();
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    // Counted with the walk-in customer, who has nothing on a card.
    QCOMPARE(seen, (QStringList{"合计：", "4", "170.00", "7", "90", "*", "", "C1", "会员卡号", "32", "0"}));
    QCOMPARE(groupPhones, (QStringList{"1391", "1392"}));
    // The walk-in customer has no alias either (and no phone).
    QCOMPARE(emptyGroup, (QStringList{"", "1391", "1392"}));
}

// One editor session meets each refusal in turn, in the order the messages list expects: no name,
// no card number, the duplicate C1, passwords that differ, and an invalid stored value. It saves
// at the last click with stored value 50 and adviser YWY7.
void TestMemberWindows::editorAddsMember() {
    TestHome home;
    addMember({"KHA", "C1", "甲", CardKind1});
    // The level 金卡 with jfxx 100 fills the points field with 100 once it is chosen.
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx) values ('金卡', 100, 500)");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '小王')");
    dm->RzRegIniFile1.writeString("ywytc", "introduce", "5");
    QString points;
    // The adviser picker opened by SpeedButton1 takes its first row, YWY7.
    home.prompts.onDialog("ywy_jiben_frm", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0);
        return d->result();
    });
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        User::click(d, "RzBitBtn1");                        // nothing typed
        User::paste(User::control(d, "mingcheng"), "李四"); // typed through the input method
        User::choose(d, "shuihao", CardKind1);
        User::click(d, "RzBitBtn1");
        User::type(d, "zbianhao", "C1");
        User::click(d, "RzBitBtn1");
        User::type(d, "zbianhao", "C3");
        User::type(d, "yinyangzh", "12 ");
        User::type(d, "zhulxr", "13");
        User::click(d, "RzBitBtn1");
        User::type(d, "zhulxr", " 12");
        User::choose(d, "zhuangtai", "金卡");
        points = d->findChild<QLineEdit*>("jifen")->text();
        // No stored value from a paste that is no amount; a lone point is refused at 确定.
        auto* stored = d->findChild<QLineEdit*>("yucunje");
        for (const char* pasted : {"-80", "1e3"}) {
            User::paste(stored, pasted);
            // QCOMPARE returns from its enclosing function on failure, so it is wrapped in a void
            // lambda. That keeps it out of the int-returning handler.
            [&] { QCOMPARE(stored->text(), QString()); }();
        }
        // A lone "." survives typing but is refused at 确定 with the stored-value message.
        User::type(d, "yucunje", ".");
        User::click(d, "SpeedButton1");
        User::click(d, "RzBitBtn1");
        User::type(d, "yucunje", "50");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QCOMPARE(home.prompts.texts(),
             (QStringList{"会员姓名为必填项", "有卡客户，必须输入卡号", "卡号不能重复，请重新填写",
                          "两次输入密码不相同，请重新输入", "请输入正确的储值金额"}));
    QCOMPARE(points, QString("100"));
    QSqlQuery q =
        dm->OpenSQL("select bianhao, pinyin, shuihao, kehuly, yinyangzh, zhuangtai, jifen, yucunje, jbywyxm, "
                    "qiankuanje from khinfo where zbianhao = 'C3'");
    QVERIFY(q.next());
    QVERIFY(q.value(0).toString().startsWith("KH"));
    // pinyin holds the initials of the pasted name: 李四 gives ls.
    QCOMPARE(q.value(1).toString(), QString("ls"));
    QCOMPARE(q.value(2).toString(), CardKind1);
    QCOMPARE(q.value(3).toString(), QString("使用"));
    QCOMPARE(q.value(4).toString(), QString("12"));
    QCOMPARE(q.value(5).toString(), QString("金卡"));
    QCOMPARE(q.value(6).toDouble(), 100.0);
    QCOMPARE(q.value(7).toDouble(), 50.0);
    QCOMPARE(q.value(8).toString(), QString("YWY7"));
    // A new member's qiankuanje starts at 0.
    QCOMPARE(q.value(9).toDouble(), 0.0);
    QSqlQuery referral = dm->OpenSQL("select hymc, ncount, ywy, kind from introducemember");
    QVERIFY(referral.next());
    QCOMPARE(referral.value(0).toString(), QString("李四"));
    QCOMPARE(referral.value(1).toDouble(), 5.0);
    QCOMPARE(referral.value(2).toString(), QString("YWY7"));
    QCOMPARE(referral.value(3).toString(), QString("业务员介绍客户"));
    // Several refused clicks came before the save, yet there is only one referral row: refused
    // saves write none.
    QVERIFY(!referral.next());
}

// When editing, the seven card and balance fields are read-only or disabled. The stored value
// shows as 150.00. Name and kehuly can change, and balances and password stay as stored.
void TestMemberWindows::editorEditsContactDataOnly() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "9", 150, 0, 30, 80, "金卡"});
    QStringList locked;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        for (const char* name :
             {"shuihao", "zbianhao", "zhuangtai", "xuqiu", "jifen", "yucunje", "jiesuanje"}) {
            QWidget* w = User::control(d, name);
            auto* e = qobject_cast<QLineEdit*>(w);
            // A control counts as locked if it is a read-only line edit or a disabled widget of
            // any type.
            if ((e && e->isReadOnly()) || !w->isEnabled()) locked << name;
        }
        locked << d->findChild<QLineEdit*>("yucunje")->text();
        User::choose(d, "kehuly", "挂失");
        User::paste(User::control(d, "mingcheng"), "甲乙"); // typed through the input method
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
        User::click(d, "RzToolButton3");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(locked, (QStringList{"shuihao", "zbianhao", "zhuangtai", "xuqiu", "jifen", "yucunje",
                                  "jiesuanje", "150.00"}));
    QCOMPARE(memberValue("KH1", "mingcheng").toString(), QString("甲乙"));
    QCOMPARE(memberValue("KH1", "kehuly").toString(), QString("挂失"));
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 150.0);
    QCOMPARE(memberValue("KH1", "yinyangzh").toString(), QString("9"));
}

// The editor open while another PC reports the card lost, gives it password
// 999 and changes it for card C9: a phone changed here keeps all that.
void TestMemberWindows::editorKeepsWhatAnotherPcChanged() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "9", 150, 0, 30, 80, "金卡"});
    // zhulxr is made equal to the password 9 so the editor's two-password check passes.
    dm->ExecSQL("update khinfo set zhulxr = '9' where bianhao = 'KH1'");
    QStringList shown;
    // Registers the editor and list handlers, then opens the list, which edits KH1. If the editor
    // is still visible after the steps because a save was refused, the handler closes it with
    // Rejected.
    auto edit = [&](const std::function<void(QDialog*)>& steps) {
        home.prompts.onDialog("khcz_caozuo_frm", [steps](QDialog* d) {
            steps(d);
            return d->isVisible() ? int(QDialog::Rejected) : d->result();
        });
        home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
            d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
            User::click(d, "RzToolButton3");
            return int(QDialog::Rejected);
        });
        Windows::open("kh_jiben_frm");
    };
    edit([](QDialog* d) {
        // The other PC writes after the editor has loaded KH1. The result below shows the save
        // leaves every field not changed in this editor as the other PC wrote it.
        OtherPc::exec(
            "update khinfo set kehuly = '挂失', yinyangzh = '999', zhulxr = '999', zbianhao = 'C9', "
            "yucunje = 120 where bianhao = 'KH1'");
        User::chooseTab(d, "RzPageControl1", "联系信息");
        User::type(d, "shouji", "13900001111");
        User::click(d, "RzBitBtn1");
    });
    QVERIFY(home.prompts.shown.isEmpty());
    QStringList row;
    for (const char* column : {"kehuly", "yinyangzh", "zhulxr", "zbianhao", "yucunje", "shouji"})
        row << memberValue("KH1", column).toString();
    // yucunje reads back as "120", so the other PC's balance survived the phone edit.
    QCOMPARE(row, (QStringList{"挂失", "999", "999", "C9", "120", "13900001111"}));

    // The card stopped there while it is released here: told, nothing
    // written, the card state shown as it now stands, the name typed kept.
    edit([&](QDialog* d) {
        // Both PCs now change kehuly, one to 停用 and this editor back to 使用. This clash is refused
        // with ChangedText, naming the field 卡状态.
        OtherPc::exec("update khinfo set kehuly = '停用' where bianhao = 'KH1'");
        User::choose(d, "kehuly", "使用");
        User::paste(User::control(d, "mingcheng"), "甲乙");
        User::click(d, "RzBitBtn1");
        shown << d->findChild<QComboBox*>("kehuly")->currentText()
              << d->findChild<QLineEdit*>("mingcheng")->text() << d->findChild<QLineEdit*>("zbianhao")->text()
              << d->findChild<QLineEdit*>("yucunje")->text();
    });
    QCOMPARE(home.prompts.texts(), QStringList{KeptWork::message(RecordEdit::ChangedText, {"卡状态"})});
    // After the refusal, the combo is reloaded to 停用, the typed name 甲乙 is kept, and the card and
    // balance show the other PC's C9 and 120.00.
    QCOMPARE(shown, (QStringList{"停用", "甲乙", "C9", "120.00"}));
    QCOMPARE(memberValue("KH1", "kehuly").toString(), QString("停用"));
    // Nothing was written: the stored name is still 甲.
    QCOMPARE(memberValue("KH1", "mingcheng").toString(), QString("甲"));
}

// A new member has no birthday until one is chosen, and it can be emptied
// again; the list shows none as empty.
void TestMemberWindows::editorBirthdayMayStayEmpty() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    QStringList shown, listed;
    // Records the birthday text as each editor opens, applies the change, and presses 确定.
    auto editor = [&](const std::function<void(QDialog*)>& change) {
        home.prompts.onDialog("khcz_caozuo_frm", [&, change](QDialog* d) {
            shown << d->findChild<QDateEdit*>("jdrq")->text().trimmed();
            change(d);
            User::click(d, "RzBitBtn1");
            return d->result();
        });
    };
    // Opens the list and presses button: RzToolButton1 adds, and RzToolButton3 edits the member
    // located first. After the editor closes, it records the jdrq cell the list shows.
    auto inList = [&](const char* button) {
        home.prompts.onDialog("kh_jiben_frm", [&, button](QDialog* d) {
            auto* grid = d->findChild<DataGrid*>("DBGridEh1");
            if (QString(button) == "RzToolButton3") grid->locate("bianhao", memberCode());
            User::click(d, button);
            listed << cell(grid, memberCode(), "jdrq");
            return int(QDialog::Rejected);
        });
        Windows::open("kh_jiben_frm");
    };
    QString calendarShown;
    editor([&](QDialog* d) {
        // The calendar of an empty date opens on this month; Esc leaves it empty.
        auto* date = d->findChild<QDateEdit*>("jdrq");
        // Clicking 4 pixels from the right edge hits the drop-down arrow, which opens the calendar
        // popup.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
        QCalendarWidget* calendar = date->calendarWidget();
        calendarShown = QString("%1 %2-%3")
                            .arg(calendar->isVisible())
                            .arg(calendar->yearShown())
                            .arg(calendar->monthShown());
        QTest::keyClick(calendar, Qt::Key_Escape);
        User::paste(User::control(d, "mingcheng"), "王五");
    });
    // The first editor adds 王五, whose birthday is null after the Esc.
    inList("RzToolButton1");
    QVERIFY(memberValue(memberCode(), "jdrq").isNull());
    editor([](QDialog* d) { User::type(d, "jdrq", "19900517"); });
    inList("RzToolButton3");
    QCOMPARE(memberValue(memberCode(), "jdrq").toString(), QString("1990-05-17"));
    editor([](QDialog* d) { User::click(d, "jdrqClear"); });
    inList("RzToolButton3");
    QVERIFY(memberValue(memberCode(), "jdrq").isNull());
    // No date typed into the empty birthday is refused as the field is left and
    // again at 确定, the birthday still empty; a date with dashes is taken whole.
    editor([](QDialog* d) { User::type(d, "jdrq", "1990-2-30"); });
    inList("RzToolButton3");
    QVERIFY(memberValue(memberCode(), "jdrq").isNull());
    QCOMPARE(home.prompts.texts(),
             QStringList(2, "会员生日“1990-2-30”不是正确的日期，请按 年-月-日 重新输入。"));
    home.prompts.shown.clear();
    editor([](QDialog* d) { User::type(d, "jdrq", "1990-05-17"); });
    inList("RzToolButton3");
    QCOMPARE(memberValue(memberCode(), "jdrq").toString(), QString("1990-05-17"));
    QVERIFY(home.prompts.shown.isEmpty());
    // The calendar was visible (1) and opened on March 2026, the month of the fixed clock.
    QCOMPARE(calendarShown, QString("1 2026-3"));
    // Opening texts in order: a new member; after the Esc; after 19900517 was typed; after
    // clearing; after the refused 1990-2-30.
    QCOMPARE(shown, (QStringList{"", "", "1990-05-17", "", ""}));
    // List cells in order: after the add, after typing, after clearing, after the refused date,
    // after the date with dashes.
    QCOMPARE(listed, (QStringList{"", "1990-05-17", "", "", "1990-05-17"}));
    // A click into the empty birthday, a whole date and Tab: the date typed.
    editor([](QDialog* d) { User::click(d, "jdrqClear"); });
    inList("RzToolButton3");
    QVERIFY(memberValue(memberCode(), "jdrq").isNull());
    editor([](QDialog* d) {
        // The click lands at text position 0, the start of the year section.
        User::clickText(User::control(d, "jdrq"), 0);
        User::keyboard("1988-12-01");
        User::keyboard(Qt::Key_Tab);
    });
    inList("RzToolButton3");
    QCOMPARE(memberValue(memberCode(), "jdrq").toString(), QString("1988-12-01"));
}

// The empty birthday from the keyboard alone: Tab runs through its year, month
// and day to its 清除; a half-typed year is no birthday (not today's date) and
// is refused at 确定; the day typed first, then the month and the year, is the
// birthday typed.
void TestMemberWindows::birthdayTypedFromTheKeyboard() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    const QString refused = "会员生日“199--”不是正确的日期，请按 年-月-日 重新输入。";
    bool walked = false;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        // The steps run in an immediately invoked lambda, so a failed check returns from the
        // lambda. The handler still returns d->result().
        [&] {
            User::paste(User::control(d, "mingcheng"), "王五");
            auto* date = d->findChild<QDateEdit*>("jdrq");
            User::clickText(date, 0);
            // From the year, three Tabs pass month and day and reach the clear button jdrqClear.
            User::keys("\t\t\t");
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("jdrqClear"));
            User::clickText(date, 0);
            // In User::keys, "<" steps focus back. From the year it leaves the date for an earlier
            // control on TabSheet1, not for jdrqClear.
            User::keys("<");
            QWidget* before = QApplication::focusWidget();
            QVERIFY(before != date && before->objectName() != "jdrqClear");
            QVERIFY(User::control(d, "TabSheet1")->isAncestorOf(before));

            User::clickText(date, 0);
            // Only a partial year is typed. 确定 refuses it as 199--, keeps the editor open, and
            // returns focus to the date.
            User::keys("199");
            User::click(d, "RzBitBtn1");
            QCOMPARE(home.prompts.texts(), QStringList{refused});
            QVERIFY(d->isVisible());
            QVERIFY(date->hasFocus());
            QCOMPARE(dm->Scalar("select count(*) from khinfo where mingcheng = '王五'").toInt(), 0);

            User::click(d, "jdrqClear");
            QCOMPARE(date->text().trimmed(), QString());
            User::clickText(date, 0);
            // Trace: two Tabs reach the day, 17 goes in, "<" goes back to the month for 5, "<"
            // goes back to the year for 1990, giving 1990-05-17.
            User::keys("\t\t17<5<1990");
            User::click(d, "RzBitBtn1");
            walked = true;
        }();
        return d->result();
    });
    Windows::open("khcz_caozuo_frm");
    QVERIFY(walked);
    // Only the one refusal was shown during the whole session.
    QCOMPARE(home.prompts.texts(), QStringList{refused});
    QCOMPARE(memberValue(memberCode(), "jdrq").toString(), QString("1990-05-17"));
}

void TestMemberWindows::newMemberReferenceGoneMeanwhile_data() {
    QTest::addColumn<int>("card");      // 1 stored value, 2 count card
    QTest::addColumn<QString>("table"); // of the record deleted while the editor is open
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // The adviser case gives a value card, picks 小王 and deletes YWY7.
    QTest::newRow("adviser") << 1 << "yewuyuan"
                             << "bianhao"
                             << "YWY7"
                             << "员工“小王”（YWY7）已不存在，请重新选择";
    // The level applies to a value card, so this row deletes 金卡 from djjf.
    QTest::newRow("level") << 1 << "djjf"
                           << "hydj"
                           << "金卡"
                           << "会员等级“金卡”已不存在，请重新选择";
    // The package applies to a count card, so this row deletes 十次卡 from numcountrule.
    QTest::newRow("package") << 2 << "numcountrule"
                             << "rulemc"
                             << "十次卡"
                             << "计次类型“十次卡”已不存在，请重新选择";
}

// A new card member given an adviser, a level or a package that another PC
// deletes while the editor is open: refused naming it, no member, no
// commission; the editor stays open and saves once another is chosen.
void TestMemberWindows::newMemberReferenceGoneMeanwhile() {
    QFETCH(int, card);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, code);
    QFETCH(QString, message);
    TestHome home;
    const QString kind = card == 1 ? CardKind1 : CardKind2;
    // Two levels and two packages are created so that a replacement is at hand after the delete.
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx) values ('金卡', 100, 500), ('银卡', 0, 99)");
    dm->ExecSQL(
        "insert into numcountrule (rulemc, fjine, ocount) values ('十次卡', 100, 10), ('五次卡', 50, 5)");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '小王')");
    dm->RzRegIniFile1.writeString("ywytc", "introduce", "5");
    home.prompts.onDialog("ywy_jiben_frm", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0); // 小王
        return d->result();
    });
    QStringList afterRefusal;
    bool stayedOpen = false;
    int writtenAtRefusal = -1;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        User::paste(User::control(d, "mingcheng"), "李四");
        User::choose(d, "shuihao", kind);
        User::type(d, "zbianhao", "C3");
        if (kind == CardKind1)
            User::choose(d, "zhuangtai", "金卡");
        else
            User::choose(d, "numcountkind", "十次卡");
        User::click(d, "SpeedButton1"); // the adviser 小王
        // The other PC deletes the chosen record after it was picked and before 确定.
        OtherPc::exec(QString("delete from %1 where %2 = ?").arg(table, key), {code});
        // Earlier prompts are cleared, so afterRefusal holds only the message from this 确定.
        home.prompts.clear();
        User::click(d, "RzBitBtn1");
        afterRefusal = home.prompts.texts();
        stayedOpen = d->isVisible();
        // A member with card C3 plus any referral row: both must be 0 at the refusal.
        writtenAtRefusal = TestData::rows("khinfo", "zbianhao = 'C3'") + TestData::rows("introducemember");
        if (table == "djjf") User::choose(d, "zhuangtai", "银卡");
        if (table == "numcountrule") User::choose(d, "numcountkind", "五次卡");
        // SpeedButton2 clears the adviser, so the second save carries none.
        if (table == "yewuyuan") User::click(d, "SpeedButton2"); // no adviser
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QCOMPARE(afterRefusal, QStringList{message});
    QVERIFY(stayedOpen);
    QCOMPARE(writtenAtRefusal, 0); // no member, no commission
    // Saved with the other choice, and the commission only to an adviser that exists.
    QCOMPARE(dm->Scalar("select count(*) from khinfo where zbianhao = 'C3'").toInt(), 1);
    // Expected value: a deleted level gives 银卡 and a deleted package gives 五次卡. In the adviser row
    // the level or package is unchanged: 金卡 for a value card, 十次卡 for a count card.
    QCOMPARE(memberValue(dm->Scalar("select bianhao from khinfo where zbianhao = 'C3'").toString(),
                         kind == CardKind1 ? "zhuangtai" : "numcountkind")
                 .toString(),
             table == "djjf"           ? QString("银卡")
             : table == "numcountrule" ? QString("五次卡")
             : kind == CardKind1       ? QString("金卡")
                                       : QString("十次卡"));
    // A commission row for YWY7 exists only when the adviser was kept, that is, in the level and
    // package rows.
    QCOMPARE(TestData::joinedRows("select ywy from introducemember"),
             table == "yewuyuan" ? QStringList() : QStringList{"YWY7"});
}

// A member whose stored adviser, level and package were deleted long ago:
// a phone change is saved, nothing refused for what the user left alone;
// choosing an adviser deleted meanwhile is refused by name.
void TestMemberWindows::editedMemberKeepsStoredReferences() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 150, 0, 30, 80, "旧卡"});
    dm->ExecSQL("update khinfo set jbywyxm = 'YWY9', numcountkind = '旧次卡' where bianhao = 'KH1'");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '小王')");
    home.prompts.onDialog("ywy_jiben_frm", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0); // 小王
        return d->result();
    });
    // round counts editor openings. Round 1 only changes the phone, and round 2 also picks 小王,
    // whom the other PC then deletes.
    int round = 0;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        ++round;
        User::chooseTab(d, "RzPageControl1", "联系信息");
        User::type(d, "dianhua", round == 1 ? "8801" : "8802");
        if (round == 2) {
            User::chooseTab(d, "RzPageControl1", "主要信息");
            User::click(d, "SpeedButton1"); // 小王
            OtherPc::exec("delete from yewuyuan where bianhao = 'YWY7'");
        }
        User::click(d, "RzBitBtn1");
        // A refused save leaves the editor visible, so the handler closes it with Rejected.
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
        User::click(d, "RzToolButton3");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    // Round 1 saves silently although YWY9, 旧次卡 and the level 旧卡 do not exist.
    QCOMPARE(home.prompts.texts(), QStringList());
    QCOMPARE(memberValue("KH1", "dianhua").toString(), QString("8801"));
    QCOMPARE(memberValue("KH1", "jbywyxm").toString(), QString("YWY9"));
    Windows::open("kh_jiben_frm");
    QCOMPARE(home.prompts.texts(), QStringList{"员工“小王”（YWY7）已不存在，请重新选择"});
    QCOMPARE(memberValue("KH1", "dianhua").toString(), QString("8801"));
    QCOMPARE(memberValue("KH1", "jbywyxm").toString(), QString("YWY9"));
    // No commission is written, neither for the unchanged adviser nor for the refused one.
    QCOMPARE(TestData::rows("introducemember"), 0);
}

// The menu action N4 opens the caption editor. Its label shows the current caption 会员姓名, and the
// new caption reaches the grid header and the ini entry sjk/mingcheng.
void TestMemberWindows::captionEditor() {
    TestHome home;
    twoValueCards();
    QString caption, label;
    home.prompts.onDialog("khzd_caozuo_frm", [&](QDialog* d) {
        label = d->findChild<QLabel*>("Rzmingcheng")->text();
        User::paste(User::control(d, "mingcheng"), "顾客姓名"); // typed through the input method
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        User::trigger(d, "N4");
        caption = d->findChild<DataGrid*>("DBGridEh1")->caption("mingcheng");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QCOMPARE(label, QString("会员姓名"));
    QCOMPARE(caption, QString("顾客姓名"));
    QCOMPARE(dm->RzRegIniFile1.readString("sjk", "mingcheng"), QString("顾客姓名"));
}

void TestMemberWindows::cardOperations() {
    TestHome home;
    twoValueCards();
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '小张')");
    // Stop and enable must not ask for a password. If the password field is reachable, the handler
    // rejects, and the expected states then fail. Other operations first get the wrong password 8
    // and then the right 9.
    home.prompts.onDialog("card_state_frm", [](QDialog* d) {
        if (d->windowTitle() == "会员卡停用" || d->windowTitle() == "会员卡启用") {
            // No password asked.
            if (User::reachable(d->findChild<QLineEdit*>("edtpassword"))) return int(QDialog::Rejected);
        } else {
            User::type(d, "edtpassword", "8");
            User::click(d, "RzButton1");
            User::type(d, "edtpassword", "9");
        }
        // The password change first gets new/nex, which differ, then new with a trailing blank.
        if (d->windowTitle() == "修改密码") {
            User::type(d, "RzEdit1", "new");
            User::type(d, "RzEdit2", "nex");
            User::click(d, "RzButton1");
            User::type(d, "RzEdit2", "new ");
        }
        User::click(d, "RzButton1");
        return d->result();
    });
    // Captured by reference, so the transfer's password prompt can be switched to the new card's
    // password after the card change.
    QString password = "new";
    home.prompts.onDialog("cardPassword_frm", [&](QDialog* d) {
        User::type(d, "RzEdit1", password);
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    // C2 is taken by KH2 and is refused before C5 is accepted.
    home.prompts.onDialog("changecardno_frm", [](QDialog* d) {
        User::type(d, "edtcardno", "C2");
        User::click(d, "RzButton1");
        User::type(d, "edtcardno", "C5");
        User::type(d, "RzEdit1", "p");
        User::type(d, "RzEdit2", "p");
        User::click(d, "RzButton1");
        return d->result();
    });
    QString targetBalance;
    // The lookup of target C2 fills tjine with KH2's 20.00. An amount of 200 is refused, and 100
    // without staff asks for staff. SpeedButton1 picks YWY1 through ywy_jiben_frm1, and the last
    // click moves 100.
    home.prompts.onDialog("card_operate_frm", [&](QDialog* d) {
        User::type(d, "RzEdit1", "C2");
        User::click(d, "RzBitBtn1");
        targetBalance = d->findChild<QLineEdit*>("tjine")->text();
        User::check(d, "RzRadioButton2", true);
        User::type(d, "RzEdit2", "200");
        User::click(d, "RzBitBtn2");
        User::type(d, "RzEdit2", "100");
        User::click(d, "RzBitBtn2");
        User::click(d, "SpeedButton1");
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    home.prompts.onDialog("ywy_jiben_frm1", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0);
        return d->result();
    });
    QStringList states;
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->locate("bianhao", "KH1");
        for (const char* button : {"RzToolButton6", "RzToolButton11", "RzToolButton10", "RzToolButton11"}) {
            User::click(d, button); // 挂失, 启用 refused, 停用, 启用
            states << memberValue("KH1", "kehuly").toString();
        }
        User::click(d, "RzToolButton8");  // 修改密码
        User::click(d, "RzToolButton12"); // 换卡
        password = "p";
        grid->locate("bianhao", "KH1");
        User::click(d, "RzToolButton9"); // 转账 with the password of the new card
        states << grid->currentValue("bianhao").toString();
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    // Trace: 挂失 gives 挂失; 启用 is refused, so still 挂失; 停用 is accepted from 挂失; 启用 gives 使用. After
    // the transfer, the grid still stands on KH1.
    QCOMPARE(states, (QStringList{"挂失", "挂失", "停用", "使用", "KH1"}));
    QCOMPARE(home.prompts.texts(),
             (QStringList{"输入密码不对", "该会员卡已挂失，应进行解除挂失操作", "输入密码不对",
                          "输入的两次新密码不相同，请重新输入", "卡号不能重复，请重新填写",
                          // leaving the amount warns, 确定 refuses
                          "会员卡内金额不足，不能进行相应的转入", "会员卡内金额不足，不能进行相应的转入",
                          "会员卡内金额不足，不能进行相应的转入", "请填写经办人"}));
    QSqlQuery q = dm->OpenSQL("select lx from cardstate order by id");
    QStringList audit;
    while (q.next())
        audit << q.value(0).toString();
    // 会员换卡 appears twice because one card change writes two cardstate rows.
    QCOMPARE(audit, (QStringList{"会员卡挂失", "会员卡停用", "会员卡启用", "修改会员卡密码", "会员换卡",
                                 "会员换卡"}));
    QCOMPARE(memberValue("KH1", "zbianhao").toString(), QString("C5"));
    QCOMPARE(memberValue("KH1", "yinyangzh").toString(), QString("p"));
    QCOMPARE(targetBalance, QString("20.00"));
    // 150 minus 100 leaves 50 on KH1, and KH2 goes from 20 to 120.
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 50.0);
    QCOMPARE(memberValue("KH2", "yucunje").toDouble(), 120.0);
    QSqlQuery t = dm->OpenSQL("select fjine, tjine, jine, ywybh from changehymoney");
    QVERIFY(t.next());
    QCOMPARE(t.value(0).toDouble(), 150.0);
    QCOMPARE(t.value(1).toDouble(), 20.0);
    QCOMPARE(t.value(2).toDouble(), 100.0);
    QCOMPARE(t.value(3).toString(), QString("YWY1"));
    QVERIFY(!t.next());
}

// A member an import left without card kind and birthday: every card button
// refuses as for a member without a card, and editing the member saves (the
// birthday staying empty).
// A card holding 189.996 from before shows 190.00, and 全部转入 moves those
// 190.00 without a warning, leaving exactly 0.
void TestMemberWindows::transferOfTheShownBalance() {
    // The stored 189.996 shows as 190.00 both in fjine and in the amount field, before anything is
    // typed.
    TestHome home;
    twoValueCards();
    dm->ExecSQL("update khinfo set yucunje = 189.996 where bianhao = 'KH1'");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '小张')");
    home.prompts.onDialog("cardPassword_frm", [](QDialog* d) {
        User::type(d, "RzEdit1", "9");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ywy_jiben_frm1", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0);
        return d->result();
    });
    QStringList shown;
    home.prompts.onDialog("card_operate_frm", [&](QDialog* d) {
        shown << d->findChild<QLineEdit*>("fjine")->text() << d->findChild<QLineEdit*>("RzEdit2")->text();
        User::type(d, "RzEdit1", "C2");
        User::click(d, "RzBitBtn1");
        User::click(d, "SpeedButton1");
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
        User::click(d, "RzToolButton9");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QCOMPARE(shown, (QStringList{"190.00", "190.00"}));
    QCOMPARE(home.prompts.texts(), QStringList());
    // Exactly 0 is left. Subtracting 190 from the raw 189.996 would give -0.004.
    QCOMPARE(memberValue("KH1", "yucunje").toString(), QString("0"));
    QCOMPARE(memberValue("KH2", "yucunje").toString(), QString("210"));
    // fjine records the rounded 190, not the raw stored value.
    QCOMPARE(dm->Scalar("select fjine from changehymoney").toString(), QString("190"));
}

// Each button asks for the card password before it acts.
void TestMemberWindows::passwordChangedMeanwhile_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("挂失") << "RzToolButton6";
    QTest::newRow("修改密码") << "RzToolButton8";
    QTest::newRow("换卡") << "RzToolButton12";
    QTest::newRow("转账") << "RzToolButton9";
}

// Another PC gives the card password 777 while the password dialog is open
// here and the old 9 is typed: refused, the other PC's password kept, nothing
// written (no journal row, no state or card change, no money moved).
void TestMemberWindows::passwordChangedMeanwhile() {
    QFETCH(QString, button);
    TestHome home;
    twoValueCards();
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '小张')");
    // The other PC sets 777 after this dialog has opened, and the old 9 is typed afterwards. The
    // same happens in the cardPassword_frm handler for the other buttons.
    home.prompts.onDialog("card_state_frm", [](QDialog* d) {
        OtherPc::exec("update khinfo set yinyangzh = '777', zhulxr = '777' where bianhao = 'KH1'");
        User::type(d, "edtpassword", "9");
        if (d->windowTitle() == "修改密码") {
            User::type(d, "RzEdit1", "new");
            User::type(d, "RzEdit2", "new");
        }
        User::click(d, "RzButton1");
        return d->result();
    });
    home.prompts.onDialog("cardPassword_frm", [](QDialog* d) {
        OtherPc::exec("update khinfo set yinyangzh = '777', zhulxr = '777' where bianhao = 'KH1'");
        User::type(d, "RzEdit1", "9");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("changecardno_frm", [](QDialog* d) {
        User::type(d, "edtcardno", "C5");
        User::type(d, "RzEdit1", "p");
        User::type(d, "RzEdit2", "p");
        User::click(d, "RzButton1");
        return d->result();
    });
    home.prompts.onDialog("card_operate_frm", [](QDialog* d) {
        User::type(d, "RzEdit1", "C2");
        User::click(d, "RzBitBtn1");
        User::click(d, "SpeedButton1");
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    home.prompts.onDialog("ywy_jiben_frm1", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0);
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
        User::click(d, button);
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    // Whatever button was pressed, exactly one message is shown, and it is the same message.
    QCOMPARE(home.prompts.texts(), QStringList{"密码已被其他电脑修改，请重新输入"});
    QCOMPARE(memberValue("KH1", "yinyangzh").toString(), QString("777"));
    QCOMPARE(memberValue("KH1", "zbianhao").toString(), QString("C1"));
    QCOMPARE(memberValue("KH1", "kehuly").toString(), QString("使用"));
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 150.0);
    QCOMPARE(memberValue("KH2", "yucunje").toDouble(), 20.0);
    // No journal row and no transfer row were written.
    QCOMPARE(TestData::rows("cardstate") + TestData::rows("changehymoney"), 0);
}

// The member has an empty kind and a null birthday. Every card button refuses as for a member
// without a card, and the editor shows CardKind3 and saves the new name.
void TestMemberWindows::importedMemberWithoutKindHasNoCard() {
    TestHome home;
    addMember({"KH1", "", "甲", ""});
    dm->ExecSQL("update khinfo set jdrq = null");
    QString kindShown;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        kindShown = d->findChild<QComboBox*>("shuihao")->currentText();
        User::paste(User::control(d, "mingcheng"), "甲乙"); // typed through the input method
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
        // 充值, 退卡, 停用, 启用, 挂失, 修改密码, 换卡, 转账, then 修改
        for (const char* button :
             {"RzToolButton5", "RzToolButton13", "RzToolButton10", "RzToolButton11", "RzToolButton6",
              "RzToolButton8", "RzToolButton12", "RzToolButton9", "RzToolButton3"})
            User::click(d, button);
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    // Only message boxes appeared. None of the operation dialogs was opened.
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    QCOMPARE(home.prompts.texts(),
             (QStringList{"该客户为无卡客户不能充值", "该客户为无卡客户不能退卡",
                          CardKind3 + "不能进行会员卡的停用操作", CardKind3 + "不能进行会员卡的启用操作",
                          CardKind3 + "不能进行挂失", CardKind3 + "不能进修改密码",
                          "该客户为无卡客户不能换卡", "不是" + CardKind1 + "客户不能进行转账"}));
    QCOMPARE(kindShown, CardKind3);
    QCOMPARE(memberValue("KH1", "mingcheng").toString(), QString("甲乙"));
    QVERIFY(memberValue("KH1", "jdrq").isNull());
    // Saving in the editor did not turn the empty kind into a card operation: no cardstate row.
    QCOMPARE(dm->Scalar("select count(*) from cardstate").toInt(), 0);
}

// Without the cardstate table the journal row cannot be written. 停用 reports 保存失败 and kehuly stays
// 使用, so the state change is not kept without its journal row.
void TestMemberWindows::failedOperationSaysSo() {
    TestHome home;
    twoValueCards();
    dm->ExecSQL("drop table cardstate");
    home.prompts.onDialog("card_state_frm", [](QDialog* d) {
        User::click(d, "RzButton1");
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
        User::click(d, "RzToolButton10");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QCOMPARE(home.prompts.texts(), QStringList{"保存失败"});
    QCOMPARE(memberValue("KH1", "kehuly").toString(), QString("使用"));
}

void TestMemberWindows::pointsClearingAndDelete() {
    TestHome home;
    twoValueCards();
    addMember({"KH3", "", "丙", CardKind3, "使用", "", 0, 0, 9, 9});
    // The answers are taken in order: No for the first 是否确认 of N18, Yes for the second, Yes for
    // N19, and Yes for the delete question on KH3.
    home.prompts.answers << QMessageBox::No << QMessageBox::Yes << QMessageBox::Yes << QMessageBox::Yes;
    QStringList points;
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->locate("bianhao", "KH2");
        User::trigger(d, "N18"); // No
        points << memberValue("KH2", "xuqiu").toString();
        User::trigger(d, "N18");
        points << memberValue("KH2", "xuqiu").toString() << memberValue("KH1", "xuqiu").toString();
        User::trigger(d, "N19");
        points << memberValue("KH1", "xuqiu").toString() << memberValue("KH1", "jifen").toString();
        grid->locate("bianhao", "KH1");
        // KH1 still has money, so the delete is refused before any question is asked, and no
        // answer is used.
        User::click(d, "RzToolButton2"); // money left on the card
        grid->locate("bianhao", "KH3");
        User::click(d, "RzToolButton2");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    // KH2's xuqiu stays 5 after No and drops to 0 after Yes while KH1 keeps 30. Then N19 clears
    // KH1 to 0 and leaves jifen at 80.
    QCOMPARE(points, (QStringList{"5", "0", "30", "0", "80"}));
    QCOMPARE(home.prompts.texts(),
             (QStringList{"是否确认？", "是否确认？", "是否确认？", "该会员卡内还有余额或次数，请先退卡",
                          "确实要删除所选中的数据么?"}));
    // The walk-in customer, KH1 and KH2 remain, and KH3 is gone.
    QCOMPARE(dm->Scalar("select count(*) from khinfo").toInt(), 3); // with the walk-in customer
    QVERIFY(memberValue("KH3", "bianhao").isNull());
}

void TestMemberWindows::pickerHandsMemberToCallers() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "挂失", "", 0, 0, 12, 0, "金卡"});
    int management = -1;
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        // The list handler stays registered. When a caller opens the list, choosing row 1 accepts
        // it, and management records that.
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 1); // the row after the walk-in customer
        management = d->result();
        return management;
    });
    Windows::open("kh_jiben_frm");
    QCOMPARE(management, int(QDialog::Rejected)); // nobody to hand it to: nothing happens

    // Each caller opens the picker from its own button and shows what it took.
    const auto throughPicker = [&](const QString& form, const std::function<void(QDialog*)>& check) {
        management = -1;
        bool checked = false;
        home.prompts.onDialog(form, [&](QDialog* d) {
            User::click(d, "SpeedButton1");
            check(d);
            checked = !QTest::currentTestFailed();
            return int(QDialog::Rejected);
        });
        Windows::open(form);
        QVERIFY2(checked, qPrintable(form));
        QCOMPARE(management, int(QDialog::Accepted));
    };
    // The sales document and the point of sale take the member with its classification.
    for (const QString form : {"xs_xs_frm", "xs_xspos_frm"})
        throughPicker(form, [](QDialog* d) {
            auto* w = static_cast<Txs_xs_frm*>(d);
            QCOMPARE(w->ghshang->text(), QString("甲"));
            QCOMPARE(Picker::code(w->ghshang), QString("KH1"));
            QCOMPARE(w->ADOQhy.value("bianhao").toString(), QString("KH1"));
            // Same as the "value card lost" row of the presentation table: tag 1, pay button
            // hidden, card member.
            QCOMPARE(w->rzlblhydj->text(), QString("客户等级为：金卡现在为挂失状态"));
            QCOMPARE(w->rzlblhydj->property("tag").toInt(), 1);
            QVERIFY(w->RzBitBtn1->isHidden());
            QVERIFY(w->IsCardMember);
        });
    // The points bill takes name, points and card.
    throughPicker("jf_xs_frm", [](QDialog* d) {
        auto* w = static_cast<Tjf_xs_frm*>(d);
        QCOMPARE(w->kh->text(), QString("甲"));
        QCOMPARE(Picker::code(w->kh), QString("KH1"));
        // The points bill shows 12, KH1's xuqiu, as its remaining points.
        QCOMPARE(w->RzLabel2->text(), QString("剩余积分：12"));
        QCOMPARE(w->cardkind->text(), CardKind1);
        // The card number is kept in the tooltip of the kind label.
        QCOMPARE(w->cardkind->toolTip(), QString("C1"));
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

void TestMemberWindows::mainWindowAddsMember() {
    TestHome home;
    dm->LoginId = 2;
    bool listOpen = false;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        // When the editor opens, the list is already open but hidden.
        listOpen = Windows::isOpen("kh_jiben_frm") && !Windows::find("kh_jiben_frm")->isVisible();
        User::paste(User::control(d, "mingcheng"), "王五"); // typed through the input method
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    TMainFormhy_frm w;
    w.show();
    User::click(&w, "RzBitBtn2");
    QVERIFY(listOpen);
    // The hidden list is closed again once the editor returns.
    QVERIFY(!Windows::isOpen("kh_jiben_frm"));
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    QSqlQuery q =
        dm->OpenSQL("select shuihao, zbianhao, kehuly, yucunje from khinfo where mingcheng = '王五'");
    QVERIFY(q.next());
    // A name alone makes a member without a card: CardKind3, empty card, 使用, 0 stored value.
    QCOMPARE(q.value(0).toString(), CardKind3);
    QCOMPARE(q.value(1).toString(), QString());
    QCOMPARE(q.value(2).toString(), QString("使用"));
    QCOMPARE(q.value(3).toDouble(), 0.0);
}

void TestMemberWindows::spentReadsTheSameEverywhere_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    // 500.005 rounds half up to 500.01.
    QTest::newRow("half a fen over, from before") << 500.005 << "500.01";
    // 2.675 is held in binary as just under 2.675, yet it must show 2.68.
    QTest::newRow("2.675, just under as a binary fraction") << 2.675 << "2.68";
    // -0.004 shows as 0.00, not as a negative zero.
    QTest::newRow("less than half a fen back") << -0.004 << "0.00";
}

// A total spent that an older program left with a fraction of a fen reads
// the same in the member list, the member editor and the main window's
// member panel: rounded as money is.
void TestMemberWindows::spentReadsTheSameEverywhere() {
    QFETCH(double, stored);
    QFETCH(QString, shown);
    TestHome home;
    twoValueCards();
    dm->ExecSQL("update khinfo set jiesuanje = ? where bianhao = 'KH1'", {stored});
    QString listed, edited;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        edited = d->findChild<QLineEdit*>("jiesuanje")->text();
        User::click(d, "RzBitBtn2"); // 取消
        return d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        listed = cell(grid, "KH1", "jiesuanje");
        User::click(d, "RzToolButton3"); // 修改
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    dm->LoginId = 2;
    TMainFormhy_frm w;
    w.show();
    TMemberPanel* panel = w.memberPanel;
    // The panel looks the member up by card C1 when Return is pressed in RzEdit1.
    User::type(panel, "RzEdit1", "C1");
    User::key(panel->RzEdit1, Qt::Key_Return);
    QCOMPARE(listed, shown);
    QCOMPARE(edited, shown);
    // The member list, the editor and the main window's panel all show the same rounded text.
    QCOMPARE(panel->kindValue1->text(), shown);
}

QTEST_MAIN(TestMemberWindows)
#include "tst_memberwindows.moc"
