// The purchase: the save and its delete with every table they touch, the
// checks before the save, the barcode cases, the goods picker with its line
// dialog, and the document window driven through its controls.

#include "core/data/db.h"
#include "core/data/dbbackup.h"
#include "core/data/recordedit.h"
#include "core/platform/app.h"
#include "core/report/reportpreview.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "masterdata/sp_jiben1.h"
#include "purchasefixture.h"
#include "stock/jinhuo_ts.h"
#include "stock/jinhuo_xs.h"
#include "stock/jinhuo_xz.h"
#include "stock/purchase.h"

#include "core/report/reportpreview.h"
#include "olddatabase.h"
#include "otherpc.h"
#include "testhome.h"
#include "typing.h"
#include "user.h"
#include <QFileInfo>
#include <QProcess>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

using namespace PurchaseFixture;

namespace {
// Switch that main looks for to run this executable as another PC restoring a backup; it comes
// with the program folder and the backup file, four arguments in all.
const char* const RestoreArg = "--restore";

// Child process: another PC of the shop (program folder `home`) restoring the
// backup `file`; prints what its window would say.
int restoreOnAnotherPc(const QString& home, const QString& file) {
    // The home is set before the data module is created, so this process opens the same database
    // as the parent test.
    App::setHome(home);
    Tdm other;
    dm = &other;
    int code = 0;
    // Exit code 2 if the database cannot be opened; otherwise the printed word is the result,
    // which the parent compares with "restored".
    if (!other.DataModuleCreate(&code)) return 2;
    std::printf("%s\n", DbBackup::restore(file) ? "restored" : "failed");
    return 0;
}

// Buys one towel (6901) for 32 through the purchase window; `meanwhile`
// runs after the scan, before the save.
void buyOneTowel(TestHome& home, const std::function<void()>& meanwhile) {
    // With option 2 the save does not ask whether to print, so 添加成功 is the only message the caller
    // expects.
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    // The check prompt before the save, when it appears, is confirmed with 确定.
    home.prompts.onDialog("jinhuo_ts_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        meanwhile();
        // Cleared after meanwhile, so only the messages of the save itself are compared.
        home.prompts.clear();
        User::type(w->sfjine, "32");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
}

// The bill of the worked example: SP10 10 × 32, SP11 5 × 20 × 0.9, paid 400, other costs 30.
Purchase::Bill exampleBill() {
    Purchase::Bill b;
    // The station's first number of the day, which verifyExampleSaved expects to end in
    // 2403090001.
    b.number = dm->NextDocNumber("djh", "jh", "JH" + QString::number(StationNo));
    b.supplier = "GHS3";
    b.supplierName = "华联供货";
    b.warehouse = "CK2";
    b.staff = "YWY1";
    b.discount = 1;
    // 320 + 90 = 410 due; 400 paid leaves 10 owed, and the 30 of other costs also leaves the cash.
    b.due = cash("410");
    b.paid = cash("400");
    b.otherCosts = cash("30");
    b.date = Day;
    b.lines = {{"SP10", cash("32"), 10, 1, cash("320"), {}}, {"SP11", cash("20"), 5, 0.9, cash("90"), {}}};
    return b;
}

// Another document's journal rows, which a delete must leave alone.
void otherDocumentRows() {
    // Rows under JH999 in both journals, which a delete of the example must not touch.
    dm->ExecSQL(
        "insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', -5, '进货', 'jh', 'JH999', "
        "'2024-03-01')");
    dm->ExecSQL(
        "insert into gyhk (riqi, khbianhao, leixing, jine, caozuo, beizhu) values ('2024-03-01', 'GHS3', "
        "'加应付，减欠款', 5, 'JH999', '进货')");
}

void verifyExampleSaved(const QString& serial) {
    // JH, the station number, the date part 240309 and 0001.
    const QString number = "JH" + QString::number(StationNo) + "240309" + "0001";
    QSqlQuery h =
        dm->OpenSQL("select zjine, sfjine, qkjine, zshuliang, chae, qita, djh, yfjine, zhekou, zdyouhui, "
                    "khbianhao, ckbianhao, jbywybianhao, riqi, gscc from jh where liushuihao = ?",
                    {serial});
    QVERIFY(h.next());
    // zjine 410 = 320 + 90, sfjine 400 paid, qkjine 10 = 410 − 400 still owed.
    QCOMPARE(money(h.value(0)), cash("410"));
    QCOMPARE(money(h.value(1)), cash("400"));
    QCOMPARE(money(h.value(2)), cash("10"));
    // 10 + 5 pieces.
    QCOMPARE(h.value(3).toDouble(), 15.0);
    // A shortfall without the tick is booked as 处理, not as a discount.
    QCOMPARE(h.value(4).toString(), QString("处理"));
    QCOMPARE(money(h.value(5)), cash("30"));
    QCOMPARE(h.value(6).toString(), number);
    QCOMPARE(money(h.value(7)), cash("410"));
    QCOMPARE(h.value(8).toDouble(), 1.0);
    // No discount taken on the bill: zdyouhui is zero.
    QCOMPARE(money(h.value(9)), Currency());
    QCOMPARE(h.value(10).toString(), QString("GHS3"));
    QCOMPARE(h.value(11).toString(), QString("CK2"));
    QCOMPARE(h.value(12).toString(), QString("YWY1"));
    QCOMPARE(h.value(13).toString(), QString("2024-03-09"));
    QCOMPARE(h.value(14).toString(), QString());
    QVERIFY(!h.next());
    QCOMPARE(rows("jh"), 1);

    QSqlQuery l =
        dm->OpenSQL("select spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, ywybianhao, khbianhao, "
                    "jhrq from jhc where liushuihao = ? order by id",
                    {serial});
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toString(), QString("SP10"));
    QCOMPARE(money(l.value(2)), cash("32"));
    QCOMPARE(l.value(3).toDouble(), 10.0);
    QCOMPARE(money(l.value(5)), cash("320"));
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toString(), QString("SP11"));
    QCOMPARE(l.value(1).toString(), QString("CK2"));
    QCOMPARE(l.value(4).toDouble(), 0.9);
    QCOMPARE(money(l.value(5)), cash("90"));
    QCOMPARE(l.value(6).toString(), QString("YWY1"));
    QCOMPARE(l.value(7).toString(), QString("GHS3"));
    QCOMPARE(l.value(8).toString(), QString("2024-03-09"));
    QVERIFY(!l.next());

    QSqlQuery g = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'");
    QVERIFY(g.next());
    // jiesuanje holds the 400 paid, starting from zero; yucunje goes from 50 to 50 + 10 owed = 60.
    QCOMPARE(money(g.value(0)), cash("400"));
    QCOMPARE(money(g.value(1)), cash("60"));
    QCOMPARE(money(g.value(2)), Currency());
    // Finished so this result is not left active while the test goes on.
    g.finish();

