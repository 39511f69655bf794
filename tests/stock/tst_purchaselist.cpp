// The purchase list, the purchase view and the delete with its reversal.

#include "core/ui/linemodel.h"
#include "core/ui/windowkinds.h"
#include "otherpc.h"
#include "purchasefixture.h"
#include "stock/jinhuo_ck.h"
#include "stock/purchase.h"
#include "stock/xiangxijh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace PurchaseFixture;

namespace {
// Two purchases: SP10 from GHS3 into CK2 today (paid 300 of 320), and SP11
// from GHS4 into CK1 the day before (paid in full).
QStringList twoPurchases() {
    dm->EnsureStationNo();
    Purchase::Bill a;
    a.number = "JH1" + QString("2403090001");
    a.ownNumber = "A-7";
    a.supplier = "GHS3";
    a.supplierName = "华联供货";
    a.warehouse = "CK2";
    a.staff = "YWY1";
    a.due = cash("320");
    a.paid = cash("300");
    a.date = Day;
    a.lines = {{"SP10", cash("32"), 10, 1, cash("320"), {}}};
    return twoDocuments(SupplierDoc::PurchaseKind, a, {"SP11", cash("20"), 2, 1, cash("40"), {}},
                        [](const Purchase::Bill& bill) { return Purchase::save(bill); });
}
} // namespace

class TestPurchaseList : public QObject {
    Q_OBJECT
  private slots:
    void queriesAndPrints();
    void viewShowsThePurchase();
    void viewOpenedByOtherWindows();
    void deleteFromTheList();
    void failedDeleteSaysSo();
    void deleteOfAPurchaseGoneIsTold();
    void oldRowsWithNullAmounts();
    void deleteWithoutStockRow();
};

// The default list shows only today's purchases, so of the two it holds just serials[0], with the
// supplier, warehouse and staff shown by name rather than by code.
void TestPurchaseList::queriesAndPrints() {
    TestHome home;
    setUp();
    const QStringList serials = twoPurchases();
    withList<Tjinhuo_ck_frm>(home, "jinhuo_ck_frm", [&](Tjinhuo_ck_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QCOMPARE(listed(grid), QStringList{serials[0]}); // today
        QCOMPARE(grid->value(0, "czkh").toString(), QString("华联供货"));
        QCOMPARE(grid->value(0, "czck").toString(), QString("二号仓库"));
        QCOMPARE(grid->value(0, "czywy").toString(), QString("张三"));
        QCOMPARE(grid->caption("qkjine"), QString("单据原始欠款"));

        // From a year back, typed after a click on the year of 从.
        User::clickText(w->DateTimePicker1, 2);
        User::keyboard("2023-03-08");
        User::keyboard(Qt::Key_Tab);
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(grid).size(), 2);
        QCOMPARE(grid->footerSum("sfjine"), cash("340"));
        QCOMPARE(grid->footerText("liushuihao"), QString("合计："));

        // Filters combine: GHS4 alone leaves serials[1], GHS4 with 二号仓库 leaves nothing because
        // that purchase went into CK1, and clearing the supplier leaves the CK2 purchase
        // serials[0].
        Picker::setChoice(w->ghshang, "远方商行", "GHS4");
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(grid), QStringList{serials[1]});
        User::choose(w, "RzComboBox1", "二号仓库");
        User::click(w, "RzBitBtn3");
        QVERIFY(listed(grid).isEmpty());
        User::click(w->SpeedButton1); // supplier cleared
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(grid), QStringList{serials[0]});

        // The printout takes the dates from the range typed above and its dataset holds only the
        // one row the filters left.
        User::click(w, "RzBitBtn2");
        QCOMPARE(w->LastPrintout.templateName(), QString("report/进货列表"));
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("从： 2023-03-08"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString("到： 2024-03-09"));
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 1);

        // 全部 lists both purchases although 二号仓库 is still chosen, and its printout shows 全部日期 with
        // an empty end date.
        User::click(w, "RzBitBtn1"); // 全部
        QCOMPARE(listed(grid).size(), 2);
        User::click(w, "RzBitBtn2");
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("全部日期"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString());
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 2);
    });
}

