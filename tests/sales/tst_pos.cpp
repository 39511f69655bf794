// The point of sale driven from the keyboard of its barcode edit: a whole cash
// sale with the receipt on a device file and the drawer on a file port, held
// bills (two held one after the other stay two, each PC clears only its own),
// the card checkout on Enter, the letters on an empty bill, the line changes,
// the refusals and the function keys; the walk-in customer, a sale from the
// keyboard alone (the grid's cursor on the current line, the focus back in
// the barcode edit after each dialog), Esc on a bill with lines, return
// quantities, a card spent at another counter meanwhile, points by amount and
// the level discount on a new installation; the walk-in customer again after
// every bill and after a hold, on an upgraded older database, a quantity
// without minus, and the combined payment in whole fen; the next scan after a
// message or a card number standing alone, and Esc with bills on hold; the
// drawer on a port that is no device and no queue, and the drawer and the
// receipt on the receipt printer's print queue, on a print server that never
// answers and on a stopped queue.

#include "../finance/financefixture.h"
#include "core/data/db.h"
#include "core/data/upgrade.h"
#include "core/rules/stockchange.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "fakespooler.h"
#include "members/member.h"
#include "otherpc.h"
#include "printserver.h"
#include "pseudodevice.h"
#include "salefixture.h"
#include "sales/pos/xs_xspos.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace SaleFixture;

class TestPos : public QObject {
    Q_OBJECT
  private slots:
    void keyboardSaleWithReceiptAndDrawer();
    void wholeFenOnTheReceipt();
    void holdTwoBillsResumeEither();
    void holdLeavesTheWalkIn();
    void resumeRestoresTheBillsHead();
    void otherPcsHeldBillsStay();
    void olderHeldBillTableIsBroughtUpToDate();
    void enterOnEmptyBarcode_data();
    void enterOnEmptyBarcode();
    void cardOrCashByTheCustomer_data();
    void cardOrCashByTheCustomer();
    void checkoutNamesWhatIsMissing_data();
    void checkoutNamesWhatIsMissing();
    void memberDeletedMeanwhile_data();
    void memberDeletedMeanwhile();
    void refusedBillTakesAnotherCustomer_data();
    void refusedBillTakesAnotherCustomer();
    void refusedBillTakesAnotherWarehouse_data();
    void refusedBillTakesAnotherWarehouse();
    void heldBillWhoseRecordIsGone_data();
    void heldBillWhoseRecordIsGone();
    void lettersTypedOnlyOnEmptyBill();
    void lineKeys();
    void refusals();
    void missingReceiptPrinter();
    void functionKeys();
    void drawerPortNeitherDeviceNorQueue_data();
    void drawerPortNeitherDeviceNorQueue();
    void drawerPulsePrintedSlowly();
    void drawerAndReceiptOnThePrintersQueue();
    void printServerThatNeverAnswers();
    void stoppedQueue();
    void walkInCustomer();
    void keyboardAlone();
    void escapeWithLinesAsks_data();
    void escapeWithLinesAsks();
    void nextScanStandsAlone_data();
    void nextScanStandsAlone();
    void returnModeQuantity();
    void stockInTenthsAsksNothing();
    void cardSpentElsewhere();
    void cardStoppedWhilePasswordIsTyped();
    void pointsForWhatWasPaid();
    void levelDiscountOnNewInstallation();
    void nextBillIsForTheWalkIn();
    void quantityTakesNoMinus();
    void lineBeyondMoneyIsRefused_data();
    void lineBeyondMoneyIsRefused();
    void scanBeyondMoneyIsRefused();
    void combinedPaymentInWholeFen();
    void olderDatabaseUpgradedSellsToTheWalkIn();
};

namespace {
const QByteArray DrawerPulse("\x1B\x70\x00\x3C\xFF", 5);

QByteArray gbk(const QString& text) {
    QStringEncoder e("GBK");
    return e.encode(text);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// An existing empty file standing for a device.
QString deviceFile(TestHome& home, const QString& name) {
    const QString path = home.path(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

QString number(int n) {
    return "XS" + QString::number(StationNo) + "240309" + QString::number(n).rightJustified(4, '0');
}

// Opens the point of sale as the main window does and runs `body` on it.
template <class F> void withPos(TestHome& home, F body) {
    bool ran = false, scannerReady = false;
    home.prompts.onDialog("xs_xspos_frm", [&](QDialog* d) {
        auto* w = static_cast<Txs_xspos_frm*>(d);
        scannerReady = QApplication::focusWidget() == w->tiaoxingma;
        body(w);
        ran = true;
        return int(QDialog::Rejected);
    });
    Windows::open("xs_xspos_frm");
    QVERIFY(ran);
    QVERIFY(scannerReady); // the barcode edit has the focus when the window opens
}

// A letter key in the barcode edit, as the cashier presses it.
void press(Txs_xspos_frm* w, const QString& letter) {
    User::typeKeys(w->tiaoxingma, letter);
}

// The one-value dialog answers with `value` and Enter.
void answerValue(TestHome& home, const QString& value, QStringList* seen = nullptr) {
    home.prompts.onDialog("xs_xspos_modify_frm", [=](QDialog* d) {
        if (seen) *seen << d->windowTitle() << d->findChild<QLabel*>("RzLabel1")->text();
        QWidget* edit = User::control(d, "RzEdit1");
        User::typeKeys(edit, value);
        User::key(edit, Qt::Key_Return);
        return d->result();
    });
}

// The cash dialog: types the paid amount, Enter, Enter.
void payCash(TestHome& home, const QString& paid, QString* change = nullptr) {
    home.prompts.onDialog("xs_postj_frm", [=](QDialog* d) {
        QWidget* edit = User::control(d, "RzEdit1");
        User::typeKeys(edit, paid);
        User::key(edit, Qt::Key_Return);
        if (change) *change = d->findChild<QLineEdit*>("RzEdit2")->text();
        User::key(QApplication::focusWidget(), Qt::Key_Return);
        return d->result();
    });
}

QStringList lines(const Txs_xs_frm* w) {
    QStringList out;
    for (int r = 0; r < w->ADOQc->count(); ++r)
        out << w->ADOQc->value(r, "spbianhao").toString() + " " +
                   floatText(w->ADOQc->value(r, "shuliang").toDouble()) + " " +
                   floatText(w->ADOQc->value(r, "xjjine").toDouble());
    return out;
}

// The line the grid's cursor and highlight stand on; -1 when there is none or they part.
int highlighted(const Txs_xs_frm* w) {
    const QModelIndex i = w->DBGridEh1->currentIndex();
    if (!i.isValid() || !w->DBGridEh1->selectionModel()->isRowSelected(i.row(), {})) return -1;
    return i.row();
}

// The barcode edit takes the next key (once the window is active again after a dialog).
bool scannerHasFocus(const Txs_xspos_frm* w) {
    QCoreApplication::processEvents();
    return QApplication::focusWidget() == w->tiaoxingma;
}

// The scanner types the barcode and Enter into whatever has the focus.
void scanKeys(const QString& barcode) {
    User::keyboard(barcode);
    User::keyboard(Qt::Key_Return);
}

// The picker `form` answers the next opening with the row of `code`, double-clicked.
void pickRow(TestHome& home, const QString& form, const QString& code) {
    home.prompts.onDialog(form, [code](QDialog* d) {
        PurchaseFixture::chooseInPicker(d, code);
        return d->result();
    });
}

// The rows of a statement, each as its values joined by "|".
QStringList records(const QString& sql) {
    QStringList out;
    for (const QStringList& row : TestData::queryRows(sql))
        out << row.join('|');
    return out;
}

int heldRows(const QString& pc = MachineId) {
    return Db::scalar(dm->ConPos(), "select count(*) from yewuc where pcid = ?", {pc}).toInt();
}

// F5 at the point of sale, then a cash sale of 6902 paid 50, with the drawer
// switched on and on the queue TM-T20, as the receipt printer when `receipt`.
void drawerAndSaleOnQueue(TestHome& home, bool receipt) {
    IniFile& ini = dm->RzRegIniFile1;
    ini.writeBool("pos_setting", "printpos", receipt);
    ini.writeString("pos_setting", "pos", "TM-T20");
    ini.writeString("CashBoxSetting", "Port", "TM-T20");
    ini.writeBool("CashBoxSetting", "Avaiable", true);
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        User::key(w->tiaoxingma, Qt::Key_F5);
        scan(w, "6902");
        press(w, "a");
    });
}
} // namespace

void TestPos::keyboardSaleWithReceiptAndDrawer() {
    TestHome home;
    setUp();
    const QString printer = deviceFile(home, "lp0");
    PseudoDevice drawer;
    QVERIFY(drawer.ok());
    IniFile& ini = dm->RzRegIniFile1;
    ini.writeBool("pos_setting", "printpos", true);
    ini.writeString("pos_setting", "pos", printer);
    ini.writeString("pos_setting", "title1", "欢迎光临");
    ini.writeString("pos_setting", "end1", "谢谢惠顾");
    ini.writeString("CashBoxSetting", "Port", drawer.path());
    ini.writeBool("CashBoxSetting", "Avaiable", true);
    QString change;
    payCash(home, "100", &change);
    answerValue(home, "2");
    withPos(home, [&](Txs_xspos_frm* w) {
        QCOMPARE(w->windowTitle(), QString("pos销售"));
        QCOMPARE(w->ghshang->text(), QString("散客")); // the walk-in customer
        QCOMPARE(w->bz->text(), QString("POS销售"));
        for (const char* hidden :
             {"RzBitBtn5", "RzBitBtn1", "yfjine", "sfjine", "RzEdit2", "bz", "rzlblhydj"})
            QVERIFY2(!User::reachable(User::control(w, hidden)), hidden);
        swipe(w, "8001");
        scan(w, "6901");
        scan(w, "6902");
        press(w, "n"); // the second line, the current one, to 2
        QCOMPARE(lines(w), (QStringList{"SP10 1 45", "SP11 2 40"}));
        press(w, "a");
        QCOMPARE(change, QString("15"));
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
        // Ready for the next bill.
        QCOMPARE(w->ADOQc->count(), 0);
        QCOMPARE(w->bz->text(), QString("POS销售"));
        QCOMPARE(w->bianhao->text(), number(2));
        QCOMPARE(w->ghshang->text(), QString("散客"));
    });
    QSqlQuery h =
        dm->OpenSQL("select djh, yfjine, sfjine, qita, beizhu, djzhuangtai, zdyouhui, sfpf from yewuzhu");
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toString(), number(1));
    QCOMPARE(h.value(1).toDouble(), 85.0);
    QCOMPARE(h.value(2).toDouble(), 100.0);
    QCOMPARE(h.value(3).toDouble(), 15.0);
    QCOMPARE(h.value(4).toString(), QString("POS销售"));
    QCOMPARE(h.value(5).toDouble(), 85.0);
    QCOMPARE(h.value(6).toDouble(), 0.0);
    QCOMPARE(h.value(7).toString(), QString("销售"));
    QVERIFY(!h.next());
    QCOMPARE(stock("SP11", "CK2"), 3.0);
    QCOMPARE(dm->Scalar("select sum(jine) from gsccmx where mx = '销售'").toDouble(), 85.0);

