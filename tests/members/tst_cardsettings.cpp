// The card settings driven as a user drives them: opened from the main
// window, each tab's page made on its first selection; levels, level
// discounts, discount options, points, count-card packages and commission
// rates entered, changed and refused through their controls.

#include "app/mainformhy.h"
#include "core/data/inifile.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/keptwork.h"
#include "core/ui/windows.h"
#include "memberfixture.h"
#include "members/cardrules.h"
#include "members/djjf.h"
#include "members/jf.h"
#include "members/numcount.h"
#include "members/sp_zk.h"
#include "members/spzk.h"
#include "members/ywy_tc.h"
#include "otherpc.h"
#include "testhome.h"
#include "user.h"
#include "writelock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <functional>

// Drives the card settings window as a user would, through the main window or Windows::open, with
// its dialogs caught by the TestHome prompt hooks. Through inCardSettings, the checks of widgets
// run inside a callback while the dialog is up, which then rejects it, and the checks of stored
// results run after the window has closed. The levels page exists on opening, while the discount
// page is made only when its tab is first chosen. Results are read back from the tables, from the
// settings file through ini(), and from the prompt texts the pages showed. OtherPc and a second
// IniFile add writes made at another PC while the pages are open.
class TestCardSettings : public QObject {
    Q_OBJECT
  private slots:
    void mainWindowOpensSettings();
    void levelsPage();
    void levelDiscountPage();
    void discountOptionsPage();
    void pointsPage();
    void countCardPage();
    void commissionPage();
    void unwritableSettingsAreTold_data();
    void unwritableSettingsAreTold();
    void otherPcChangesSurvive();
};

namespace {
// Opens the card settings and runs `drive` in them.
void inCardSettings(TestHome& home, const std::function<void(QDialog*)>& drive) {
    // The handler runs drive while the dialog is up and then rejects it. The comparison below
    // confirms that the window was closed by this handler, since the open returns what the handler
    // returned.
    home.prompts.onDialog("hycard_frm", [&](QDialog* d) {
        drive(d);
        return int(QDialog::Rejected);
    });
    QCOMPARE(Windows::open("hycard_frm"), int(QDialog::Rejected));
}

QString text(QWidget* page, const char* name) {
    return page->findChild<QLineEdit*>(name)->text();
}

bool shown(QWidget* page, const char* name) {
    return User::reachable(User::control(page, name));
}

// Radio items are named Item0, Item1 and so on inside their group, so item is the 0-based index.
void pick(QWidget* page, const char* group, int item) {
    User::check(User::control(page, group), QString("Item%1").arg(item), true);
}

// Only Item0 to Item2 are looked at; -1 means none of them is checked, which the state strings
// below record as a group with nothing chosen.
int checkedItem(QWidget* page, const char* group) {
    QWidget* g = User::control(page, group);
    for (int i = 0; i < 3; ++i)
        if (auto* b = g->findChild<QRadioButton*>(QString("Item%1").arg(i)); b && b->isChecked()) return i;
    return -1;
}

DataGrid* grid(QWidget* page) {
    return page->findChild<DataGrid*>("DBGridEh1");
}

// The default '(none)' tells a key missing from the file apart from one written empty.
QString ini(const char* section, const char* key) {
    return dm->RzRegIniFile1.readString(section, key, "(none)");
}
} // namespace

