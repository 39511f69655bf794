// The checkout dialogs driven as a cashier does: the combined payment of a
// short card balance, the cash checkout with its change and the drawer, and
// the chooser of held bills.

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "pseudodevice.h"
#include "sales/hold.h"
#include "sales/hypaid.h"
#include "sales/xs_postj.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// The test slots register a handler through home.prompts.onDialog that runs when the named dialog
// opens; the handler acts as the cashier, returns the dialog's result, and the test then checks
// what the static Ask or Choose call gave back along with the prompts recorded by TestHome.
class TestCheckout : public QObject {
    Q_OBJECT
  private slots:
    void combinedPaymentOpensWithTheSplit();
    void combinedPaymentMismatch_data();
    void combinedPaymentMismatch();
    void combinedPaymentRefusals_data();
    void combinedPaymentRefusals();
    void combinedPaymentInWholeFen_data();
    void combinedPaymentInWholeFen();
    void cashCheckoutChangeAndDrawer();
    void cashCheckoutEnterEnter();
    void cashCheckoutRefusals_data();
    void cashCheckoutRefusals();
    void failingDrawerPortIsToldAndCheckoutGoesOn();
    void f5OpensDrawerEscGivesUp();
    void plainFileAsDrawerPortIsRefused();
    void heldBillChooser();
};

using namespace TestData;

namespace {
// These are the bytes the checkout is expected to write to the drawer device, compared byte for
// byte with PseudoDevice::received(). The length 5 is given explicitly because the data contains a
// zero byte, which would end a plain C string early.
const QByteArray DrawerPulse("\x1B\x70\x00\x3C\xFF", 5);

// findChild returns null for a missing name and this would then crash, so only names the dialog
// surely has are passed.
QString text(QDialog* d, const char* name) {
    return d->findChild<QLineEdit*>(name)->text();
}

// The drawer on a device, switched on or off for the cash checkout.
void useDrawer(PseudoDevice& drawer, bool available) {
    // QVERIFY in a void helper only returns from the helper; the failure is already recorded, but
    // the calling test goes on.
    QVERIFY(drawer.ok());
    // The checkout reads the drawer's port and its on/off switch from these two keys, so they must
    // match the names it reads, spelled as written here.
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", drawer.path());
    dm->RzRegIniFile1.writeBool("CashBoxSetting", "Avaiable", available);
}
} // namespace

// With due 100 and balance 30, the dialog opens with card 30 and cash 100 − 30 = 70, and the due
// field is read-only. Confirming with no edit raises no prompt, and the Payment carries the same
// split.
void TestCheckout::combinedPaymentOpensWithTheSplit() {
    TestHome home;
    QStringList shown;
    bool dueReadOnly = false;
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        shown << text(d, "sfjine") << text(d, "card") << text(d, "edtpay");
        dueReadOnly = d->findChild<QLineEdit*>("sfjine")->isReadOnly();
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    Thypaid_frm::Payment p;
    QVERIFY(Thypaid_frm::Ask(nullptr, Currency::fromInt(100), Currency::fromInt(30), &p));
    QCOMPARE(shown, (QStringList{"100", "30", "70"}));
    QVERIFY(dueReadOnly);
    QCOMPARE(p.card, Currency::fromInt(30));
    QCOMPARE(p.cash, Currency::fromInt(70));
    QCOMPARE(p.due, Currency::fromInt(100));
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestCheckout::combinedPaymentMismatch_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes takes what is paid") << true;
    QTest::newRow("No keeps the dialog open") << false;
}

