// The return to supplier: the worked example through the real windows and
// pickers, the save with every table it touches, the checks, the settling
// cases, the barcode and picker rules, the line dialogs, the check prompt and
// the print options of the return.

#include "core/report/reportpreview.h"
#include "core/ui/linemodel.h"
#include "core/ui/printshow.h"
#include "core/ui/radiogroup.h"
#include "masterdata/sp_jiben1.h"
#include "otherpc.h"
#include "returnfixture.h"
#include "stock/gsth_ts.h"
#include "stock/gsth_xz.h"
#include "stock/gsthxg.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>

using namespace ReturnFixture;

namespace {
// Answers the picker `form` with the row of `code`.
void pickRow(TestHome& home, const QString& form, const QString& code) {
    // Registers the answer for the next `form` dialog: the handler selects `code` in the picker
    // and hands back the dialog's own result, so the calling window gets the pick as if a user had
    // made it. `code` is captured by value, so the handler keeps its own copy after pickRow
    // returns.
    home.prompts.onDialog(form, [code](QDialog* d) {
        chooseInPicker(d, code);
        return d->result();
    });
}

// Checks every table the worked example touches: head, lines, supplier balances, cash movement,
// ledger, stock and average price. The figures are SP10 at 3 × 32 = 96 with factor 1 and SP11 at 3
// × 20 × 0.9 = 54, so 150 is due. Of that, 120 is received, 30 stays owed and 10 is other costs.
void verifyExampleSaved(const QString& serial) {
    QCOMPARE(serial, QString("GSTH124"));
    QSqlQuery h = dm->OpenSQL("select djh, zjine, zhekou, yfjine, sfjine, qkjine, zshuliang, qita, chae, "
                              "zdyouhui, gscc, khbianhao, ckbianhao, jbywybianhao, riqi from gsth "
                              "where liushuihao = ?",
                              {serial});
    QVERIFY(h.next());
    // The bill number is GSTH, then the station number, then the date 240309, then a four-digit
    // counter starting at 0001. The station number must therefore exist before the save.
    QCOMPARE(h.value(0).toString(), "GSTH" + QString::number(StationNo) + "240309" + "0001");
    QCOMPARE(money(h.value(1)), cash("150"));
    QCOMPARE(h.value(2).toDouble(), 1.0);
    QCOMPARE(money(h.value(3)), cash("150"));
    QCOMPARE(money(h.value(4)), cash("120"));
    // qkjine is 150 due − 120 received = 30. The other costs of 10 do not enter it.
    QCOMPARE(money(h.value(5)), cash("30"));
    QCOMPARE(h.value(6).toDouble(), 6.0);
    QCOMPARE(money(h.value(7)), cash("10"));
    // chae 处理 with a zero zdyouhui means the shortfall is kept as owed and is not taken as a
    // discount.
    QCOMPARE(h.value(8).toString(), QString("处理"));
    QCOMPARE(money(h.value(9)), Currency());
    QVERIFY(h.value(10).isNull());
    QCOMPARE(h.value(11).toString(), QString("GHS3"));
    QCOMPARE(h.value(12).toString(), QString("CK2"));
    QCOMPARE(h.value(13).toString(), QString("YWY1"));
    QCOMPARE(h.value(14).toString(), QString("2024-03-09"));
    QVERIFY(!h.next());

    QSqlQuery l = dm->OpenSQL("select spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, avgprice, "
                              "ywybianhao, khbianhao, rq from gsthc where liushuihao = ? order by id",
                              {serial});
    QStringList got;
    while (l.next())
        got << QStringList{l.value(0).toString(),
                           l.value(1).toString(),
                           money(l.value(2)).toString(0),
                           floatText(l.value(3).toDouble()),
                           floatText(l.value(4).toDouble()),
                           money(l.value(5)).toString(0),
                           money(l.value(6)).toString(0),
                           l.value(7).toString(),
                           l.value(8).toString(),
                           l.value(9).toString()}
                   .join(' ');
    // The lines come back in insertion order (order by id) as code, warehouse, price, quantity,
    // line discount, amount, average price, handler, supplier and date. The discount of 0.9 gives
    // SP11 3 × 20 × 0.9 = 54.
    QCOMPARE(got, (QStringList{"SP10 CK2 32 3 1 96 32 YWY1 GHS3 2024-03-09",
                               "SP11 CK2 20 3 0.9 54 20 YWY1 GHS3 2024-03-09"}));

    // This starts from 400/50/0. jiesuanje falls by the 120 received to 280, and yucunje falls by
    // the 30 owed to 20.
    QCOMPARE(balances(), QString("280/20/0"));
    QSqlQuery m = dm->OpenSQL(
        "select kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq from gsccmx where lsh = ?", {serial});
    QVERIFY(m.next());
    QCOMPARE(m.value(0).toString(), QString("现金流"));
    // The cash movement is the 120 received less the 10 other costs, which gives 110.
    QCOMPARE(money(m.value(1)), cash("110"));
    QCOMPARE(m.value(2).toString(), QString("供货商欠款退货"));
    QCOMPARE(m.value(3).toString(), QString("YWY1"));
    QCOMPARE(m.value(4).toString(), QString("华联供货"));
    QCOMPARE(m.value(5).toString(), QString("gsth"));
    QCOMPARE(m.value(6).toString(), QString("GSTH124"));
    QCOMPARE(m.value(7).toString(), QString("2024-03-09"));
    QVERIFY(!m.next());
    QSqlQuery k = dm->OpenSQL("select leixing, jine, khbianhao, ywy, beizhu, riqi from gyhk where caozuo = ?",
                              {serial});
    QVERIFY(k.next());
    // The single ledger row carries the 30 left owed, under the supplier and handler of the
    // return.
    QCOMPARE(k.value(0).toString(), QString("加欠款，减应付"));
    QCOMPARE(money(k.value(1)), cash("30"));
    QCOMPARE(k.value(2).toString(), QString("GHS3"));
    QCOMPARE(k.value(3).toString(), QString("YWY1"));
    QCOMPARE(k.value(4).toString(), QString("公司退货"));
    QCOMPARE(k.value(5).toString(), QString("2024-03-09"));
    QVERIFY(!k.next());

    // SP10 goes from 20 to 17 and SP11 from 2 to −1, so a return may take stock below zero. The
    // average prices stay as they were.
    QCOMPARE(stock("SP10"), 17.0);
    QCOMPARE(stock("SP11"), -1.0);
    QCOMPARE(average("SP10"), cash("32"));
    QCOMPARE(average("SP11"), cash("20"));
}
} // namespace