    QSqlQuery m = dm->OpenSQL(
        "select kahao, jine, mx, ywybianhao, khmc, rq from gsccmx where lsh = ? and gl = 'jh'", {serial});
    QVERIFY(m.next());
    QCOMPARE(m.value(0).toString(), QString("现金流"));
    // −430 = −(400 paid + 30 other costs).
    QCOMPARE(money(m.value(1)), cash("-430"));
    // The kind written for a bill paid short, as in the differenceCases row of that name.
    QCOMPARE(m.value(2).toString(), QString("公司欠款进货"));
    QCOMPARE(m.value(3).toString(), QString("YWY1"));
    QCOMPARE(m.value(4).toString(), QString("华联供货"));
    QCOMPARE(m.value(5).toString(), QString("2024-03-09"));
    QVERIFY(!m.next());

    QSqlQuery k = dm->OpenSQL("select leixing, jine, khbianhao, ywy, beizhu, riqi from gyhk where caozuo = ?",
                              {serial});
    QVERIFY(k.next());
    QCOMPARE(k.value(0).toString(), QString("加应付，减欠款"));
    // The ledger row adds the 10 left owed to what is payable to the supplier.
    QCOMPARE(money(k.value(1)), cash("10"));
    QCOMPARE(k.value(2).toString(), QString("GHS3"));
    QCOMPARE(k.value(3).toString(), QString("YWY1"));
    QCOMPARE(k.value(4).toString(), QString("进货"));
    QVERIFY(!k.next());

    // SP10 had 10 and gets 10 more; SP11 had none, so its stock is the 5 bought and its average
    // equals its price of 20.
    QCOMPARE(average("SP10"), cash("32"));
    QCOMPARE(stock("SP10"), 20.0);
    QCOMPARE(average("SP11"), cash("20"));
    QCOMPARE(stock("SP11"), 5.0);
}

void verifyExampleDeleted() {
    // Every table is back as before the save: no head or line, paid 0, payable 50, SP10 10 at 30,
    // SP11 at zero.
    QCOMPARE(rows("jh"), 0);
    QCOMPARE(rows("jhc"), 0);
    QSqlQuery g = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'");
    QVERIFY(g.next());
    QCOMPARE(money(g.value(0)), Currency());
    QCOMPARE(money(g.value(1)), cash("50"));
    QCOMPARE(money(g.value(2)), Currency());
    g.finish();
    QCOMPARE(average("SP10"), cash("30"));
    QCOMPARE(stock("SP10"), 10.0);
    QCOMPARE(average("SP11"), Currency());
    QCOMPARE(stock("SP11"), 0.0);
    // Only the other document's journal rows remain.
    QCOMPARE(rows("gsccmx"), 1);
    QCOMPARE(rows("gsccmx", "lsh = 'JH999'"), 1);
    QCOMPARE(rows("gyhk"), 1);
    QCOMPARE(rows("gyhk", "caozuo = 'JH999'"), 1);
}

} // namespace

class TestPurchase : public QObject {
    Q_OBJECT
  private slots:
    void workedExampleSaveAndDelete();
    void workedExampleThroughTheWindow();
    void saveChecks_data();
    void saveChecks();
    void promptRule_data();
    void promptRule();
    void promptCancelWritesNothing();
    void dueToTheFen_data();
    void dueToTheFen();
    void differenceCases_data();
    void differenceCases();
    void overpaidWithTickThroughTheWindow();
    void firstScanIsWholeFen();
    void datedByAClickOnTheYear_data();
    void datedByAClickOnTheYear();
    void refusesADateThatCannotBe_data();
    void refusesADateThatCannotBe();
    void failedSaveSaysSoAndKeepsTheBill();
    void refusesARecordGoneMeanwhile_data();
    void refusesARecordGoneMeanwhile();
    void supplierRenamedOrGoneMeanwhile_data();
    void supplierRenamedOrGoneMeanwhile();
    void printsAfterSaveByOption();
    void figuresThatCannotBeRight_data();
    void figuresThatCannotBeRight();
    void checkPromptRefusesFigures();
    void checkRefusesWhatMoneyCannotHold_data();
    void checkRefusesWhatMoneyCannotHold();
    void sumsBeyondTheBoundRefused_data();
    void sumsBeyondTheBoundRefused();
    void savesAfterRestoreOnAnotherPc();
    void savesAfterRestoringOlderBackup();
};

void TestPurchase::workedExampleSaveAndDelete() {
    TestHome home;
    setUp();
    otherDocumentRows();
    dm->EnsureStationNo();
    // Saved straight through Purchase::save, without the window; the serial returned is the
    // liushuihao.
    const QString serial = Purchase::save(exampleBill());
    QVERIFY(serial.startsWith("JH"));
    verifyExampleSaved(serial);
    // The delete must reverse every table, yet leave the JH999 rows in place.
    QVERIFY(Purchase::remove(serial));
    verifyExampleDeleted();
}

void TestPurchase::workedExampleThroughTheWindow() {
    TestHome home;
    setUp();
    otherDocumentRows();
    bool driven = false;
    // Handlers are keyed by form name: the purchase window opens the goods picker, the picker
    // opens the line dialog for each goods chosen, and 确定 of the purchase opens the check prompt.
    home.prompts.onDialog("jinhuo_xz_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_xz_frm*>(d);
            // RzEdit2 holds the quantity typed in the picker, 10 for SP10 and 5 for SP11, which
            // tells the two lines apart.
            if (w->RzEdit2->text() == "10") {
                QCOMPARE(w->RzLabel7->text(), QString("二号仓库数量：10"));
                User::type(w->RzEdit1, "32");
            } else {
                // SP11 has no stock row anywhere yet.
                QCOMPARE(w->RzLabel7->text(), QString("二号仓库 无此商品"));
                QCOMPARE(w->RzLabel8->text(), QString("仓库中 无此商品"));
                User::type(w->RzEdit1, "20");
                User::type(w->RzEdit3, "0.9");
                // 20 × 5 × 0.9 = 90.
                QCOMPARE(w->RzEdit4->text(), QString("90"));
            }
            User::click(d, "RzBitBtn1");
        });
    });
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            User::type(child<QLineEdit>(d, "RzEdit2"), "10");
            chooseInPicker(d, "SP10");
            User::type(child<QLineEdit>(d, "RzEdit2"), "5");
            chooseInPicker(d, "SP11");
            // 320 + 90 = 410.
            QCOMPARE(child<DataGrid>(d, "DBGridEh2")->footerSum("xjjine"), cash("410"));
            User::click(d, "RzBitBtn3");
        });
    });
    home.prompts.onDialog("jinhuo_ts_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_ts_frm*>(d);
            QCOMPARE(w->zjine->text(), QString("410"));
            // The difference shown is 410 − 400 = 10.
            QCOMPARE(w->RzLabel14->text(), QString("10"));
            User::click(d, "RzBitBtn1");
        });
    });
    home.prompts.onDialog("jinhuo_xs_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_xs_frm*>(d);
            // The choices are set directly on the pickers, each with name and code.
            Picker::setChoice(w->ck, "二号仓库", "CK2");
            Picker::setChoice(w->ghshang, "华联供货", "GHS3");
            Picker::setChoice(w->ywy, "张三", "YWY1");
            User::click(d, "RzBitBtn3"); // 增加商品
            QCOMPARE(w->ADOQc->count(), 2);
            QCOMPARE(w->yfjine->text(), QString("410"));
            User::type(w->sfjine, "400");
            User::type(w->qita, "30");
            QCOMPARE(w->RzLabel14->text(), QString("10"));
            home.prompts.answers.enqueue(QMessageBox::No); // 是否打印单据
            User::click(d, "RzBitBtn1");
            // The joined messages are printed when 添加成功 is missing.
            QVERIFY2(home.prompts.texts().contains("添加成功"), qPrintable(home.prompts.texts().join("|")));
            QCOMPARE(home.prompts.lastText(), QString("是否打印单据"));
            verifyExampleSaved(w->SerialNo);
            // Ready for the next bill: no lines, the next number, the supplier kept.
            QCOMPARE(w->ADOQc->count(), 0);
            QVERIFY(w->bianhao->text().endsWith("2403090002"));
            QCOMPARE(Picker::code(w->ghshang), QString("GHS3"));
            // Other costs are reset for the next bill while the supplier stays chosen.
            QCOMPARE(w->qita->text(), QString("0"));
            driven = true;
            // Closing with RzBitBtn2 makes Windows::open return Rejected.
            User::click(d, "RzBitBtn2");
        });
    });
    QCOMPARE(Windows::open("jinhuo_xs_frm"), int(QDialog::Rejected));
    QVERIFY(driven);
    // Every dialog that opened had a handler.
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
}

