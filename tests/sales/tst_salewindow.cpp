// The sales document driven as a cashier does: the worked example paid by
// card with a combined payment, the customer's classification, the checks of
// the save road in order, a return paid back to the card, the return-mode key,
// the locked warehouse and customer (open again once the one chosen is gone),
// the barcode cases, the card refusals and
// password, and the printout; with the purchase, the return to supplier and
// the transfer, the question before closing with lines not yet saved; the
// print job titled as the window.

#include "app/mainformhy.h"
#include "core/report/reportflow.h"
#include "core/report/reportpreview.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "otherpc.h"
#include "salefixture.h"
#include "sales/xs_ck.h"
#include "sales/xs_ckxx.h"
#include "stock/diaoboz.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

using namespace SaleFixture;

class TestSaleWindow : public QObject {
    Q_OBJECT
  private slots:
    void workedExample();
    void classification_data();
    void classification();
    void unknownCardNumber();
    void checksInOrder_data();
    void checksInOrder();
    void returnPaidBackToTheCard();
    void returnModeKey();
    void warehouseAndCustomerLockedWithLines();
    void refusedBillTakesAnotherChoice_data();
    void refusedBillTakesAnotherChoice();
    void barcodeCases();
    void sharedBarcodeOffersStockedAndServiceGoods();
    void stockQuestion();
    void stockQuestionTakesTheCodeInAnyCase();
    void stockInTenthsAddsUp();
    void cardStateAndPassword();
    void cardLostWhilePaying();
    void failedSaveSaysSoAndRetries();
    void printsAfterSave();
    void printJobTitledAsTheWindow();
    void wholeFenEverywhere();
    void costOfGoodsNeverBought();
    void mainWindowButtonOpensTheSale();
    void closingAsksForUnsavedLines_data();
    void closingAsksForUnsavedLines();
};

void TestSaleWindow::workedExample() {
    TestHome home;
    setUp();
    QStringList split;
    // Records the received amount, the card share and the cash share, then confirms with
    // RzBitBtn1. The dialog's result is its answer.
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        split << text(d, "sfjine") << text(d, "card") << text(d, "edtpay");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QString first;
    withSale(home, [&](Txs_xs_frm* w) {
        // The expected number is "XS", the station number, then 2403090001. The last four digits
        // count the bills: the next bill ends in 0002.
        first = "XS" + QString::number(StationNo) + "2403090001";
        QCOMPARE(w->ck->text(), QString("二号仓库"));
        QCOMPARE(w->ywy->text(), QString("张三"));
        // Card 8001 chooses KH5, shown as 王五 with the level 普通, and makes RzBitBtn1 reachable.
        swipe(w, "8001");
        QCOMPARE(w->ghshang->text(), QString("王五"));
        QCOMPARE(w->rzlblhydj->text(), QString("客户等级为：普通"));
        QVERIFY(User::reachable(w->RzBitBtn1));
        QCOMPARE(w->RzEdit1->text(), QString());
        // Two scans of the same barcode merge into one line of quantity 2, not into two lines.
        scan(w, "6901");
        scan(w, "6901");
        QCOMPARE(w->ADOQc->count(), 1);
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), 2.0);
        // The line carries a discount of 0.9 and 6 points. At the stored price of 50, the due is
        // 50 × 2 × 0.9 = 90.
        QCOMPARE(w->ADOQc->value(0, "zhekou").toDouble(), 0.9);
        QCOMPARE(w->ADOQc->value(0, "xjjf").toDouble(), 6.0);
        QCOMPARE(w->yfjine->text(), QString("90"));
        QCOMPARE(w->sfjine->text(), QString("90"));
        QCOMPARE(w->bianhao->text(), first);
        // RzBitBtn1 opens the combined payment; the handler above confirms 30 from the card and 60
        // in cash. The only message is 添加成功.
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
        // A fresh bill for the same customer, who is now 银卡.
        QCOMPARE(w->ADOQc->count(), 0);
        QCOMPARE(w->yfjine->text(), QString());
        QCOMPARE(w->ghshang->text(), QString("王五"));
        QCOMPARE(w->rzlblhydj->text(), QString("客户等级为：银卡"));
        QCOMPARE(w->bianhao->text(), "XS" + QString::number(StationNo) + "2403090002");
    });
    // The 90 received is paid as 30 from the card and 60 in cash.
    QCOMPARE(split, (QStringList{"90", "30", "60"}));

    QSqlQuery h =
        dm->OpenSQL("select liushuihao, djh, riqi, khbianhao, ckbianhao, jbywybianhao, zjine, zhekou, "
                    "yfjine, sfjine, qkjine, zshuliang, qita, chae, zdyouhui, sfpf, jifen, djzhuangtai, "
                    "sfshangchuan, gscc from yewuzhu");
    // Exactly one head row is written.
    QVERIFY(h.next());
    const QString serial = h.value(0).toString();
    QVERIFY(serial.startsWith("XS"));
    QCOMPARE(h.value(1).toString(), first);
    QCOMPARE(h.value(2).toString(), QString("2024-03-09"));
    QCOMPARE(h.value(3).toString(), QString("KH5"));
    QCOMPARE(h.value(4).toString(), QString("CK2"));
    QCOMPARE(h.value(5).toString(), QString("YWY1"));
    QCOMPARE(money(h.value(6)), cash("90"));
    // The head's zhekou stays 1.0; the 0.9 discount is on the line.
    QCOMPARE(h.value(7).toDouble(), 1.0);
    QCOMPARE(money(h.value(8)), cash("90"));
    QCOMPARE(money(h.value(9)), cash("90"));
    // Nothing is left owed and no change is given.
    QCOMPARE(money(h.value(10)), Currency());
    QCOMPARE(h.value(11).toDouble(), 2.0);
    QCOMPARE(money(h.value(12)), Currency());
    QCOMPARE(h.value(13).toString(), QString("处理"));
    // zdyouhui holds the card share 30 and djzhuangtai the cash 60. jifen is 6, sfshangchuan is
    // empty and gscc is null.
    QCOMPARE(money(h.value(14)), cash("30"));
    QCOMPARE(h.value(15).toString(), QString("销售"));
    QCOMPARE(h.value(16).toDouble(), 6.0);
    QCOMPARE(money(h.value(17)), cash("60"));
    QCOMPARE(h.value(18).toString(), QString());
    QVERIFY(h.value(19).isNull());
    QVERIFY(!h.next());

    // The points ledger gets a single row that adds 6 points against the bill's serial.
    QSqlQuery j = dm->OpenSQL("select khbianhao, ywybianhao, rq, jf, shiyou, bz, zj, djh from jfmx");
    QVERIFY(j.next());
    QCOMPARE(j.value(0).toString(), QString("KH5"));
    QCOMPARE(j.value(1).toString(), QString("YWY1"));
    QCOMPARE(j.value(2).toString(), QString("2024-03-09"));
    QCOMPARE(j.value(3).toDouble(), 6.0);
    QCOMPARE(j.value(4).toString(), QString("销售"));
    QCOMPARE(j.value(5).toString(), QString("销售单据按商品积分积分"));
    QCOMPARE(j.value(6).toString(), QString("增加"));
    QCOMPARE(j.value(7).toString(), serial);
    QVERIFY(!j.next());

    // The member after the sale: points 95 + 6 = 101 (95 before, as failedSaveSaysSoAndRetries
    // shows), jiesuanje 1000 + 90 = 1090, card 30 − 30 = 0, level now 银卡.
    QCOMPARE(member("jifen").toDouble(), 101.0);
    QCOMPARE(member("xuqiu").toDouble(), 46.0);
    QCOMPARE(member("zhuangtai").toString(), QString("银卡"));
    QCOMPARE(money(member("jiesuanje")), cash("1090"));
    QCOMPARE(money(member("yucunje")), Currency());

    // Only the cash share of 60 is a fund movement; it points to the bill through gl yewuzhu and
    // lsh.
    QSqlQuery m = dm->OpenSQL("select kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq from gsccmx");
    QVERIFY(m.next());
    QCOMPARE(m.value(0).toString(), QString("现金流"));
    QCOMPARE(money(m.value(1)), cash("60"));
    QCOMPARE(m.value(2).toString(), QString("销售"));
    QCOMPARE(m.value(3).toString(), QString("YWY1"));
    QCOMPARE(m.value(4).toString(), QString("王五"));
    QCOMPARE(m.value(5).toString(), QString("yewuzhu"));
    QCOMPARE(m.value(6).toString(), serial);
    QCOMPARE(m.value(7).toString(), QString("2024-03-09"));
    QVERIFY(!m.next());

    QSqlQuery l = dm->OpenSQL("select liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                              "ywybianhao, khbianhao, avgprice, sfpf, xsrq, tcds from yewuc");
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toString(), serial);
    QCOMPARE(l.value(1).toString(), QString("SP10"));
    QCOMPARE(l.value(2).toString(), QString("CK2"));
    QCOMPARE(money(l.value(3)), cash("50"));
    QCOMPARE(l.value(4).toDouble(), 2.0);
    QCOMPARE(l.value(5).toDouble(), 0.9);
    QCOMPARE(money(l.value(6)), cash("90"));
    QCOMPARE(l.value(7).toString(), QString("YWY1"));
    QCOMPARE(l.value(8).toString(), QString("KH5"));
    // avgprice holds the goods' average cost of 30, and tcds equals the quantity 2.
    QCOMPARE(money(l.value(9)), cash("30"));
    QCOMPARE(l.value(10).toString(), QString("销售"));
    QCOMPARE(l.value(11).toString(), QString("2024-03-09"));
    QCOMPARE(l.value(12).toDouble(), 2.0);
    QVERIFY(!l.next());
    // SP10's stock goes from 10 to 10 − 2 = 8.
    QCOMPARE(stock("SP10"), 8.0);
}

