// The staff list, its department tree, the staff editor and the staff picker,
// driven through their controls; also the staff list as the supplier editor's
// staff chooser.

#include "core/data/clock.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "fakecaller.h"
#include "masterdata/ywy_jiben.h"
#include "masterdata/ywy_jiben1.h"
#include "otherpc.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// Slots come in _data/test pairs for table-driven cases; each test builds a TestHome, seeds rows
// through addStaff, registers handlers by dialog object name and then opens the window, so the
// handlers run inside Windows::open and the checks after it read only what those handlers
// captured.
class TestStaff : public QObject {
    Q_OBJECT
  private slots:
    void requiredMessagesFromCaptions_data();
    void requiredMessagesFromCaptions();
    void newStaffDefaultsAndNewDepartment();
    void emptyDepartmentIsOneNode();
    void deleteGuards_data();
    void deleteGuards();
    void editWithoutRow();
    void pickerReturnsToItsOpener();
    void chooserOfSupplierEditor();
};

namespace {
// Writes the row straight into yewuyuan without going through the editor, so a test starts from
// known staff; dept is a QVariant so a null department can be stored as well as an empty string,
// which emptyDepartmentIsOneNode needs.
void addStaff(const QString& code, const QString& name, const QVariant& dept) {
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng, yiewufw) values (?, ?, ?)", {code, name, dept});
}

// Returns the captions of the children of the first top-level item of RzTreeView1, in tree order;
// the department nodes hang under that one root. It dereferences without checks, so the dialog
// must have that tree with at least one top-level item.
QStringList treeChildren(QDialog* d) {
    QTreeWidgetItem* root = d->findChild<QTreeWidget*>("RzTreeView1")->topLevelItem(0);
    QStringList out;
    for (int i = 0; i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}
} // namespace

// Each row leaves one field empty; when key is set, caption is written under that key before the
// window opens, and message is the one prompt expected. The renamed rows show the message built
// from the caption, e.g. caption 员工姓名 gives 员工姓名为必填项.
void TestStaff::requiredMessagesFromCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::newRow("name, default") << ""
                                   << "销售部"
                                   << ""
                                   << ""
                                   << "姓名为必填项";
    QTest::newRow("name, renamed") << ""
                                   << "销售部"
                                   << "mingcheng"
                                   << "员工姓名"
                                   << "员工姓名为必填项";
    QTest::newRow("department, default") << "张三"
                                         << ""
                                         << ""
                                         << ""
                                         << "业务范围为必填项";
    // The name row writes its key as mingcheng and this row as YIEWUFW; both spellings are
    // expected to rename the caption.
    QTest::newRow("department, renamed") << "张三"
                                         << ""
                                         << "YIEWUFW"
                                         << "部门"
                                         << "部门为必填项";
}

void TestStaff::requiredMessagesFromCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, dept);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    TestHome home;
    // Written only for renamed rows and before the list window opens, so the editor finds the
    // caption when it is built.
    if (!key.isEmpty()) dm->RzRegIniFile1.writeString("ywy", key, caption);
    bool open = false;
    // The editor handler runs nested inside the list's RzToolButton1 click; it records whether the
    // editor is still showing after the save press, because a refused save must leave it open.
    home.prompts.onDialog("ywycz_caozuo_frm", [&](QDialog* d) {
        User::type(d, "mingcheng", name);
        User::type(d, "yiewufw", dept);
        User::click(d, "RzBitBtn1");
        open = d->isVisible();
        return d->result();
    });
    home.prompts.onDialog("ywy_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("ywy_jiben_frm");
    // Exactly one prompt, the required message, and no row written.
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QVERIFY(open);
    QCOMPARE(dm->Scalar("select count(*) from yewuyuan").toInt(), 0);
}