// Typing cash 50 keeps the card at 30, so card + cash = 80, which is not the due 100, and
// confirming asks whether to change the amount paid. Yes accepts due 80; No leaves the dialog
// open.
void TestCheckout::combinedPaymentMismatch() {
    QFETCH(bool, yes);
    TestHome home;
    // The queued answer is taken by the one question that the confirm raises.
    home.prompts.answers.enqueue(yes ? QMessageBox::Yes : QMessageBox::No);
    QString cardAfterCash;
    bool openAfterNo = false;
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        User::type(d, "edtpay", "50");
        // The cash exceeds the balance, so the card part stays at the balance.
        cardAfterCash = text(d, "card");
        User::click(d, "RzBitBtn1");
        if (!yes) {
            openAfterNo = d->isVisible();
            // The dialog is still open after No, so the cancel button closes it as rejected and
            // Ask returns false, as yes expects.
            User::click(d, "RzBitBtn2");
        }
        return d->result();
    });
    Thypaid_frm::Payment p;
    QCOMPARE(Thypaid_frm::Ask(nullptr, Currency::fromInt(100), Currency::fromInt(30), &p), yes);
    QCOMPARE(cardAfterCash, QString("30"));
    QCOMPARE(home.prompts.texts(), QStringList{"组合金额和需要付款的金额不相符是否修改实付金额"});
    QCOMPARE(home.prompts.shown.first().caption, QString("提示"));
    if (yes) {
        QCOMPARE(p.card, Currency::fromInt(30));
        QCOMPARE(p.cash, Currency::fromInt(50));
        QCOMPARE(p.due, Currency::fromInt(80));
    } else {
        QVERIFY(openAfterNo);
    }
}

// The rows run with due 100 and balance 30. In the first row, cash 20 puts 100 − 20 = 80 on the
// card, which is above the 30 balance and is refused.
void TestCheckout::combinedPaymentRefusals_data() {
    QTest::addColumn<QString>("cardText");
    QTest::addColumn<QString>("cashText");
    QTest::addColumn<QString>("cardShown");
    QTest::addColumn<QString>("message");
    // Empty card text: only the cash is typed, and leaving it sets the card part.
    QTest::newRow("cash 20 leaves 80 for the card") << ""
                                                    << "20"
                                                    << "80"
                                                    << "会员卡金额不足，请重新填写会员卡支付金额";
    // The edits take no letter and no minus; a point alone is no amount.
    QTest::newRow("cash not a number") << ""
                                       << "."
                                       << "100"
                                       << "现金支付金额不是有效的金额";
    // A lone point typed in the card stays shown as "." and the refusal names the card, not the
    // cash.
    QTest::newRow("card not a number") << "."
                                       << ""
                                       << "."
                                       << "会员卡支付金额不是有效的金额";
}

// In every row the confirm shows exactly one message and the dialog stays open, so the handler
// cancels it. nullptr is passed for the payment because nothing is read back.
void TestCheckout::combinedPaymentRefusals() {
    QFETCH(QString, cardText);
    QFETCH(QString, cashText);
    QFETCH(QString, cardShown);
    QFETCH(QString, message);
    TestHome home;
    QString cardAfter;
    bool stayedOpen = false;
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        // Cash is typed before the card so that leaving the cash edit has already recomputed the
        // card part when any card text follows.
        if (!cashText.isEmpty()) User::type(d, "edtpay", cashText);
        if (!cardText.isEmpty()) User::type(d, "card", cardText);
        cardAfter = text(d, "card");
        User::click(d, "RzBitBtn1");
        stayedOpen = d->isVisible();
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    QVERIFY(!Thypaid_frm::Ask(nullptr, Currency::fromInt(100), Currency::fromInt(30), nullptr));
    QCOMPARE(cardAfter, cardShown);
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QVERIFY(stayedOpen);
}