void TestSaleWindow::classification_data() {
    // kind indexes the kinds list built in the slot.
    QTest::addColumn<int>("kind"); // 1..3 the card kinds, 0 none of them
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("payButton");
    QTest::addColumn<bool>("cardMember");
    // Only a CardKind1 card in use or lost counts as a card member. A lost card keeps the level in
    // the label but takes RzBitBtn1 away.
    QTest::newRow("card in use") << 1 << "使用"
                                 << "客户等级为：银卡" << true << true;
    QTest::newRow("card lost") << 1 << "挂失"
                               << "客户等级为：银卡现在为挂失状态" << false << true;
    QTest::newRow("card stopped") << 1 << "停用"
                                  << "会员卡已经停用" << false << false;
    // KIND2 and KIND3 in the expected labels are replaced by CardKind2 and CardKind3 before the
    // comparison.
    QTest::newRow("count card") << 2 << "使用"
                                << "KIND2客户，在此消费会当做KIND3" << false << false;
    QTest::newRow("no card") << 3 << "使用"
                             << "KIND3" << false << false;
    // After a card member: nothing of the previous customer carries over.
    QTest::newRow("none of the three") << 0 << "使用"
                                       << "KIND3" << false << false;
}

void TestSaleWindow::classification() {
    QFETCH(int, kind);
    QFETCH(QString, state);
    QFETCH(QString, label);
    QFETCH(bool, payButton);
    QFETCH(bool, cardMember);
    TestHome home;
    setUp();
    // Index 0 is a kind that is none of the three card kinds.
    const QStringList kinds{"其它卡", CardKind1, CardKind2, CardKind3};
    // KH6 gets card 8002 with the row's kind and state, and the level 银卡.
    addMember("KH6", "8002", "赵六", kinds[kind], state, "银卡", 0, 0, 100, 0);
    // A discount of 0.8 for class A类 at level 银卡; 6901's line gets it only when the flag is set.
    dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values ('A类', '银卡', 0.8)");
    withSale(home, [&](Txs_xs_frm* w) {
        // A card member is swiped first, so the checks for 8002 show that the flag and the label
        // are set again and not left over.
        swipe(w, "8001");
        QVERIFY(w->IsCardMember);
        swipe(w, "8002");
        QCOMPARE(w->ghshang->text(), QString("赵六"));
        QCOMPARE(w->rzlblhydj->text(),
                 QString(label).replace("KIND2", CardKind2).replace("KIND3", CardKind3));
        QCOMPARE(User::reachable(w->RzBitBtn1), payButton);
        QCOMPARE(w->IsCardMember, cardMember);
        // The level discount follows the flag.
        scan(w, "6901");
        QCOMPARE(w->ADOQc->value(0, "zhekou").toDouble(), cardMember ? 0.8 : 1.0);
    });
}

void TestSaleWindow::unknownCardNumber() {
    TestHome home;
    setUp();
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        // An unknown number clears the customer, the label and the flag.
        swipe(w, "9999");
        QCOMPARE(home.prompts.lastText(), QString("未找到相关记录"));
        QCOMPARE(w->ghshang->text(), QString());
        QCOMPARE(w->rzlblhydj->text(), QString("暂无内容"));
        QVERIFY(!w->IsCardMember);
        scan(w, "6901");
        // With no customer, a scan is refused and no line is added.
        QCOMPARE(home.prompts.lastText(), QString("请您先选择客户"));
        QCOMPARE(w->ADOQc->count(), 0);
    });
}