// Every slot starts with its own TestHome and a fresh setUpShop(). Dialog handlers and queued
// answers are registered on home.prompts before the window that raises them opens.
class TestSupplierReturn : public QObject {
    Q_OBJECT
  private slots:
    void workedExampleThroughTheWindows();
    void workedExampleSaveAndDelete();
    void saveChecks_data();
    void saveChecks();
    void settling_data();
    void settling();
    void failedSaveSaysSoAndKeepsTheReturn();
    void staffGoneMeanwhileKeepsTheReturn();
    void figuresNamedByTheirReturnCaptions();
    void barcodes();
    void firstScanIsWholeFen();
    void linesReadWholeBesideALongName();
    void sameBarcodeChoice();
    void sameBarcodeChoiceOffersWhatTheWarehouseHolds();
    void pickerListsAndRefuses();
    void lineEditTakesNumbersAndEnterMovesOn();
    void printsAfterSaveByOption();
    void optionButtons();
};

// Drives the whole return through real windows. Three pickers answer the warehouse, handler and
// supplier buttons. The goods picker adds SP11, and the line dialog gives it a discount. The check
// prompt confirms the save. The window handler then checks the saved tables and closes.
void TestSupplierReturn::workedExampleThroughTheWindows() {
    TestHome home;
    setUpShop();
    pickRow(home, "ck_jiben_frm", "CK2");
    pickRow(home, "ywy_jiben_frm1", "YWY1");
    pickRow(home, "ghs_jiben_frm", "GHS3");
    // gsth_xz_frm opens when SP11 is chosen in the goods picker. It shows the quantity typed there
    // and the purchase price of 20, and the stock labels show 2 in CK2.
    home.prompts.onDialog("gsth_xz_frm", [](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tgsth_xz_frm*>(d);
            QCOMPARE(w->windowTitle(), QString("公司退货选择"));
            QCOMPARE(w->RzEdit2->text(), QString("3"));
            QCOMPARE(w->RzEdit1->text(), QString("20")); // the purchase price
            QCOMPARE(w->RzLabel7->text(), QString("二号仓 数量为:2"));
            QCOMPARE(w->RzLabel8->text(), QString("仓库总 数量为:2"));
            // Typing the discount recomputes the line amount: 3 × 20 × 0.9 = 54.
            User::type(w->RzEdit3, "0.9");
            QCOMPARE(w->RzEdit4->text(), QString("54"));
            User::click(d, "RzBitBtn1");
        });
    });
    home.prompts.onDialog("sp_jiben_frm1", [](QDialog* d) {
        return drive(d, [&] {
            User::type(child<QLineEdit>(d, "RzEdit2"), "3");
            chooseInPicker(d, "SP11");
            auto* lower = child<DataGrid>(d, "DBGridEh2");
            // The lower grid holds the SP10 line from the three scans plus the new SP11 line, so
            // its footer is 96 + 54 = 150.
            QCOMPARE(lower->rowCountShown(), 2);
            QCOMPARE(lower->footerSum("xjjine"), cash("150"));
            User::click(d, "RzBitBtn3"); // 确定
        });
    });
    bool prompted = false;
    // `prompted` is captured by reference. It proves that the check prompt appeared during the
    // save click, before the window handler goes on to verify.
    home.prompts.onDialog("gsth_ts_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tgsth_ts_frm*>(d);
            QCOMPARE(w->windowTitle(), QString("公司退货提示"));
            QCOMPARE(w->RzPageControl1->currentIndex(), 0);
            QCOMPARE(w->zjine->text(), QString("150"));
            QCOMPARE(w->yfjine->text(), QString("150"));
            QCOMPARE(w->sfjine->text(), QString("120"));
            // RzLabel14 shows what stays owed: 150 − 120 = 30.
            QCOMPARE(w->RzLabel14->text(), QString("30"));
            QStringList labels;
            for (QLabel* l : w->findChildren<QLabel*>())
                labels << l->text();
            QVERIFY(labels.contains("应收金额："));
            QVERIFY(labels.contains("实收金额："));
            prompted = true;
            User::click(d, "RzBitBtn1");
        });
    });
    bool driven = false;
    home.prompts.onDialog("gsth_xs_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tgsth_xs_frm*>(d);
            QCOMPARE(w->windowTitle(), QString("公司退货单"));
            // No default supplier and no lookup: the supplier comes from the list.
            QCOMPARE(w->ghshang->text(), QString());
            QVERIFY(w->ghshang->isReadOnly());
            // The window is expected to have no Frame11 object at all.
            QVERIFY(!w->Frame11);
            QCOMPARE(w->CaptionOf(w->yfjine)->text(), QString("应收金额："));
            QCOMPARE(w->CaptionOf(w->sfjine)->text(), QString("实收金额："));
            // On a shop with no return yet, the counter starts at 0001 for 2024-03-09.
            QCOMPARE(w->bianhao->text(), "GSTH" + QString::number(StationNo) + "2403090001");
            User::click(w->ck);
            User::click(w->ywy);
            User::click(w->SpeedButton2);
            QCOMPARE(w->ghshang->text(), QString("华联供货"));
            QCOMPARE(Picker::code(w->ghshang), QString("GHS3"));
            // Three scans of the same barcode raise one SP10 line to quantity 3; they do not add
            // three lines.
            for (int i = 0; i < 3; ++i)
                scan(w, "6901");
            User::click(d, "RzBitBtn3"); // 增加商品
            QCOMPARE(linesOf(w->ADOQc), (QStringList{"SP10 x3 = 96 (32)", "SP11 x3 = 54 (20)"}));
            QCOMPARE(w->yfjine->text(), QString("150"));
            User::type(w->sfjine, "120");
            User::type(w->qita, "10");
            QCOMPARE(w->RzLabel14->text(), QString("30"));
            // The prompt record is emptied, so only the messages raised by the save are compared.
            // The queued No answers the print question, so nothing is printed.
            home.prompts.clear();
            home.prompts.answers.enqueue(QMessageBox::No); // 是否打印单据
            User::click(d, "RzBitBtn1");
            QVERIFY(prompted);
            // No "添加成功": the print question is the one message.
            QCOMPARE(home.prompts.texts(), QStringList{"是否打印单据"});
            QCOMPARE(home.prompts.shown.last().caption, QString("提示"));
            // After the save, SerialNo holds the liushuihao of the stored return, which is then
            // checked table by table.
            QCOMPARE(w->SerialNo, QString("GSTH124"));
            verifyExampleSaved(w->SerialNo);
            // Ready for the next return, with warehouse, supplier and handler kept.
            QCOMPARE(w->ADOQc->count(), 0);
            // The bill number moves on to counter 0002 for the next return of the same day.
            QVERIFY(w->bianhao->text().endsWith("2403090002"));
            QCOMPARE(Picker::code(w->ghshang), QString("GHS3"));
            // The other costs, bill factor and received amount are reset, while the warehouse,
            // supplier and handler pickers stay filled.
            QCOMPARE(w->qita->text(), QString("0"));
            QCOMPARE(w->zk->text(), QString("1"));
            QCOMPARE(w->sfjine->text(), QString());
            driven = true;
            // RzBitBtn2 closes the window, which lets Windows::open return so the `driven` flag
            // can be checked.
            User::click(d, "RzBitBtn2");
        });
    });
    Windows::open("gsth_xs_frm");
    QVERIFY(driven);
    // An empty list means every dialog raised during the run met a registered handler.
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