void TestPurchase::saveChecks_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("supplierName");
    QTest::addColumn<QString>("supplierCode");
    QTest::addColumn<QString>("staff");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("message");
    // In the order the save checks them: each row fails one check and every later one.
    QTest::newRow("no warehouse") << ""
                                  << ""
                                  << ""
                                  << "" << false << "请选择仓库名称";
    QTest::newRow("no supplier") << "CK2"
                                 << ""
                                 << ""
                                 << "" << false << "请选择供货商名称";
    // "华联" typed into the supplier chosen before and never confirmed.
    QTest::newRow("typed, never confirmed") << "CK2"
                                            << "华联"
                                            << "GHS3"
                                            << "YWY1" << true << "请选择供货商名称";
    // The supplier is confirmed but no handler chosen; the missing line comes after this check.
    QTest::newRow("no handler") << "CK2"
                                << "华联供货"
                                << "GHS3"
                                << "" << false << "请选择经办人";
    // Everything is chosen, but the bill has no line.
    QTest::newRow("no line") << "CK2"
                             << "华联供货"
                             << "GHS3"
                             << "YWY1" << false << "请添加商品信息";
}

void TestPurchase::saveChecks() {
    QFETCH(QString, warehouse);
    QFETCH(QString, supplierName);
    QFETCH(QString, supplierCode);
    QFETCH(QString, staff);
    QFETCH(bool, withLine);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        // Only the unconfirmed-supplier row carries a line, so its refusal cannot come from the
        // line check.
        if (withLine) scan(w, "6901");
        QCOMPARE(w->ADOQc->count(), withLine ? 1 : 0);
        // An empty code leaves the warehouse unchosen.
        Picker::setChoice(w->ck, warehouse.isEmpty() ? "" : "二号仓库", warehouse);
        if (supplierName == "华联") {
            // After this choice the text is replaced, so the text shown differs from the chosen
            // name while the code GHS3 is kept, and the save treats the supplier as not chosen.
            Picker::setChoice(w->ghshang, "华联供货", supplierCode);
            User::paste(w->ghshang, supplierName); // through the input method
        } else {
            Picker::setChoice(w->ghshang, supplierName, supplierCode);
        }
        Picker::setChoice(w->ywy, staff.isEmpty() ? "" : "张三", staff);
        // Setting the choices must not have dropped the scanned line.
        if (withLine) QCOMPARE(w->ADOQc->count(), 1);
        // Cleared so the only message compared is the save's.
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{message});
    });
    // Every refusal comes before anything is written.
    QCOMPARE(rows("jh"), 0);
    QCOMPARE(rows("gsccmx"), 0);
}

void TestPurchase::promptRule_data() {
    QTest::addColumn<int>("ts"); // -1: not set
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("shown");
    // With the option never written, the prompt shows only when due and paid differ.
    QTest::newRow("default, equal") << -1 << "100"
                                    << "100" << false;
    QTest::newRow("default, differing") << -1 << "100"
                                        << "80" << true;
    // Option 1 compares the texts, so "100" and "100.00" count as different.
    QTest::newRow("texts compared, not amounts") << 1 << "100"
                                                 << "100.00" << true;
    // Spaces around the texts are ignored.
    QTest::newRow("trimmed") << 1 << " 100"
                             << "100 " << false;
    // Option 0 shows the prompt always, option 2 never.
    QTest::newRow("always") << 0 << "100"
                            << "100" << true;
    QTest::newRow("never") << 2 << "100"
                           << "80" << false;
}

void TestPurchase::promptRule() {
    QFETCH(int, ts);
    QFETCH(QString, due);
    QFETCH(QString, paid);
    QFETCH(bool, shown);
    TestHome home;
    // Written only when set, so the default rows read an option never stored.
    if (ts >= 0) dm->RzRegIniFile1.writeInteger("jinhuo_ts_pas", "ts", ts);
    QCOMPARE(Tjinhuo_ts_frm::ShowBeforeSave("jinhuo_ts_pas", due, paid), shown);
}

void TestPurchase::promptCancelWritesNothing() {
    TestHome home;
    setUp();
    int prompts = 0;
    home.prompts.onDialog("jinhuo_ts_frm", [&](QDialog* d) {
        ++prompts;
        // RzBitBtn2 cancels the check prompt.
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        // 30 paid against 32 due makes the default rule show the prompt.
        User::type(w->sfjine, "30");
        User::click(w, "RzBitBtn1");
        QCOMPARE(prompts, 1);
        QCOMPARE(w->ADOQc->count(), 1); // the bill stays for another try
        QVERIFY(!home.prompts.texts().contains("添加成功"));
    });
    // Neither the purchase tables nor tceshi got a row, and the stock stayed at 10.
    for (const char* table : {"jh", "jhc", "gsccmx", "gyhk", "tceshi"})
        QCOMPARE(rows(table), 0);
    QCOMPARE(stock("SP10"), 10.0);
}

void TestPurchase::dueToTheFen_data() {
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("due");
    // 410 × 1 stays 410.
    QTest::newRow("no bill discount") << "410"
                                      << "1"
                                      << "410";
    // 10.01 × 0.95 = 9.5095, rounded up to the fen: 9.51.
    QTest::newRow("9.5095 up") << "10.01"
                               << "0.95"
                               << "9.51";
    // 10.005 × 0.95 = 9.50475, rounded down to 9.50, shown as 9.5.
    QTest::newRow("9.50475 down") << "10.005"
                                  << "0.95"
                                  << "9.5";
    // A discount text that is no number counts as 1.
    QTest::newRow("not a number counts as 1") << "3.16"
                                              << "abc"
                                              << "3.16";
}