    const QStringList receipt{
        "欢迎光临",
        "流水：" + number(1),
        "收银:YWY1 24-03-09 10:00:00",
        "========================",
        "商品名称 单价 折扣 数量 总额 ",
        "毛巾     50   0.9  1    45   ",
        "牙刷     20   1    2    40   ",
        "[合计]  数量3    总金额85",
        "------------------------",
        "  应收：85  收款：100  找零：15",
        "",
        "",
        "谢谢惠顾",
        " ",
        " ",
        " ",
    };
    QCOMPARE(readFile(printer), gbk(receipt.join("\r\n") + "\r\n") + "\n");
    QCOMPARE(drawer.received(), DrawerPulse);
}

// 3.33 at a discount of 0.95: 3.16 on the line, the receipt, the bill and
// the fund movement. Goods without an average cost keep none through a held bill.
void TestPos::wholeFenOnTheReceipt() {
    TestHome home;
    setUp();
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, lsjia, avgPrice, mc, sfjkc, sfkb, tiaoxingma, danwei, spfl) "
        "values ('SP20', '杯垫', 3.33, null, '', '否', '否', '6920', '个', '')");
    const QString printer = deviceFile(home, "lp0");
    dm->RzRegIniFile1.writeBool("pos_setting", "printpos", true);
    dm->RzRegIniFile1.writeString("pos_setting", "pos", printer);
    payCash(home, "10");
    answerValue(home, "0.95");
    withPos(home, [&](Txs_xspos_frm* w) {
        scan(w, "6920");
        press(w, "e");
        QCOMPARE(lines(w), QStringList{"SP20 1 3.16"});
        press(w, "g");
        press(w, "h");
        QCOMPARE(lines(w), QStringList{"SP20 1 3.16"});
        press(w, "a");
    });
    QStringList receipt;
    for (const QString& line : QString(QStringDecoder("GBK").decode(readFile(printer))).split("\r\n"))
        if (line.contains("3.16") || line.contains("找零")) receipt << line;
    QCOMPARE(receipt, (QStringList{"杯垫     3.33 0.95 1    3.16 ", "[合计]  数量1    总金额3.16",
                                   "  应收：3.16  收款：10  找零：6.84"}));
    QCOMPARE(money(dm->Scalar("select xjjine from yewuc")), cash("3.16"));
    QVERIFY(dm->Scalar("select avgprice from yewuc").isNull());
    QCOMPARE(money(dm->Scalar("select yfjine from yewuzhu")), cash("3.16"));
    QCOMPARE(money(dm->Scalar("select sum(jine) from gsccmx where mx = '销售'")), cash("3.16"));
}