void TestStaff::newStaffDefaultsAndNewDepartment() {
    TestHome home;
    // The fixed clock is what ruzhiriqi of the new row must carry, read back as 2024-05-06 below.
    Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    // One existing staff member gives the tree a single department node before the add.
    addStaff("YWYA", "李四", "销售部");
    QStringList before, after;
    QString current;
    home.prompts.onDialog("ywycz_caozuo_frm", [](QDialog* d) {
        User::type(d, "mingcheng", "王五");
        User::type(d, "yiewufw", "仓储部"); // a new department
        // the wage is on the page never shown: saved as 0
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ywy_jiben_frm", [&](QDialog* d) {
        // The tree is read before and after the add: the new department must appear as its own
        // node, and the expected list puts it before 销售部.
        before = treeChildren(d);
        User::click(d, "RzToolButton1");
        after = treeChildren(d);
        // After the save the grid's current row must be the new staff member.
        current = d->findChild<DataGrid*>("DBGridEh1")->currentValue("mingcheng").toString();
        return int(QDialog::Rejected);
    });
    Windows::open("ywy_jiben_frm");
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(before, QStringList{"销售部"});
    QCOMPARE(after, (QStringList{"仓储部", "销售部"}));
    QCOMPARE(current, QString("王五"));
    // Defaults of a row saved with only name and department: a code beginning YWY, the expected
    // xingbie and sfzaigang strings, the fixed date, and 0 for both jbgongzi and ljjiangjin.
    QSqlQuery q = dm->OpenSQL("select bianhao, xingbie, sfzaigang, ruzhiriqi, jbgongzi, ljjiangjin from "
                              "yewuyuan where mingcheng = '王五'");
    QVERIFY(q.next());
    QVERIFY(q.value(0).toString().startsWith("YWY"));
    QCOMPARE(q.value(1).toString(), QString("男"));
    QCOMPARE(q.value(2).toString(), QString("是"));
    QCOMPARE(q.value(3).toString(), QString("2024-05-06"));
    QCOMPARE(q.value(4).toDouble(), 0.0);
    QCOMPARE(q.value(5).toDouble(), 0.0);
}

// Staff without a department, stored as Null or as "", are found under one node.
void TestStaff::emptyDepartmentIsOneNode() {
    TestHome home;
    // One department stored as Null and one as an empty string; both must fold into one node with
    // an empty caption.
    addStaff("YWYA", "甲", QVariant());
    addStaff("YWYB", "乙", "");
    addStaff("YWYC", "丙", "销售部");
    QStringList nodes;
    int underEmpty = -1, underRoot = -1;
    home.prompts.onDialog("ywy_jiben_frm", [&](QDialog* d) {
        nodes = treeChildren(d);
        auto* tree = d->findChild<QTreeWidget*>("RzTreeView1");
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        QTreeWidgetItem* root = tree->topLevelItem(0);
        // Clicking the first child, the empty node, filters the grid to 2 rows, the Null and the
        // empty one; clicking the root afterwards shows all 3.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(root->child(0)).center());
        underEmpty = grid->rowCountShown();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
        underRoot = grid->rowCountShown();
        return int(QDialog::Rejected);
    });
    Windows::open("ywy_jiben_frm");
    QCOMPARE(nodes, (QStringList{"", "销售部"}));
    QCOMPARE(underEmpty, 2);
    QCOMPARE(underRoot, 3);
}

// use is an insert that points a document line at YWYA and kept says whether the delete must be
// refused; rows differ in the table holding the reference and in whether it is written before the
// click or only while the confirmation question is open.
void TestStaff::deleteGuards_data() {
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("whileAsking"); // booked at another PC while the question is open
    QTest::addColumn<bool>("kept");
    const QString sale = "insert into yewuc (liushuihao, ywybianhao) values ('XS1', ?)";
    const QString purchase = "insert into jhc (liushuihao, ywybianhao) values ('JH1', ?)";
    QTest::newRow("sales line") << sale << false << true;
    QTest::newRow("purchase line") << purchase << false << true;
    QTest::newRow("supplier-return line")
        << "insert into gsthc (liushuihao, ywybianhao) values ('TH1', ?)" << false << true;
    QTest::newRow("unused") << "" << false << false;
    QTest::newRow("sale booked while asking") << sale << true << true;
    QTest::newRow("purchase booked while asking") << purchase << true << true;
}