// Saves the worked example through SupplierReturn::save without any window, then deletes it and
// checks that each table is back where it started.
void TestSupplierReturn::workedExampleSaveAndDelete() {
    TestHome home;
    setUpShop();
    // otherDocumentRows adds movement and ledger rows of other documents. The delete must leave
    // those rows, which shows it removes only what belongs to this serial.
    otherDocumentRows();
    // The bill number embeds the station number, so it is ensured before the save.
    dm->EnsureStationNo();
    const QString serial = SupplierReturn::save(exampleBill());
    verifyExampleSaved(serial);
    QVERIFY(SupplierReturn::remove(serial));
    QCOMPARE(rows("gsth"), 0);
    QCOMPARE(rows("gsthc"), 0);
    // The netting turns the qiankuanje of −30 back into yucunje.
    QCOMPARE(balances(), QString("400/50/0"));
    QCOMPARE(stock("SP10"), 20.0);
    QCOMPARE(stock("SP11"), 2.0);
    QCOMPARE(average("SP10"), cash("32"));
    QCOMPARE(average("SP11"), cash("20"));
    // The two gsccmx rows and the GSTH999 ledger row belong to the other documents and survive the
    // delete.
    QCOMPARE(rows("gsccmx"), 2);
    QCOMPARE(rows("gsccmx", "lsh = ?", {serial}), 0);
    QCOMPARE(rows("gyhk"), 1);
    QCOMPARE(rows("gyhk", "caozuo = 'GSTH999'"), 1);
    // A second delete of the same serial finds nothing and returns false.
    QVERIFY(!SupplierReturn::remove(serial)); // gone
}

// Each row supplies the picker codes to set, whether to scan a line, and the one message the save
// must show.
void TestSupplierReturn::saveChecks_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("staff");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("message");
    // In the order the save checks them: each row fails one check and every later one.
    QTest::newRow("no warehouse") << ""
                                  << ""
                                  << "" << false << "请选择仓库名称";
    QTest::newRow("default supplier not proposed") << "CK2"
                                                   << ""
                                                   << "" << false << "请选择供货商名称";
    QTest::newRow("no handler") << "CK2"
                                << "GHS3"
                                << "" << false << "请选择经办人";
    QTest::newRow("no line") << "CK2"
                             << "GHS3"
                             << "YWY1" << false << "请添加商品信息";
}