void TestSaleWindow::checksInOrder_data() {
    // step sets how far the bill gets before the check that must fail.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("warehouse") << 0 << "请选择仓库名称";
    QTest::newRow("customer") << 1 << "请选择客户的名称";
    QTest::newRow("staff") << 2 << "请选择经办人";
    QTest::newRow("lines") << 3 << "请添加商品信息";
    QTest::newRow("received below due") << 4 << "实收金额小于应收金额，不能结账";
    QTest::newRow("due not an amount") << 5 << "请输入正确的应收金额";
    QTest::newRow("received not an amount") << 6 << "请输入正确的实收金额";
}

// Each check stops the road before anything is written, whichever button.
void TestSaleWindow::checksInOrder() {
    QFETCH(int, step);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    // Every warehouse stops being a default, so the window opens with none.
    if (step == 0) dm->ExecSQL("update ck set sfmr = '否'");
    // For steps 0 to 2 no staff is filled in. A customer is chosen from step 2, so at step 2 the
    // staff is the first thing missing.
    if (step <= 2) dm->LoginStaffCode.clear();
    withSale(home, [&](Txs_xs_frm* w) {
        if (step >= 2) swipe(w, "8001");
        // From step 4 the bill has a line of 45.
        if (step >= 4) scan(w, "6901");
        // 40 received against the 45 due.
        if (step == 4) User::type(w->sfjine, "40");
        // Pasted letters or a minus are refused as keys are; a point alone is no amount.
        if (step == 5) User::paste(w->yfjine, "四十");
        if (step == 6) User::paste(w->sfjine, "-45");
        // The pasted text leaves the field empty. A lone point is then typed, which is still no
        // amount.
        if (step >= 5) QCOMPARE((step == 5 ? w->yfjine : w->sfjine)->text(), QString());
        if (step >= 5) User::typeKeys(step == 5 ? w->yfjine : w->sfjine, ".");
        // Both save buttons are tried. A button that cannot be reached is skipped rather than
        // counted as a failure.
        for (const char* button : {"RzBitBtn5", "RzBitBtn1"}) {
            home.prompts.clear();
            if (User::reachable(User::control(w, button)))
                User::click(w, button);
            else
                continue;
            // Each click that runs shows exactly the step's one message.
            QCOMPARE(home.prompts.texts(), QStringList{message});
        }
        // A refused save keeps the line.
        QCOMPARE(w->ADOQc->count(), step >= 4 ? 1 : 0);
    });
    // Nothing reaches any of the five tables, and stock and member balances keep their starting
    // values.
    for (const char* table : {"yewuzhu", "yewuc", "jfmx", "gsccmx", "tceshi"})
        QCOMPARE(rows(table), 0);
    QCOMPARE(stock("SP10"), 10.0);
    QCOMPARE(money(member("yucunje")), cash("30"));
    QCOMPARE(money(member("jiesuanje")), cash("1000"));
}

void TestSaleWindow::returnPaidBackToTheCard() {
    TestHome home;
    setUp();
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        // S in bz switches to return mode.
        User::key(w->bz, Qt::Key_S);
        QCOMPARE(w->RzLabel13->text(), QString("（退货模式）"));
        // 6902 (SP11 at 20) enters as quantity -1.
        scan(w, "6902");
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), -1.0);
        QCOMPARE(w->yfjine->text(), QString("-20"));
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
        // The mode stays on for the next bill.
        QCOMPARE(w->RzLabel13->text(), QString("（退货模式）")); // the mode stays
    });
    QSqlQuery h = dm->OpenSQL(
        "select sfpf, zjine, yfjine, sfjine, zdyouhui, djzhuangtai, zshuliang, jifen from yewuzhu");
    QVERIFY(h.next());
    // The head is marked 退货. Every amount is -20, zdyouhui -20 is the card share paid back, the
    // cash part is 0, and points are -1.
    QCOMPARE(h.value(0).toString(), QString("退货"));
    QCOMPARE(money(h.value(1)), cash("-20"));
    QCOMPARE(money(h.value(2)), cash("-20"));
    QCOMPARE(money(h.value(3)), cash("-20"));
    QCOMPARE(money(h.value(4)), cash("-20"));
    QCOMPARE(money(h.value(5)), Currency());
    QCOMPARE(h.value(6).toDouble(), -1.0);
    QCOMPARE(h.value(7).toDouble(), -1.0);
    QSqlQuery l = dm->OpenSQL("select shuliang, xjjine, sfpf, tcds, danjia from yewuc");
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toDouble(), -1.0);
    QCOMPARE(money(l.value(1)), cash("-20"));
    QCOMPARE(l.value(2).toString(), QString("退货"));
    QCOMPARE(l.value(3).toDouble(), -1.0);
    // The line keeps the price positive; only quantity and amount are negative.
    QCOMPARE(money(l.value(4)), cash("20"));
    // SP11's stock goes from 5 to 5 + 1 = 6.
    QCOMPARE(stock("SP11"), 6.0);
    // jiesuanje 1000 − 20 = 980, card 30 + 20 = 50, points 95 − 1 = 94, xuqiu one below the 40 it
    // starts from; the level stays 普通.
    QCOMPARE(money(member("jiesuanje")), cash("980"));
    QCOMPARE(money(member("yucunje")), cash("50"));
    QCOMPARE(member("jifen").toDouble(), 94.0);
    QCOMPARE(member("xuqiu").toDouble(), 39.0);
    QCOMPARE(member("zhuangtai").toString(), QString("普通"));
    QCOMPARE(rows("gsccmx"), 0); // the money went back to the card
    // The points ledger records the -1.
    QCOMPARE(dm->Scalar("select jf from jfmx").toDouble(), -1.0);
}

void TestSaleWindow::returnModeKey() {
    TestHome home;
    setUp();
    withSale(home, [&](Txs_xs_frm* w) {
        // The key never reaches an edit of the window.
        User::typeKeys(w->bz, "sS");
        QCOMPARE(w->bz->text(), QString());
        QCOMPARE(w->ReturnMode, 0);
        User::typeKeys(w->bz, "s");
        QCOMPARE(w->ReturnMode, 1);
        swipe(w, "8001");
        scan(w, "6901");
        // With a line on the bill the switch is refused and the mode stays 1.
        User::key(w->tiaoxingma, Qt::Key_S);
        QCOMPARE(home.prompts.lastText(), QString("单据尚未进行完销售，不能转换销售模式"));
        QCOMPARE(w->ReturnMode, 1);
    });
    // Without the right the mode stays.
    const int right = dm->RightId("xs_xs_frm_s");
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, 0)", {dm->LoginId, right});
    home.prompts.clear();
    withSale(home, [&](Txs_xs_frm* w) {
        User::key(w->bz, Qt::Key_S);
        // The key then only shows 没有权限.
        QCOMPARE(home.prompts.texts(), QStringList{"没有权限"});
        QCOMPARE(w->ReturnMode, 0);
        QCOMPARE(w->RzLabel13->text(), QString());
    });
}