void TestCardSettings::mainWindowOpensSettings() {
    TestHome home;
    QStringList seen;
    home.prompts.onDialog("hycard_frm", [&](QDialog* d) {
        auto* tabs = d->findChild<QTabBar*>("RzTabControl1");
        // seen collects the title, whether tab 3 is visible, whether djjf_frm is shown, and
        // whether spzk_frm is still null.
        seen << d->windowTitle() << QString::number(tabs->isTabVisible(3))
             << QString::number(shown(d, "djjf_frm")) << QString::number(spzk_frm == nullptr);
        User::chooseTab(d, "RzTabControl1", "会员折扣");
        seen << QString::number(shown(d, "spzk_frm")) << QString::number(djjf_frm->isVisible());
        User::chooseTab(d, "RzTabControl1", "会员等级");
        seen << QString::number(shown(d, "djjf_frm")) << QString::number(Windows::isOpen("spzk_frm"));
        // Escape in a page closes the window, not the page.
        User::key(User::control(djjf_frm, "dj"), Qt::Key_Escape);
        seen << QString::number(d->isVisible()) << QString::number(djjf_frm->isVisibleTo(d));
        return int(QDialog::Rejected);
    });
    TMainFormhy_frm w;
    w.show();
    dm->LoginId = 2;
    User::click(w.PNGButton4);
    // Worked through: the title; tab 3 hidden (0); the levels page shown (1); no discount page yet
    // (1); after choosing the discount tab it shows (1) and the levels page hides (0); back on
    // levels it shows (1) while spzk_frm stays open (1); after Escape the dialog is hidden (0)
    // while the levels page is still visible within it (1).
    QCOMPARE(seen, (QStringList{"会员卡设置", "0", "1", "1", "1", "0", "1", "1", "0", "1"}));
    QVERIFY(home.prompts.shown.isEmpty());
    // The pages go with the window.
    QVERIFY(!djjf_frm && !spzk_frm);
    QVERIFY(!Windows::isOpen("djjf_frm") && !Windows::isOpen("spzk_frm") && !Windows::isOpen("hycard_frm"));
}

void TestCardSettings::levelsPage() {
    TestHome home;
    // KH1 holds 银卡 at 120 points, so the later rename can be seen to reach members.
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 0, 0, 0, 120, "银卡"});
    QStringList edits, buttons;
    inCardSettings(home, [&](QDialog* d) {
        QWidget* p = User::control(d, "djjf_frm");
        auto add = [&](const QString& name, const QString& lower, const QString& upper,
                       const QString& ratio) {
            User::paste(User::control(p, "dj"), name);
            User::type(p, "xx", lower);
            User::type(p, "sx", upper);
            User::type(p, "RzEdit1", ratio);
            User::click(p, "RzBitBtn1");
        };
        add("金卡", "200", "-1", "100");
        add("银卡", "100", "200", "100"); // ends where the open top level starts
        // Equal bounds are refused, the second prompt expected.
        add("银卡", "50", "50", "100");
        add("银卡", "100", "150", "."); // a point alone is no ratio
        // Accepted: 100–150 with the ratio 120, stored as 1.2.
        add("银卡", "100", "150", "120");
        // An empty ratio is accepted and stored as 1, giving the three rows counted next.
        add("普通", "0", "90", "");
        QCOMPARE(grid(p)->rowCountShown(), 3);

        // Taken for change, then the user moves on in the grid before 修改.
        grid(p)->selectViewRow(1);
        // The fields fill from view row 1, 银卡, as the edits check shows, and the buttons switch to
        // the change state.
        User::trigger(p, "N2");
        edits << text(p, "dj") << text(p, "xx") << text(p, "sx") << text(p, "RzEdit1");
        buttons << QString::number(shown(p, "RzBitBtn1")) << QString::number(shown(p, "RzBitBtn3"))
                << QString::number(shown(p, "RzBitBtn4"));
        // The current row now differs from the taken one. The rename still lands on 银卡, since the
        // final table holds 白银 100–150 and KH1 follows the new name.
        grid(p)->selectViewRow(2);
        User::paste(User::control(p, "dj"), "白银");
        User::click(p, "RzBitBtn3");
        buttons << QString::number(shown(p, "RzBitBtn1")) << QString::number(shown(p, "RzBitBtn3"));

        // The top level keeps its name against another current row.
        grid(p)->selectViewRow(0);
        User::trigger(p, "N2");
        grid(p)->selectViewRow(1);
        User::type(p, "RzEdit1", "110");
        // The fields still hold the name 金卡 while 白银 is current, and the save raises no duplicate
        // refusal. The ratio 110 lands on 金卡 as 1.1 and its name is unchanged.
        User::click(p, "RzBitBtn3");

        // 取消 leaves the row as it is; 删除 takes the current row at once.
        grid(p)->selectViewRow(2);
        User::trigger(p, "N2");
        User::type(p, "xx", "5");
        // The typed lower bound 5 is dropped and the buttons return to the add state.
        User::click(p, "RzBitBtn4");
        buttons << QString::number(shown(p, "RzBitBtn1")) << QString::number(shown(p, "RzBitBtn3"));
        // Deletes the current view row, 普通, with no prompt, leaving two rows.
        User::trigger(p, "N1");
        QCOMPARE(grid(p)->rowCountShown(), 2);
    });
    // Only the three refusals are prompted; accepted adds and changes show nothing.
    QCOMPARE(home.prompts.texts(),
             (QStringList{"积分下线在金卡的区间里", "上线积分不能小于下线积分", "请输入正确的储值比例"}));
    QCOMPARE(edits, (QStringList{"银卡", "100", "150", "120"}));
    // Button trace: after taking a row, RzBitBtn1 is hidden while RzBitBtn3 and RzBitBtn4 show.
    // After 修改, and again after cancelling, RzBitBtn1 shows and RzBitBtn3 hides.
    QCOMPARE(buttons, (QStringList{"0", "1", "1", "1", "0", "1", "0"}));
    QSqlQuery q = dm->OpenSQL("select hydj, jfxx, jfsx, czfs from djjf order by id");
    QStringList levels;
    while (q.next())
        levels << QString("%1 %2-%3 %4")
                      .arg(q.value(0).toString())
                      .arg(q.value(1).toDouble())
                      .arg(q.value(2).toDouble())
                      .arg(q.value(3).toDouble());
    // The open upper bound -1 is printed after the dash, hence the double dash.
    QCOMPARE(levels, (QStringList{"金卡 200--1 1.1", "白银 100-150 1.2"}));
    QCOMPARE(memberValue("KH1", "zhuangtai").toString(), QString("白银"));
}