// Both parts are money paid: two decimals typed, nothing else pasted, and a
// balance kept to four decimals is offered as the card shows it.
void TestCheckout::combinedPaymentInWholeFen_data() {
    // The third decimal of cash is told where it is typed or pasted, not dropped unseen.
    const QString ThirdDecimal = "这里最多输入2位小数，多出的数字没有输入";
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("offered"); // card + cash as the dialog opens
    QTest::addColumn<QString>("after");   // card + cash once 确定 was pressed
    QTest::addColumn<QString>("paid");    // card + cash = due read back; empty when given up
    QTest::addColumn<QStringList>("messages");
    // Typing 472.385 keeps 472.38 and tells about the dropped digit. The card becomes 570 − 472.38
    // = 97.62, which fits the 500 balance, so the sale is paid exactly.
    QTest::newRow("cash typed with three decimals") << "570"
                                                    << "500"
                                                    << "type"
                                                    << "472.385"
                                                    << "500+70"
                                                    << "97.62+472.38"
                                                    << "97.62+472.38=570" << QStringList{ThirdDecimal};
    // After the paste, the cash edit is empty, so the card part becomes the whole 570. That is
    // above the 500 balance, so the dialog refuses and is given up.
    QTest::newRow("cash pasted with three decimals")
        << "570"
        << "500"
        << "paste"
        << "472.385"
        << "500+70"
        << "570+"
        << "" << QStringList{ThirdDecimal, "会员卡金额不足，请重新填写会员卡支付金额"};
    // Typing 80.555 keeps 80.55, which is above 100 − 30 = 70, so the card stays at the balance
    // 30. The sum 110.55 differs from the due 100, which raises the question, and the result
    // reports due 110.55.
    QTest::newRow("cash beyond the balance, three decimals typed")
        << "100"
        << "30"
        << "type"
        << "80.555"
        << "30+70"
        << "30+80.55"
        << "30+80.55=110.55" << QStringList{ThirdDecimal, "组合金额和需要付款的金额不相符是否修改实付金额"};
    // A balance of 29.995 is shown and offered rounded to 30, leaving cash 100 − 30 = 70.
    QTest::newRow("balance 29.995 offered as 30") << "100"
                                                  << "29.995"
                                                  << ""
                                                  << ""
                                                  << "30+70"
                                                  << "30+70"
                                                  << "30+70=100" << QStringList{};
    // A balance of 30.0049 rounds down to 30 for the offer.
    QTest::newRow("balance 30.0049 offered as 30") << "100"
                                                   << "30.0049"
                                                   << ""
                                                   << ""
                                                   << "30+70"
                                                   << "30+70"
                                                   << "30+70=100" << QStringList{};
    // The card stays 30 and cash 50 gives 80 instead of 100, so the mismatch question is asked and
    // the result reports due 80.
    QTest::newRow("balance 30.0049, cash 50")
        << "100"
        << "30.0049"
        << "type"
        << "50"
        << "30+70"
        << "30+50"
        << "30+50=80" << QStringList{"组合金额和需要付款的金额不相符是否修改实付金额"};
}

// offered is read as the dialog opens, and after is read right after 确定. Comparing both shows how
// the card part follows the cash.
void TestCheckout::combinedPaymentInWholeFen() {
    QFETCH(QString, due);
    QFETCH(QString, balance);
    QFETCH(QString, how);
    QFETCH(QString, cash);
    QFETCH(QString, offered);
    QFETCH(QString, after);
    QFETCH(QString, paid);
    QFETCH(QStringList, messages);
    TestHome home;
    const auto parts = [](QDialog* d) { return text(d, "card") + "+" + text(d, "edtpay"); };
    QString offeredShown, afterShown;
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        offeredShown = parts(d);
        QWidget* edit = User::control(d, "edtpay");
        if (how == "type") User::type(edit, cash);
        if (how == "paste") User::paste(edit, cash);
        User::click(d, "RzBitBtn1");
        afterShown = parts(d);
        // An accepted dialog has already closed; only one still open is cancelled, so that Ask can
        // return.
        if (d->isVisible()) User::click(d, "RzBitBtn2");
        return d->result();
    });
    Thypaid_frm::Payment p;
    const bool ok = Thypaid_frm::Ask(nullptr, TestData::cash(due), TestData::cash(balance), &p);
    QCOMPARE(offeredShown, offered);
    QCOMPARE(afterShown, after);
    // When Ask returns false, the Payment is not read and the expected text is empty.
    QCOMPARE(ok ? floatText(p.card.toDouble()) + "+" + floatText(p.cash.toDouble()) + "=" +
                      floatText(p.due.toDouble())
                : QString(),
             paid);
    QCOMPARE(home.prompts.texts(), messages);
}

// With payable 37, paid is preset to 37 and change to 0. Typing 100 makes the change 100 − 37 =
// 63, and confirming with the drawer switched on writes the drawer bytes.
void TestCheckout::cashCheckoutChangeAndDrawer() {
    TestHome home;
    PseudoDevice drawer;
    useDrawer(drawer, true);
    QStringList presets;
    QString change;
    bool hiddenPayable = false;
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        presets << text(d, "edtRealPay") << text(d, "RzEdit1") << text(d, "RzEdit2");
        // RzEdit3 must be out of the cashier's reach.
        hiddenPayable = !User::reachable(d->findChild<QLineEdit*>("RzEdit3"));
        User::type(d, "RzEdit1", "100");
        change = text(d, "RzEdit2");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    Txs_postj_frm::Payment p;
    QVERIFY(Txs_postj_frm::Ask(nullptr, "37", &p));
    QCOMPARE(presets, (QStringList{"37", "37", "0"}));
    QCOMPARE(change, QString("63"));
    QVERIFY(hiddenPayable);
    // paymentLine gives payable, received and change in one line with the labels shown.
    QCOMPARE(p.paymentLine(), QString("  应收：37  收款：100  找零：63"));
    QCOMPARE(drawer.received(), DrawerPulse);
    QVERIFY(home.prompts.shown.isEmpty());
}