// The amount due after the bill's discount is money paid: whole fen.
void TestPurchase::dueToTheFen() {
    QFETCH(QString, total);
    QFETCH(QString, discount);
    QFETCH(QString, due);
    // dueText takes the total as money and the discount as typed text, and returns the due as
    // text.
    QCOMPARE(SupplierDoc::dueText(Currency::parse(total), discount), due);
}

void TestPurchase::differenceCases_data() {
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("owed");     // qkjine
    QTest::addColumn<QString>("discount"); // zdyouhui
    QTest::addColumn<QString>("chae");
    QTest::addColumn<QString>("payable");    // yucunje after (was 50)
    QTest::addColumn<QString>("receivable"); // qiankuanje after
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ledger"); // kind and amount, empty for none
    // Due 100 (one line of 100 with a bill factor of 1).
    QTest::newRow("paid short") << "80" << false << "20"
                                << "0"
                                << "处理"
                                << "70"
                                << "0"
                                << "公司欠款进货"
                                << "加应付，减欠款 20";
    // Paid 80 with the tick: the 20 short becomes zdyouhui, nothing is owed, the payable stays 50
    // and no ledger row is written.
    QTest::newRow("short, taken as discount") << "80" << true << "0"
                                              << "20"
                                              << "优惠"
                                              << "50"
                                              << "0"
                                              << "优惠进货"
                                              << "";
    // Paid 120 without the tick: qkjine −20, and the payable drops to 50 − 20 = 30 through a
    // ledger row of 20 the other way.
    QTest::newRow("overpaid, netted") << "120" << false << "-20"
                                      << "0"
                                      << "处理"
                                      << "30"
                                      << "0"
                                      << "公司结余进货"
                                      << "加欠款，减应付 20";
    // The tick forgives only what is still owed: an overpayment stays the supplier's debt.
    QTest::newRow("overpaid, ticked") << "120" << true << "-20"
                                      << "0"
                                      << "处理"
                                      << "30"
                                      << "0"
                                      << "公司结余进货"
                                      << "加欠款，减应付 20";
    // Paid exactly: no difference, kind 进货 and no ledger row.
    QTest::newRow("in full") << "100" << false << "0"
                             << "0"
                             << "处理"
                             << "50"
                             << "0"
                             << "进货"
                             << "";
    // With the tick on, even a bill paid in full is booked as 优惠 with kind 优惠进货, though the
    // discount is zero.
    QTest::newRow("in full, ticked") << "100" << true << "0"
                                     << "0"
                                     << "优惠"
                                     << "50"
                                     << "0"
                                     << "优惠进货"
                                     << "";
}

void TestPurchase::differenceCases() {
    QFETCH(QString, paid);
    QFETCH(bool, ticked);
    QFETCH(QString, owed);
    QFETCH(QString, discount);
    QFETCH(QString, chae);
    QFETCH(QString, payable);
    QFETCH(QString, receivable);
    QFETCH(QString, kind);
    QFETCH(QString, ledger);
    TestHome home;
    setUp();
    Purchase::Bill b = exampleBill();
    // One line of 20 × 5 × 1 = 100 replaces the example's lines, and other costs are zero, so the
    // fund movement is exactly minus the amount paid.
    b.lines = {{"SP11", cash("20"), 5, 1, cash("100"), {}}};
    b.due = cash("100");
    b.paid = Currency::parse(paid);
    b.otherCosts = Currency();
    b.differenceIsDiscount = ticked;
    const QString serial = Purchase::save(b);

    QSqlQuery h = dm->OpenSQL("select qkjine, zdyouhui, chae from jh");
    QVERIFY(h.next());
    QCOMPARE(money(h.value(0)), Currency::parse(owed));
    QCOMPARE(money(h.value(1)), Currency::parse(discount));
    QCOMPARE(h.value(2).toString(), chae);
    QSqlQuery g = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'");
    QVERIFY(g.next());
    // jiesuanje started at zero, so it holds just what was paid.
    QCOMPARE(money(g.value(0)), Currency::parse(paid));
    QCOMPARE(money(g.value(1)), Currency::parse(payable));
    QCOMPARE(money(g.value(2)), Currency::parse(receivable));
    g.finish();
    QCOMPARE(dm->Scalar("select mx from gsccmx where lsh = ?", {serial}).toString(), kind);
    QCOMPARE(money(dm->Scalar("select jine from gsccmx where lsh = ?", {serial})), -Currency::parse(paid));
    QSqlQuery l = dm->OpenSQL("select leixing, jine from gyhk where caozuo = ?", {serial});
    // An empty string stands for no ledger row; otherwise "kind amount" with the amount shown
    // without decimals.
    QCOMPARE(l.next() ? l.value(0).toString() + " " + money(l.value(1)).toString(0) : QString(), ledger);

    // The delete takes the supplier back to where it was.
    QVERIFY(Purchase::remove(serial));
    QSqlQuery after = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'");
    QVERIFY(after.next());
    QCOMPARE(money(after.value(0)), Currency());
    QCOMPARE(money(after.value(1)), cash("50"));
    QCOMPARE(money(after.value(2)), Currency());
}

// Due 32 paid 50 with the tick on: the 18 stands to the supplier's account, and
// the tick stays for the next bill, where a shortfall is a discount again.
void TestPurchase::overpaidWithTickThroughTheWindow() {
    TestHome home;
    setUp();
    QStringList promptLabels;
    home.prompts.onDialog("jinhuo_ts_frm", [&](QDialog* d) {
        auto* w = static_cast<Tjinhuo_ts_frm*>(d);
        // Records the difference each prompt shows and whether its tick is on.
        promptLabels << w->RzLabel14->text() + (w->RzCheckBox1->isChecked() ? " ticked" : "");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        // The tick is set before the first bill.
        User::check(w, "RzCheckBox1", true);
        scan(w, "6901");
        QCOMPARE(w->yfjine->text(), QString("32"));
        User::type(w->sfjine, "50");
        // 32 − 50 = −18.
        QCOMPARE(w->RzLabel14->text(), QString("-18"));
        home.prompts.answers.enqueue(QMessageBox::No); // 是否打印单据
        User::click(w, "RzBitBtn1");
        // The tick stays on after the save, for the next bill.
        QVERIFY(w->RzCheckBox1->isChecked());

        scan(w, "6901");
        User::type(w->sfjine, "30");
        // With the tick on, the shortfall of 2 shows as 0 left: it is taken as discount.
        QCOMPARE(w->RzLabel14->text(), QString("0"));
        home.prompts.answers.enqueue(QMessageBox::No);
        User::click(w, "RzBitBtn1");
    });
    QCOMPARE(promptLabels, (QStringList{"-18 ticked", "0 ticked"}));
    QSqlQuery h = dm->OpenSQL("select qkjine, zdyouhui, chae from jh order by id");
    QStringList heads;
    while (h.next())
        heads << money(h.value(0)).toString(0) + "/" + money(h.value(1)).toString(0) + "/" +
                     h.value(2).toString();
    // First bill −18 owed, no discount, 处理; second nothing owed, 2 as discount, 优惠.
    QCOMPARE(heads, (QStringList{"-18/0/处理", "0/2/优惠"}));
    // 50 + 30 paid; the 18 the supplier owes is netted against the 50 owed to it.
    QSqlQuery g = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'");
    QVERIFY(g.next());
    QCOMPARE(money(g.value(0)), cash("80"));
    // 50 − 18 = 32 still payable.
    QCOMPARE(money(g.value(1)), cash("32"));
    QCOMPARE(money(g.value(2)), Currency());
    g.finish();
    QSqlQuery l = dm->OpenSQL("select leixing, jine from gyhk");
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toString() + " " + money(l.value(1)).toString(0), QString("加欠款，减应付 18"));
    QVERIFY(!l.next());
    QSqlQuery m = dm->OpenSQL("select mx, jine from gsccmx order by jine");
    QStringList moves;
    while (m.next())
        moves << m.value(0).toString() + " " + money(m.value(1)).toString(0);
    // Ordered by jine, so −50 comes first.
    QCOMPARE(moves, (QStringList{"公司结余进货 -50", "优惠进货 -30"}));
}