// Opens the real window, fills the pickers from the row, clicks save and expects exactly the row's
// message, with no gsth row written.
void TestSupplierReturn::saveChecks() {
    QFETCH(QString, warehouse);
    QFETCH(QString, supplier);
    QFETCH(QString, staff);
    QFETCH(bool, withLine);
    QFETCH(QString, message);
    TestHome home;
    setUpShop();
    bool ran = false;
    home.prompts.onDialog("gsth_xs_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tgsth_xs_frm*>(d);
            // A fresh return: GHS3 is the default supplier, yet nothing is proposed.
            QCOMPARE(w->ghshang->text(), QString());
            // An empty code is set with an empty name, which leaves that picker unchosen. The
            // names match the fixture's CK2 and YWY1.
            Picker::setChoice(w->ck, warehouse.isEmpty() ? "" : "二号仓", warehouse);
            if (!supplier.isEmpty()) Picker::setChoice(w->ghshang, "华联供货", supplier);
            Picker::setChoice(w->ywy, staff.isEmpty() ? "" : "张三", staff);
            if (withLine) scan(w, "6901");
            User::click(w, "RzBitBtn1");
            // Exactly one message is expected: the first failing check stops the save before any
            // later check runs.
            QCOMPARE(home.prompts.texts(), QStringList{message});
            ran = true;
        });
    });
    Windows::open("gsth_xs_frm");
    QVERIFY(ran);
    // Nothing was saved, and the tceshi table still holds one row.
    QCOMPARE(rows("gsth"), 0);
    QCOMPARE(rows("tceshi"), 1);
}

// Every row starts from balances of 400/50/0, with 100 due and no other costs. The rows differ in
// the amount received and in whether the difference counts as a discount.
void TestSupplierReturn::settling_data() {
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("owed");     // qkjine
    QTest::addColumn<QString>("discount"); // zdyouhui
    QTest::addColumn<QString>("chae");
    QTest::addColumn<QString>("after"); // jiesuanje/yucunje/qiankuanje, from 400/50/0
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ledger"); // kind and amount, empty for none
    // Due 100 (one line of 100 with a bill factor of 1).
    QTest::newRow("in full") << "100" << false << "0"
                             << "0"
                             << "处理"
                             << "300/50/0"
                             << "公司退货"
                             << "";
    // 80 received with the tick: the 20 short is recorded as zdyouhui, nothing is owed and yucunje
    // stays 50. jiesuanje falls by 80 to 320.
    QTest::newRow("short, taken as discount") << "80" << true << "0"
                                              << "20"
                                              << "优惠"
                                              << "320/50/0"
                                              << "公司优惠退货"
                                              << "";
    // 70 received without the tick: 30 is owed, which cuts yucunje from 50 to 20, and a ledger row
    // of 30 records it. jiesuanje is 400 − 70 = 330.
    QTest::newRow("short, netted against yucunje") << "70" << false << "30"
                                                   << "0"
                                                   << "处理"
                                                   << "330/20/0"
                                                   << "供货商欠款退货"
                                                   << "加欠款，减应付 30";
    // 120 received: qkjine is −20, yucunje rises from 50 to 70, and the ledger row runs the other
    // way for 20. jiesuanje is 400 − 120 = 280.
    QTest::newRow("received more") << "120" << false << "-20"
                                   << "0"
                                   << "处理"
                                   << "280/70/0"
                                   << "供货商结余退货"
                                   << "加应付，减欠款 20";
    // The tick forgives only what the supplier still owes: money received above
    // the due stays the company's debt to the supplier.
    QTest::newRow("received more, ticked") << "120" << true << "-20"
                                           << "0"
                                           << "处理"
                                           << "280/70/0"
                                           << "供货商结余退货"
                                           << "加应付，减欠款 20";
}

// Builds the bill directly, with lines of 3 × 32 = 96 and 1 × 4 = 4 making the 100 due. It then
// saves the bill, checks the head, balances, movement and ledger, and deletes it again.
void TestSupplierReturn::settling() {
    QFETCH(QString, received);
    QFETCH(bool, ticked);
    QFETCH(QString, owed);
    QFETCH(QString, discount);
    QFETCH(QString, chae);
    QFETCH(QString, after);
    QFETCH(QString, kind);
    QFETCH(QString, ledger);
    TestHome home;
    setUpShop();
    SupplierReturn::Bill b = exampleBill();
    b.lines = {{"SP10", cash("32"), 3, 1, cash("96"), {}, cash("32")},
               {"SP11", cash("4"), 1, 1, cash("4"), {}, cash("20")}};
    b.due = cash("100");
    b.paid = Currency::parse(received);
    b.otherCosts = Currency();
    b.differenceIsDiscount = ticked;
    // The check must pass first, so each case exercises only the save's settling arithmetic.
    QCOMPARE(SupplierReturn::check(b), QString());
    const QString serial = SupplierReturn::save(b);

    QSqlQuery h = dm->OpenSQL("select qkjine, zdyouhui, chae from gsth");
    QVERIFY(h.next());
    QCOMPARE(money(h.value(0)), Currency::parse(owed));
    QCOMPARE(money(h.value(1)), Currency::parse(discount));
    QCOMPARE(h.value(2).toString(), chae);
    QCOMPARE(balances(), after);
    QCOMPARE(dm->Scalar("select mx from gsccmx where lsh = ?", {serial}).toString(), kind);
    // With other costs at zero, the movement amount equals the amount received.
    QCOMPARE(money(dm->Scalar("select jine from gsccmx where lsh = ?", {serial})), Currency::parse(received));
    QSqlQuery l = dm->OpenSQL("select leixing, jine, beizhu from gyhk where caozuo = ?", {serial});
    // At most one ledger row is read. An empty string stands for the case where none was written.
    QCOMPARE(l.next() ? l.value(0).toString() + " " + money(l.value(1)).toString(0) : QString(), ledger);
    QVERIFY(!l.next());

    // The delete takes the supplier back to where it was.
    QVERIFY(SupplierReturn::remove(serial));
    QCOMPARE(balances(), QString("400/50/0"));
    // This shop has no other document's rows, so after the delete both tables are empty.
    QCOMPARE(rows("gsccmx") + rows("gyhk"), 0);
}