void TestCardSettings::levelDiscountPage() {
    TestHome home;
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('银卡', 0, 100, 1), ('金卡', 100, -1, 1)");
    QStringList levels, again, seen;
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "会员折扣");
        QWidget* p = User::control(d, "spzk_frm");
        // RzComboBox2 lists the levels of djjf as stored when the page is made.
        auto* levelList = p->findChild<QComboBox*>("RzComboBox2");
        for (int i = 0; i < levelList->count(); ++i)
            levels << levelList->itemText(i);
        User::choose(p, "RzComboBox2", "金卡");
        // Choosing a level fills RzLabel5 with the same range text Discounts::levelRange gives.
        seen << p->findChild<QLabel*>("RzLabel5")->text();
        User::type(p, "RzComboBox1", "A");
        User::choose(p, "RzComboBox2", "银卡");
        seen << p->findChild<QLabel*>("RzLabel5")->text();
        User::type(p, "sx", "0.9");
        User::click(p, "RzBitBtn1");
        // The second click meets the unique-pair refusal, the first prompt expected.
        User::click(p, "RzBitBtn1"); // the same pair again
        User::choose(p, "RzComboBox2", "金卡");
        User::type(p, "sx", "0.8");
        User::click(p, "RzBitBtn1");
        User::type(p, "RzComboBox1", "B");
        // A non-numeric rate is refused with the second prompt, so type B is never saved.
        User::paste(User::control(p, "sx"), "八折");
        User::click(p, "RzBitBtn1");
        // findText gives 0 because the saved type A is now the first entry of RzComboBox1.
        seen << QString::number(p->findChild<QComboBox*>("RzComboBox1")->findText("A"));

        // Taken for change, then the user moves to the other row before 修改.
        grid(p)->selectViewRow(0);
        User::trigger(p, "N2");
        seen << p->findChild<QComboBox*>("RzComboBox1")->currentText() << levelList->currentText()
             << text(p, "sx");
        grid(p)->selectViewRow(1);
        User::type(p, "sx", "0.85");
        // 0.85 lands on the taken row A/银卡, while A/金卡 keeps its 0.8.
        User::click(p, "RzBitBtn3");

        // A level added meanwhile shows on the next selection of the tab.
        User::chooseTab(d, "RzTabControl1", "会员等级");
        dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('钻石', 500, 600, 1)");
        User::chooseTab(d, "RzTabControl1", "会员折扣");
        for (int i = 0; i < levelList->count(); ++i)
            again << levelList->itemText(i);
    });
    QCOMPARE(levels, (QStringList{"银卡", "金卡"}));
    QCOMPARE(again, (QStringList{"银卡", "金卡", "钻石"}));
    QCOMPARE(seen, (QStringList{"积分下线是100积分上线是无穷大", "积分下线是0积分上线是100", "0", "A", "银卡",
                                "0.9"}));
    QCOMPARE(home.prompts.texts(), (QStringList{"打折命名和会员等级合起来是唯一的", "请输入正确的折扣率"}));
    QSqlQuery q = dm->OpenSQL("select mc, hydj, dzbl from spdz order by id");
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
    QCOMPARE(rows, (QStringList{"A 银卡 0.85", "A 金卡 0.8"}));
}