// A goods bought at 0.335: its first scan makes a line of 0.34, as a second
// scan or the line dialog would, so the bill paid with 0.34 is settled.
void TestPurchase::firstScanIsWholeFen() {
    TestHome home;
    setUp();
    // A buying price of 0.335 lies between two fen.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, jinjia, sfjkc, sfkb, tiaoxingma) "
                "values ('SP16', '回形针', 0.335, '是', '否', '6906')");
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6906");
        // One piece at 0.335 gives 0.34 on the line, in the footer and as the due.
        QCOMPARE(w->ADOQc->value(0, "xjjine").toString(), QString("0.34"));
        QCOMPARE(w->DBGridEh1->footerText("xjjine"), QString("0.34"));
        QCOMPARE(w->yfjine->text(), QString("0.34"));
        User::type(w->sfjine, "0.34");
        QCOMPARE(w->RzLabel14->text(), QString("0"));
        User::click(w, "RzBitBtn1");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    // The line keeps the price 0.335, but its amount is the rounded 0.34.
    QCOMPARE(TestData::joinedRows("select jinjia, shuliang, xjjine from jhc"), QStringList{"0.335|1|0.34"});
    QCOMPARE(TestData::joinedRows("select zjine, yfjine, sfjine, qkjine, zdyouhui from jh"),
             QStringList{"0.34|0.34|0.34|0|0"});
    // Paid in full: the supplier's balances stay as they were, no ledger row.
    QCOMPARE(TestData::joinedRows("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'"),
             QStringList{"0.34|50|0"});
    QCOMPARE(rows("gyhk"), 0);
    // One fund movement of the amount paid, of kind 进货 as for a bill paid in full.
    QCOMPARE(TestData::joinedRows("select mx, jine from gsccmx"), QStringList{"进货|-0.34"});
}

void TestPurchase::datedByAClickOnTheYear_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("dated");
    // The whole date typed at once, then Tab.
    QTest::newRow("a whole date") << "2025-05-17\t"
                                  << "2025-05-17";
    QTest::newRow("part by part, Tab after each") << "2023\t7\t9"
                                                  << "2023-07-09";
    // Tab to the day, then Shift+Tab back to the month and the year: each
    // counts from the part just typed, though the 7 moved on by itself.
    QTest::newRow("the day first") << "\t\t9<7<2023"
                                   << "2023-07-09";
    // Two digits typed as the year are taken as 2023.
    QTest::newRow("a year of two digits") << "23\t7\t9"
                                          << "2023-07-09";
}

// A click on the year of the date, then the date from the keyboard: the
// purchase, its lines and its fund movement are dated as typed.
void TestPurchase::datedByAClickOnTheYear() {
    QFETCH(QString, keys);
    QFETCH(QString, dated);
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        User::clickText(w->DateTimePicker1, 2); // "20|24-03-09"
        User::keys(keys);
        // The control must hold the typed date before the bill is scanned and saved.
        QCOMPARE(w->DateTimePicker1->date().toString("yyyy-MM-dd"), dated);
        scan(w, "6901");
        User::type(w->sfjine, "32");
        User::click(w, "RzBitBtn1");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    // The head, the line and the fund movement all carry the typed date.
    QCOMPARE(TestData::joinedRows("select riqi from jh"), QStringList{dated});
    QCOMPARE(TestData::joinedRows("select jhrq from jhc"), QStringList{dated});
    QCOMPARE(TestData::joinedRows("select rq from gsccmx"), QStringList{dated});
}

void TestPurchase::refusesADateThatCannotBe_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("again"); // typed over the part that cannot be
    QTest::addColumn<QString>("dated");
    // February has no 30th; 28 is typed over it.
    QTest::newRow("February 30") << "2023\t2\t30"
                                 << "28"
                                 << "2023-02-28";
    // 2023 is no leap year, so February 29 does not exist either.
    QTest::newRow("February 29 of 2023") << "2023\t2\t29"
                                         << "28"
                                         << "2023-02-28";
    // 12 typed over the 13, giving 2023-12-01.
    QTest::newRow("a 13th month") << "2023\t13\t1"
                                  << "12"
                                  << "2023-12-01";
}

// A date that cannot be is no other date: the user is told as the field is
// left and again at 确定, nothing is saved, and the day typed again is taken.
void TestPurchase::refusesADateThatCannotBe() {
    QFETCH(QString, keys);
    QFETCH(QString, again);
    QFETCH(QString, dated);
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    QString refused;
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        User::clickText(w->DateTimePicker1, 2);
        User::keys(keys);
        scan(w, "6901");
        User::type(w->sfjine, "32");
        // The message quotes the control's text as it stands, the impossible date included.
        refused = "日期“" + w->DateTimePicker1->text() + "”不是正确的日期，请按 年-月-日 重新输入。";
        User::click(w, "RzBitBtn1");
        // Two refusals: one when the scan took the focus out of the date, one at 确定.
        QCOMPARE(home.prompts.texts(), QStringList(2, refused));
        QCOMPARE(rows("jh"), 0);
        // The cursor is back on the part that cannot be.
        QVERIFY(w->DateTimePicker1->hasFocus());
        // Typed into the part holding the cursor, the day or the month.
        User::keyboard(again);
        User::click(w, "RzBitBtn1");
    });
    // The year typed stays in the quoted text.
    QVERIFY(refused.contains("2023-"));
    // The earlier refusals stay in the list, so the success message comes third.
    QCOMPARE(home.prompts.texts(), (QStringList{refused, refused, "添加成功"}));
    QCOMPARE(TestData::joinedRows("select riqi from jh"), QStringList{dated});
}