// A trigger aborts every insert into gyhk with the text 'disk full'. The save must report the
// error, keep the return's lines and write nothing. Once the trigger is dropped, the same return
// saves in full.
void TestSupplierReturn::failedSaveSaysSoAndKeepsTheReturn() {
    TestHome home;
    setUpShop();
    // The ledger row, written after head, balances and movement, is rejected.
    dm->ExecSQL(
        "create trigger refuse_ledger before insert on gyhk begin select raise(abort, 'disk full'); end");
    // Stores 2 under gsth_ts_pas/ts, the key the 单据提交选项 button writes in optionButtons. No
    // gsth_ts_frm handler is registered for this run.
    dm->RzRegIniFile1.writeInteger("gsth_ts_pas", "ts", 2);
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6901");
        User::type(w->sfjine, "10");
        User::click(w, "RzBitBtn1");
        // QVERIFY2 prints the actual last message if it does not start with the failure prefix.
        QVERIFY2(home.prompts.lastText().startsWith("保存失败："), qPrintable(home.prompts.lastText()));
        QVERIFY(home.prompts.lastText().contains("disk full"));
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP10 x1 = 32 (32)"});

        // Put right, the same return is saved as a whole.
        dm->ExecSQL("drop trigger refuse_ledger");
        // The same lines are saved again with no rescan. The emptied line list afterwards shows
        // that the save went through.
        User::click(w, "RzBitBtn1");
        QCOMPARE(w->ADOQc->count(), 0);
    });
    // Exactly one row in each table shows that the refused attempt left no part of itself behind.
    QCOMPARE(rows("gsth"), 1);
    QCOMPARE(rows("gsthc"), 1);
    QCOMPARE(rows("gyhk"), 1);
    // From 400/50/0, 10 is received on a due of 32, so 22 is owed. That gives 400 − 10 = 390 and
    // 50 − 22 = 28, and SP10 stock goes from 20 to 19.
    QCOMPARE(balances(), QString("390/28/0"));
    QCOMPARE(stock("SP10"), 19.0);
}

// The handler deleted at another PC after the return was begun: named, nothing
// written, the return kept for another choice.
void TestSupplierReturn::staffGoneMeanwhileKeepsTheReturn() {
    TestHome home;
    setUpShop();
    dm->RzRegIniFile1.writeInteger("gsth_ts_pas", "ts", 2);
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6901");
        // The handler is deleted through a second connection after the line was scanned, so the
        // window still shows the old choice.
        OtherPc::exec("delete from yewuyuan where bianhao = 'YWY1'");
        home.prompts.clear();
        User::type(w->sfjine, "10");
        User::click(w, "RzBitBtn1");
        // The message names the handler by name and code, and the save stops before any table is
        // written.
        QCOMPARE(home.prompts.texts(), QStringList{"员工“张三”（YWY1）已不存在，请重新选择"});
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP10 x1 = 32 (32)"});
    });
    // None of the four tables the save writes holds a row, and SP10's stock is untouched.
    for (const char* table : {"gsth", "gsthc", "gyhk", "gsccmx"})
        QCOMPARE(rows(table), 0);
    QCOMPARE(stock("SP10"), 20.0);
}

// A pasted minus is refused as keys are; a figure that is no number is refused
// at 确定 by the return's own captions.
void TestSupplierReturn::figuresNamedByTheirReturnCaptions() {
    // Each figure field is tried in turn, first with the received amount and then with the amount
    // due.
    TestHome home;
    setUpShop();
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6901");
        for (const auto& [edit, message] : QList<QPair<QLineEdit*, QString>>{
                 {w->sfjine, "请输入正确的实收金额"}, {w->yfjine, "请输入正确的应收金额"}}) {
            // The field's text is kept so it can be put back, and each field's message is checked
            // on its own.
            const QString before = edit->text();
            User::paste(edit, "-5");
            QCOMPARE(edit->text(), QString());
            // A lone "." passes the key filter but is no number, so the save refuses it and names
            // the field by its return caption.
            User::typeKeys(edit, ".");
            home.prompts.clear();
            User::click(w, "RzBitBtn1");
            QCOMPARE(home.prompts.texts(), QStringList{message});
            User::type(edit, before);
        }
        // A note longer than its column cannot be typed.
        User::type(w->bz, QString(60, 'x'));
        // The note field stops at 50 characters, so 60 typed characters leave 50.
        QCOMPARE(w->bz->text().size(), 50);
    });
    QCOMPARE(rows("gsth"), 0);
    SupplierReturn::Bill b = exampleBill();
    // SupplierReturn::check alone also refuses a negative received amount, with the same message
    // as the window.
    b.paid = -cash("1");
    QCOMPARE(SupplierReturn::check(b), QString("请输入正确的实收金额"));
}