void TestCardSettings::discountOptionsPage() {
    TestHome home;
    dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values ('A', '银卡', 0.9)");
    dm->ExecSQL("insert into spfl (keyid, CataName, spzk) values ('S1', '饮料', 0.8)");
    QStringList seen;
    QList<double> factors;
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "折扣设置");
        QWidget* p = User::control(d, "sp_zk_frm");
        // Records hyzk and spzk, whether RzRadioGroup1 is shown, and which of its items is
        // checked.
        auto state = [&] {
            seen << QString("%1%2 %3 %4")
                        .arg(int(p->findChild<QCheckBox*>("hyzk")->isChecked()))
                        .arg(int(p->findChild<QCheckBox*>("spzk")->isChecked()))
                        .arg(int(shown(p, "RzRadioGroup1")))
                        .arg(checkedItem(p, "RzRadioGroup1"));
        };
        state();
        factors << Discounts::lineFactor(true, "银卡", "A", "S1");
        User::check(p, "spzk", true);
        state();
        pick(p, "RzRadioGroup1", 0);
        User::click(p, "RzBitBtn1");
        factors << Discounts::lineFactor(true, "银卡", "A", "S1");
        pick(p, "RzRadioGroup1", 1);
        User::click(p, "RzBitBtn1");
        factors << Discounts::lineFactor(true, "银卡", "A", "S1");
        User::check(p, "hyzk", false);
        state();
        User::click(p, "RzBitBtn1");
        User::check(p, "hyzk", true);
        state();
        User::click(p, "RzBitBtn1");
        factors << Discounts::lineFactor(true, "银卡", "A", "S1");
    });
    // Traced: hyzk on and spzk off at first, with the group hidden. Ticking spzk shows the group
    // with no item chosen. Unticking hyzk hides the group and clears its item, and ticking it
    // again shows the group still with no item.
    QCOMPARE(seen, (QStringList{"10 0 -1", "11 1 -1", "01 0 -1", "11 1 -1"}));
    // The factors follow the saves: 0.9 with the category discount off, 0.72 with item 0
    // (multiply), 0.8 with item 1 (smaller), then 0.8 again once the group was saved with no item.
    const QList<double> expected{0.9, 0.72, 0.8, 0.8};
    QCOMPARE(factors.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(factors[i], expected[i]);
    QCOMPARE(home.prompts.texts(), (QStringList{"修改成功", "修改成功", "修改成功", "修改成功"}));
    // A save with no item chosen writes dzfa -1, the setting that keeps the category discount
    // alone.
    QCOMPARE(ini("sp_zk_frm", "dzfa"), QString("-1"));
}