void TestPos::holdTwoBillsResumeEither() {
    TestHome home;
    setUp();
    dm->ExecSQL("update khinfo set yucunje = 1000");
    QStringList chooser;
    int choose = 1;
    home.prompts.onDialog("hold_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        chooser.clear();
        for (int r = 0; r < grid->rowCountShown(); ++r)
            chooser << grid->value(r, "liushuihao").toString() + " " +
                           grid->displayText("je", grid->value(r, "je"));
        for (int i = 0; i < choose; ++i)
            User::key(grid, Qt::Key_Down);
        User::key(grid, Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        press(w, "g");
        QCOMPARE(w->ADOQc->count(), 0);
        QCOMPARE(w->bz->text(), QString("POS销售"));
        // The second bill shows the same visible number: nothing was saved in between.
        QCOMPARE(w->bianhao->text(), number(1));
        QCOMPARE(w->ghshang->text(), QString("散客"));
        swipe(w, "8001");
        scan(w, "6902");
        scan(w, "6902");
        press(w, "g");
        QCOMPARE(heldRows(), 2);

        press(w, "h"); // both offered; the second chosen
        QCOMPARE(chooser, (QStringList{number(1) + " 45", number(1) + " 40"}));
        QCOMPARE(lines(w), QStringList{"SP11 2 40"});
        QCOMPARE(w->tiaoxingma->text(), QString()); // the letter is not typed
        press(w, "h");
        QCOMPARE(home.prompts.texts(), QStringList{"请先将此单据进行完成，在做接触挂单操作"});
        home.prompts.shown.clear();
        // Paid by card with Enter; it takes the number both held bills showed.
        User::key(w->tiaoxingma, Qt::Key_Return);
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
        home.prompts.shown.clear();

        chooser.clear();
        press(w, "h"); // one left: resumed without asking
        QVERIFY(chooser.isEmpty());
        QCOMPARE(lines(w), QStringList{"SP10 1 45"});
        QCOMPARE(w->bianhao->text(), number(1));
        QCOMPARE(heldRows(), 0);
        User::key(w->tiaoxingma, Qt::Key_Return);
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
        press(w, "h"); // nothing held: nothing happens
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    // The visible number is drawn again at the save.
    QSqlQuery h = dm->OpenSQL("select djh, zdyouhui from yewuzhu order by id");
    QStringList saved;
    while (h.next())
        saved << h.value(0).toString() + " " + floatText(h.value(1).toDouble());
    QCOMPARE(saved, (QStringList{number(1) + " 40", number(2) + " 45"}));
    QCOMPARE(member("yucunje").toDouble(), 915.0);
}

// A member's bill on hold: the next one at the counter is a stranger, whose
// bill earns the member nothing; H brings the member back with her bill.
void TestPos::holdLeavesTheWalkIn() {
    TestHome home;
    setUp();
    payCash(home, "20");
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        QCOMPARE(lines(w), QStringList{"SP10 1 45"});
        press(w, "g");
        QCOMPARE(w->ghshang->text(), QString("散客"));
        QCOMPARE(Picker::code(w->ghshang), QString("KH0"));
        QVERIFY(!w->IsCardMember);
        QCOMPARE(w->ck->text(), QString("二号仓库"));
        QCOMPARE(w->ywy->text(), QString("张三"));
        scan(w, "6902");
        QCOMPARE(lines(w), QStringList{"SP11 1 20"});
        press(w, "a");
        QCOMPARE(w->ghshang->text(), QString("散客"));
        press(w, "h");
        QCOMPARE(w->ghshang->text(), QString("王五"));
        QCOMPARE(Picker::code(w->ghshang), QString("KH5"));
        QVERIFY(w->IsCardMember);
        QCOMPARE(lines(w), QStringList{"SP10 1 45"});
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(records("select khbianhao, yfjine, jifen from yewuzhu"), QStringList{"KH0|20|0"});
    QCOMPARE(dm->Scalar("select count(*) from jfmx").toInt(), 0);
    QCOMPARE(member("jiesuanje").toDouble(), 1000.0);
    QCOMPARE(member("jifen").toDouble(), 95.0);
    QCOMPARE(member("xuqiu").toDouble(), 40.0);
    QCOMPARE(member("jiesuanje", "KH0").toDouble(), 20.0);
}

void TestPos::resumeRestoresTheBillsHead() {
    TestHome home;
    setUp();
    addMember("KH6", "8002", "赵六", CardKind3, "使用", "普通", 0, 0, 0, 0);
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY2', '李四')");
    dm->ExecSQL("update ck set sfmr = '是'"); // Down in the warehouse edit offers the other one
    FinanceFixture::pickStaff(home, "YWY2");
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        press(w, "s");
        QCOMPARE(w->RzLabel13->text(), QString("（退货模式）"));
        scan(w, "6902");
        press(w, "g");
        // The next bill: normal sales, another customer, warehouse and staff.
        press(w, "s");
        swipe(w, "8002");
        User::key(w->ck, Qt::Key_Down);
        User::key(w->tiaoxingma, Qt::Key_F4);
        QCOMPARE(w->ghshang->text(), QString("赵六"));
        QCOMPARE(w->ck->text(), QString("门店"));
        QCOMPARE(w->ywy->text(), QString("李四"));
        QCOMPARE(w->ReturnMode, 0);
        press(w, "h");
        QCOMPARE(w->ghshang->text(), QString("王五"));
        QCOMPARE(w->ck->text(), QString("二号仓库"));
        QCOMPARE(w->ywy->text(), QString("张三"));
        QCOMPARE(w->ReturnMode, 1);
        QCOMPARE(w->RzLabel13->text(), QString("（退货模式）"));
        QCOMPARE(lines(w), QStringList{"SP11 -1 -20"});
        QCOMPARE(w->ADOQc->value(0, "sfpf").toString(), QString("退货"));
        QCOMPARE(w->ADOQc->value(0, "spmingcheng").toString(), QString("牙刷"));
        QCOMPARE(Picker::code(w->ywy), QString("YWY1"));
    });
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestPos::otherPcsHeldBillsStay() {
    TestHome home;
    setUp();
    dm->EnsureStationNo();
    for (const QString& pc : {MachineId, QString("other PC")})
        Db::exec(dm->ConPos(),
                 "insert into yewuc (liushuihao, spbianhao, shuliang, xjjine, holdno, holdline, pcid) "
                 "values ('XS1', 'SP10', 1, 50, 1, 0, ?)",
                 {pc});
    withPos(home, [&](Txs_xspos_frm* w) {
        QCOMPARE(heldRows(), 0);
        QCOMPARE(heldRows("other PC"), 1);
        press(w, "h"); // the other PC's bill is not offered
        QCOMPARE(w->ADOQc->count(), 0);
    });
    QCOMPARE(heldRows("other PC"), 1);
}

void TestPos::olderHeldBillTableIsBroughtUpToDate() {
    TestHome home;
    setUp();
    // The table as older files have it: no bill number of its own, no PC.
    Db::exec(dm->ConPos(), "drop table yewuc");
    Db::exec(dm->ConPos(),
             "create table yewuc (liushuihao text, spbianhao text, ckbianhao text, danjia real, "
             "zhekou real, shuliang real, xjjine real, ywybianhao text, khbianhao text, "
             "sfpf text, avgPrice real, tcds real)");
    Db::exec(dm->ConPos(), "insert into yewuc (liushuihao, spbianhao, shuliang) values ('XS1', 'SP10', 1)");
    withPos(home, [&](Txs_xspos_frm* w) {
        QCOMPARE(Db::scalar(dm->ConPos(), "select count(*) from yewuc").toInt(), 0);
        swipe(w, "8001");
        scan(w, "6901");
        press(w, "g");
        press(w, "h");
        QCOMPARE(lines(w), QStringList{"SP10 1 45"});
    });
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestPos::enterOnEmptyBarcode_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("cashDialog");
    QTest::addColumn<double>("storedValue");
    QTest::newRow("usable card pays at once") << "8001" << false << 45.0;
    QTest::newRow("no card: the cash dialog") << "8002" << true << 0.0;
}

void TestPos::enterOnEmptyBarcode() {
    QFETCH(QString, card);
    QFETCH(bool, cashDialog);
    QFETCH(double, storedValue);
    TestHome home;
    setUp();
    dm->ExecSQL("update khinfo set yucunje = 100");
    addMember("KH6", "8002", "赵六", CardKind3, "使用", "普通", 0, 0, 0, 0);
    bool opened = false;
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        opened = true;
        User::key(User::control(d, "RzEdit1"), Qt::Key_Return);
        User::key(QApplication::focusWidget(), Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, card);
        scan(w, "6901");
        User::key(w->tiaoxingma, Qt::Key_F6); // Enter now would add the goods again
        User::key(w->tiaoxingma, Qt::Key_Return);
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    QCOMPARE(opened, cashDialog);
    QCOMPARE(dm->Scalar("select zdyouhui from yewuzhu").toDouble(), storedValue);
}

// Whether the customer pays from the card is one rule: B and Enter at the
// counter and the sale's stored-value refusal all follow it.
void TestPos::cardOrCashByTheCustomer_data() {
    QTest::addColumn<QString>("kind"); // of 赵六, card 8002; "" for the walk-in customer
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("cardPays");
    QTest::newRow("walk-in") << ""
                             << "" << false;
    QTest::newRow("stored-value card in use") << CardKind1 << "使用" << true;
    QTest::newRow("stored-value card lost") << CardKind1 << "挂失" << false;
    QTest::newRow("stored-value card stopped") << CardKind1 << "停用" << false;
    QTest::newRow("count card") << CardKind2 << "使用" << false;
    QTest::newRow("no card") << CardKind3 << "使用" << false;
}

void TestPos::cardOrCashByTheCustomer() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(bool, cardPays);
    TestHome home;
    setUp();
    if (!kind.isEmpty()) addMember("KH6", "8002", "赵六", kind, state, "普通", 0, 0, 100, 0);
    QCOMPARE(Sale::storedValueRefusal(kind, state).isEmpty(), cardPays);
    bool cashDialog = false;
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        cashDialog = true;
        User::key(User::control(d, "RzEdit1"), Qt::Key_Return);
        User::key(QApplication::focusWidget(), Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        if (!kind.isEmpty()) swipe(w, "8002");
        scan(w, "6901");
        press(w, "b"); // from the card, or refused
        QCOMPARE(home.prompts.texts(),
                 QStringList{cardPays ? "添加成功" : "当前客户不能用会员卡结账，请选择现金结账方式"});
        home.prompts.clear();
        press(w, "c"); // the refused bill given up; after a sale the next is the walk-in's
        if (!kind.isEmpty()) swipe(w, "8002");
        scan(w, "6901");
        User::key(w->tiaoxingma, Qt::Key_F6);     // Enter now would add the goods again
        User::key(w->tiaoxingma, Qt::Key_Return); // the card again, or cash
    });
    QCOMPARE(cashDialog, !cardPays);
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(records("select count(*), sum(zdyouhui > 0) from yewuzhu"),
             QStringList{cardPays ? "2|2" : "1|0"});
}

// The sale's first checks at the counter, a missing customer in the counter's words.
void TestPos::checkoutNamesWhatIsMissing_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("warehouse") << "warehouse"
                               << "请选择仓库名称";
    QTest::newRow("customer") << "customer"
                              << "请选择客户名称";
    QTest::newRow("staff") << "staff"
                           << "请选择经办人";
    QTest::newRow("lines") << "lines"
                           << "请添加商品信息";
}

void TestPos::checkoutNamesWhatIsMissing() {
    QFETCH(QString, missing);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    if (missing == "warehouse") dm->ExecSQL("update ck set sfmr = '否'");
    if (missing == "staff") dm->LoginStaffCode.clear();
    withPos(home, [&](Txs_xspos_frm* w) {
        if (missing == "customer") swipe(w, "9999"); // no such card: no customer
        home.prompts.clear();
        User::key(w->tiaoxingma, Qt::Key_Return); // Enter on the empty barcode
    });
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), 0);
}

void TestPos::memberDeletedMeanwhile_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("cash") << "a";
    QTest::newRow("from the card") << "b";
}

// 六号会员 chosen by the card, then deleted at another PC: the checkout is
// refused naming the member before any money is asked, and nothing is booked.
void TestPos::memberDeletedMeanwhile() {
    QFETCH(QString, key);
    TestHome home;
    setUp();
    addMember("KH6", "8006", "六号会员", CardKind1, "使用", "普通", 0, 0, 100, 0);
    bool cashDialog = false;
    home.prompts.onDialog("xs_postj_frm", [&](QDialog*) {
        cashDialog = true;
        return int(QDialog::Rejected);
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8006");
        scan(w, "6901");
        OtherPc::exec("delete from khinfo where bianhao = 'KH6'");
        home.prompts.clear();
        press(w, key);
        QCOMPARE(home.prompts.texts(), QStringList{"会员“六号会员”（KH6）已不存在，请重新选择"});
        QCOMPARE(w->ADOQc->count(), 1);
    });
    QVERIFY(!cashDialog);
    QCOMPARE(rows("yewuzhu"), 0);
    QCOMPARE(rows("yewuc"), 0);
    QCOMPARE(rows("gsccmx"), 0);
    QCOMPARE(stock("SP10"), 10.0);
}

void TestPos::refusedBillTakesAnotherCustomer_data() {
    QTest::addColumn<QString>("card"); // the new customer's card swiped, or empty: chosen with F3
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("key");        // the checkout
    QTest::addColumn<QString>("towel");      // the line of SP10 priced for the new customer
    QTest::addColumn<QStringList>("head");   // khbianhao, yfjine, zdyouhui, jifen
    QTest::addColumn<QStringList>("points"); // jfmx
    QTest::addColumn<QStringList>("fund");   // gsccmx
    QTest::newRow("member with F3, cash")
        << ""
        << "KH5"
        << "a"
        << "SP10 2 90" << QStringList{"KH5|110|0|7"} << QStringList{"KH5|7"} << QStringList{"王五|110"};
    QTest::newRow("member with F3, from the card")
        << ""
        << "KH5"
        << "b"
        << "SP10 2 90" << QStringList{"KH5|110|110|7"} << QStringList{"KH5|7"} << QStringList{};
    QTest::newRow("member by card number")
        << "8001"
        << "KH5"
        << "a"
        << "SP10 2 90" << QStringList{"KH5|110|0|7"} << QStringList{"KH5|7"} << QStringList{"王五|110"};
    // The walk-in pays the retail price and earns no points.
    QTest::newRow("walk-in with F3") << ""
                                     << "KH0"
                                     << "a"
                                     << "SP10 2 100" << QStringList{"KH0|120|0|0"} << QStringList{}
                                     << QStringList{"散客|120"};
}