void TestPurchaseList::viewShowsThePurchase() {
    TestHome home;
    setUp();
    const QStringList serials = twoPurchases();
    bool viewed = false;
    // The handler is registered before N1 is triggered, since the view opens as a dialog and is
    // answered by its name.
    home.prompts.onDialog("xiangxijh_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* v = static_cast<Txiangxijh_frm*>(d);
            QCOMPARE(v->DocSerial, serials[0]);
            QCOMPARE(v->ck->text(), QString("二号仓库"));
            QCOMPARE(v->ghshang->text(), QString("华联供货"));
            QCOMPARE(v->bianhao->text(), QString("JH12403090001"));
            QCOMPARE(v->zbianhao->text(), QString("A-7"));
            QCOMPARE(v->DateTimePicker2->date(), Day);
            QCOMPARE(v->ywy->text(), QString("张三"));
            QCOMPARE(v->yfjine->text(), QString("320.00"));
            QCOMPARE(v->sfjine->text(), QString("300.00"));
            // 20.00 is the unpaid part, 320 due minus 300 paid.
            QCOMPARE(v->RzDBLabel1->text(), QString("20.00"));
            QVERIFY(!v->RzCheckBox1->isChecked());
            QCOMPARE(v->DBGridEh1->rowCountShown(), 1);
            QCOMPARE(v->DBGridEh1->value(0, "spmingcheng").toString(), QString("毛巾"));
            QCOMPARE(v->DBGridEh1->caption("spdanwei"), QString("商品单位"));
            QCOMPARE(v->DBGridEh1->footerSum("xjjine"), cash("320"));
            User::click(d, "RzBitBtn1"); // 打印
            QCOMPARE(v->LastPrintout.dataset("frxDBDatasetc")->rowCount(), 1);
            QCOMPARE(v->LastPrintout.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("320")));
            viewed = true;
            User::click(d, "RzBitBtn2"); // 返回
        });
    });
    withList<Tjinhuo_ck_frm>(home, "jinhuo_ck_frm", [&](Tjinhuo_ck_frm* w) {
        w->DBGridEh1->selectRow(0);
        User::trigger(w->N1);
    });
    // Fails if N1 never opened the view, because only the handler sets viewed.
    QVERIFY(viewed);
}

void TestPurchaseList::viewOpenedByOtherWindows() {
    TestHome home;
    setUp();
    const QStringList serials = twoPurchases();
    QString shown = "none";
    home.prompts.onDialog("xiangxijh_frm", [&](QDialog* d) {
        auto* v = static_cast<Txiangxijh_frm*>(d);
        shown = v->ghshang->text() + "/" + QString::number(v->DBGridEh1->rowCountShown());
        // The dialog is rejected at once; only its supplier text and shown row count are recorded,
        // as "supplier/rows".
        return int(QDialog::Rejected);
    });
    // The fund ledger and the supplier ledger preset the serial.
    Windows::open(Windows::PurchaseView, nullptr, serials[1]);
    QCOMPARE(shown, QString("远方商行/1"));
    // An unknown serial still opens the view, but empty: no supplier and 0 rows give "/0".
    Windows::open(Windows::PurchaseView, nullptr, "JH404");
    QCOMPARE(shown, QString("/0")); // no such purchase: empty

    // A double-click on the purchase's row of the fund-movement enquiry.
    shown = "none";
    bool found = false;
    home.prompts.onDialog("gsccmx_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        User::click(d, "RzBitBtn3"); // 全部
        found = grid->locate("lsh", serials[1]);
        // The grid's double-click slot is called by name on the row located above.
        QMetaObject::invokeMethod(d, "DBGridEh1DblClick");
        return int(QDialog::Rejected);
    });
    Windows::open("gsccmx_frm");
    QVERIFY(found);
    QCOMPARE(shown, QString("远方商行/1"));
}

void TestPurchaseList::deleteFromTheList() {
    TestHome home;
    setUp();
    const QStringList serials = twoPurchases();
    // The fixture holds 10 of SP10 and the purchase added 10.
    QCOMPARE(stock("SP10"), 20.0);
    withList<Tjinhuo_ck_frm>(home, "jinhuo_ck_frm", [&](Tjinhuo_ck_frm* w) {
        w->DBGridEh1->selectRow(0);
        // The queued No declines the confirmation, so both purchases stay.
        home.prompts.answers.enqueue(QMessageBox::No);
        User::trigger(w->N2);
        QCOMPARE(home.prompts.lastText(), QString("确实要删除所选中的数据么?"));
        QCOMPARE(home.prompts.shown.last().caption, QString("提示框"));
        QCOMPARE(rows("jh"), 2);

        // The delete reverses the purchase: stock 20 goes back to 10, and the average (20 × 31 −
        // 10 × 32) / 10 = 30; GHS3's yucunje goes from 70 back to 50.
        User::trigger(w->N2); // Yes
        QVERIFY(w->DBGridEh1->isEmpty());
        QCOMPARE(rows("jh"), 1);
        QCOMPARE(rows("jhc", "liushuihao = ?", {serials[0]}), 0);
        QCOMPARE(stock("SP10"), 10.0);
        QCOMPARE(average("SP10"), cash("30"));
        QCOMPARE(rows("gsccmx"), 1);
        QCOMPARE(rows("gyhk"), 0);
        QCOMPARE(money(dm->Scalar("select yucunje from gy where bianhao = 'GHS3'")), cash("50"));

        // On an empty list 删除 does nothing, not even ask.
        home.prompts.clear();
        User::trigger(w->N2);
        User::trigger(w->N1);
        QVERIFY(home.prompts.texts().isEmpty());
        QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    });
    // SP11 went into CK1, so its stock there tells whether the second purchase was touched.
    QCOMPARE(stock("SP11", "CK1"), 2.0); // the other purchase untouched
}