void TestPurchase::failedSaveSaysSoAndKeepsTheBill() {
    TestHome home;
    setUp();
    // The ledger row, written after head, balances and movement, is rejected.
    dm->ExecSQL(
        "create trigger refuse_ledger before insert on gyhk begin select raise(abort, 'disk full'); end");
    // Option 2 shows no check prompt, so the save runs at once.
    dm->RzRegIniFile1.writeInteger("jinhuo_ts_pas", "ts", 2);
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        // 10 paid against 32 leaves 22 owed, so the save needs the ledger row the trigger refuses.
        User::type(w->sfjine, "10");
        User::click(w, "RzBitBtn1");
        // The message starts with 保存失败 and carries the database's own error.
        QVERIFY(home.prompts.lastText().startsWith("保存失败"));
        QVERIFY(home.prompts.lastText().contains("disk full"));
        // The line stays on the bill for another try.
        QCOMPARE(w->ADOQc->count(), 1);
    });
    // Nothing is left of the head, balances, movement or stock change written before the ledger
    // row.
    for (const char* table : {"jh", "jhc", "gsccmx", "gyhk"})
        QCOMPARE(rows(table), 0);
    QCOMPARE(money(dm->Scalar("select yucunje from gy where bianhao = 'GHS3'")), cash("50"));
    QCOMPARE(stock("SP10"), 10.0);
    QCOMPARE(average("SP10"), cash("30"));
}

void TestPurchase::refusesARecordGoneMeanwhile_data() {
    QTest::addColumn<QString>("table"); // of the record deleted after it was chosen
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("here"); // through the bill's own picker at this PC, else at another PC
    QTest::addColumn<QString>("message");
    const QString warehouse = "仓库“三号仓”（CK3）已不存在，请重新选择";
    const QString goods = "商品“牙刷”（SP11）已不存在，请重新选择";
    // Each row deletes one record the bill already chose, either at another PC or through the
    // bill's own list.
    QTest::newRow("warehouse, at another PC") << "ck"
                                              << "CK3" << false << warehouse;
    QTest::newRow("warehouse, through its picker") << "ck"
                                                   << "CK3" << true << warehouse;
    QTest::newRow("staff, at another PC") << "yewuyuan"
                                          << "YWY1" << false << "员工“张三”（YWY1）已不存在，请重新选择";
    QTest::newRow("goods, at another PC") << "sp"
                                          << "SP11" << false << goods;
    QTest::newRow("goods, through its picker") << "sp"
                                               << "SP11" << true << goods;
}

// A purchase into 三号仓 of one toothbrush, handled by 张三: the record
// deleted between the choice and 保存 stops the save, named, with nothing
// written, and the bill stays on the screen for another choice.
void TestPurchase::refusesARecordGoneMeanwhile() {
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(bool, here);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    // A second warehouse, not the default, and a second staff member to choose after a refusal.
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK3', '三号仓', '否')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY2', '李四')");
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    home.prompts.onDialog("jinhuo_ts_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    // The lists of the bill: the row `pick` is chosen, or the row `remove` deleted with 删除.
    QString pick, remove;
    // With remove empty the list chooses pick; otherwise it deletes remove with 删除, clears remove
    // so the next opening chooses again, and ends without a choice.
    const auto list = [&](QDialog* d) {
        if (remove.isEmpty()) {
            chooseInPicker(d, pick);
            return d->result();
        }
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        grid->fetchAll();
        grid->locate("bianhao", remove);
        User::click(d, "RzToolButton2"); // 删除, answered Yes
        remove.clear();
        // Only the goods list is closed with its RzBitBtn3; the result is reported as rejected
        // either way.
        if (d->objectName() == "sp_jiben_frm1") User::click(d, "RzBitBtn3"); // 确定
        return int(QDialog::Rejected);
    };
    // One handler serves the warehouse, staff and goods lists.
    for (const char* form : {"ck_jiben_frm", "ywy_jiben_frm1", "sp_jiben_frm1"})
        home.prompts.onDialog(form, list);
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        pick = "CK3";
        User::click(w, "ckButton");
        QCOMPARE(w->ck->text(), QString("三号仓"));
        // A toothbrush at 20, so the bill's due is 20.
        scan(w, "6902"); // 牙刷 at 20
        if (here) {
            remove = code;
            // A warehouse is deleted from the list behind ckButton, goods from the list 增加商品
            // opens; staff has no row of this kind.
            User::click(w, table == "ck" ? "ckButton" : "RzBitBtn3"); // the warehouse list, 增加商品
        } else {
            OtherPc::exec("delete from " + table + " where bianhao = ?", {code});
        }
        // The record is gone before the save is tried.
        QCOMPARE(rows(table, "bianhao = ?", {code}), 0);
        home.prompts.clear();
        // 20 paid for 20 due, so no difference arises.
        User::type(w->sfjine, "20");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{message});
        // The line and the chosen warehouse stay on screen.
        QCOMPARE(w->ADOQc->count(), 1);
        QCOMPARE(w->ck->text(), QString("三号仓"));
        for (const char* written : {"jh", "jhc", "gsccmx", "gyhk"})
            QCOMPARE(rows(written), 0);
        // No stock row was created for the deleted warehouse or goods.
        QCOMPARE(rows("kc", "ckbianhao = 'CK3' or spbianhao = 'SP11'"), 0);
        QCOMPARE(money(dm->Scalar("select yucunje from gy where bianhao = 'GHS3'")), cash("50"));
        if (table == "ck") {
            // Another warehouse chosen: the lines stay on the bill and go there.
            pick = "CK2";
            User::click(w, "ckButton");
            QCOMPARE(w->ck->text(), QString("二号仓库"));
            QCOMPARE(w->ADOQc->count(), 1);
            home.prompts.clear();
            User::click(w, "RzBitBtn1");
            QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
            QCOMPARE(dm->Scalar("select ckbianhao from jhc").toString(), QString("CK2"));
            QCOMPARE(stock("SP11", "CK2"), 1.0);
            return;
        }
        // A deleted goods record ends the test here; a deleted staff member is replaced by YWY2
        // below.
        if (table != "yewuyuan") return;
        // Another handler chosen: the same bill saves.
        pick = "YWY2";
        User::click(w, "ywyButton");
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
        QCOMPARE(dm->Scalar("select jbywybianhao from jh").toString(), QString("YWY2"));
        // The line went into CK3, the warehouse still chosen.
        QCOMPARE(stock("SP11", "CK3"), 1.0);
    });
}

void TestPurchase::supplierRenamedOrGoneMeanwhile_data() {
    QTest::addColumn<QString>("meanwhile"); // at another PC, after the bill chose 华联供货
    QTest::addColumn<QString>("message");
    // A renamed supplier keeps its code, so the save still books to GHS3.
    QTest::newRow("renamed") << "update gy set mingcheng = '华联商贸' where bianhao = 'GHS3'"
                             << "添加成功";
    QTest::newRow("deleted") << "delete from gy where bianhao = 'GHS3'"
                             << "供货商“华联供货”（GHS3）已不存在，请重新选择";
}