void TestCardSettings::pointsPage() {
    TestHome home;
    QStringList seen;
    auto state = [&](QWidget* p) {
        // Records the mode item, whether RzPanel1 shows, the step in RzEdit1, the item of
        // RzRadioGroup1 and RzCheckBox1.
        seen << QString("%1 %2 %3 %4 %5")
                    .arg(checkedItem(p, "RadioGroup1"))
                    .arg(int(shown(p, "RzPanel1")))
                    .arg(text(p, "RzEdit1"))
                    .arg(checkedItem(p, "RzRadioGroup1"))
                    .arg(int(p->findChild<QCheckBox*>("RzCheckBox1")->isChecked()));
    };
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "积分设置");
        QWidget* p = User::control(d, "jf_frm");
        state(p);
        pick(p, "RadioGroup1", 1);
        state(p);
        // A step of 0 in the amount mode is refused, the first prompt expected, and nothing is
        // written.
        User::type(p, "RzEdit1", "0");
        User::click(p, "RzBitBtn1");
        User::type(p, "RzEdit1", "50");
        pick(p, "RzRadioGroup1", 0);
        User::check(p, "RzCheckBox1", false);
        User::click(p, "RzBitBtn1");
    });
    // The accepted save wrote the mode ze, the step 50, item 0 and the unticked box.
    QCOMPARE(QStringList({ini("xtbl", "khjf"), ini("xtbl", "dh"), ini("xtbl", "jfgz"), ini("xtbl", "jfdj")}),
             (QStringList{"ze", "50", "0", "0"}));
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "积分设置");
        QWidget* p = User::control(d, "jf_frm");
        state(p);
        pick(p, "RadioGroup1", 2);
        state(p);
        // Choosing item 2 hides the panel, and the save writes bj while the step 50 stays in the
        // file.
        User::click(p, "RzBitBtn1");
    });
    QCOMPARE(QStringList({ini("xtbl", "khjf"), ini("xtbl", "dh")}), (QStringList{"bj", "50"}));
    // A mode value the page has no item for.
    dm->RzRegIniFile1.writeString("xtbl", "khjf", "月");
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "积分设置");
        state(User::control(d, "jf_frm"));
    });
    // Traced: the defaults show item 0 with the panel hidden and no step. Item 1 shows the panel
    // with 100. The second opening reloads 50, item 0 and the unticked box, and item 2 hides the
    // panel. With the unknown mode, item 0 is checked while the panel shows with an empty step.
    QCOMPARE(seen, (QStringList{"0 0  2 1", "1 1 100 2 1", "1 1 50 0 0", "2 0 50 0 0", "0 1  0 0"}));
    QCOMPARE(home.prompts.texts(), (QStringList{"请输入正确的消费金额", "修改成功", "修改成功"}));
}

void TestCardSettings::countCardPage() {
    TestHome home;
    QStringList seen;
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "计次卡设置");
        QWidget* p = User::control(d, "numcount_frm");
        auto add = [&](const QString& family, const QString& price, const QString& uses) {
            User::paste(User::control(p, "rulemc"), family);
            User::type(p, "fjine", price);
            User::type(p, "ocount", uses);
            User::click(p, "RzBitBtn1");
        };
        add("洗车", "100", "10");
        // After an accepted add the price and uses fields are cleared, and the family list holds
        // one entry.
        seen << text(p, "fjine") + "|" + text(p, "ocount")
             << QString::number(p->findChild<QComboBox*>("rulemc")->count());
        add("洗车", "100", "20");
        add("美容", "100", "8");
        // Zero price refused, the second prompt; the next line's empty uses give the third.
        add("美容", "0", "8");
        add("美容", "300", "");

        // Taken for change, then the user moves to the other row before 修改.
        grid(p)->selectViewRow(0);
        User::trigger(p, "N2");
        // The fields fill from view row 0: 洗车, 100 and 10.
        seen << p->findChild<QComboBox*>("rulemc")->currentText() + "|" + text(p, "fjine") + "|" +
                    text(p, "ocount");
        grid(p)->selectViewRow(1);
        User::type(p, "ocount", "12");
        // 12 uses land on the taken 洗车 row, not the current 美容 row, as the final rows show.
        User::click(p, "RzBitBtn3");
        seen << QString::number(shown(p, "RzBitBtn1"));

        // The bottom 取消 puts the page away until its tab is chosen again.
        User::click(p, "RzBitBtn2");
        // The page hides after the bottom button (0) and shows again once its tab is chosen (1).
        seen << QString::number(p->isVisible());
        User::chooseTab(d, "RzTabControl1", "计次卡设置");
        seen << QString::number(p->isVisible());
    });
    QCOMPARE(seen, (QStringList{"|", "1", "洗车|100|10", "1", "0", "1"}));
    QCOMPARE(home.prompts.texts(), (QStringList{"当前充值金额名称已经有对应的消费次数,不能再继续添加",
                                                "请填写正确的充值金额", "请填写正确的消费次数"}));
    QSqlQuery q = dm->OpenSQL("select rulemc, fjine, ocount from numcountrule order by id");
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
    QCOMPARE(rows, (QStringList{"洗车 100 12", "美容 100 8"}));
}