// 六号会员 (a level without discount) deleted at another PC while her bill is
// open: the checkout is refused, another customer is chosen, every line is
// priced again for them, and the sale is booked once, to them alone.
void TestPos::refusedBillTakesAnotherCustomer() {
    QFETCH(QString, card);
    QFETCH(QString, customer);
    QFETCH(QString, key);
    QFETCH(QString, towel);
    QFETCH(QStringList, head);
    QFETCH(QStringList, points);
    QFETCH(QStringList, fund);
    TestHome home;
    setUp();
    addMember("KH6", "8006", "六号会员", CardKind1, "使用", "银卡", 0, 0, 500, 0);
    dm->ExecSQL("update khinfo set yucunje = 1000 where bianhao = 'KH5'");
    const double spent = member("jiesuanje", customer).toDouble();
    pickRow(home, "kh_jiben_frm", customer);
    payCash(home, head.first().section('|', 1, 1));
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8006");
        scan(w, "6901");
        scan(w, "6901");
        scan(w, "6902");
        QCOMPARE(lines(w), (QStringList{"SP10 2 100", "SP11 1 20"}));
        OtherPc::exec("delete from khinfo where bianhao = 'KH6'");
        home.prompts.clear();
        press(w, key);
        QCOMPARE(home.prompts.texts(), QStringList{"会员“六号会员”（KH6）已不存在，请重新选择"});
        if (card.isEmpty())
            User::key(w->tiaoxingma, Qt::Key_F3);
        else
            swipe(w, card);
        QCOMPARE(Picker::code(w->ghshang), customer);
        QCOMPARE(lines(w), (QStringList{towel, "SP11 1 20"}));
        QCOMPARE(highlighted(w), 1); // the line the keys acted on stays current
        QVERIFY(scannerHasFocus(w));
        home.prompts.clear();
        press(w, key);
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    QCOMPARE(records("select khbianhao, yfjine, zdyouhui, jifen from yewuzhu"), head);
    QCOMPARE(records("select distinct khbianhao from yewuc"), QStringList{customer});
    QCOMPARE(records("select spbianhao, danjia, zhekou, xjjine from yewuc order by id"),
             (QStringList{towel == "SP10 2 90" ? "SP10|50|0.9|90" : "SP10|50|1|100", "SP11|20|1|20"}));
    QCOMPARE(records("select khbianhao, jf from jfmx"), points);
    QCOMPARE(records("select khmc, jine from gsccmx"), fund);
    QCOMPARE(member("jiesuanje", customer).toDouble(), spent + head.first().section('|', 1, 1).toDouble());
    if (key == "b") QCOMPARE(member("yucunje").toDouble(), 890.0);
    QCOMPARE(stock("SP10"), 8.0);
}

void TestPos::refusedBillTakesAnotherWarehouse_data() {
    QTest::addColumn<bool>("takeShort"); // the answer to the stock question of the goods 门店 lacks
    QTest::addColumn<QStringList>("sold");
    QTest::newRow("the short goods taken") << true << QStringList{"SP10|CK1|1", "SP11|CK1|1", "SP13|CK1|1"};
    QTest::newRow("the short goods left") << false << QStringList{"SP11|CK1|1", "SP13|CK1|1"};
}

// The bill's warehouse deleted at another PC: refused, F2 chooses 门店, and
// every line is sold from there, each weighed against its stock as a scan is
// (the service goods asks nothing).
void TestPos::refusedBillTakesAnotherWarehouse() {
    QFETCH(bool, takeShort);
    QFETCH(QStringList, sold);
    TestHome home;
    setUp();
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP11', 5, 'CK1')");
    pickRow(home, "ck_jiben_frm", "CK1");
    payCash(home, "100");
    withPos(home, [&](Txs_xspos_frm* w) {
        scan(w, "6901");
        scan(w, "6902");
        scan(w, "6904");
        OtherPc::exec("delete from ck where bianhao = 'CK2'");
        home.prompts.clear();
        press(w, "a");
        answer(home, {takeShort ? QMessageBox::Yes : QMessageBox::No});
        User::key(w->tiaoxingma, Qt::Key_F2);
        QCOMPARE(home.prompts.texts(),
                 (QStringList{"仓库“二号仓库”（CK2）已不存在，请重新选择", "库存数量不足是否继续添加?"}));
        QCOMPARE(home.prompts.shown.last().caption, QString("库存数量：0"));
        QCOMPARE(w->ck->text(), QString("门店"));
        QCOMPARE(lines(w), takeShort ? (QStringList{"SP10 1 50", "SP11 1 20", "SP13 1 5"})
                                     : (QStringList{"SP11 1 20", "SP13 1 5"}));
        home.prompts.clear();
        press(w, "a");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    QCOMPARE(records("select ckbianhao from yewuzhu"), QStringList{"CK1"});
    QCOMPARE(records("select spbianhao, ckbianhao, shuliang from yewuc order by id"), sold);
    QCOMPARE(stock("SP11", "CK1"), 4.0);
    QCOMPARE(stock("SP11"), 5.0);
    QCOMPARE(stock("SP10"), 10.0);
    QCOMPARE(rows("kc", "ckbianhao = 'CK1' and spbianhao = 'SP10'"), takeShort ? 1 : 0);
}

void TestPos::heldBillWhoseRecordIsGone_data() {
    QTest::addColumn<QString>("deleted");      // by another PC while the bill is held
    QTest::addColumn<QStringList>("refusals"); // at the resume and at the checkout after it
    QTest::addColumn<int>("key");              // the cashier's choice of another
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("head"); // khbianhao, ckbianhao, jbywybianhao, yfjine
    QTest::newRow("member") << "delete from khinfo where bianhao = 'KH6'"
                            << QStringList{"未找到相关记录", "请选择客户名称"} << int(Qt::Key_F3)
                            << "kh_jiben_frm"
                            << "KH5"
                            << "SP10 1 45"
                            << "KH5|CK2|YWY1|45";
    QTest::newRow("warehouse") << "delete from ck where bianhao = 'CK2'"
                               << QStringList{"仓库（CK2）已不存在，请重新选择", "库存数量不足是否继续添加?"}
                               << int(Qt::Key_F2) << "ck_jiben_frm"
                               << "CK1"
                               << "SP10 1 50"
                               << "KH6|CK1|YWY1|50";
    QTest::newRow("staff") << "delete from yewuyuan where bianhao = 'YWY1'"
                           << QStringList{"员工（YWY1）已不存在，请重新选择"} << int(Qt::Key_F4)
                           << "ywy_jiben_frm1"
                           << "YWY2"
                           << "SP10 1 50"
                           << "KH6|CK2|YWY2|50";
}

// A held bill whose member, warehouse or staff member another PC deleted
// comes back with its lines and open to choose another, then is sold.
void TestPos::heldBillWhoseRecordIsGone() {
    QFETCH(QString, deleted);
    QFETCH(QStringList, refusals);
    QFETCH(int, key);
    QFETCH(QString, picker);
    QFETCH(QString, choice);
    QFETCH(QString, line);
    QFETCH(QString, head);
    TestHome home;
    setUp();
    addMember("KH6", "8006", "六号会员", CardKind3, "使用", "", 0, 0, 0, 0);
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY2', '李四')");
    pickRow(home, picker, choice);
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8006");
        scan(w, "6901");
        press(w, "g");
        OtherPc::exec(deleted);
        home.prompts.clear();
        answer(home, {QMessageBox::Yes}); // the stock question of a new warehouse
        press(w, "h");
        QCOMPARE(lines(w), QStringList{"SP10 1 50"});
        press(w, "a");
        User::key(w->tiaoxingma, Qt::Key(key));
        QCOMPARE(home.prompts.texts(), refusals);
        QCOMPARE(lines(w), QStringList{line});
        home.prompts.clear();
        press(w, "a");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    QCOMPARE(records("select khbianhao, ckbianhao, jbywybianhao, yfjine from yewuzhu"), QStringList{head});
    QCOMPARE(records("select khbianhao, ckbianhao, shuliang from yewuc"),
             QStringList{head.section('|', 0, 1) + "|1"});
    QCOMPARE(heldRows(), 0);
}

void TestPos::lettersTypedOnlyOnEmptyBill() {
    TestHome home;
    setUp();
    dm->ExecSQL("insert into sp (bianhao, mingcheng, lsjia, sfjkc, tiaoxingma) values ('SP20', '标签', 2, "
                "'否', 'ab1')");
    withPos(home, [&](Txs_xspos_frm* w) {
        press(w, "abcdegnp");
        QCOMPARE(w->tiaoxingma->text(), QString("abcdegnp"));
        scan(w, "ab1");
        QCOMPARE(lines(w), QStringList{"SP20 1 2"});
        press(w, "x");
        QCOMPARE(w->tiaoxingma->text(), QString("x"));
        press(w, "d"); // deletes, not typed
        QCOMPARE(w->ADOQc->count(), 0);
        QCOMPARE(w->tiaoxingma->text(), QString());
    });
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestPos::lineKeys() {
    TestHome home;
    setUp();
    QStringList seen;
    withPos(home, [&](Txs_xspos_frm* w) {
        scan(w, "6901");
        scan(w, "6902");
        scan(w, "6903");
        User::key(w->tiaoxingma, Qt::Key_Up);
        User::key(w->tiaoxingma, Qt::Key_Up);
        QCOMPARE(w->ADOQc->currentRow(), 0);
        answerValue(home, "40", &seen);
        press(w, "p");
        answerValue(home, "0.5", &seen);
        press(w, "e");
        User::key(w->tiaoxingma, Qt::Key_Down);
        answerValue(home, "abc", &seen); // not a number: 1
        press(w, "n");
        QCOMPARE(lines(w), (QStringList{"SP10 1 20", "SP11 1 20", "SP12 1 15"}));
        QCOMPARE(seen, (QStringList{"修改价格", "请输入价格：", "修改折扣", "请输入折扣：", "修改数量",
                                    "请输入数量："}));
        // More than in stock: asked, and No keeps the quantity.
        answer(home, {QMessageBox::No});
        answerValue(home, "6");
        press(w, "n");
        QCOMPARE(home.prompts.texts(), QStringList{"库存数量不足是否继续添加?"});
        QCOMPARE(home.prompts.shown.last().caption, QString("库存数量：5"));
        QCOMPARE(lines(w).value(1), QString("SP11 1 20"));
        press(w, "d");
        QCOMPARE(lines(w), (QStringList{"SP10 1 20", "SP12 1 15"}));
        press(w, "c");
        QCOMPARE(w->ADOQc->count(), 0);
        // F7 clears the bill as C does.
        scan(w, "6901");
        scan(w, "6902");
        User::key(w->tiaoxingma, Qt::Key_F7);
        QCOMPARE(w->ADOQc->count(), 0);
        QCOMPARE(w->yfjine->text(), QString("0"));
    });
}

void TestPos::refusals() {
    TestHome home;
    setUp();
    addMember("KH6", "8002", "赵六", CardKind3, "使用", "普通", 0, 0, 0, 0);
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        User::key(User::control(d, "RzEdit1"), Qt::Key_Escape);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8002");
        scan(w, "6901");
        press(w, "b");
        swipe(w, "8001");
        User::key(w->tiaoxingma, Qt::Key_F3);
        User::key(w->tiaoxingma, Qt::Key_F2);
        press(w, "a"); // given up in the cash dialog
        QCOMPARE(home.prompts.texts(),
                 (QStringList{"当前客户不能用会员卡结账，请选择现金结账方式", "此单正在销售中，不能更改客户",
                              "此单正在销售中，不能更改客户", "此单正在销售中，不能更改客户"}));
        QCOMPARE(lines(w), QStringList{"SP10 1 50"});
    });
    QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), 0);
}