void TestSaleWindow::warehouseAndCustomerLockedWithLines() {
    TestHome home;
    setUp();
    // Every warehouse becomes a default, so Up and Down step among them.
    dm->ExecSQL("update ck set sfmr = '是'");
    // A second customer, KH6 on card 8002, to try changing to.
    addMember("KH6", "8002", "赵六", CardKind3, "使用", "", 0, 0, 0, 0);
    int pickers = 0;
    home.prompts.onDialog("ck_jiben_frm", [&](QDialog*) {
        ++pickers;
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog*) {
        ++pickers;
        return int(QDialog::Rejected);
    });
    withSale(home, [&](Txs_xs_frm* w) {
        // Without lines the default warehouses step and the pickers open.
        User::key(w->ck, Qt::Key_Down);
        QCOMPARE(w->ck->text(), QString("门店"));
        User::key(w->ck, Qt::Key_Up);
        QCOMPARE(w->ck->text(), QString("二号仓库"));
        User::click(w, "SpeedButton1");
        User::click(w, "SpeedButton3");
        QCOMPARE(pickers, 2);

        swipe(w, "8001");
        scan(w, "6901");
        home.prompts.clear();
        // With a line on the bill, Down leaves the warehouse unchanged.
        User::key(w->ck, Qt::Key_Down);
        QCOMPARE(w->ck->text(), QString("二号仓库"));
        User::click(w, "SpeedButton3");
        User::click(w, "SpeedButton1");
        swipe(w, "8002");
        // One refusal for each of the four attempts in order: Down, SpeedButton3, SpeedButton1 and
        // the swipe. No picker opens.
        QCOMPARE(home.prompts.texts(),
                 (QStringList{"此单正在销售中，不能更改客户", "此单正在销售中，不能更改客户",
                              "此单正在销售中，不能更换客户", "此单正在销售中，不能更改客户"}));
        QCOMPARE(pickers, 2);
        QCOMPARE(w->ghshang->text(), QString("王五"));
        QVERIFY(w->IsCardMember);
    });
}

void TestSaleWindow::refusedBillTakesAnotherChoice_data() {
    QTest::addColumn<QString>("deleted");      // by another PC while the bill is open
    QTest::addColumn<QStringList>("messages"); // the refusal, then what the new choice asks
    QTest::addColumn<QString>("button");       // the cashier's choice of another
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("due");  // after the new choice
    QTest::addColumn<QString>("head"); // khbianhao, ckbianhao, yfjine, jifen
    // The member is deleted: choosing KH5 prices the bill again, to 90 with 6 points.
    QTest::newRow("member") << "delete from khinfo where bianhao = 'KH6'"
                            << QStringList{"会员“六号会员”（KH6）已不存在，请重新选择"} << "SpeedButton1"
                            << "kh_jiben_frm"
                            << "KH5"
                            << "90"
                            << "KH5|CK2|90|6";
    // The warehouse is deleted: choosing CK1 asks the stock question. KH6 still pays 100 and earns
    // no points.
    QTest::newRow("warehouse") << "delete from ck where bianhao = 'CK2'"
                               << QStringList{"仓库“二号仓库”（CK2）已不存在，请重新选择",
                                              "库存数量不足是否继续添加?"}
                               << "SpeedButton3"
                               << "ck_jiben_frm"
                               << "CK1"
                               << "100"
                               << "KH6|CK1|100|0";
}

// The bill's member or warehouse deleted at another PC: 现金结账 is refused,
// the button chooses another (priced again for the member, the stock question
// for the warehouse), and the bill is saved once with the new choice.
void TestSaleWindow::refusedBillTakesAnotherChoice() {
    QFETCH(QString, deleted);
    QFETCH(QStringList, messages);
    QFETCH(QString, button);
    QFETCH(QString, picker);
    QFETCH(QString, choice);
    QFETCH(QString, due);
    QFETCH(QString, head);
    TestHome home;
    setUp();
    // KH6 is a CardKind3 member with no level, so two of 6901 cost 50 × 2 = 100 with no discount.
    addMember("KH6", "8006", "六号会员", CardKind3, "使用", "", 0, 0, 0, 0);
    // The picker chooses the row's code and confirms.
    home.prompts.onDialog(picker, [choice](QDialog* d) {
        PurchaseFixture::chooseInPicker(d, choice);
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8006");
        scan(w, "6901");
        scan(w, "6901");
        QCOMPARE(w->yfjine->text(), QString("100"));
        // Deleted on another connection while the bill is open.
        OtherPc::exec(deleted);
        home.prompts.clear();
        // The first 现金结账 is refused with the row's message; the button then picks another.
        User::click(w, "RzBitBtn5");
        User::click(w, button);
        QCOMPARE(home.prompts.texts(), messages);
        // The bill keeps its single line of quantity 2.
        QCOMPARE(w->ADOQc->count(), 1);
        QCOMPARE(w->yfjine->text(), due);
        QCOMPARE(w->sfjine->text(), due);
        home.prompts.clear();
        User::click(w, "RzBitBtn5");
        // The second save succeeds and is the only one.
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    // The head carries the new choice, and there is exactly one head row.
    QCOMPARE(
        TestData::queryRows("select khbianhao, ckbianhao, yfjine, jifen from yewuzhu").value(0).join('|'),
        head);
    QCOMPARE(rows("yewuzhu"), 1);
    // The line takes the head's customer and warehouse, with quantity 2.
    QCOMPARE(TestData::queryRows("select khbianhao, ckbianhao, shuliang from yewuc").value(0).join('|'),
             head.section('|', 0, 1) + "|2");
    // No points are written for KH6 in either case.
    QCOMPARE(rows("jfmx", "khbianhao = 'KH6'"), 0);
}

void TestSaleWindow::barcodeCases() {
    TestHome home;
    setUp();
    withSale(home, [&](Txs_xs_frm* w) {
        scan(w, "6901");
        QCOMPARE(home.prompts.lastText(), QString("请您先选择客户"));
        swipe(w, "8001");
        // 6903 (SP12), 6911 (SP1), then 6903 again.
        scan(w, "6903");
        scan(w, "6911");
        scan(w, "6903");
        // SP1 beside SP12: two lines, the second scan of SP12 raises its own.
        QCOMPARE(w->ADOQc->count(), 2);
        QCOMPARE(w->ADOQc->value(0, "spbianhao").toString(), QString("SP12"));
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), 2.0);
        // Two of SP12 make 30; SP1 adds 5 for the 35 due.
        QCOMPARE(w->ADOQc->value(0, "xjjine").toDouble(), 30.0);
        QCOMPARE(w->ADOQc->value(1, "spbianhao").toString(), QString("SP1"));
        QCOMPARE(w->yfjine->text(), QString("35"));
        // The last barcode scanned stays selected in tiaoxingma.
        QCOMPARE(w->tiaoxingma->selectedText(), QString("6903"));
        home.prompts.clear();
        scan(w, "123");
        // 123 has no stock row in 二号仓库, so it is refused with this one message.
        QCOMPARE(home.prompts.texts(), QStringList{"仓库二号仓库里暂无此商品"});
        // The refused barcode is selected: the next scan replaces it. A
        // service goods has no stock row but sells.
        QCOMPARE(w->tiaoxingma->selectedText(), QString("123"));
        User::keyboard("6904");
        User::keyboard(Qt::Key_Return);
        // 6904 adds a third line without another message.
        QCOMPARE(home.prompts.texts(), QStringList{"仓库二号仓库里暂无此商品"});
        QCOMPARE(w->ADOQc->count(), 3);
    });
}