// Return in the paid edit moves focus, and the second Return goes to whichever widget holds focus
// then; that Return is expected to confirm. Paid 29.55 against payable 29.55 gives change 0.
void TestCheckout::cashCheckoutEnterEnter() {
    TestHome home;
    PseudoDevice drawer;
    useDrawer(drawer, false);
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        QWidget* paid = User::control(d, "RzEdit1");
        User::typeKeys(paid, "29.55");
        User::key(paid, Qt::Key_Return);
        QWidget* focused = QApplication::focusWidget();
        // If no widget holds focus, nothing confirms and the QVERIFY on Ask fails.
        if (focused) User::key(focused, Qt::Key_Return);
        return d->result();
    });
    Txs_postj_frm::Payment p;
    QVERIFY(Txs_postj_frm::Ask(nullptr, "29.55", &p));
    QCOMPARE(p.paymentLine(), QString("  应收：29.55  收款：29.55  找零：0"));
    // Switched off: the drawer stays shut.
    QCOMPARE(drawer.received(), QByteArray());
}

void TestCheckout::cashCheckoutRefusals_data() {
    QTest::addColumn<QString>("payable");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("messages");
    // Paid 20 against payable 37 shows change 20 − 37 = −17 and is refused.
    QTest::newRow("paid below payable") << "37"
                                        << "20"
                                        << "-17" << QStringList{"实收金额小于应收金额，不能结账"};
    // For a return, payable −20 with paid −10 shows change 10 and is still refused with the same
    // message.
    QTest::newRow("return paid short") << "-20"
                                       << "-10"
                                       << "10" << QStringList{"实收金额小于应收金额，不能结账"};
    // Told on leaving the edit; 确定 refuses the same text without telling it twice.
    QTest::newRow("paid not a number") << "37"
                                       << "."
                                       << "0" << QStringList{"实付金额不是有效的金额"};
}

void TestCheckout::cashCheckoutRefusals() {
    QFETCH(QString, payable);
    QFETCH(QString, paid);
    QFETCH(QString, change);
    QFETCH(QStringList, messages);
    TestHome home;
    PseudoDevice drawer;
    useDrawer(drawer, true);
    QString changeShown;
    bool stayedOpen = false;
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        User::type(d, "RzEdit1", paid);
        changeShown = text(d, "RzEdit2");
        User::click(d, "RzBitBtn1");
        stayedOpen = d->isVisible();
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    // The dialog ends cancelled in every row, so Ask returns false and no payment is read.
    QVERIFY(!Txs_postj_frm::Ask(nullptr, payable, nullptr));
    QCOMPARE(changeShown, change);
    QCOMPARE(home.prompts.texts(), messages);
    QVERIFY(stayedOpen);
    // Refused before the drawer opens.
    QCOMPARE(drawer.received(), QByteArray());
}

// The port lies in a directory that does not exist, so opening the drawer fails. Exactly one
// message with the failure prefix is shown, and the checkout is still accepted with change 50 − 37
// = 13.
void TestCheckout::failingDrawerPortIsToldAndCheckoutGoesOn() {
    TestHome home;
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", home.path("no-such-dir/drawer"));
    dm->RzRegIniFile1.writeBool("CashBoxSetting", "Avaiable", true);
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        User::type(d, "RzEdit1", "50");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    Txs_postj_frm::Payment p;
    QVERIFY(Txs_postj_frm::Ask(nullptr, "37", &p));
    QCOMPARE(home.prompts.shown.size(), 1);
    QVERIFY(home.prompts.lastText().startsWith("钱箱打开失败："));
    QCOMPARE(p.change, QString("13"));
}