void TestPos::missingReceiptPrinter() {
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeBool("pos_setting", "printpos", true);
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        scan(w, "6902");
        press(w, "a");
        QCOMPARE(home.prompts.texts(),
                 (QStringList{"添加成功", "没有选择打印机，不能打印，请选择小票打印机!"}));
        QCOMPARE(w->ADOQc->count(), 0);
        QCOMPARE(w->bz->text(), QString());
    });
    QCOMPARE(dm->Scalar("select sfjine from yewuzhu").toDouble(), 50.0);
}

void TestPos::functionKeys() {
    TestHome home;
    setUp();
    PseudoDevice drawer;
    QVERIFY(drawer.ok());
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", drawer.path());
    QStringList opened;
    for (const char* form :
         {"frmCashBoxSetting", "pos_set_frm", "ck_jiben_frm", "kh_jiben_frm", "ywy_jiben_frm1"})
        home.prompts.onDialog(form, [&opened, form](QDialog* d) {
            opened << form;
            (void)d;
            return int(QDialog::Rejected);
        });
    bool closed = false;
    QString afterF6;
    home.prompts.onDialog("xs_xspos_frm", [&](QDialog* d) {
        auto* w = static_cast<Txs_xspos_frm*>(d);
        User::key(w->tiaoxingma, Qt::Key_F9);
        User::key(w->tiaoxingma, Qt::Key_F10);
        User::key(w->tiaoxingma, Qt::Key_F2);
        User::key(w->tiaoxingma, Qt::Key_F3);
        User::key(w->tiaoxingma, Qt::Key_F4);
        User::key(w->tiaoxingma, Qt::Key_F5);
        User::typeKeys(w->tiaoxingma, "123");
        User::key(w->tiaoxingma, Qt::Key_F6);
        afterF6 = w->tiaoxingma->text();
        User::key(w->tiaoxingma, Qt::Key_Escape);
        closed = !w->isVisible();
        return d->result();
    });
    QCOMPARE(Windows::open("xs_xspos_frm"), int(QDialog::Rejected));
    QVERIFY(closed);
    QCOMPARE(afterF6, QString());
    QCOMPARE(opened, (QStringList{"frmCashBoxSetting", "pos_set_frm", "ck_jiben_frm", "kh_jiben_frm",
                                  "ywy_jiben_frm1"}));
    QCOMPARE(drawer.received(), DrawerPulse);
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestPos::drawerPortNeitherDeviceNorQueue_data() {
    QTest::addColumn<bool>("printSystem"); // one that answers and knows other queues; else this machine's
    QTest::addColumn<QString>("why");      // what the message says after the port's name
    QTest::newRow("the print system has no such queue") << true << "既不是打印机设备，也不是打印队列";
    QTest::newRow("this machine's print system") << false << "";
}

// F5 and the cash checkout with the drawer port set to a name that is neither
// a device nor a print queue: each says so naming the port, the sale is saved,
// and no file of that name appears in the program folder (the working folder
// when the program is started from it) or anywhere else.
void TestPos::drawerPortNeitherDeviceNorQueue() {
    QFETCH(bool, printSystem);
    QFETCH(QString, why);
    TestHome home;
    setUp();
    std::unique_ptr<FakeSpooler> spooler;
    if (printSystem) spooler = std::make_unique<FakeSpooler>(QStringList{"TM-T20"});
    const QString port = "TM-T20-qzv";
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    dm->RzRegIniFile1.writeBool("CashBoxSetting", "Avaiable", true);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home.dir()));
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        User::key(w->tiaoxingma, Qt::Key_F5);
        QCOMPARE(home.prompts.shown.size(), 1);
        scan(w, "6902");
        press(w, "a");
    });
    QDir::setCurrent(working);
    const QStringList said = home.prompts.texts();
    QCOMPARE(said.size(), 3);
    for (int i : {0, 1}) {
        QVERIFY2(said[i].startsWith("钱箱打开失败：") && said[i].contains("\"" + port + "\""),
                 qPrintable(said[i]));
        if (!why.isEmpty()) QCOMPARE(said[i], "钱箱打开失败：\"" + port + "\"" + why);
    }
    QCOMPARE(said[2], QString("添加成功"));
    QCOMPARE(dm->Scalar("select sfjine from yewuzhu").toDouble(), 50.0);
    QVERIFY(!QFileInfo::exists(home.path(port)));
    QVERIFY(!QFileInfo::exists(QDir(working).filePath(port)));
    if (spooler) QVERIFY(spooler->jobs.isEmpty());
}

// The drawer port names the receipt printer's queue, as the receipt printer
// does: F5, the cash checkout's drawer and the receipt each reach the queue
// as a raw job, in that order, titled so that the queue's list tells them apart.
void TestPos::drawerAndReceiptOnThePrintersQueue() {
    TestHome home;
    setUp();
    FakeSpooler spooler({"TM-T20"});
    IniFile& ini = dm->RzRegIniFile1;
    ini.writeBool("pos_setting", "printpos", true);
    ini.writeString("pos_setting", "pos", "TM-T20");
    ini.writeString("pos_setting", "title1", "欢迎光临");
    ini.writeString("CashBoxSetting", "Port", "TM-T20");
    ini.writeBool("CashBoxSetting", "Avaiable", true);
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        User::key(w->tiaoxingma, Qt::Key_F5);
        QCOMPARE(spooler.jobs.size(), 1);
        scan(w, "6902");
        press(w, "a");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QStringList jobs;
    for (const FakeSpooler::Job& job : spooler.jobs)
        jobs << job.queue + " " + job.title;
    QCOMPARE(jobs, (QStringList{"TM-T20 打开钱箱", "TM-T20 打开钱箱", "TM-T20 qzvara POS Printer"}));
    QCOMPARE(spooler.jobs[0].data, DrawerPulse);
    QCOMPARE(spooler.jobs[1].data, DrawerPulse);
    QVERIFY(spooler.jobs[2].data.startsWith(gbk("欢迎光临\r\n流水：")));
    QVERIFY(spooler.jobs[2].data.contains(gbk("  应收：20  收款：50  找零：30\r\n")));
    QVERIFY(!QFileInfo::exists(home.path("TM-T20")));
}

