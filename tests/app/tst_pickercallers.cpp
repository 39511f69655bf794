// The warehouse, staff and supplier pickers opened from each of their calling
// windows as the user opens them: the chosen record lands in that window's own
// edit, its name shown and its code in the hint.

#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "otherpc.h"
#include "testhome.h"
#include "user.h"

#include <QLineEdit>
#include <QTest>

// Each test runs one data row at a time. The caller window is opened through Windows::open.
// Handlers registered on home.prompts then drive the caller, and also the picker that comes up
// inside the caller's opener click.
class TestPickerCallers : public QObject {
    Q_OBJECT
  private slots:
    void callerTakesChoice_data();
    void callerTakesChoice();
    void rowDeletedMeanwhile_data();
    void rowDeletedMeanwhile();
};

// Each row names the picker form and the caller form. It also gives the page to choose first
// (empty when none), the control clicked to open the picker, and the caller edit expected to take
// the choice. The row is titled "picker from caller".
void TestPickerCallers::callerTakesChoice_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("tab");    // the tab the edit is on, when the window has tabs
    QTest::addColumn<QString>("opener"); // the control the user clicks to open the picker
    QTest::addColumn<QString>("edit");
    // Takes C strings so each row fits in one call; addRow builds the title from the %s
    // placeholders, e.g. "ck_jiben_frm from kbsp_frm".
    const auto row = [](const char* picker, const char* caller, const char* tab, const char* opener,
                        const char* edit) {
        QTest::addRow("%s from %s", picker, caller) << picker << caller << tab << opener << edit;
    };
    row("ck_jiben_frm", "kbsp_frm", "", "SpeedButton1", "ck");
    row("ck_jiben_frm", "cfsp_pt_frm", "", "SpeedButton2", "ck");
    row("ck_jiben_frm", "jinhuo_xs_frm", "", "ck", "ck");
    row("ck_jiben_frm", "kbcaifen_frm", "", "SpeedButton2", "ck");
    row("ck_jiben_frm", "kbzengjia_frm", "", "SpeedButton2", "ck");
    row("ck_jiben_frm", "xs_xs_frm", "", "ck", "ck");
    row("ck_jiben_frm", "gsth_xs_frm", "", "ck", "ck");
    row("ck_jiben_frm", "xs_xspos_frm", "", "ck", "ck");
    row("ywy_jiben_frm1", "jinhuo_xs_frm", "", "ywy", "ywy");
    row("ywy_jiben_frm1", "xs_xs_frm", "", "ywy", "ywy");
    row("ywy_jiben_frm1", "xs_xspos_frm", "", "ywy", "ywy");
    row("ywy_jiben_frm1", "gsth_xs_frm", "", "ywy", "ywy");
    // This is the one row with a page: the staff edit of ghswldk_frm is reached only after
    // choosing 打款 in RzPageControl1.
    row("ywy_jiben_frm1", "ghswldk_frm", "打款", "ywy", "ywy");
    row("ywy_jiben_frm1", "diaoboz_frm", "", "ywy", "ywy");
    row("ywy_jiben_frm1", "gsccmx_frm", "", "ywy", "ywy");
    row("ywy_jiben_frm1", "logpass_add_frm", "", "ywybh", "ywybh");
    row("ywy_jiben_frm1", "logpass_modf_frm", "", "ywybh", "ywybh");
    row("ywy_jiben_frm1", "gsqtsr_frm", "", "ywybh", "ywybh");
    row("ywy_jiben_frm1", "gsqtzc_frm", "", "ywybh", "ywybh");
    row("ywy_jiben_frm1", "jf_xs_frm", "", "SpeedButton2", "ywybh");
    row("ywy_jiben_frm1", "hychongzhi_frm", "", "SpeedButton1", "ywy");
    row("ywy_jiben_frm1", "ncountchongzhi_frm", "", "SpeedButton1", "ywy");
    row("ywy_jiben_frm1", "ncount_xs_frm", "", "SpeedButton1", "ywy");
    row("ywy_jiben_frm1", "card_operate_frm", "", "SpeedButton1", "ywy");
    row("ywy_jiben_frm1", "back_card_frm", "", "SpeedButton1", "ywy");
    row("ywy_jiben_frm1", "back_cardn_frm", "", "SpeedButton1", "ywy");
    row("ghs_jiben_frm", "jinhuo_xs_frm", "", "SpeedButton2", "ghshang");
    row("ghs_jiben_frm", "gsth_xs_frm", "", "SpeedButton2", "ghshang");
    row("ghs_jiben_frm", "jinhuo_ck_frm", "", "SpeedButton3", "ghshang");
    row("ghs_jiben_frm", "gsth_ck_frm", "", "SpeedButton3", "ghshang");
}