void TestSaleWindow::sharedBarcodeOffersStockedAndServiceGoods() {
    TestHome home;
    setUp();
    // After this update 6905 is shared by SP13, SP14 and SP15, so the scan opens the choice dialog
    // txmxz_frm.
    dm->ExecSQL("update sp set tiaoxingma = '6905' where bianhao = 'SP13'");
    QStringList offered;
    home.prompts.onDialog("txmxz_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        for (int r = 0; r < grid->rowCountShown(); ++r)
            offered << grid->value(r, "bianhao").toString();
        // The third row, SP15 at 9, is chosen.
        PurchaseFixture::doubleClickRow(grid, 2);
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6905");
        QCOMPARE(w->ADOQc->count(), 1);
        QCOMPARE(w->ADOQc->value(0, "spbianhao").toString(), QString("SP15"));
        QCOMPARE(w->ADOQc->value(0, "danjia").toDouble(), 9.0);
    });
    QCOMPARE(offered, (QStringList{"SP13", "SP14", "SP15"}));
}

void TestSaleWindow::stockQuestion() {
    TestHome home;
    setUp();
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        // Five scans of 6902 take SP11's stock of 5 without asking.
        for (int i = 0; i < 5; ++i)
            scan(w, "6902");
        QVERIFY(home.prompts.shown.isEmpty());
        // The scanner's Enter takes the default, No: nothing past the stock.
        answer(home, {ScriptedPrompts::Enter});
        scan(w, "6902");
        // The sixth scan asks once, with caption 库存数量：5 and No as the default, and the quantity
        // stays 5.
        QCOMPARE(home.prompts.shown.size(), 1);
        QCOMPARE(home.prompts.shown[0].text, QString("库存数量不足是否继续添加?"));
        QCOMPARE(home.prompts.shown[0].caption, QString("库存数量：5"));
        QCOMPARE(home.prompts.shown[0].defaultButton, QMessageBox::No);
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), 5.0);
        QCOMPARE(w->tiaoxingma->selectedText(), QString("6902"));
        scan(w, "6902"); // Yes
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), 6.0);
    });
    // A service goods in return mode asks before it is taken back.
    home.prompts.clear();
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        // Return mode, then the service goods 6904. Enter takes the default No, so no line is
        // added.
        User::key(w->bz, Qt::Key_S);
        answer(home, {ScriptedPrompts::Enter});
        scan(w, "6904");
        QCOMPARE(home.prompts.lastText(), QString("不计库存产品（服务类商品）是否要退货"));
        QCOMPARE(home.prompts.shown.last().caption, QString("不计库存商品提示"));
        QCOMPARE(home.prompts.shown.last().defaultButton, QMessageBox::No);
        QCOMPARE(w->ADOQc->count(), 0);
    });
}

// The bill's lines of a goods count whatever the case of its code, as the
// database compares codes: here another PC wrote the code in small letters.
void TestSaleWindow::stockQuestionTakesTheCodeInAnyCase() {
    TestHome home;
    setUp();
    // SP11 is left with a stock of 1, and the question is answered No.
    dm->ExecSQL("update kc set kcshuliang = 1 where spbianhao = 'SP11'");
    answer(home, {QMessageBox::No});
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        // The first scan takes the single unit.
        scan(w, "6902");
        dm->ExecSQL("update sp set bianhao = 'sp11' where bianhao = 'SP11'");
        // The existing line still counts against the stock of 1, so the question is asked, and No
        // keeps the quantity at 1.
        scan(w, "6902");
        QCOMPARE(home.prompts.texts(), QStringList{"库存数量不足是否继续添加?"});
        QCOMPARE(home.prompts.shown[0].caption, QString("库存数量：1"));
        QCOMPARE(w->ADOQc->count(), 1);
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), 1.0);
    });
}