// The drawer and the receipt on a queue of a print server that takes the
// connection and never answers: F5 tells so within a few seconds; a cash sale
// opening the drawer and printing its receipt right after is booked once, the
// window ready for the next, both failures told, and the service, silent a
// moment ago, holds that checkout about a second for each rather than anew.
void TestPos::printServerThatNeverAnswers() {
    TestHome home;
    setUp();
    StandInPrintServer server{StandInPrintServer::Kind::Silent};
    IniFile& ini = dm->RzRegIniFile1;
    ini.writeBool("pos_setting", "printpos", true);
    ini.writeString("pos_setting", "pos", "TM-T20");
    ini.writeString("CashBoxSetting", "Port", "TM-T20");
    ini.writeBool("CashBoxSetting", "Avaiable", true);
    const QString why = "打印队列\"TM-T20\"：打印服务（" + server.service() + "）没有应答";
    payCash(home, "50");
    QElapsedTimer timer;
    withPos(home, [&](Txs_xspos_frm* w) {
        timer.start();
        User::key(w->tiaoxingma, Qt::Key_F5);
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(home.prompts.texts(), QStringList{"钱箱打开失败：" + why});
        scan(w, "6902");
        timer.start();
        press(w, "a");
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(w->ADOQc->count(), 0);
        QCOMPARE(w->bianhao->text(), number(2));
    });
    QCOMPARE(home.prompts.texts().mid(1),
             (QStringList{"钱箱打开失败：" + why, "添加成功",
                          "无法连接打印机\"TM-T20\", 请检查打印机是否正常工作!\n" + why}));
    QCOMPARE(records("select djh, sfjine from yewuzhu"), QStringList{number(1) + "|50"});
    QCOMPARE(dm->Scalar("select count(*) from yewuc").toInt(), 1);
    QCOMPARE(dm->Scalar("select count(*) from gsccmx where mx = '销售'").toInt(), 1);
    QCOMPARE(stock("SP11", "CK2"), 4.0);
}

// A stopped queue (what the print server does when the printer is off or
// unplugged) takes neither pulse nor receipt: F5, the cash checkout's drawer
// and the receipt each say so with the queue's reason, and the sale is booked.
void TestPos::stoppedQueue() {
    TestHome home;
    setUp();
    FakeSpooler spooler({"TM-T20"});
    spooler.stopped["TM-T20"] = "Unplugged or turned off";
    spooler.reasons["TM-T20"] = QStringList{"paused", "offline-report"};
    drawerAndSaleOnQueue(home, true);
    const QString why = "打印队列\"TM-T20\"已停止（打印机离线）";
    QCOMPARE(home.prompts.texts(),
             (QStringList{"钱箱打开失败：" + why, "钱箱打开失败：" + why, "添加成功",
                          "无法连接打印机\"TM-T20\", 请检查打印机是否正常工作!\n" + why}));
    QVERIFY(spooler.jobs.isEmpty()); // nothing left to fire when the queue is started again
    QCOMPARE(records("select djh, sfjine from yewuzhu"), QStringList{number(1) + "|50"});
}

// A drawer pulse the printer began but did not finish in time may have opened
// the drawer: F5 and the cash checkout say so, not that it failed, and leave
// the job to finish; the sale is booked.
void TestPos::drawerPulsePrintedSlowly() {
    TestHome home;
    setUp();
    FakeSpooler spooler({"TM-T20"});
    spooler.slow << "TM-T20";
    drawerAndSaleOnQueue(home, false);
    const QString maybe = "钱箱指令已送到打印队列\"TM-T20\"，但打印服务没有及时确认完成，钱箱可能已经打开";
    QCOMPARE(home.prompts.texts(), (QStringList{maybe, maybe, "添加成功"}));
    QCOMPARE(spooler.queued().size(), 2);
    QCOMPARE(records("select djh, sfjine from yewuzhu"), QStringList{number(1) + "|50"});
}

void TestPos::walkInCustomer() {
    TestHome home;
    // A new database starts with the walk-in customer as its first member.
    QSqlQuery m = dm->OpenSQL("select bianhao, zbianhao, mingcheng, shuihao, kehuly, yucunje, qiankuanje, "
                              "jifen, xuqiu, jiesuanje from khinfo order by id");
    QVERIFY(m.next());
    const QString walkIn = m.value(0).toString();
    QCOMPARE(m.value(1).toString(), QString());
    QCOMPARE(m.value(2).toString(), QString("散客"));
    QCOMPARE(m.value(3).toString(), CardKind3);
    QCOMPARE(m.value(4).toString(), QString("使用"));
    for (int c = 5; c <= 9; ++c)
        QCOMPARE(m.value(c).toDouble(), 0.0);
    QVERIFY(!m.next());
    m.finish();
    setUp(); // the card member 王五 comes after it
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        QCOMPARE(w->ghshang->text(), QString("散客"));
        QCOMPARE(Picker::code(w->ghshang), walkIn);
        QVERIFY(!w->IsCardMember);
        scan(w, "6901"); // no member discount
        QCOMPARE(lines(w), QStringList{"SP10 1 50"});
        press(w, "a");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(dm->Scalar("select khbianhao from yewuzhu").toString(), walkIn);
    QCOMPARE(dm->Scalar("select jifen from yewuzhu").toDouble(), 0.0);
    QCOMPARE(dm->Scalar("select count(*) from jfmx").toInt(), 0);
    QCOMPARE(member("jiesuanje", walkIn).toDouble(), 50.0);
    // The member stays as they were.
    QCOMPARE(member("jiesuanje").toDouble(), 1000.0);
    QCOMPARE(member("jifen").toDouble(), 95.0);
}

void TestPos::keyboardAlone() {
    TestHome home;
    setUp();
    bool paidReady = false;
    QString paid, change;
    home.prompts.onDialog("xs_postj_frm", [&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("RzEdit1");
        // The cursor in 实付 with its text selected: the amount typed replaces it.
        paidReady = QApplication::focusWidget() == edit && edit->selectedText() == edit->text();
        User::keyboard("100");
        paid = edit->text();
        User::keyboard(Qt::Key_Return);
        change = d->findChild<QLineEdit*>("RzEdit2")->text();
        User::keyboard(Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        for (const char* barcode : {"6903", "6902", "6911"})
            scanKeys(barcode);
        QCOMPARE(highlighted(w), 2); // the line just scanned
        User::keyboard(Qt::Key_Up);
        User::keyboard("d"); // the middle line
        QCOMPARE(lines(w), (QStringList{"SP12 1 15", "SP1 1 5"}));
        QCOMPARE(highlighted(w), 1);
        QCOMPARE(w->ADOQc->currentRow(), 1);
        User::keyboard("a");
        QVERIFY(paidReady);
        QCOMPARE(paid, QString("100"));
        QCOMPARE(change, QString("80"));
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
        QVERIFY(scannerHasFocus(w));

        // A repeated scan stands on its line; a resumed bill on its last line.
        scanKeys("6903");
        scanKeys("6902");
        scanKeys("6903");
        QCOMPARE(highlighted(w), 0);
        User::keyboard(Qt::Key_Down);
        User::keyboard("g");
        QVERIFY(scannerHasFocus(w));
        User::keyboard("h");
        QCOMPARE(lines(w), (QStringList{"SP12 2 30", "SP11 1 20"}));
        QCOMPARE(highlighted(w), 1);
        User::keyboard(Qt::Key_Up);
        User::keyboard("d");
        QCOMPARE(lines(w), QStringList{"SP11 1 20"});
        QCOMPARE(highlighted(w), 0);
        QVERIFY(scannerHasFocus(w));

        // Tab takes the cursor on to the head's fields, Shift+Tab back.
        User::keyboard(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ck"));
        User::keyboard(Qt::Key_Backtab);
        QVERIFY(scannerHasFocus(w));
    });
    QCOMPARE(dm->Scalar("select qita from yewuzhu").toDouble(), 80.0);
    QCOMPARE(dm->Scalar("select sum(xjjine) from yewuc").toDouble(), 20.0);
}

// An open bill, and held bills (cleared when the counter opens again), are
// given up only when the cashier says so: one question names both, and Enter
// (or a scan, which ends in Enter) keeps the window: No is the default.
void TestPos::escapeWithLinesAsks_data() {
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("billOpen");
    QTest::addColumn<QString>("question");
    QTest::newRow("open bill") << false << true << "此单尚未结账，是否放弃此单并退出?";
    QTest::newRow("held bills only") << true << false << "还有挂单尚未解挂，是否放弃挂单并退出?";
    QTest::newRow("held bills and an open bill")
        << true << true << "此单尚未结账，还有挂单尚未解挂，是否放弃此单和挂单并退出?";
}

void TestPos::escapeWithLinesAsks() {
    QFETCH(bool, held);
    QFETCH(bool, billOpen);
    QFETCH(QString, question);
    TestHome home;
    setUp();
    const QStringList open = billOpen ? QStringList{"SP11 1 20"} : QStringList{};
    withPos(home, [&](Txs_xspos_frm* w) {
        if (held) {
            scan(w, "6901");
            press(w, "g");
        }
        if (billOpen) scan(w, "6902");
        for (Prompt::Button keeps : {ScriptedPrompts::Enter, QMessageBox::No}) {
            answer(home, {keeps});
            User::keyboard(Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QCOMPARE(lines(w), open);
            QCOMPARE(heldRows(), held ? 1 : 0);
            QVERIFY(scannerHasFocus(w));
        }
        answer(home, {QMessageBox::Yes});
        User::keyboard(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(home.prompts.texts(), (QStringList{question, question, question}));
    QCOMPARE(home.prompts.shown.first().caption, QString("提示"));
    QCOMPARE(home.prompts.shown.first().defaultButton, QMessageBox::No);
    QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), 0);
}

// Whatever the barcode edit held when it gets the keyboard back, the next scan
// (typed by the scanner into the edit as it is) stands alone and adds its goods.
void TestPos::nextScanStandsAlone_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("linesBefore");
    QTest::newRow("unknown barcode") << "unknown" << QStringList{"仓库二号仓库里暂无此商品"} << QStringList{};
    QTest::newRow("Enter on the stock question")
        << "stock" << QStringList{"库存数量不足是否继续添加?"} << QStringList{"SP10 10 450"};
    QTest::newRow("member by card number after a bill") << "card" << QStringList{"添加成功"} << QStringList{};
}

void TestPos::nextScanStandsAlone() {
    QFETCH(QString, before);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, linesBefore);
    TestHome home;
    setUp();
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        if (before == "unknown") {
            scanKeys("6999");
        } else if (before == "stock") {
            swipe(w, "8001");
            for (int i = 0; i < 10; ++i)
                scanKeys("6901");
            // The scanner's Enter takes the default: the eleventh towel is not added.
            answer(home, {ScriptedPrompts::Enter});
            scanKeys("6901");
            QCOMPARE(home.prompts.shown.last().defaultButton, QMessageBox::No);
        } else {
            scanKeys("6902");
            User::keyboard("a"); // the barcode edit keeps "6902"
            swipe(w, "8001");
        }
        QCOMPARE(home.prompts.texts(), shown);
        QCOMPARE(lines(w), linesBefore);
        QVERIFY(scannerHasFocus(w));
        home.prompts.clear();
        scanKeys("6903");
        QCOMPARE(home.prompts.texts(), QStringList{});
        QCOMPARE(lines(w), linesBefore + QStringList{"SP12 1 15"});
    });
}