// Scanning into the CK2 return: goods not in that warehouse and unknown barcodes are refused, and
// repeated scans raise an existing line. Changing the warehouse empties the lines, and scanning
// with no warehouse is refused.
void TestSupplierReturn::barcodes() {
    TestHome home;
    setUpShop();
    withReturn(home, [&](Tgsth_xs_frm* w) {
        // 6906 belongs to SP16, which is stocked only in CK1, so CK2 refuses it. The unknown 0000
        // gets the same message.
        scan(w, "6906"); // kept in CK1 only
        QCOMPARE(home.prompts.lastText(), QString("仓库二号仓里暂无此商品"));
        scan(w, "0000");
        QCOMPARE(home.prompts.lastText(), QString("仓库二号仓里暂无此商品"));
        home.prompts.clear();
        // Bundles and services with a stock row may go back; the same goods raises its line.
        scan(w, "6903");
        scan(w, "6904");
        scan(w, "6901");
        scan(w, "6901");
        QCOMPARE(home.prompts.texts(), QStringList());
        QCOMPARE(linesOf(w->ADOQc),
                 (QStringList{"SP12 x1 = 50 (45)", "SP13 x1 = 5 (0)", "SP10 x2 = 64 (32)"}));
        QCOMPARE(w->tiaoxingma->text(), QString());
        // The due sums the three lines: 50 + 5 + 64 = 119.
        QCOMPARE(w->yfjine->text(), QString("119"));

        // Changing the warehouse empties the return.
        Picker::setChoice(w->ck, "门店", "CK1");
        // The lines are emptied when the warehouse changes, so SP16 can now be scanned from CK1.
        QCOMPARE(w->ADOQc->count(), 0);
        scan(w, "6906");
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP16 x1 = 40 (40)"});
        Picker::setChoice(w->ck, "", "");
        scan(w, "6906");
        QCOMPARE(home.prompts.lastText(), QString("请您先填写仓库信息"));
    });
}

// A goods at 0.335 goes back as a line of 0.34 from its first scan, so the
// return received in full keeps no difference of a part of a fen.
void TestSupplierReturn::firstScanIsWholeFen() {
    // A purchase price of 0.335 is rounded to a line of 0.34 when first scanned. Receiving 0.34
    // then leaves qkjine and zdyouhui at 0, and no ledger row is written.
    TestHome home;
    setUpShop();
    dm->ExecSQL("insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma) "
                "values ('SP17', '回形针', 0.335, 0.335, '是', '否', '6907')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP17', 10, 'CK2')");
    dm->RzRegIniFile1.writeInteger("gsth_ts_pas", "ts", 2);
    dm->RzRegIniFile1.writeInteger("printshow", "gsth_xs_pas", 2);
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6907");
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP17 x1 = 0.34 (0.335)"});
        QCOMPARE(w->yfjine->text(), QString("0.34"));
        User::type(w->sfjine, "0.34");
        User::click(w, "RzBitBtn1");
        QCOMPARE(w->ADOQc->count(), 0);
    });
    // Every head figure reads 0.34, with no remainder of a fraction of a fen.
    QCOMPARE(TestData::joinedRows("select zjine, yfjine, sfjine, qkjine, zdyouhui from gsth"),
             QStringList{"0.34|0.34|0.34|0|0"});
    QCOMPARE(dm->Scalar("select xjjine from gsthc").toString(), QString("0.34"));
    QCOMPARE(rows("gyhk"), 0);
}

// At the window's opening size, a goods of a long name after a plain line
// leaves the figures of its line and of the footer in sight and whole.
void TestSupplierReturn::linesReadWholeBesideALongName() {
    // A name three times the length of a long tea name sits beside a price of 1224.08. The test
    // checks that every other column still shows its figures whole at the window's opening size of
    // 900 × 600.
    TestHome home;
    setUpShop();
    const QString name = QString("特级手工精选高山云雾绿茶礼盒装").repeated(3);
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma, danwei, xinghao) "
        "values ('SP18', ?, 1224.08, 1224.08, '是', '否', '6908', '盒', 'XL-2024')",
        {name});
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP18', 10, 'CK2')");
    withReturn(home, [&](Tgsth_xs_frm* w) {
        QCOMPARE(w->size(), QSize(900, 600));
        DataGrid* grid = w->DBGridEh1;
        scan(w, "6901");
        scan(w, "6908");
        QCOMPARE(linesOf(w->ADOQc), (QStringList{"SP10 x1 = 32 (32)", "SP18 x1 = 1224.08 (1224.08)"}));
        const QFontMetrics fm = grid->fontMetrics();
        // Row 1 is the SP18 line. Hidden columns, fields without a view column, and the name
        // column are skipped.
        for (const QString& field : grid->fields()) {
            const int c = grid->viewColumn(field);
            if (c < 0 || grid->isColumnHidden(c) || field == "spmingcheng") continue; // a name may be cut
            const QString shown = grid->model()->index(1, c).data().toString();
            // Within sight, and wide enough.
            QVERIFY2(grid->columnViewportPosition(c) + grid->columnWidth(c) <= grid->viewport()->width(),
                     qPrintable(field + " " + shown));
            // A column narrower than its cell's size hint would elide the figure, so its width
            // must at least equal that hint.
            QVERIFY2(grid->columnWidth(c) >= grid->sizeHintForIndex(grid->model()->index(1, c)).width(),
                     qPrintable(field + " " + shown + " " + QString::number(grid->columnWidth(c))));
            const QString footer = grid->footerText(field);
            // Footer text is compared strictly against the column width by font metrics, so a
            // footer that only just fills the column fails.
            if (!footer.isEmpty())
                QVERIFY2(grid->columnWidth(c) > fm.horizontalAdvance(footer),
                         qPrintable(field + " " + footer));
        }
    });
}