void TestStaff::deleteGuards() {
    QFETCH(QString, use);
    QFETCH(bool, whileAsking);
    QFETCH(bool, kept);
    TestHome home;
    addStaff("YWYA", "甲", "仓储部");
    addStaff("YWYB", "乙", "销售部");
    // Refused rows written beforehand expect only the refusal, with no question, so references are
    // checked before asking; the whileAsking rows expect the question then the refusal, so they
    // are checked again after the answer, otherwise YWYA would go.
    if (whileAsking)
        home.prompts.whileAsking = [use] { OtherPc::exec(use, {"YWYA"}); };
    else if (!use.isEmpty())
        dm->ExecSQL(use, {"YWYA"});
    QStringList nodes;
    home.prompts.onDialog("ywy_jiben_frm", [&](QDialog* d) {
        // YWYA is located by code so the delete hits it and not YWYB.
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "YWYA");
        User::click(d, "RzToolButton2");
        nodes = treeChildren(d);
        return int(QDialog::Rejected);
    });
    Windows::open("ywy_jiben_frm");
    QCOMPARE(dm->Scalar("select count(*) from yewuyuan").toInt(), kept ? 2 : 1);
    QCOMPARE(home.prompts.lastText(),
             kept ? QString("此职员有相关连接，不能删除") : QString("确实要删除所选中的数据么?"));
    QCOMPARE(home.prompts.shown.size(), whileAsking ? 2 : 1);
    QCOMPARE(home.prompts.shown.last().kind, kept ? Prompt::Kind::Information : Prompt::Kind::Question);
    // YWYA is the only staff member in 仓储部, so its deletion removes that node once the tree is
    // rebuilt.
    QCOMPARE(nodes, kept ? (QStringList{"仓储部", "销售部"}) : QStringList{"销售部"}); // the tree is rebuilt
}

// With an empty table there is no current row: pressing RzToolButton3 must give only the
// no-selection prompt and open no editor, which unexpectedDialogs confirms.
void TestStaff::editWithoutRow() {
    TestHome home;
    home.prompts.onDialog("ywy_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton3");
        return int(QDialog::Rejected);
    });
    Windows::open("ywy_jiben_frm");
    QCOMPARE(home.prompts.texts(), QStringList{"您没有选中记录"});
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
}

// The picker is opened twice: by itself, where choosing a row must neither close it nor fill any
// caller, then through choose for login, where it must fill only that caller's edit.
void TestStaff::pickerReturnsToItsOpener() {
    TestHome home;
    addStaff("YWYA", "甲", "销售部");
    addStaff("YWYB", "乙", "销售部");
    int result = 0;
    bool buttonsHidden = false;
    home.prompts.onDialog("ywy_jiben_frm1", [&](QDialog* d) {
        // isVisibleTo is taken relative to the toolbar so the check does not depend on whether the
        // dialog itself is showing.
        auto* bar = d->findChild<QToolBar*>("RzToolbar1");
        buttonsHidden = !d->findChild<QToolButton*>("RzToolButton1")->isVisibleTo(bar) &&
                        !d->findChild<QToolButton*>("RzToolButton3")->isVisibleTo(bar);
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 1);
        // 99 stands for "still open"; otherwise the dialog's own result is kept.
        result = d->isVisible() ? 99 : d->result();
        return result;
    });
    // recharge never opens the picker, so its edit staying empty shows that the choice goes only
    // to the caller that opened it.
    FakeCaller login("ywybh"), recharge("ywy");
    Windows::open("ywy_jiben_frm1"); // opened by nobody for choosing: nothing is handed over
    QCOMPARE(result, 99);
    QVERIFY(buttonsHidden);
    QVERIFY(login.edit()->text().isEmpty() && recharge.edit()->text().isEmpty());

    Tywy_jiben_frm1::choose(&login.window, {login.take()});
    QCOMPARE(result, int(QDialog::Accepted));
    // Row 1 is 乙, the second row added, so the edit shows that name while Picker::code carries its
    // code YWYB.
    QCOMPARE(login.edit()->text(), QString("乙"));
    QCOMPARE(Picker::code(login.edit()), QString("YWYB"));
    QVERIFY(recharge.edit()->text().isEmpty());
}

// Clicking the supplier editor's staff field opens ywy_jiben_frm; choosing row 0 there must close
// it, leave the field showing the name 甲, and the saved supplier must hold the code YWYA in
// jbywyxm.
void TestStaff::chooserOfSupplierEditor() {
    TestHome home;
    addStaff("YWYA", "甲", "销售部");
    QString shown;
    home.prompts.onDialog("ywy_jiben_frm", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0);
        return d->result();
    });
    home.prompts.onDialog("ghs_caozuo_frm", [&](QDialog* d) {
        auto* staff = d->findChild<QLineEdit*>("ywyxm");
        QTest::mouseClick(staff, Qt::LeftButton);
        shown = staff->text();
        User::type(d, "mingcheng", "供货商甲");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QCOMPARE(Windows::open("ghs_caozuo_frm"), int(QDialog::Accepted));
    QCOMPARE(shown, QString("甲"));
    QCOMPARE(dm->Scalar("select jbywyxm from gy where mingcheng = '供货商甲'").toString(), QString("YWYA"));
}

QTEST_MAIN(TestStaff)
#include "tst_staff.moc"