void TestPos::returnModeQuantity() {
    TestHome home;
    setUp();
    QString offered;
    home.prompts.onDialog("xs_xspos_modify_frm", [&](QDialog* d) {
        offered = d->findChild<QLineEdit*>("RzEdit1")->text();
        User::keyboard("2");
        User::keyboard(Qt::Key_Return);
        return d->result();
    });
    home.prompts.onDialog("xs_postj_frm", [](QDialog* d) {
        User::keyboard(Qt::Key_Return);
        User::keyboard(Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        press(w, "s");
        scan(w, "6902");
        press(w, "n");
        QCOMPARE(offered, QString("1")); // the count returned, without sign
        QCOMPARE(lines(w), QStringList{"SP11 -2 -40"});
        press(w, "a");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(dm->Scalar("select yfjine from yewuzhu where sfpf = '退货'").toDouble(), -40.0);
    QCOMPARE(dm->Scalar("select shuliang from yewuc").toDouble(), -2.0);
    QCOMPARE(stock("SP11", "CK2"), 7.0);
}

// Tea sold by weight: 0.7 came in and 0.4 went out, so 0.3 is in stock, not
// a binary 0.29999999999999993; a line of 0.1 raised by 0.2 to 0.3 asks nothing.
void TestPos::stockInTenthsAsksNothing() {
    TestHome home;
    setUp();
    dm->ExecSQL("insert into sp (bianhao, mingcheng, lsjia, avgPrice, sfjkc, sfkb, tiaoxingma, spfl) "
                "values ('SP30', '散装茶', 100, 60, '是', '否', '6930', '')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP30', 0.7, 'CK2')");
    StockChange::apply("SP30", "CK2", -0.4);
    QCOMPARE(dm->Scalar("select kcshuliang from kc where spbianhao = 'SP30'").toString(), QString("0.3"));
    withPos(home, [&](Txs_xspos_frm* w) {
        answer(home, {QMessageBox::Yes}); // one piece is more than 0.3: weighed next
        scan(w, "6930");
        QCOMPARE(home.prompts.texts(), QStringList{"库存数量不足是否继续添加?"});
        QCOMPARE(home.prompts.shown.last().caption, QString("库存数量：0.3"));
        home.prompts.clear();
        answerValue(home, "0.1");
        press(w, "n");
        answerValue(home, "0.3");
        press(w, "n");
        QCOMPARE(home.prompts.texts(), QStringList());
        QCOMPARE(lines(w), QStringList{"SP30 0.3 30"});
        press(w, "c");
    });
}

void TestPos::cardSpentElsewhere() {
    TestHome home;
    setUp();
    dm->ExecSQL("update khinfo set yucunje = 500, yinyangzh = '123' where bianhao = 'KH5'");
    const QString printer = deviceFile(home, "lp0");
    dm->RzRegIniFile1.writeBool("pos_setting", "printpos", true);
    dm->RzRegIniFile1.writeString("pos_setting", "pos", printer);
    int attempt = 0;
    QStringList offered;
    home.prompts.onDialog("cardPassword_frm", [&](QDialog* d) {
        // While the password is typed another counter spends the card down to 5.
        if (attempt == 0) dm->ExecSQL("update khinfo set yucunje = 5 where bianhao = 'KH5'");
        User::keyboard("123");
        User::keyboard(Qt::Key_Return);
        return d->result();
    });
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        auto* cash = d->findChild<QLineEdit*>("edtpay");
        offered << d->findChild<QLineEdit*>("card")->text() + "+" + cash->text() +
                       (QApplication::focusWidget() == cash && cash->selectedText() == cash->text() ? " ready"
                                                                                                    : "");
        // The first time the rest is spent too while the cashier confirms.
        if (attempt++ == 0) dm->ExecSQL("update khinfo set yucunje = 0 where bianhao = 'KH5'");
        User::keyboard("15");
        User::keyboard(Qt::Key_Return);
        User::keyboard(Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        QVERIFY(scannerHasFocus(w)); // the goods come next
        scanKeys("6902");
        User::keyboard("b");
        QCOMPARE(home.prompts.texts(), QStringList{"会员卡余额不足"});
        QCOMPARE(lines(w), QStringList{"SP11 1 20"}); // the bill stays, and no receipt
        QCOMPARE(readFile(printer), QByteArray());
        QVERIFY(scannerHasFocus(w));
        QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), 0);
        QCOMPARE(member("yucunje").toDouble(), 0.0);
        QCOMPARE(stock("SP11", "CK2"), 5.0);
        // Recharged to 5: the card pays 5 and cash the rest.
        home.prompts.shown.clear();
        dm->ExecSQL("update khinfo set yucunje = 5 where bianhao = 'KH5'");
        press(w, "b");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
        QVERIFY(readFile(printer).contains(gbk("牙刷")));
    });
    QCOMPARE(offered, (QStringList{"5+15 ready", "5+15 ready"}));
    QCOMPARE(member("yucunje").toDouble(), 0.0);
    QCOMPARE(dm->Scalar("select zdyouhui from yewuzhu").toDouble(), 5.0);
    QCOMPARE(dm->Scalar("select djzhuangtai from yewuzhu").toDouble(), 15.0);
}

// Another PC stops the card (退卡) while its password is typed at the
// counter: the save refuses the card payment, the card keeps its 30.
void TestPos::cardStoppedWhilePasswordIsTyped() {
    TestHome home;
    setUp();
    dm->ExecSQL("update khinfo set yinyangzh = '123' where bianhao = 'KH5'");
    home.prompts.onDialog("cardPassword_frm", [&](QDialog* d) {
        OtherPc::exec("update khinfo set kehuly = '停用' where bianhao = 'KH5'");
        User::keyboard("123");
        User::keyboard(Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        scanKeys("6902");
        User::keyboard("b");
        QCOMPARE(home.prompts.texts(), QStringList{CardKind1 + "的状态为非使用状态。不能用会员卡结账。"});
        QCOMPARE(lines(w), QStringList{"SP11 1 20"}); // the bill stays
    });
    QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), 0);
    QCOMPARE(member("yucunje").toDouble(), 30.0);
    QCOMPARE(stock("SP11", "CK2"), 5.0);
}

void TestPos::pointsForWhatWasPaid() {
    TestHome home;
    setUp();
    IniFile& ini = dm->RzRegIniFile1;
    ini.writeString("xtbl", "khjf", "ze");
    ini.writeString("xtbl", "dh", "10");
    ini.writeInteger("xtbl", "jfgz", 2);
    payCash(home, "250");
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        for (int i = 0; i < 4; ++i)
            scan(w, "6902");
        QCOMPARE(lines(w), QStringList{"SP11 4 80"});
        press(w, "a");
    });
    // 80 for the goods, 170 back as change: points for 80.
    QCOMPARE(dm->Scalar("select qita from yewuzhu").toDouble(), 170.0);
    QCOMPARE(dm->Scalar("select jifen from yewuzhu").toDouble(), 8.0);
    QCOMPARE(dm->Scalar("select jf from jfmx").toDouble(), 8.0);
    QCOMPARE(member("jifen").toDouble(), 103.0);
}

