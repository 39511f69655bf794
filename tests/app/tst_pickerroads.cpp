// A picker hands its choice to the window that opened it, however deep the
// road to it: the point of sale's member list opens a recharge, whose staff
// picker must fill the recharge, not the point of sale.

#include "../sales/salefixture.h"
#include "core/data/dm.h"
#include "core/ui/b_xs.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "sales/pos/xs_xspos.h"
#include "sales/xs_xs.h"
#include "stock/jinhuo_xs.h"
#include "testhome.h"
#include "user.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

namespace {
// Enter on the row of that code in a list.
void chooseCode(QDialog* list, const QString& code) {
    // Stops the whole run with qFatal when the code is not in the grid, so Return is never pressed
    // on whatever row happened to be current.
    auto* grid = list->findChild<DataGrid*>("DBGridEh1");
    if (!grid->locate("bianhao", code)) qFatal("not listed: %s", qPrintable(code));
    QTest::keyClick(grid, Qt::Key_Return);
}

// The shop of the sales tests, with the staff members 七号员工 (this login's)
// and 八号员工.
void shop() {
    // SaleFixture comes first, so the two staff rows and LoginStaffCode are set on top of its
    // shop. The tests below expect each opener to keep YWY7, 七号员工, in its staff edit.
    SaleFixture::setUp();
    dm->ExecSQL(
        "insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '七号员工'), ('YWY8', '八号员工')");
    dm->LoginStaffCode = "YWY7";
}

// The staff picker chooses 八号员工.
void staffPickerTakesEight(TestHome& home) {
    // Answers the staff picker that the test brings up, whichever window opened it, and passes on
    // the picker's own result after Return.
    home.prompts.onDialog("ywy_jiben_frm1", [](QDialog* d) {
        chooseCode(d, "YWY8");
        return d->result();
    });
}
} // namespace

// The tests nest up to four windows: the opener, a list, the window a list command opens, and that
// window's staff picker. Each level is answered by its own prompts handler, all registered before
// Windows::open starts the chain.
class TestPickerRoads : public QObject {
    Q_OBJECT
  private slots:
    void cardWindowOfTheMemberPicker_data();
    void cardWindowOfTheMemberPicker();
    void settlementOfThePurchaseSupplierPicker();
    void listsKeepTheirRights_data();
    void listsKeepTheirRights();
};

// amount is what hycz is expected to hold: the recharge types 50 and books 50, while the card
// return types 30 and books -30.
void TestPickerRoads::cardWindowOfTheMemberPicker_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("command"); // the member list's button
    QTest::addColumn<QString>("cardWindow");
    QTest::addColumn<double>("amount"); // what the card window books
    QTest::newRow("point of sale, 充值") << "xs_xspos_frm"
                                         << "RzToolButton5"
                                         << "hychongzhi_frm" << 50.0;
    QTest::newRow("point of sale, 退卡") << "xs_xspos_frm"
                                         << "RzToolButton13"
                                         << "back_card_frm" << -30.0;
    QTest::newRow("sales, 充值") << "xs_xs_frm"
                                 << "RzToolButton5"
                                 << "hychongzhi_frm" << 50.0;
    QTest::newRow("sales, 退卡") << "xs_xs_frm"
                                 << "RzToolButton13"
                                 << "back_card_frm" << -30.0;
}