void TestCardSettings::commissionPage() {
    TestHome home;
    QStringList seen;
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "员工提成");
        QWidget* p = User::control(d, "ywy_tc_frm");
        // A fresh settings file shows the defaults 0, 100 and 0.
        seen << text(p, "edtintroduce") << text(p, "edtcredit") << text(p, "edtywytc");
        User::type(p, "edtcredit", "0");
        User::click(p, "RzBitBtn1");
        // An emptied credit step is accepted and stored as its default 100. The commission page
        // confirms with a success text different from the other pages'.
        User::type(p, "edtcredit", "");
        User::type(p, "edtintroduce", "5");
        User::type(p, "edtywytc", "2.5");
        User::click(p, "RzBitBtn1");
    });
    QCOMPARE(seen, (QStringList{"0", "100", "0"}));
    QCOMPARE(home.prompts.texts(), (QStringList{"请输入正确的会员充值", "更改成功"}));
    QCOMPARE(QStringList({ini("ywytc", "introduce"), ini("ywytc", "credit"), ini("ywytc", "creditget")}),
             (QStringList{"5", "100", "2.5"}));
}

// Each row names the tab, the page, the control changed and the settings key that control writes.
void TestCardSettings::unwritableSettingsAreTold_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("edited"); // the control changed before 确定
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("折扣设置") << "折扣设置"
                              << "sp_zk_frm"
                              << "spzk"
                              << "sp_zk_frm"
                              << "spzk";
    QTest::newRow("积分设置") << "积分设置"
                              << "jf_frm"
                              << "RzCheckBox1"
                              << "xtbl"
                              << "jfdj";
    QTest::newRow("员工提成") << "员工提成"
                              << "ywy_tc_frm"
                              << "edtintroduce"
                              << "ywytc"
                              << "introduce";
}

// A settings file that cannot be written is told instead of "修改成功", and
// the setting reads as it stands in the file, not as it was typed.
void TestCardSettings::unwritableSettingsAreTold() {
    QFETCH(QString, tab);
    QFETCH(QString, page);
    QFETCH(QString, edited);
    QFETCH(QString, section);
    QFETCH(QString, key);
    TestHome home;
    const QString file = home.path("data/sys.ini");
    // The lock on sys.ini is taken before the window opens; when locked() reports failure the row
    // is skipped instead of failing.
    WriteLock lock(file);
    if (!lock.locked()) QSKIP("cannot make the file read-only here");
    inCardSettings(home, [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", tab);
        QWidget* p = User::control(d, page);
        // A checkbox is flipped from whatever it shows, so the page has a change to write; other
        // controls get 7.
        if (auto* box = p->findChild<QCheckBox*>(edited))
            User::check(p, edited, !box->isChecked());
        else
            User::type(p, edited, "7");
        User::click(p, "RzBitBtn1");
    });
    // The one prompt names the file with native separators, and no success text follows it.
    QCOMPARE(home.prompts.texts(), QStringList{"设置文件无法写入：" + QDir::toNativeSeparators(file)});
    // The key still reads as absent, so the typed value is not in the file.
    QCOMPARE(ini(qPrintable(section), qPrintable(key)), QString("(none)"));
}