void TestPos::levelDiscountOnNewInstallation() {
    TestHome home;
    setUp();
    dm->RzRegIniFile1.deleteKey("sp_zk_frm", "spzk"); // never set, as on a new installation
    // The goods' category has a factor of 1, which would replace the level discount if it applied.
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('F1', '', '毛巾类', 1)");
    dm->ExecSQL("update sp set spfl = 'F1' where bianhao = 'SP10'");
    QList<double> factors;
    const auto sell = [&] {
        withPos(home, [&](Txs_xspos_frm* w) {
            swipe(w, "8001");
            scan(w, "6901");
            factors << w->ADOQc->value(0, "zhekou").toDouble();
        });
    };
    sell();
    bool categoryTicked = true;
    home.prompts.onDialog("hycard_frm", [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", "折扣设置");
        QWidget* page = User::control(d, "sp_zk_frm");
        categoryTicked = page->findChild<QCheckBox*>("spzk")->isChecked();
        User::click(page, "RzBitBtn1");
        return int(QDialog::Rejected);
    });
    Windows::open("hycard_frm");
    sell();
    QVERIFY(!categoryTicked);
    QCOMPARE(factors, (QList<double>{0.9, 0.9}));
}

// A member's bill, then a stranger's: the stranger pays the full price and
// nothing of theirs reaches the member. Warehouse and staff stay.
void TestPos::nextBillIsForTheWalkIn() {
    TestHome home;
    setUp();
    payCash(home, "100");
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        QCOMPARE(lines(w), QStringList{"SP10 1 45"});
        press(w, "a");
        QCOMPARE(w->ghshang->text(), QString("散客"));
        QCOMPARE(Picker::code(w->ghshang), QString("KH0"));
        QVERIFY(!w->IsCardMember);
        QCOMPARE(w->ck->text(), QString("二号仓库"));
        QCOMPARE(w->ywy->text(), QString("张三"));
        scan(w, "6901");
        QCOMPARE(lines(w), QStringList{"SP10 1 50"});
        press(w, "b"); // the walk-in has no card to pay with
        press(w, "a");
    });
    QCOMPARE(home.prompts.texts(),
             (QStringList{"添加成功", "当前客户不能用会员卡结账，请选择现金结账方式", "添加成功"}));
    QCOMPARE(records("select khbianhao, yfjine, jifen from yewuzhu order by id"),
             (QStringList{"KH5|45|3", "KH0|50|0"}));
    QCOMPARE(member("jiesuanje").toDouble(), 1045.0);
    QCOMPARE(member("jifen").toDouble(), 98.0);
    QCOMPARE(member("jiesuanje", "KH0").toDouble(), 50.0);
}

// In normal mode the count is typed without sign: a minus is refused, typed or pasted.
void TestPos::quantityTakesNoMinus() {
    TestHome home;
    setUp();
    QStringList shown;
    home.prompts.onDialog("xs_xspos_modify_frm", [&](QDialog* d) {
        QWidget* edit = User::control(d, "RzEdit1");
        User::paste(edit, "-2");
        shown << d->findChild<QLineEdit*>("RzEdit1")->text();
        User::typeKeys(edit, "-2");
        shown << d->findChild<QLineEdit*>("RzEdit1")->text();
        User::key(edit, Qt::Key_Return);
        return d->result();
    });
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        scan(w, "6902");
        press(w, "n");
        QCOMPARE(lines(w), QStringList{"SP11 2 40"});
        press(w, "a");
    });
    QCOMPARE(shown, (QStringList{"", "2"}));
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(dm->Scalar("select shuliang from yewuc").toDouble(), 2.0);
    QCOMPARE(stock("SP11", "CK2"), 3.0);
}

void TestPos::lineBeyondMoneyIsRefused_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("refusals");
    const QStringList line{"这一行的金额将超过金额的上限9999999999999.9999"};
    // The toothbrush at 20 once, the towel at 50 twice; the keys act on the towels.
    QTest::newRow("quantity of 13 digits") << "n"
                                           << "9999999999999" << line;
    QTest::newRow("price") << "p"
                           << "9999999999999" << line;
    QTest::newRow("discount") << "e"
                              << "999999999999" << line;
    // 50 × 199,999,999,999.6 is an amount, but not with the toothbrush's 20 beside it.
    QTest::newRow("the bill beyond money")
        << "n"
        << "199999999999.6" << QStringList{"单据的合计金额将超过金额的上限9999999999999.9999"};
    // The fourteenth digit is told where it is typed; the thirteen before it
    // are not the price typed, so no line comes at a tenth of it.
    QTest::newRow("price of 14 digits")
        << "p"
        << "12345678901234"
        << QStringList{"数字不能超过9999999999999.9999，多出的数字没有输入", "请输入正确的价格"};
}

// A value whose line (or bill) amount money cannot hold is refused in its
// dialog, which stays open; the line stays as it was and the bill is paid.
void TestPos::lineBeyondMoneyIsRefused() {
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QStringList, refusals);
    TestHome home;
    setUp();
    QStringList told;
    bool stayed = false;
    home.prompts.onDialog("xs_xspos_modify_frm", [&](QDialog* d) {
        QWidget* edit = User::control(d, "RzEdit1");
        User::typeKeys(edit, typed);
        User::key(edit, Qt::Key_Return);
        told = home.prompts.texts();
        stayed = d->isVisible() && d->result() != QDialog::Accepted;
        if (stayed) User::key(edit, Qt::Key_Escape);
        return d->result();
    });
    payCash(home, "200");
    withPos(home, [&](Txs_xspos_frm* w) {
        scan(w, "6902");
        scan(w, "6901");
        scan(w, "6901");
        press(w, key);
        QCOMPARE(lines(w), (QStringList{"SP11 1 20", "SP10 2 100"}));
        home.prompts.clear();
        press(w, "a");
    });
    QCOMPARE(told, refusals);
    QVERIFY(stayed);
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(records("select spbianhao, shuliang, xjjine from yewuc order by spbianhao"),
             (QStringList{"SP10|2|100", "SP11|1|20"}));
}

// A scan that would raise the towels' line, or add a line to a bill, beyond
// what money holds is refused with the figure named; the bill stays as it was
// and is still paid with Enter.
void TestPos::scanBeyondMoneyIsRefused() {
    TestHome home;
    setUp();
    answerValue(home, "199999999999.9"); // towels at 50: 9,999,999,999,995
    QStringList told;
    withPos(home, [&](Txs_xspos_frm* w) {
        scan(w, "6901");
        press(w, "n");
        home.prompts.clear();
        scan(w, "6901");
        scan(w, "6902");
        told = home.prompts.texts();
        QCOMPARE(lines(w), QStringList{"SP10 199999999999.9 9999999999995"});
        QVERIFY(scannerHasFocus(w));
    });
    QCOMPARE(told, (QStringList{"这一行的金额将超过金额的上限9999999999999.9999",
                                "单据的合计金额将超过金额的上限9999999999999.9999"}));
}

// A card of 5 and a bill of 20: three decimals typed as cash keep two, so the
// bill, the fund movement and the member's total stay in whole fen.
void TestPos::combinedPaymentInWholeFen() {
    TestHome home;
    setUp();
    dm->ExecSQL("update khinfo set yucunje = 5 where bianhao = 'KH5'");
    QString offered, typed;
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        offered = text(d, "card") + "+" + text(d, "edtpay");
        User::keyboard("15.005");
        typed = text(d, "edtpay");
        User::keyboard(Qt::Key_Return);
        User::keyboard(Qt::Key_Return);
        return d->result();
    });
    withPos(home, [&](Txs_xspos_frm* w) {
        swipe(w, "8001");
        scan(w, "6902");
        press(w, "b");
    });
    QCOMPARE(offered, QString("5+15"));
    QCOMPARE(typed, QString("15.00"));
    // The third decimal is told where it is typed, not dropped unseen.
    QCOMPARE(home.prompts.texts(), (QStringList{"这里最多输入2位小数，多出的数字没有输入", "添加成功"}));
    QCOMPARE(records("select yfjine, sfjine, zdyouhui, djzhuangtai from yewuzhu"), QStringList{"20|20|5|15"});
    QCOMPARE(money(dm->Scalar("select sum(jine) from gsccmx where mx = '销售'")), cash("15"));
    QCOMPARE(member("jiesuanje").toDouble(), 1020.0);
    QCOMPARE(member("yucunje").toDouble(), 0.0);
}

// A database of an earlier version, whose first member is a card member:
// after the upgrade an anonymous sale goes to the walk-in customer.
void TestPos::olderDatabaseUpgradedSellsToTheWalkIn() {
    TestHome home;
    setUp();
    dm->ExecSQL("delete from khinfo where bianhao = 'KH0'");
    Upgrade::run([](const QString&) {});
    payCash(home, "50");
    withPos(home, [&](Txs_xspos_frm* w) {
        QCOMPARE(w->ghshang->text(), QString("散客"));
        scan(w, "6901");
        QCOMPARE(lines(w), QStringList{"SP10 1 50"});
        press(w, "a");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(dm->Scalar("select khbianhao from yewuzhu").toString(), QString("KH0"));
    QCOMPARE(member("jiesuanje").toDouble(), 1000.0);
    QCOMPARE(Members::deleteRefusal("KH0"), QString("pos销售以此客户为默认客户，不能删除"));
}

QTEST_MAIN(TestPos)
#include "tst_pos.moc"