// The opener's member list opens the card window of the member; the card
// window's staff picker fills the card window, which saves with that staff
// member; the opener keeps its own staff member and takes the member.
void TestPickerRoads::cardWindowOfTheMemberPicker() {
    // The opener opens kh_jiben_frm, where the command opens the card window for KH5. The card
    // window's SpeedButton1 brings up the staff picker, which chooses YWY8, and the card window is
    // confirmed. The member list then chooses KH5, and the opener reads its staff and member
    // edits.
    QFETCH(QString, opener);
    QFETCH(QString, command);
    QFETCH(QString, cardWindow);
    QFETCH(double, amount);
    TestHome home;
    shop();
    staffPickerTakesEight(home);
    int saved = -1;
    // saved keeps the card window's result after RzBitBtn1, so the test can tell an accepted save
    // from one held back by a prompt.
    home.prompts.onDialog(cardWindow, [&](QDialog* d) {
        User::click(d, "SpeedButton1"); // 经办人
        // The two card windows name their amount edit differently; the typed amount is positive in
        // both.
        if (cardWindow == "hychongzhi_frm")
            User::type(d, "sfmoney", "50");
        else
            User::type(d, "sfjine", "30");
        User::click(d, "RzBitBtn1"); // 确定
        saved = d->result();
        return saved;
    });
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        // KH5 is located before the command is clicked, so the card window opens for that member.
        // It is chosen again afterwards to hand it to the opener.
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH5");
        User::click(d, command);
        chooseCode(d, "KH5");
        return d->result();
    });
    QString staffText, staffCode, customer;
    home.prompts.onDialog(opener, [&](QDialog* d) {
        // Both openers are cast to Txs_xs_frm to reach the ywy and ghshang edits directly.
        auto* sale = static_cast<Txs_xs_frm*>(d);
        // The point of sale opens its member list with F3; the sales window opens it with
        // SpeedButton1.
        if (opener == "xs_xspos_frm")
            User::keyboard(Qt::Key_F3); // 客户
        else
            User::click(d, "SpeedButton1");
        // Read after the whole chain has closed, so the staff edit shows whether the card window's
        // staff choice leaked into the opener.
        staffText = sale->ywy->text();
        staffCode = Picker::code(sale->ywy);
        customer = Picker::code(sale->ghshang);
        return int(QDialog::Rejected);
    });
    Windows::open(opener);

    // An empty list also means the card window raised no other message before saving.
    QCOMPARE(home.prompts.texts(), QStringList{}); // no "请填写经办人信息"
    QCOMPARE(saved, int(QDialog::Accepted));
    // Exactly one hycz row is expected, with staff YWY8 and the signed amount of the data row.
    QSqlQuery h = dm->OpenSQL("select ywybh, sfmoney from hycz");
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toString(), QString("YWY8"));
    QCOMPARE(h.value(1).toDouble(), amount);
    QVERIFY(!h.next());
    // gsccmx must carry the same staff member as hycz.
    QCOMPARE(dm->Scalar("select ywybianhao from gsccmx").toString(), QString("YWY8"));
    QCOMPARE(staffText, QString("七号员工"));
    QCOMPARE(staffCode, QString("YWY7"));
    QCOMPARE(customer, QString("KH5"));
}

// The purchase's supplier list opens the settlement of the supplier, whose
// staff picker fills the settlement; the purchase keeps its staff member and
// takes the supplier.
void TestPickerRoads::settlementOfThePurchaseSupplierPicker() {
    // The purchase's SpeedButton2 opens ghs_jiben_frm; with GHS3 located, action N5 opens
    // ghswldk_frm. There 20 is paid on the 打款 page, with YWY8 taken from the staff picker. The
    // print question is answered No, and then the supplier list chooses GHS3 for the purchase.
    TestHome home;
    shop();
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values "
                "('GHS3', '华联供货', 50, 0, 0)");
    staffPickerTakesEight(home);
    // Queued answer for the one question prompt. Its text is still recorded, which is why it heads
    // the expected texts below.
    home.prompts.answers << QMessageBox::No; // 是否打印单据
    home.prompts.onDialog("ghswldk_frm", [&](QDialog* d) {
        User::chooseTab(d, "RzPageControl1", "打款");
        User::type(d, "hkje", "20");
        User::click(d, "SpeedButton1"); // 经办人
        User::click(d, "RzBitBtn2");    // 确认打款
        // Returning Rejected closes the settlement after the payment; the payment itself is
        // checked through gsccmx and the prompt texts.
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("ghs_jiben_frm", [&](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "GHS3");
        User::trigger(d, "N5"); // 往来打款
        chooseCode(d, "GHS3");
        return d->result();
    });
    QString staffCode, supplier;
    home.prompts.onDialog("jinhuo_xs_frm", [&](QDialog* d) {
        auto* purchase = static_cast<Tjinhuo_xs_frm*>(d);
        User::click(d, "SpeedButton2"); // 供货商
        staffCode = Picker::code(purchase->ywy);
        supplier = Picker::code(purchase->ghshang);
        return int(QDialog::Rejected);
    });
    Windows::open("jinhuo_xs_frm");

    // Order matters here: the print question comes before the success message.
    QCOMPARE(home.prompts.texts(), (QStringList{"是否打印单据", "打款成功"}));
    QCOMPARE(dm->Scalar("select ywybianhao from gsccmx").toString(), QString("YWY8"));
    QCOMPARE(staffCode, QString("YWY7"));
    QCOMPARE(supplier, QString("GHS3"));
}