// Seeds one record per picker, then lets the caller handler click the opener. The picker handler
// runs while that click is handled: it finds the seeded code and presses Return. Back in the
// caller, the edit's text and its Picker::code hint are read before the caller is rejected.
void TestPickerCallers::callerTakesChoice() {
    QFETCH(QString, picker);
    QFETCH(QString, caller);
    QFETCH(QString, tab);
    QFETCH(QString, opener);
    QFETCH(QString, edit);
    TestHome home;
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CKT', '测试仓库', '否')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWYT', '测试员工')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('GHST', '测试供货商')");
    const QHash<QString, QPair<QString, QString>> chosen = {{"ck_jiben_frm", {"CKT", "测试仓库"}},
                                                            {"ywy_jiben_frm1", {"YWYT", "测试员工"}},
                                                            {"ghs_jiben_frm", {"GHST", "测试供货商"}}};
    // Every row's picker is one of the three keys, so code and name are never the empty pair that
    // QHash::value returns for a missing key.
    const auto [code, name] = chosen.value(picker);

    bool picked = false;
    // code is captured by copy. If locate finds no row, picked stays false and Return is not
    // pressed; either way the picker's own result is passed on.
    home.prompts.onDialog(picker, [&, code](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        picked = grid->locate("bianhao", code);
        if (picked) QTest::keyClick(grid, Qt::Key_Return);
        return d->result();
    });
    QString shown, hint;
    home.prompts.onDialog(caller, [&](QDialog* d) {
        if (!tab.isEmpty()) User::chooseTab(d, "RzPageControl1", tab);
        User::click(d, opener);
        // When the edit is not found, shown and hint stay empty, so the comparisons below fail
        // rather than crash.
        if (auto* e = d->findChild<QLineEdit*>(edit)) {
            shown = e->text();
            hint = Picker::code(e);
        }
        return int(QDialog::Rejected);
    });
    // Both handlers run while the caller is open, so their results are checked only after open
    // returns.
    Windows::open(caller);
    QVERIFY(picked);
    QCOMPARE(hint, code);
    QCOMPARE(shown, name);
}

// One row per picker, with the table and code its handler deletes. Every row opens from
// jinhuo_xs_frm except the goods picker, which opens from kbcaifen_frm through SpeedButton1.
void TestPickerCallers::rowDeletedMeanwhile_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::newRow("warehouse") << "ck_jiben_frm"
                               << "jinhuo_xs_frm"
                               << "ck"
                               << "ck"
                               << "ck"
                               << "CKT";
    QTest::newRow("staff") << "ywy_jiben_frm1"
                           << "jinhuo_xs_frm"
                           << "ywy"
                           << "ywy"
                           << "yewuyuan"
                           << "YWYT";
    QTest::newRow("supplier") << "ghs_jiben_frm"
                              << "jinhuo_xs_frm"
                              << "SpeedButton2"
                              << "ghshang"
                              << "gy"
                              << "GHST";
    QTest::newRow("goods") << "sp_jiben_frm1"
                           << "kbcaifen_frm"
                           << "SpeedButton1"
                           << "spbh"
                           << "sp"
                           << "SPT";
}

// A row of the picker's list deleted at another PC after the list was read:
// choosing it says so and the list stays open; the caller takes nothing.
void TestPickerCallers::rowDeletedMeanwhile() {
    QFETCH(QString, picker);
    QFETCH(QString, caller);
    QFETCH(QString, opener);
    QFETCH(QString, edit);
    QFETCH(QString, table);
    QFETCH(QString, code);
    TestHome home;
    // All four records are seeded in every row, so each row's table holds the code it will delete.
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CKT', '测试仓库', '否')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWYT', '测试员工')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('GHST', '测试供货商')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, sfkb, sfjkc) values ('SPT', '测试礼盒', '是', '是')");
    bool stayedOpen = false;
    home.prompts.onDialog(picker, [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // The immediately called lambda makes a failed QVERIFY return from the lambda alone. The
        // handler still goes on to return and close the picker.
        [&] { QVERIFY(grid->locate("bianhao", code)); }();
        // The delete runs after the list was read and the row located. Return therefore acts on a
        // row that is gone from the table but still shown in the list.
        OtherPc::exec("delete from " + table + " where bianhao = ?", {code});
        QTest::keyClick(grid, Qt::Key_Return);
        // Read straight after Return, while the picker is expected to be still shown; the Rejected
        // result below is what closes it.
        stayedOpen = d->isVisible();
        return int(QDialog::Rejected);
    });
    QString shown, hint;
    home.prompts.onDialog(caller, [&](QDialog* d) {
        User::click(d, opener);
        // Unlike callerTakesChoice, e is used without a null check, so every row's edit must exist
        // in its caller.
        auto* e = d->findChild<QLineEdit*>(edit);
        shown = e->text();
        hint = Picker::code(e);
        return int(QDialog::Rejected);
    });
    Windows::open(caller);
    QVERIFY(stayedOpen);
    QCOMPARE(home.prompts.texts(), QStringList{"记录已不存在"});
    QCOMPARE(hint, QString());
    // Checking against all four seeded names lets one line serve every row, whichever record was
    // deleted.
    QVERIFY(shown != "测试仓库" && shown != "测试员工" && shown != "测试供货商" && shown != "测试礼盒");
}

QTEST_MAIN(TestPickerCallers)
#include "tst_pickercallers.moc"