// Another admin changes settings at another PC while the pages are open here:
// a page writes only what was changed on it.
void TestCardSettings::otherPcChangesSurvive() {
    TestHome home;
    // A second IniFile on the same sys.ini writes between the pages' loads and their saves.
    IniFile otherPc(home.path("data/sys.ini"));
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('银卡', 0, 100, 1)");
    QStringList edits;
    inCardSettings(home, [&](QDialog* d) {
        // All three settings pages are made and loaded before the other PC writes, so they hold
        // the earlier values.
        for (const char* tab : {"积分设置", "员工提成", "折扣设置"})
            User::chooseTab(d, "RzTabControl1", tab);
        otherPc.writeBool("xtbl", "jfdj", false);
        otherPc.writeString("ywytc", "introduce", "9");
        otherPc.writeString("ywytc", "credit", "200");
        otherPc.writeBool("sp_zk_frm", "hyzk", false);

        User::chooseTab(d, "RzTabControl1", "积分设置");
        QWidget* points = User::control(d, "jf_frm");
        // Only the mode changes on this page. jfdj keeps the other PC's false, which ini() reads
        // as 0.
        pick(points, "RadioGroup1", 2); // 取消积分
        User::click(points, "RzBitBtn1");
        User::chooseTab(d, "RzTabControl1", "员工提成");
        QWidget* commission = User::control(d, "ywy_tc_frm");
        // Only creditget changes; the other PC's introduce 9 and credit 200 remain.
        User::type(commission, "edtywytc", "3");
        User::click(commission, "RzBitBtn1");
        User::chooseTab(d, "RzTabControl1", "折扣设置");
        QWidget* options = User::control(d, "sp_zk_frm");
        // Only spzk is ticked; hyzk stays off as the other PC left it.
        User::check(options, "spzk", true);
        User::click(options, "RzBitBtn1");

        // A level taken for change: another PC changes its ratio, then its name.
        User::chooseTab(d, "RzTabControl1", "会员等级");
        QWidget* levels = User::control(d, "djjf_frm");
        grid(levels)->selectViewRow(0);
        User::trigger(levels, "N2");
        // The ratio changed elsewhere does not stop the rename. Only the name is written, so the
        // czfs 1.5 survives.
        OtherPc::exec("update djjf set czfs = 1.5");
        User::paste(User::control(levels, "dj"), "白银");
        User::click(levels, "RzBitBtn3");
        grid(levels)->selectViewRow(0);
        User::trigger(levels, "N2");
        // The name changed here and at the other PC, so saving 黄金 is refused with the
        // changed-field message naming the level-name field.
        OtherPc::exec("update djjf set hydj = '普通'");
        User::paste(User::control(levels, "dj"), "黄金");
        User::click(levels, "RzBitBtn3");
        // The fields reload the row as it stands: 普通, and 1.5 shown as the percentage 150.
        // RzBitBtn3 still shows, so the row stays taken for change.
        edits << text(levels, "dj") << text(levels, "RzEdit1") << QString::number(shown(levels, "RzBitBtn3"));
    });
    // The four prompts follow the saves in order: points, commission, discount options, then the
    // refused rename.
    QCOMPARE(home.prompts.texts(),
             (QStringList{"修改成功", "更改成功", "修改成功",
                          KeptWork::message(RecordEdit::ChangedText, {"会员等级名称"})}));
    QCOMPARE(QStringList({ini("xtbl", "khjf"), ini("xtbl", "jfdj")}), (QStringList{"bj", "0"}));
    QCOMPARE(QStringList({ini("ywytc", "introduce"), ini("ywytc", "credit"), ini("ywytc", "creditget")}),
             (QStringList{"9", "200", "3"}));
    QCOMPARE(QStringList({ini("sp_zk_frm", "hyzk"), ini("sp_zk_frm", "spzk")}), (QStringList{"0", "1"}));
    // The name written, the other PC's ratio kept; a name changed at both PCs
    // is told, not written, and the row shows as it stands.
    QCOMPARE(dm->Scalar("select hydj || ' ' || czfs from djjf").toString(), QString("普通 1.5"));
    QCOMPARE(edits, (QStringList{"普通", "150", "1"}));
}

QTEST_MAIN(TestCardSettings)
#include "tst_cardsettings.moc"