void TestSaleWindow::cardStateAndPassword() {
    TestHome home;
    setUp();
    // KH5 gets the password Ab12 and 500 on the card.
    dm->ExecSQL("update khinfo set yinyangzh = 'Ab12', yucunje = 500 where bianhao = 'KH5'");
    QQueue<QString> typed;
    // Each password dialog takes the next queued text. An empty text cancels with RzBitBtn2.
    home.prompts.onDialog("cardPassword_frm", [&](QDialog* d) {
        const QString t = typed.dequeue();
        if (t.isEmpty()) {
            User::click(d, "RzBitBtn2");
        } else {
            User::typeKeys(d->findChild<QLineEdit*>("RzEdit1"), t);
            User::click(d, "RzBitBtn1");
        }
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        // Three attempts: cancel, then ab12, then Ab12.
        typed << ""
              << "ab12"
              << "Ab12";
        User::click(w, "RzBitBtn1"); // cancelled: no message
        QVERIFY(home.prompts.shown.isEmpty());
        User::click(w, "RzBitBtn1");
        // The password compares case by case, so ab12 is refused.
        QCOMPARE(home.prompts.texts(), QStringList{"输入密码不对，不能用储值金额结账"});
        QCOMPARE(rows("yewuzhu"), 0);
        // Lost at another counter meanwhile: the card is read again at checkout.
        dm->ExecSQL("update khinfo set kehuly = '挂失' where bianhao = 'KH5'");
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        // The card state is read again at checkout, and the save is refused.
        QCOMPARE(home.prompts.texts(), QStringList{CardKind1 + "的状态为非使用状态。不能用会员卡结账。"});
        dm->ExecSQL("update khinfo set kehuly = '使用' where bianhao = 'KH5'");
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    // Paid wholly from the card: no fund movement.
    QCOMPARE(money(dm->Scalar("select zdyouhui from yewuzhu")), cash("45"));
    QCOMPARE(money(dm->Scalar("select djzhuangtai from yewuzhu")), Currency());
    QCOMPARE(money(member("yucunje")), cash("455"));
    QCOMPARE(rows("gsccmx"), 0);
}

// The combined payment open on the card's 30 while another PC reports the
// card lost: the save refuses it as 储值结账 refuses a lost card, and the card
// keeps its 30.
void TestSaleWindow::cardLostWhilePaying() {
    TestHome home;
    setUp();
    QString split;
    home.prompts.onDialog("hypaid_frm", [&](QDialog* d) {
        // The card and cash shares are recorded. Then, before confirming, another connection marks
        // the card lost.
        split = text(d, "card") + "+" + text(d, "edtpay");
        OtherPc::exec("update khinfo set kehuly = '挂失' where bianhao = 'KH5'");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{CardKind1 + "的状态为非使用状态。不能用会员卡结账。"});
        // The refused save keeps the bill.
        QCOMPARE(w->ADOQc->count(), 1); // the bill stays for another payment
    });
    // 30 from the card plus 15 in cash make the 45 due.
    QCOMPARE(split, QString("30+15"));
    // Nothing is saved, the card keeps its 30, and the lost state stays.
    QCOMPARE(rows("yewuzhu"), 0);
    QCOMPARE(money(member("yucunje")), cash("30"));
    QCOMPARE(member("kehuly").toString(), QString("挂失"));
}

void TestSaleWindow::failedSaveSaysSoAndRetries() {
    TestHome home;
    setUp();
    // The stock row, written last, is refused once.
    dm->ExecSQL("create table failonce (n integer)");
    dm->ExecSQL("insert into failonce values (1)");
    // The trigger aborts any update of kc while failonce has a row; deleting the row lets the
    // retry succeed.
    dm->ExecSQL("create trigger refuse_stock before update on kc when (select count(*) from failonce) > 0 "
                "begin select raise(abort, 'disk full'); end");
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        User::click(w, "RzBitBtn5");
        // The message starts with 保存失败 and includes the database's own text.
        QVERIFY(home.prompts.lastText().startsWith("保存失败"));
        QVERIFY(home.prompts.lastText().contains("disk full"));
        QCOMPARE(w->ADOQc->count(), 1);
        // The bill keeps its line, and both payment parts are back to zero.
        QVERIFY(w->StoredValuePart.isZero() && w->CashPart.isZero());
        // The failed attempt leaves no rows, and the member's balance (1000) and points (95) are
        // untouched.
        for (const char* table : {"yewuzhu", "yewuc", "jfmx", "gsccmx"})
            QCOMPARE(rows(table), 0);
        QCOMPARE(money(member("jiesuanje")), cash("1000"));
        QCOMPARE(member("jifen").toDouble(), 95.0);
        dm->ExecSQL("delete from failonce");
        User::click(w, "RzBitBtn5");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
    });
    // Everything once, under one serial.
    QCOMPARE(rows("yewuzhu"), 1);
    const QString serial = dm->Scalar("select liushuihao from yewuzhu").toString();
    QCOMPARE(rows("yewuc", "liushuihao = ?", {serial}), 1);
    QCOMPARE(rows("jfmx", "djh = ?", {serial}), 1);
    QCOMPARE(rows("gsccmx", "lsh = ?", {serial}), 1);
    // The cash is 50 × 0.9 = 45, points are 95 + 3 = 98, jiesuanje is 1045, and the stock is 10 −
    // 1 = 9.
    QCOMPARE(money(dm->Scalar("select jine from gsccmx")), cash("45"));
    QCOMPARE(member("jifen").toDouble(), 98.0);
    QCOMPARE(money(member("jiesuanje")), cash("1045"));
    QCOMPARE(stock("SP10"), 9.0);
}

void TestSaleWindow::printsAfterSave() {
    TestHome home;
    setUp();
    // With this setting the save asks 是否打印单据, as checked below.
    dm->RzRegIniFile1.writeInteger("printshow", "xs_xs_pas", 0);
    int previews = 0;
    // Counts the previews that have at least one page.
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        previews += static_cast<TReportPreview*>(d)->pageCount() > 0;
        return int(QDialog::Rejected);
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        User::click(w, "RzBitBtn5"); // Yes to "是否打印单据"
        QVERIFY(home.prompts.texts().contains("是否打印单据"));
        const Report& p = w->LastPrintout;
        // The template file exists and is named 提货单.html.
        QCOMPARE(QFileInfo(p.templateFile()).fileName(), QString("提货单.html"));
        QVERIFY(p.templateExists());
        const ReportDataset* head = p.dataset("frxDBDatasetz");
        QCOMPARE(head->value(0, "czkhmc").toString(), QString("王五"));
        QCOMPARE(head->value(0, "czkhzbh").toString(), QString("8001"));
        QCOMPARE(head->value(0, "czckmc").toString(), QString("二号仓库"));
        QCOMPARE(head->value(0, "czywymc").toString(), QString("张三"));
        QCOMPARE(p.dataset("frxDBDatasetc")->value(0, "spmingcheng").toString(), QString("毛巾"));
        QCOMPARE(p.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("45")));
        // A return prints its own bill.
        User::key(w->bz, Qt::Key_S);
        scan(w, "6901");
        User::click(w, "RzBitBtn5");
        QCOMPARE(QFileInfo(w->LastPrintout.templateFile()).fileName(), QString("退货提货单.html"));
    });
    // Both saves showed a preview with pages.
    QCOMPARE(previews, 2);
}

// A page print reaches the print queue under the printing window's title.
void TestSaleWindow::printJobTitledAsTheWindow() {
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeInteger("printshow", "xs_xs_pas", 0);
    QString job, window;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        // The name the preview's printer gives to its job.
        job = static_cast<TReportPreview*>(d)->printer()->docName();
        return int(QDialog::Rejected);
    });
    withSale(home, [&](Txs_xs_frm* w) {
        window = w->windowTitle();
        swipe(w, "8001");
        scan(w, "6901");
        User::click(w, "RzBitBtn5"); // Yes to "是否打印单据"
    });
    QCOMPARE(window, QString("销售单"));
    QCOMPARE(job, QString("销售单"));
}