// Barcode 6905 is shared by several goods. The chooser handler locates SP15 each time it appears,
// and both scans end up on one SP15 line of 2 × 9 = 18.
void TestSupplierReturn::sameBarcodeChoice() {
    TestHome home;
    setUpShop();
    home.prompts.onDialog("txmxz_frm", [](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        grid->locate("bianhao", "SP15");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6905");
        scan(w, "6905");
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP15 x2 = 18 (6)"});
        QCOMPARE(w->yfjine->text(), QString("18"));
        QCOMPARE(w->tiaoxingma->text(), QString());
    });
}

void TestSupplierReturn::sameBarcodeChoiceOffersWhatTheWarehouseHolds() {
    TestHome home;
    setUpShop();
    dm->ExecSQL("insert into sp (bianhao, mingcheng, jinjia, sfjkc, sfkb, tiaoxingma) values "
                "('SP17', '白杯', 8, '是', '否', '6905')"); // no stock row in CK2
    QStringList offered;
    // The handler records each offered code and accepts without choosing, so the first row, SP14,
    // is taken.
    home.prompts.onDialog("txmxz_frm", [&](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        for (int r = 0; r < grid->rowCountShown(); ++r)
            offered << grid->value(r, "bianhao").toString();
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6905");
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP14 x1 = 8 (7)"});
    });
    // SP17 shares the barcode but has no stock row in CK2, so only SP14 and SP15 are offered.
    QCOMPARE(offered, (QStringList{"SP14", "SP15"}));
}

// The goods picker may list only CK2's stocked goods, must refuse a service, lets the same goods
// be added twice, and refuses to delete earlier lines. Its column layout can be saved, and a
// cancel keeps the return as it was.
void TestSupplierReturn::pickerListsAndRefuses() {
    TestHome home;
    setUpShop();
    home.prompts.onDialog("gsth_xz_frm", [](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tgsth_xz_frm*>(d);
            // Only the goods priced 9 (SP15) is checked for its CK2 and total quantity of −3.
            // Every line dialog is accepted.
            if (w->RzEdit1->text() == "9") {
                QCOMPARE(w->RzLabel7->text(), QString("二号仓 数量为:-3"));
                QCOMPARE(w->RzLabel8->text(), QString("仓库总 数量为:-3"));
            }
            User::click(d, "RzBitBtn1");
        });
    });
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            // Goods with a stock row in CK2 of any quantity, none other.
            QCOMPARE(listed(d), (QStringList{"SP10", "SP11", "SP12", "SP13", "SP14", "SP15"}));
            QVERIFY(!child<QToolButton>(d, "RzToolButton1")->isVisibleTo(d)); // 添加 is the purchase's
            auto* lower = child<DataGrid>(d, "DBGridEh2");
            QCOMPARE(lower->fields(), (QStringList{"spmingcheng", "spguige", "spxinghao", "spyanse", "danjia",
                                                   "zhekou", "shuliang", "xjjine"}));
            QCOMPARE(lower->caption("danjia"), QString("单价"));
            chooseInPicker(d, "SP13");
            // SP13 is a service. The picker refuses it, although a scan of its barcode adds it in
            // the barcodes test.
            QCOMPARE(home.prompts.lastText(), QString("服务类型的商品不能退货"));
            // The same goods chosen twice gives two lines.
            chooseInPicker(d, "SP15");
            chooseInPicker(d, "SP15");
            // The three rows are the SP11 line scanned before opening the picker plus the two SP15
            // lines.
            QCOMPARE(lower->rowCountShown(), 3);

            // Lines that were there before cannot be deleted from here.
            lower->selectRow(0);
            // N2 and N7 belong to the return window's grid menu, which acts on the picker's lower
            // grid here. Row 0, the earlier SP11 line, cannot be deleted from the picker.
            User::trigger(gsth_xs_frm->N2);
            QCOMPARE(home.prompts.lastText(), QString("不能在此窗口删除上次记录"));
            // aboutToShow is emitted before N7 is triggered, as when the menu opens. N7 then
            // stores the column state in the gsth_xs_frm_sp section.
            emit gsth_xs_frm->PopupMenu1->aboutToShow();
            User::trigger(gsth_xs_frm->N7);
            QCOMPARE(home.prompts.lastText(), QString("列状态保存成功!"));
            QVERIFY(dm->LayoutIni.sectionExists("gsth_xs_frm_sp"));
            User::click(d, "RzBitBtn4"); // 取消
        });
    });
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6902");
        User::click(w, "RzBitBtn3");
        // The cancel drops the two SP15 lines, leaving the single SP11 line.
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP11 x1 = 20 (20)"}); // as at opening
        // Without a warehouse the picker does not open.
        Picker::setChoice(w->ck, "", "");
        User::click(w, "RzBitBtn3");
        QCOMPARE(home.prompts.lastText(), QString("请您先填写仓库信息"));
    });
}