// F5 sends the drawer bytes even though the drawer is switched off for the checkout. Escape then
// closes the dialog rejected.
void TestCheckout::f5OpensDrawerEscGivesUp() {
    TestHome home;
    PseudoDevice drawer;
    useDrawer(drawer, false);
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        User::key(User::control(d, "RzEdit1"), Qt::Key_F5);
        User::key(User::control(d, "RzEdit1"), Qt::Key_Escape);
        return d->result();
    });
    QVERIFY(!Txs_postj_frm::Ask(nullptr, "37", nullptr));
    QCOMPARE(drawer.received(), DrawerPulse);
}

// A stored drawer port that is a plain file: F5 and the checkout each refuse
// it, naming it, the checkout goes on and the file stays as it was.
void TestCheckout::plainFileAsDrawerPortIsRefused() {
    TestHome home;
    // PlainFile creates an ordinary file; untouched() later confirms its contents did not change.
    const PlainFile file(home.path("notes.txt"));
    const QString port = file.path;
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    dm->RzRegIniFile1.writeBool("CashBoxSetting", "Avaiable", true);
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        // F5 refuses the file once and the confirm refuses it again, which gives two identical
        // messages that both quote the port.
        User::key(User::control(d, "RzEdit1"), Qt::Key_F5);
        User::type(d, "RzEdit1", "50");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    Txs_postj_frm::Payment p;
    QVERIFY(Txs_postj_frm::Ask(nullptr, "37", &p));
    QCOMPARE(p.change, QString("13"));
    const QString refused = "钱箱打开失败：\"" + port + "\"是普通文件，不是打印机设备";
    QCOMPARE(home.prompts.texts(), (QStringList{refused, refused}));
    QVERIFY(file.untouched());
}

// Held lines sharing a serial are grouped by holdno for this PC. Hold 1 gives quantity 2 + 1 = 3
// and amount 6 + 29.55 = 35.55, hold 2 gives 3 and 9, and the other PC's line is left out.
void TestCheckout::heldBillChooser() {
    TestHome home;
    // The station number is ensured before the POS connection is opened and lines are written
    // through it.
    dm->EnsureStationNo();
    const QSqlDatabase pos = dm->ConPos();
    QSqlQuery q(pos);
    // Two bills held under the same visible number stay two; another PC's bill is not offered.
    for (const auto& [serial, holdNo, pc, quantity, amount] :
         {std::tuple{"XS0260501001", 1, MachineId, 2.0, 6.0},
          {"XS0260501001", 1, MachineId, 1.0, 29.55},
          {"XS0260501001", 2, MachineId, 3.0, 9.0},
          {"XS0260501001", 3, QString("other PC"), 5.0, 50.0}}) {
        q.prepare("insert into yewuc (liushuihao, spbianhao, shuliang, xjjine, holdno, pcid) "
                  "values (?, 'SP1', ?, ?, ?, ?)");
        // The serial is a char pointer in the tuple and is wrapped in a QString for binding.
        q.addBindValue(QString(serial));
        q.addBindValue(quantity);
        q.addBindValue(amount);
        q.addBindValue(holdNo);
        q.addBindValue(pc);
        QVERIFY(q.exec());
    }
    QStringList rows;
    home.prompts.onDialog("hold_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        for (int r = 0; r < grid->rowCountShown(); ++r)
            rows << grid->value(r, "liushuihao").toString() + " " +
                        grid->displayText("sl", grid->value(r, "sl")) + " " +
                        grid->displayText("je", grid->value(r, "je"));
        // Down moves from hold 1 to the second row, and Return chooses it, giving holdNo 2.
        User::key(grid, Qt::Key_Down);
        User::key(grid, Qt::Key_Return);
        return d->result();
    });
    int holdNo = 0;
    QVERIFY(Thold_frm::Choose(nullptr, &holdNo));
    QCOMPARE(rows, (QStringList{"XS0260501001 3 35.55", "XS0260501001 3 9"}));
    QCOMPARE(holdNo, 2);

    home.prompts.onDialog("hold_frm", [&](QDialog* d) {
        User::key(User::control(d, "DBGridEh1"), Qt::Key_Escape);
        return d->result();
    });
    // Escape cancels the chooser, so Choose returns false.
    QVERIFY(!Thold_frm::Choose(nullptr, &holdNo));
}

// QTEST_MAIN creates the application object the dialogs need and runs the slots, each _data slot
// feeding the test of the same name.
QTEST_MAIN(TestCheckout)
#include "tst_checkout.moc"