// right is the list whose right is withheld; it differs from list only for the goods picker, where
// sp_jiben_frm1 is checked against sp_jiben_frm. table is counted before and after to show the
// command changed nothing. chosen and edit are empty when the list is only dismissed.
void TestPickerRoads::listsKeepTheirRights_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("road"); // how the opener opens the list: a key, a button or an action
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("table");  // what the command would change
    QTest::addColumn<QString>("chosen"); // the row chosen afterwards, into the opener's edit
    QTest::addColumn<QString>("edit");
    // In refused rows, refusal is the exact one prompt expected; its wording differs per list,
    // 没有权限 or 您没有权限.
    QTest::newRow("point of sale F2, 删除 a warehouse") << "xs_xspos_frm"
                                                        << "key:F2"
                                                        << "ck_jiben_frm"
                                                        << "ck_jiben_frm" << true << "RzToolButton2"
                                                        << "没有权限"
                                                        << "ck"
                                                        << "CK1"
                                                        << "ck";
    // Right-held rows leave the command unfired, so only its visibility and the chosen row are
    // checked.
    QTest::newRow("point of sale F2, right held") << "xs_xspos_frm"
                                                  << "key:F2"
                                                  << "ck_jiben_frm"
                                                  << "ck_jiben_frm" << false << "RzToolButton2"
                                                  << ""
                                                  << "ck"
                                                  << "CK1"
                                                  << "ck";
    QTest::newRow("point of sale F3, 充值") << "xs_xspos_frm"
                                            << "key:F3"
                                            << "kh_jiben_frm"
                                            << "kh_jiben_frm" << true << "RzToolButton5"
                                            << "您没有权限"
                                            << "hycz"
                                            << "KH5"
                                            << "ghshang";
    QTest::newRow("point of sale F3, 退卡") << "xs_xspos_frm"
                                            << "key:F3"
                                            << "kh_jiben_frm"
                                            << "kh_jiben_frm" << true << "RzToolButton13"
                                            << "您没有权限"
                                            << "hycz"
                                            << "KH5"
                                            << "ghshang";
    QTest::newRow("point of sale F3, right held") << "xs_xspos_frm"
                                                  << "key:F3"
                                                  << "kh_jiben_frm"
                                                  << "kh_jiben_frm" << false << "RzToolButton5"
                                                  << ""
                                                  << "hycz"
                                                  << "KH5"
                                                  << "ghshang";
    QTest::newRow("sales, 删除 a member") << "xs_xs_frm"
                                          << "button:SpeedButton1"
                                          << "kh_jiben_frm"
                                          << "kh_jiben_frm" << true << "RzToolButton2"
                                          << "您没有权限"
                                          << "khinfo"
                                          << "KH5"
                                          << "ghshang";
    QTest::newRow("sales, 所有会员积分清零") << "xs_xs_frm"
                                             << "button:SpeedButton1"
                                             << "kh_jiben_frm"
                                             << "kh_jiben_frm" << true << "N19"
                                             << "您没有权限"
                                             << "khinfo"
                                             << "KH5"
                                             << "ghshang";
    QTest::newRow("purchase, 删除 a supplier") << "jinhuo_xs_frm"
                                               << "button:SpeedButton2"
                                               << "ghs_jiben_frm"
                                               << "ghs_jiben_frm" << true << "RzToolButton2"
                                               << "没有权限"
                                               << "gy"
                                               << "GHS3"
                                               << "ghshang";
    QTest::newRow("purchase, 往来打款") << "jinhuo_xs_frm"
                                        << "button:SpeedButton2"
                                        << "ghs_jiben_frm"
                                        << "ghs_jiben_frm" << true << "N5"
                                        << "没有权限"
                                        << "gyhk"
                                        << "GHS3"
                                        << "ghshang";
    // With chosen empty the list is rejected and no edit is read, so taken stays empty and matches
    // it.
    QTest::newRow("purchase goods picker, 添加") << "jinhuo_xs_frm"
                                                 << "action:N1"
                                                 << "sp_jiben_frm1"
                                                 << "sp_jiben_frm" << true << "RzToolButton1"
                                                 << "没有权限"
                                                 << "sp"
                                                 << ""
                                                 << "";
    QTest::newRow("purchase goods picker, 创建期初库存") << "jinhuo_xs_frm"
                                                         << "action:N1"
                                                         << "sp_jiben_frm1"
                                                         << "sp_jiben_frm" << true << "N6"
                                                         << "没有权限"
                                                         << "kc"
                                                         << ""
                                                         << "";
}