// The supplier the bill chose, renamed at another PC, is still the one chosen:
// the purchase is booked to it. Deleted, it is named and nothing is written.
void TestPurchase::supplierRenamedOrGoneMeanwhile() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    home.prompts.onDialog("jinhuo_ts_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6902"); // 牙刷 at 20
        // Runs after the scan, while the bill shows 华联供货.
        OtherPc::exec(meanwhile);
        home.prompts.clear();
        User::type(w->sfjine, "20");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{message});
    });
    const bool saved = message == "添加成功";
    QCOMPARE(TestData::joinedRows("select khbianhao from jh"), saved ? QStringList{"GHS3"} : QStringList());
    // A saved bill writes one line to jhc and one fund movement; a refused one writes neither.
    QCOMPARE(rows("jhc") + rows("gsccmx"), saved ? 2 : 0);
}

void TestPurchase::printsAfterSaveByOption() {
    TestHome home;
    setUp();
    // Option 1 prints after every save without asking.
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 1);
    int previewPages = 0;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        // The preview's page count is recorded, and the preview is closed by rejecting it.
        previewPages = static_cast<TReportPreview*>(d)->pageCount();
        return int(QDialog::Rejected);
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        // 毛巾 at 32 and 牙刷 at 20 make 52.
        scan(w, "6902");
        User::click(w, "RzBitBtn1");
        QVERIFY(!home.prompts.texts().contains("是否打印单据")); // printed without asking
        QCOMPARE(previewPages, 1);
        const Report& p = w->LastPrintout;
        QCOMPARE(QFileInfo(p.templateFile()).fileName(), QString("进货单.html"));
        QVERIFY(p.templateExists());
        // The line dataset holds both lines, the towel first.
        QCOMPARE(p.dataset("frxDBDatasetc")->rowCount(), 2);
        QCOMPARE(p.dataset("frxDBDatasetc")->value(0, "spmingcheng").toString(), QString("毛巾"));
        const ReportDataset* head = p.dataset("frxDBDatasetz");
        QCOMPARE(money(head->value(0, "zjine")), cash("52"));
        QCOMPARE(head->value(0, "czgy").toString(), QString("华联供货"));
        // The amount in capitals as MoneyToChinese writes it.
        QCOMPARE(p.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("52")));
        QCOMPARE(p.variable("商品名称").toString(),
                 dm->RzRegIniFile1.readString("sp", "mingcheng")); // the [sp] caption
        // The printed bill carries the lines and the amount in capitals.
        const QString pdf = home.path("bill.pdf");
        QVERIFY(p.exportPdf(pdf));
        QProcess text;
        // pdftotext writes the PDF's text to stdout; spaces are removed because the extraction can
        // put them between characters.
        text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).remove(' ');
        QVERIFY2(printed.contains("毛巾"), qPrintable(printed));
        QVERIFY2(printed.contains(Tdm::MoneyToChinese(cash("52"))), qPrintable(printed));
    });
}

void TestPurchase::figuresThatCannotBeRight_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text"); // pasted: refused as keys are
    QTest::addColumn<QString>("message");
    // 1e15 lies above the money bound of 9999999999999.9999.
    QTest::newRow("paid beyond money") << "sfjine"
                                       << "1000000000000000"
                                       << "请输入正确的实付金额";
    QTest::newRow("paid negative") << "sfjine"
                                   << "-500"
                                   << "请输入正确的实付金额";
    QTest::newRow("paid letters") << "sfjine"
                                  << "abc"
                                  << "请输入正确的实付金额";
    QTest::newRow("other costs negative") << "qita"
                                          << "-1000"
                                          << "请输入正确的其它费用";
    QTest::newRow("other costs beyond money") << "qita"
                                              << "99999999999999999999"
                                              << "请输入正确的其它费用";
    // "32元" holds a character that is no digit, so the whole paste is refused.
    QTest::newRow("due not a number") << "yfjine"
                                      << "32元"
                                      << "请输入正确的应付金额";
    QTest::newRow("discount negative") << "zk"
                                       << "-1"
                                       << "请输入正确的折扣";
    QTest::newRow("discount letters") << "zk"
                                      << "九折"
                                      << "请输入正确的折扣";
}

// A paste of what is no number is refused; what is left is refused at 确定 with
// the field named, nothing written, and the bill kept to be put right.
void TestPurchase::figuresThatCannotBeRight() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    int prompts = 0;
    home.prompts.onDialog("jinhuo_ts_frm", [&](QDialog* d) {
        ++prompts;
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        auto* edit = qobject_cast<QLineEdit*>(User::control(w, field));
        User::paste(edit, text);
        // The paste is refused as a whole: the field stays empty rather than keeping its digits.
        QCOMPARE(edit->text(), QString());
        User::typeKeys(edit, "."); // all of it that gets in: no number
        home.prompts.clear();
        // The single "." is no number, so 确定 refuses it, naming the field.
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{message});
        QCOMPARE(prompts, 0); // refused before the check prompt
        QCOMPARE(w->ADOQc->count(), 1);
        for (const char* table : {"jh", "jhc", "gsccmx", "gyhk", "tceshi"})
            QCOMPARE(rows(table), 0);
        QCOMPARE(stock("SP10"), 10.0);
        // The stock and its average stay as they were.
        QCOMPARE(average("SP10"), cash("30"));
        QSqlQuery g = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'");
        QVERIFY(g.next());
        QCOMPARE(money(g.value(0)), Currency());
        QCOMPARE(money(g.value(1)), cash("50"));
        QCOMPARE(money(g.value(2)), Currency());
        g.finish();

        // Put right, the same bill is saved.
        User::type(edit, field == "zk" ? "1" : field == "qita" ? "0" : "32");
        // Paid must still match the due of 32.
        if (field != "sfjine") User::type(w->sfjine, "32");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
    });
    QCOMPARE(rows("jh"), 1);
    QCOMPARE(money(dm->Scalar("select sfjine from jh")), cash("32"));
    // One towel more: 10 + 1.
    QCOMPARE(stock("SP10"), 11.0);
}