// 3.33 at a discount of 0.95 is 3.16 in the line dialog, the bill, the
// database, the printout, the sales list and the sales view; the dialog and
// the printout tell the goods' colour and model.
// 0.3 of a tea sold by weight: a line of 0.1 and then one of 0.2 through the
// line dialog ask nothing, and the sale leaves exactly nothing in stock.
void TestSaleWindow::stockInTenthsAddsUp() {
    TestHome home;
    setUp();
    // SP30, sold by weight, with 0.3 in stock at CK2.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, lsjia, avgPrice, sfjkc, sfkb, tiaoxingma, spfl) "
                "values ('SP30', '散装茶', 100, 60, '是', '否', '6930', '')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP30', 0.3, 'CK2')");
    // The picker chooses SP30 twice and then confirms with RzBitBtn3. Each choice opens a line
    // dialog.
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        PurchaseFixture::chooseInPicker(d, "SP30");
        PurchaseFixture::chooseInPicker(d, "SP30");
        User::click(d, "RzBitBtn3");
        return d->result();
    });
    QStringList available;
    QStringList weights{"0.1", "0.2"};
    // Each line dialog records the stock it shows and enters the next weight.
    home.prompts.onDialog("xs_xz_frm", [&](QDialog* d) {
        available << d->findChild<QLabel*>("RzStatusPane3")->text();
        User::type(d, "RzEdit2", weights.takeFirst());
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("hypaid_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        User::click(w, "RzBitBtn3"); // 增加商品
        // 0.1 + 0.2 does not go past 0.3, so nothing is asked.
        QCOMPARE(home.prompts.texts(), QStringList());
        QCOMPARE(w->ADOQc->count(), 2);
        User::click(w, "RzBitBtn1");
    });
    // The stock shown is 0.3, then 0.2 after the first line of 0.1.
    QCOMPARE(available, (QStringList{"0.3", "0.2"}));
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    QCOMPARE(dm->Scalar("select zshuliang from yewuzhu").toString(), QString("0.3"));
    // The stock reads exactly "0", not a remainder near zero.
    QCOMPARE(dm->Scalar("select kcshuliang from kc where spbianhao = 'SP30'").toString(), QString("0"));
}

void TestSaleWindow::wholeFenEverywhere() {
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeInteger("printshow", "xs_xs_pas", 0);
    // SP20, a red XL T恤 at 3.33, with 5 in stock at CK2.
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, xinghao, yanse, lsjia, jinjia, avgPrice, mc, sfjkc, sfkb, "
        "tiaoxingma, danwei, spfl) values ('SP20', 'T恤', 'XL', '红', 3.33, 2, 2, '', '是', '否', "
        "'6920', '件', '')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP20', 5, 'CK2')");
    home.prompts.onDialog("ReportPreview", [](QDialog*) { return int(QDialog::Rejected); });
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        PurchaseFixture::chooseInPicker(d, "SP20");
        User::click(d, "RzBitBtn3");
        return d->result();
    });
    QStringList dialog;
    home.prompts.onDialog("xs_xz_frm", [&](QDialog* d) {
        User::type(d, "RzEdit3", "0.95");
        auto* goods = d->findChild<QLabel*>("GoodsLabel");
        // Records the goods label when it is visible, and the line amount in RzEdit4.
        dialog << (goods->isVisible() ? goods->text() : QString()) << text(d, "RzEdit4");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QStringList printed;
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        User::click(w, "RzBitBtn3");
        // 3.33 × 0.95 = 3.1635, kept as 3.16.
        QCOMPARE(w->ADOQc->value(0, "xjjine").toDouble(), 3.16);
        QCOMPARE(w->yfjine->text(), QString("3.16"));
        User::click(w, "RzBitBtn5");
        // Walks the printed cells and keeps the header row, the goods row and the totals row.
        for (const ReportFlow::Part& part : w->LastPrintout.flow().parts)
            for (const ReportFlow::Row& row : part.rows) {
                QStringList cells;
                for (const ReportFlow::Cell& c : row)
                    cells << c.text;
                if (cells.contains("T恤") || cells.contains("颜色") || cells.contains("合计："))
                    printed << cells.join("|");
            }
    });
    QCOMPARE(dialog, (QStringList{"产品名称：T恤  商品型号：XL  商品颜色：红", "3.16"}));
    QCOMPARE(printed, (QStringList{"产品名称|条形码|商品规格|商品型号|颜色|单位|单价|折扣|数量|小计金额",
                                   "T恤|6920||XL|红|件|3.33|0.95|1|3.16", "合计：||||||||1|3.16"}));
    QCOMPARE(money(dm->Scalar("select xjjine from yewuc")), cash("3.16"));
    const QString serial = dm->Scalar("select liushuihao from yewuzhu").toString();
    QCOMPARE(money(dm->Scalar("select zjine from yewuzhu")), cash("3.16"));
    QCOMPARE(money(dm->Scalar("select yfjine from yewuzhu")), cash("3.16"));

    QStringList listed, viewed;
    home.prompts.onDialog("xs_ckxx_frm", [&](QDialog* d) {
        auto* v = static_cast<Txs_ckxx_frm*>(d);
        viewed << v->yfjine->text() << v->DBGridEh1->footerText("xjjine");
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("xs_ck_frm", [&](QDialog* d) {
        auto* w = static_cast<Txs_ck_frm*>(d);
        DataGrid* grid = w->DBGridEh1;
        // fetchAll lets rowCountShown cover every saved bill; there is one.
        grid->fetchAll();
        for (int r = 0; r < grid->rowCountShown(); ++r)
            for (const char* f : {"liushuihao", "zjine", "yfjine"})
                listed << grid->displayText(f, grid->value(r, f));
        // Row 0 is the only sale, and N1 opens its view.
        grid->selectViewRow(0);
        User::trigger(w->N1);
        return int(QDialog::Rejected);
    });
    Windows::open("xs_ck_frm");
    QCOMPARE(listed, (QStringList{serial, "3.16", "3.16"}));
    QCOMPARE(viewed, (QStringList{"3.16", "3.16"}));
}

// A line of goods without an average cost stores none, so that no gross
// profit is made up for it; goods with one keep theirs.
void TestSaleWindow::costOfGoodsNeverBought() {
    TestHome home;
    setUp();
    // SP11 has no average cost.
    dm->ExecSQL("update sp set avgPrice = null where bianhao = 'SP11'");
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        scan(w, "6902");
        // The second line, SP11's, holds a null avgprice.
        QVERIFY(w->ADOQc->value(1, "avgprice").isNull());
        User::click(w, "RzBitBtn5");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
    });
    // Ordered by id, so the SP10 line comes first.
    QSqlQuery l = dm->OpenSQL("select spbianhao, avgprice, xjjine, shuliang from yewuc order by id");
    QVERIFY(l.next());
    QCOMPARE(money(l.value(1)), cash("30"));
    // The SP10 line: 45 − 30 × 1 = 15.
    QCOMPARE(GrossProfit::line(l.value(2), l.value(1), l.value(3)).toDouble(), 15.0);
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toString(), QString("SP11"));
    QVERIFY(l.value(1).isNull());
    // A null cost gives a null profit, not a made-up one.
    QVERIFY(GrossProfit::line(l.value(2), l.value(1), l.value(3)).isNull());
}