// A list opened from another window offers and performs only what the login
// may do with that list, and still hands the chosen row back.
void TestPickerRoads::listsKeepTheirRights() {
    // Runs as login 2, and a refused row withholds one right through a logpass row with enable 0.
    // The list handler checks whether the command is visible and fires it even when hidden. The
    // opener handler opens the list by key, button or action, and the checks compare prompts, row
    // counts and the opener's edit.
    QFETCH(QString, opener);
    QFETCH(QString, road);
    QFETCH(QString, list);
    QFETCH(QString, right);
    QFETCH(bool, refused);
    QFETCH(QString, command);
    QFETCH(QString, refusal);
    QFETCH(QString, table);
    QFETCH(QString, chosen);
    QFETCH(QString, edit);
    TestHome home;
    shop();
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values "
                "('GHS3', '华联供货', 50, 0, 0)");
    dm->LoginId = 2;
    if (refused)
        dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)", {dm->RightId(right)});
    // Counted before any window opens, so any row the command adds or removes shows up as a
    // difference.
    const int before = dm->Scalar("select count(*) from " + table).toInt();
    bool offered = true;
    home.prompts.onDialog(list, [&](QDialog* d) {
        // The command may be a button or a menu action; anything else stops the run.
        QObject* c = d->findChild<QObject*>(command);
        if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            offered = button->isVisibleTo(d);
            // Emitting clicked on a hidden button runs its handler as if the user had reached it.
            // This tests the refusal itself, not only the hiding.
            if (refused) emit button->clicked(); // as if it were reached anyway
        } else if (auto* action = qobject_cast<QAction*>(c)) {
            offered = action->isVisible();
            if (refused) action->trigger();
        } else {
            qFatal("no command %s", qPrintable(command));
        }
        if (chosen.isEmpty()) return int(QDialog::Rejected);
        chooseCode(d, chosen);
        return d->result();
    });
    QString taken;
    home.prompts.onDialog(opener, [&](QDialog* d) {
        auto* document = static_cast<TB_xs_frm*>(d);
        // CK2 is set beforehand, so in the warehouse rows, reading CK1 back proves the list's
        // choice replaced the edit's content.
        Picker::setChoice(document->ck, "二号仓库", "CK2");
        // section(':', 1) keeps the part after the first colon, e.g. "button:SpeedButton1" gives
        // "SpeedButton1".
        const QString how = road.section(':', 1);
        if (road.startsWith("key:"))
            User::keyboard(how == "F2" ? Qt::Key_F2 : Qt::Key_F3);
        else if (road.startsWith("button:"))
            User::click(d, how);
        else
            User::trigger(d, how);
        // Picker::code reads the hint of the chosen record; rows without an edit leave taken
        // empty.
        if (!edit.isEmpty()) taken = Picker::code(d->findChild<QLineEdit*>(edit));
        return int(QDialog::Rejected);
    });
    Windows::open(opener);

    // Refused rows must have hidden the command, and held rows must have shown it.
    QCOMPARE(offered, !refused);
    QCOMPARE(home.prompts.texts(), refused ? QStringList{refusal} : QStringList{});
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList{});
    // An unchanged count shows the refused command wrote nothing, even though it was fired.
    QCOMPARE(dm->Scalar("select count(*) from " + table).toInt(), before);
    // taken equals chosen: the list still hands its row back after the refusal.
    QCOMPARE(taken, chosen);
}

QTEST_MAIN(TestPickerRoads)
#include "tst_pickerroads.moc"