// gsthxg_frm opens twice: first for the price through N4, then for the quantity through N5. `step`
// tells the two openings apart.
void TestSupplierReturn::lineEditTakesNumbersAndEnterMovesOn() {
    TestHome home;
    setUpShop();
    int step = 0;
    home.prompts.onDialog("gsthxg_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tgsthxg_frm*>(d);
            QCOMPARE(w->windowTitle(), QString("公司退货单修改"));
            if (step++ == 0) {
                QVERIFY(w->danjia->isVisibleTo(d));
                QVERIFY(!w->shuliang->isVisibleTo(d));
                QCOMPARE(w->danjia->text(), QString("32"));
                // Letters do not arrive; what is no number is refused at 确定, naming the field.
                User::typeKeys(w->danjia, "3a.");
                // The letter is filtered out as it is typed, leaving "3.". One more "." makes a
                // text that is no number, and 确定 refuses it naming 进价.
                QCOMPARE(w->danjia->text(), QString("3."));
                User::typeKeys(w->danjia, ".");
                User::click(d, "RzBitBtn1");
                QCOMPARE(home.prompts.lastText(), QString("请输入正确的进价"));
                User::type(w->danjia, "30");
                // Enter moves on as Tab does and closes nothing.
                User::key(w->danjia, Qt::Key_Return);
                QVERIFY(d->isVisible());
                QVERIFY(d->focusWidget() != w->danjia);
            } else {
                QVERIFY(w->shuliang->isVisibleTo(d));
                User::type(w->shuliang, "4");
            }
            User::click(d, "RzBitBtn1");
        });
    });
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6901");
        User::trigger(w->N4); // 修改单价
        User::trigger(w->N5); // 修改数量
        // The price set to 30 and the quantity set to 4 give 4 × 30 = 120. The average in brackets
        // stays 32.
        QCOMPARE(linesOf(w->ADOQc), QStringList{"SP10 x4 = 120 (32)"});
        QCOMPARE(w->yfjine->text(), QString("120"));
    });
}

// Print option 1 prints at save without asking. The preview handler counts its pages and closes
// it, and the report's template, datasets and the amount in words are then checked.
void TestSupplierReturn::printsAfterSaveByOption() {
    TestHome home;
    setUpShop();
    dm->RzRegIniFile1.writeInteger("printshow", "gsth_xs_pas", 1);
    dm->RzRegIniFile1.writeInteger("gsth_ts_pas", "ts", 2);
    int previewPages = 0;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        previewPages = static_cast<TReportPreview*>(d)->pageCount();
        return int(QDialog::Rejected);
    });
    withReturn(home, [&](Tgsth_xs_frm* w) {
        scan(w, "6901");
        scan(w, "6902");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList()); // printed without asking, no message
        QCOMPARE(previewPages, 1);
        const Report& p = w->LastPrintout;
        QCOMPARE(p.templateName(), QString("report/进货退货单"));
        QVERIFY(p.templateExists());
        QCOMPARE(p.dataset("frxDBDatasetc")->rowCount(), 2);
        QCOMPARE(money(p.dataset("frxDBDatasetc")->value(0, "danjia")), cash("32"));
        QCOMPARE(p.dataset("frxDBDatasetz")->value(0, "czgy").toString(), QString("华联供货"));
        // 52 is the two scanned lines, 32 + 20.
        QCOMPARE(p.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("52")));
    });
}

// 打印选项 first and 单据提交选项 second, the other way round from the purchase.
void TestSupplierReturn::optionButtons() {
    // Each option dialog stores the choice it was given: Item2 of the print options becomes 2
    // under printshow/gsth_xs_pas, and Item0 of the check prompt becomes 0 under gsth_ts_pas/ts.
    TestHome home;
    setUpShop();
    home.prompts.onDialog("printshow_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tprintshow_frm*>(d);
            QCOMPARE(w->RzLabel3->text(), QString("公司退货打印选项"));
            User::check(w->RzRadioGroup1, "Item2", true);
            User::click(d, "RzBitBtn1");
        });
    });
    home.prompts.onDialog("gsth_ts_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tgsth_ts_frm*>(d);
            QCOMPARE(w->RzPageControl1->currentIndex(), 1);
            // The check prompt options open on its second page, with the second item selected by
            // default.
            QCOMPARE(w->RzRadioGroup1->itemIndex(), 1); // the default
            User::check(w->RzRadioGroup1, "Item0", true);
            User::click(d, "RzBitBtn3");
        });
    });
    withReturn(home, [&](Tgsth_xs_frm* w) {
        QCOMPARE(w->RzBitBtn5->text(), QString("打印选项"));
        QCOMPARE(w->RzBitBtn6->text(), QString("单据提交选项"));
        User::click(w, "RzBitBtn5");
        QCOMPARE(dm->RzRegIniFile1.readInteger("printshow", "gsth_xs_pas", 0), 2);
        User::click(w, "RzBitBtn6");
        QCOMPARE(dm->RzRegIniFile1.readInteger("gsth_ts_pas", "ts", 1), 0);
    });
    // The purchase's prompt key still reads its default of 1, so the return's buttons write only
    // under the return's own keys.
    QCOMPARE(dm->RzRegIniFile1.readInteger("jinhuo_ts_pas", "ts", 1), 1);
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

QTEST_MAIN(TestSupplierReturn)
#include "tst_supplierreturn.moc"