// The check prompt's figures refuse a paste of what is no number as keys do;
// what is left that is no number 确定 refuses, and the prompt stays.
void TestPurchase::checkPromptRefusesFigures() {
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeInteger("jinhuo_ts_pas", "ts", 0); // always
    QStringList refusals;
    bool stayed = false;
    home.prompts.onDialog("jinhuo_ts_frm", [&](QDialog* d) {
        return drive(d, [&] {
            // Each field gets a paste it must refuse, then "." and 确定; the field's earlier text is
            // put back before the next one.
            for (const auto& [field, text] :
                 QList<QPair<QString, QString>>{{"sfjine", "-5"}, {"yfjine", "1e16"}, {"zk", "abc"}}) {
                auto* edit = qobject_cast<QLineEdit*>(User::control(d, field));
                const QString before = edit->text();
                User::paste(edit, text);
                // QCOMPARE returns from the function it is in; inside this lambda a failure ends
                // only the lambda, so the loop and the closing cancel still run.
                [&] { QCOMPARE(edit->text(), QString()); }();
                User::typeKeys(edit, ".");
                User::click(d, "RzBitBtn1");
                refusals << home.prompts.lastText();
                User::type(edit, before);
            }
            // After three refused presses of 确定 the prompt is still open and not accepted.
            stayed = d->isVisible() && d->result() != QDialog::Accepted;
            // RzBitBtn2 cancels, so the purchase is never saved.
            User::click(d, "RzBitBtn2");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        // Under option 0 this 确定 always opens the check prompt.
        User::click(w, "RzBitBtn1");
    });
    QCOMPARE(refusals, (QStringList{"请输入正确的实付金额", "请输入正确的应付金额", "请输入正确的折扣"}));
    QVERIFY(stayed);
    for (const char* table : {"jh", "jhc", "gsccmx", "gyhk", "tceshi"})
        QCOMPARE(rows(table), 0);
    QCOMPARE(stock("SP10"), 10.0);
}

void TestPurchase::checkRefusesWhatMoneyCannotHold_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative paid") << 0 << "请输入正确的实付金额";
    QTest::newRow("due beyond money") << 1 << "请输入正确的应付金额";
    QTest::newRow("negative other costs") << 2 << "请输入正确的其它费用";
    QTest::newRow("negative discount") << 3 << "请输入正确的折扣";
    QTest::newRow("negative quantity") << 4 << "请输入正确的数量";
    QTest::newRow("line beyond money") << 5 << "这一行的金额将超过金额的上限9999999999999.9999";
    QTest::newRow("lines add up beyond money") << 6 << "单据的合计金额将超过金额的上限9999999999999.9999";
}

// The save's own check, whoever builds the bill.
void TestPurchase::checkRefusesWhatMoneyCannotHold() {
    QFETCH(int, change);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    Purchase::Bill b = exampleBill();
    // The unchanged example passes, which check reports as an empty string.
    QCOMPARE(Purchase::check(b), QString());
    // The largest amount money can hold.
    const Currency largest = Currency::fromRaw(Currency::MaxRaw);
    switch (change) {
    case 0:
        b.paid = -cash("1");
        break;
    case 1:
        // 1e16 lies above the bound of 9999999999999.9999.
        b.due = Currency::fromDouble(1e16);
        break;
    case 2:
        b.otherCosts = -cash("0.01");
        break;
    case 3:
        b.discount = -0.5;
        break;
    case 4:
        b.lines[0].quantity = -1;
        break;
    case 5:
        // 32 × 1e15 alone exceeds the bound.
        b.lines[0].amount = b.lines[0].price * 1e15;
        break;
    case 6:
        // Each line fits on its own, but two of the largest together do not.
        b.lines[0].amount = b.lines[1].amount = largest;
        break;
    }
    QCOMPARE(Purchase::check(b), message);
}

void TestPurchase::sumsBeyondTheBoundRefused_data() {
    QTest::addColumn<QString>("stored"); // what the shop held before the purchase
    QTest::addColumn<QString>("refusal");
    // The example bill leaves 10 owed, pays 400 and brings 10 towels into 二号仓库.
    QTest::newRow("payable") << "update gy set yucunje = 9999999999995 where bianhao = 'GHS3'"
                             << "供货商的应付金额将超过金额的上限9999999999999.9999";
    // 9999999999999 + the 400 paid passes the bound.
    QTest::newRow("paid") << "update gy set jiesuanje = 9999999999999 where bianhao = 'GHS3'"
                          << "供货商的已付金额将超过金额的上限9999999999999.9999";
    // 9999999999995 + the 10 towels bought passes the quantity bound.
    QTest::newRow("stock") << "update kc set kcshuliang = 9999999999995 where spbianhao = 'SP10'"
                           << "商品“毛巾”在仓库“二号仓库”的库存数量将超过数量的上限9999999999999.9999";
}

// A balance or stock the purchase would take beyond the bound is refused where
// it is summed, naming it; nothing of the purchase is written.
void TestPurchase::sumsBeyondTheBoundRefused() {
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    TestHome home;
    setUp();
    dm->ExecSQL(stored);
    QString told;
    try {
        // The refusal comes as a RecordEdit::Refused exception; if none is thrown, told stays
        // empty and the comparison fails.
        Purchase::save(exampleBill());
    } catch (const RecordEdit::Refused& refused) {
        told = refused.message();
    }
    QCOMPARE(told, refusal);
    for (const char* table : {"jh", "jhc", "gsccmx", "gyhk"})
        QCOMPARE(rows(table), 0);
    // No balance was written that reached 10000000000000.
    QCOMPARE(
        dm->Scalar("select count(*) from gy where yucunje = 10000000000000 or jiesuanje = 10000000000000")
            .toInt(),
        0);
}

// A PC restores a backup while another has a purchase on screen: that one
// saves it into the restored database as if nothing had happened.
void TestPurchase::savesAfterRestoreOnAnotherPc() {
    TestHome home;
    setUp();
    const QString backup = home.path("qmsoft.dat");
    // The backup is taken before the rename below, so restoring it brings back the name 毛巾.
    QVERIFY(Db::copyDatabase(dm->ADOConnection1(), backup, nullptr));
    dm->ExecSQL("update sp set mingcheng = '旧毛巾' where bianhao = 'SP10'"); // undone by the restore
    // The restore runs in another process after the scan and before the save.
    buyOneTowel(home, [&] {
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {RestoreArg, home.dir(), backup});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.readAllStandardOutput().trimmed(), QByteArray("restored"));
    });
    QCOMPARE(rows("jh"), 1);
    // 10 + 1: the save went into the restored database.
    QCOMPARE(stock("SP10"), 11.0);
    QCOMPARE(dm->Scalar("select mingcheng from sp where bianhao = 'SP10'").toString(), QString("毛巾"));
    QVERIFY(QFileInfo::exists(home.path("txl.mdb.old"))); // the database as it was before
}

// A backup made by a version without the purchase's document number and the
// goods' category key: once restored, a purchase saves.
void TestPurchase::savesAfterRestoringOlderBackup() {
    TestHome home;
    // No setUp yet: the backup is restored into the empty home first.
    const QString backup = home.path("old.dat");
    // The second list names jh.djh and sp.spfl, the document number and category key the older
    // version lacks.
    OldDatabase::make(backup, {"spfl", "kcpd", "tceshi"}, {"jh.djh", "jh.id", "sp.spfl", "sp.id"});
    QString why;
    QVERIFY2(DbBackup::restore(backup, &why), qPrintable(why));
    // setUp runs on the restored database.
    setUp();
    buyOneTowel(home, [] {});
    // The purchase got a number of station 1.
    QCOMPARE(rows("jh", "djh like 'JH1%'"), 1);
    QCOMPARE(stock("SP10"), 11.0);
}

int main(int argc, char** argv) {
    // Child mode needs exactly four arguments with the restore switch first.
    if (argc == 4 && qstrcmp(argv[1], RestoreArg) == 0) {
        QApplication app(argc, argv);
        return restoreOnAnotherPc(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TestPurchase t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_purchase.moc"