void TestSaleWindow::mainWindowButtonOpensTheSale() {
    TestHome home;
    setUp();
    QString title;
    home.prompts.onDialog("xs_xs_frm", [&](QDialog* d) {
        title = d->windowTitle();
        return int(QDialog::Rejected);
    });
    TMainFormhy_frm main;
    main.show();
    // PNGButton8 opens the sale window, whose handler records its title.
    User::click(main.PNGButton8);
    QCOMPARE(title, QString("销售单"));
}

// The document windows ask before closing with lines not yet saved (Esc,
// 取消 or the title bar's close), No by default so that a stray Enter keeps
// them; empty, or emptied by a save, they close without a word.
void TestSaleWindow::closingAsksForUnsavedLines_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("head"); // the table a save writes
    QTest::addColumn<QString>("question");
    // The one question shared by the other three documents.
    const QString unsaved = "此单尚未保存，是否放弃此单并退出?";
    QTest::newRow("sales document") << "xs_xs_frm"
                                    << "yewuzhu"
                                    << "此单尚未结账，是否放弃此单并退出?";
    QTest::newRow("purchase") << "jinhuo_xs_frm"
                              << "jh" << unsaved;
    QTest::newRow("return to supplier") << "gsth_xs_frm"
                                        << "gsth" << unsaved;
    QTest::newRow("transfer") << "diaoboz_frm"
                              << "diaoboz" << unsaved;
}

void TestSaleWindow::closingAsksForUnsavedLines() {
    QFETCH(QString, form);
    QFETCH(QString, head);
    QFETCH(QString, question);
    TestHome home;
    setUp();
    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('GHS3', '华联供货')");
    for (const char* key : {"jinhuo_xs_pas", "gsth_xs_pas", "diaoboz_pas"})
        dm->RzRegIniFile1.writeInteger("printshow", key, 2);
    // Registers a handler for form, opens it and checks that the handler ran. body runs while the
    // window is shown.
    const auto open = [&](const std::function<void(TB_xs_frm*)>& body) {
        bool ran = false;
        home.prompts.onDialog(form, [&](QDialog* d) {
            body(static_cast<TB_xs_frm*>(d));
            ran = true;
            return int(QDialog::Rejected);
        });
        Windows::open(form);
        QVERIFY(ran);
    };
    // Registers a handler that chooses code in the picker, then clicks the button that opens it.
    const auto pick = [&](TB_xs_frm* w, const char* button, const QString& picker, const QString& code) {
        home.prompts.onDialog(picker, [code](QDialog* d) {
            PurchaseFixture::chooseInPicker(d, code);
            return d->result();
        });
        User::click(w, button);
    };
    // A towel scanned in, after what the window needs first.
    const auto addLine = [&](TB_xs_frm* w) {
        if (form == "xs_xs_frm") swipe(static_cast<Txs_xs_frm*>(w), "8001");
        // The transfer picks CK2 with SpeedButton2 before the barcode.
        if (form == "diaoboz_frm") pick(w, "SpeedButton2", "ck_jiben_frm", "CK2");
        User::typeKeys(w->tiaoxingma, "6901");
        User::key(w->tiaoxingma, Qt::Key_Return);
    };
    // The sale uses 现金结账. The transfer picks CK1 and staff YWY1, and the other documents pick
    // supplier GHS3, before RzBitBtn1.
    const auto save = [&](TB_xs_frm* w) {
        if (form == "xs_xs_frm") return User::click(w, "RzBitBtn5"); // 现金结账
        if (form == "diaoboz_frm") {
            pick(w, "SpeedButton1", "ck_jiben_frm", "CK1");
            pick(w, "SpeedButton3", "ywy_jiben_frm1", "YWY1");
        } else {
            pick(w, "SpeedButton2", "ghs_jiben_frm", "GHS3");
        }
        User::click(w, "RzBitBtn1");
    };
    const auto lineCount = [](TB_xs_frm* w) { return w->findChild<LineModel*>("ADOQc")->count(); };

    // An empty window closes on Esc without a question.
    open([&](TB_xs_frm* w) {
        User::key(w->tiaoxingma, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(home.prompts.shown.isEmpty());

    open([&](TB_xs_frm* w) {
        addLine(w);
        QCOMPARE(lineCount(w), 1);
        QVERIFY(home.prompts.shown.isEmpty());
        // Three answers for the three attempts: Enter takes the default No, then No and No.
        answer(home, {ScriptedPrompts::Enter, QMessageBox::No, QMessageBox::No});
        User::key(w->tiaoxingma, Qt::Key_Escape);
        User::click(w, "RzBitBtn2"); // 取消
        // close() returns false when the question is answered No.
        QVERIFY(!w->close());        // the title bar's close
        QVERIFY(w->isVisible());
        QCOMPARE(lineCount(w), 1);
        QCOMPARE(home.prompts.texts(), (QStringList{question, question, question}));
        for (const ScriptedPrompts::Shown& s : home.prompts.shown)
            QCOMPARE(s.defaultButton, QMessageBox::No);
        // Yes on the fourth attempt closes the window without saving.
        answer(home, {QMessageBox::Yes});
        User::key(w->tiaoxingma, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(home.prompts.shown.size(), 4);
    // Four questions in all, and the head table stays empty.
    QCOMPARE(dm->Scalar("select count(*) from " + head).toInt(), 0);

    home.prompts.clear();
    open([&](TB_xs_frm* w) {
        addLine(w);
        save(w);
        // The save empties the lines.
        QCOMPARE(lineCount(w), 0);
        const QStringList saved = home.prompts.texts();
        User::key(w->tiaoxingma, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(home.prompts.texts(), saved); // nothing asked
    });
    // One head row, from the save alone.
    QCOMPARE(dm->Scalar("select count(*) from " + head).toInt(), 1);
}

QTEST_MAIN(TestSaleWindow)
#include "tst_salewindow.moc"