void TestPurchaseList::failedDeleteSaysSo() {
    TestHome home;
    setUp();
    const QString serial = twoPurchases().first();
    // Any delete from gyhk now aborts, so the delete fails partway; the checks below show every
    // earlier step undone: both purchases, stock 20, average 31 and yucunje 70.
    dm->ExecSQL("create trigger keep_ledger before delete on gyhk begin select raise(abort, 'locked'); end");
    withList<Tjinhuo_ck_frm>(home, "jinhuo_ck_frm", [&](Tjinhuo_ck_frm* w) {
        w->DBGridEh1->selectRow(0);
        User::trigger(w->N2);
        QVERIFY(home.prompts.lastText().startsWith("删除失败"));
        QCOMPARE(listed(w->DBGridEh1), QStringList{serial});
    });
    QCOMPARE(rows("jh"), 2);
    QCOMPARE(stock("SP10"), 20.0);
    QCOMPARE(average("SP10"), cash("31"));
    QCOMPARE(money(dm->Scalar("select yucunje from gy where bianhao = 'GHS3'")), cash("70"));
}

// Another PC deleted the purchase while the list still shows it: 删除 here
// says so and reverses nothing a second time.
void TestPurchaseList::deleteOfAPurchaseGoneIsTold() {
    TestHome home;
    setUp();
    const QString serial = twoPurchases().first();
    withList<Tjinhuo_ck_frm>(home, "jinhuo_ck_frm", [&](Tjinhuo_ck_frm* w) {
        w->DBGridEh1->selectRow(0);
        // The head and its lines go behind the list's back, with the row still selected in the
        // grid.
        OtherPc::exec("delete from jh where liushuihao = ?", {serial});
        OtherPc::exec("delete from jhc where liushuihao = ?", {serial});
        User::trigger(w->N2);
        QVERIFY(w->DBGridEh1->isEmpty());
    });
    // The confirmation is still asked before the missing record is found; stock 20 and average 31
    // show no second reversal.
    QCOMPARE(home.prompts.texts(), (QStringList{"确实要删除所选中的数据么?", "记录已不存在"}));
    QCOMPARE(stock("SP10"), 20.0);
    QCOMPARE(average("SP10"), cash("31"));
}

void TestPurchaseList::oldRowsWithNullAmounts() {
    TestHome home;
    setUp();
    // A purchase written by an older program: amounts, costs and discount left Null.
    oldDocument(SupplierDoc::PurchaseKind, "JH77");
    // Purchase::remove returns true on success and false when the purchase is not there, as the
    // last check shows.
    QVERIFY(Purchase::remove("JH77"));
    QCOMPARE(rows("jh"), 0);
    QCOMPARE(stock("SP10"), 6.0);
    QSqlQuery g = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = 'GHS3'");
    QVERIFY(g.next());
    // The Null amounts come back as a default Currency while yucunje reads 50.
    QCOMPARE(money(g.value(0)), Currency());
    QCOMPARE(money(g.value(1)), cash("50"));
    QCOMPARE(money(g.value(2)), Currency());
    // The query is finished before the next remove runs.
    g.finish();
    QVERIFY(!Purchase::remove("JH77")); // gone
}

void TestPurchaseList::deleteWithoutStockRow() {
    TestHome home;
    setUp();
    const QString serial = twoPurchases().at(1);
    // With SP11's stock row gone, the delete takes its 2 units from nothing and leaves −2 in CK1.
    dm->ExecSQL("delete from kc where spbianhao = 'SP11'"); // cleaned up by the stock list
    QVERIFY(Purchase::remove(serial));
    QCOMPARE(stock("SP11", "CK1"), -2.0);
}

QTEST_MAIN(TestPurchaseList)
#include "tst_purchaselist.moc"
