// The list of returns to suppliers, the return view and the delete with its
// reversal.

#include "core/ui/linemodel.h"
#include "core/ui/windowkinds.h"
#include "filereaders.h"
#include "finance/ghshkmx.h"
#include "returnfixture.h"
#include "stock/gsth_ck.h"
#include "stock/gsth_xx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

using namespace ReturnFixture;

namespace {
// Two returns: the worked example from GHS3 out of CK2 today, and SP16 to
// GHS4 out of CK1 the day before (received in full).
QStringList twoReturns() {
    dm->EnsureStationNo();
    SupplierReturn::Bill a = exampleBill();
    a.ownNumber = "R-7";
    return twoDocuments(SupplierDoc::ReturnKind, a, {"SP16", cash("40"), 2, 1, cash("80"), {}, cash("40")},
                        [](const SupplierReturn::Bill& bill) { return SupplierReturn::save(bill); });
}
} // namespace

// Each slot below builds its own TestHome and calls setUpShop before saving anything, and the
// expected balances and stock counts are read against that starting data.
class TestSupplierReturnList : public QObject {
    Q_OBJECT
  private slots:
    void queriesAndPrints();
    void viewShowsTheReturn();
    void viewOpenedByTheLedgers();
    void deleteFromTheList();
    void failedDeleteSaysSo();
    void oldRowsWithNullAmounts();
    void deleteWithoutStockRow();
};

// The list opens filtered to today's date, so at first only the worked example is listed. The
// serial of the day-before return shows up only once the start date is moved back.
void TestSupplierReturnList::queriesAndPrints() {
    TestHome home;
    setUpShop();
    const QStringList serials = twoReturns();
    withList<Tgsth_ck_frm>(home, "gsth_ck_frm", [&](Tgsth_ck_frm* w) {
        QCOMPARE(w->windowTitle(), QString("公司退货列表"));
        DataGrid* grid = w->DBGridEh1;
        // serials[0] is the worked example and serials[1] the SP16 return to GHS4. Every test in
        // this file indexes the list from twoReturns that way.
        QCOMPARE(listed(grid), QStringList{serials[0]}); // today
        QCOMPARE(grid->fields(),
                 (QStringList{"liushuihao", "riqi", "czkh", "czck", "czywy", "zjine", "zhekou", "yfjine",
                              "sfjine", "qkjine", "zshuliang", "zddanjuhao", "qita", "djh"}));
        QCOMPARE(grid->caption("yfjine"), QString("应收金额"));
        QCOMPARE(grid->caption("sfjine"), QString("实收金额"));
        QCOMPARE(grid->value(0, "czkh").toString(), QString("华联供货"));
        QCOMPARE(grid->value(0, "czck").toString(), QString("二号仓"));
        QCOMPARE(grid->value(0, "czywy").toString(), QString("张三"));

        // Widening the range by one day brings in the day-before return. The footer sums then add
        // up both rows. sfjine 200 is the example's 120 plus 80 from the SP16 return. qkjine 30
        // and qita 10 come from the example alone, since the other return was received in full.
        User::type(w->DateTimePicker1, Day.addDays(-1).toString("yyyy-MM-dd"));
        User::click(w, "RzBitBtn3"); // 查询
        QCOMPARE(listed(grid).size(), 2);
        QCOMPARE(grid->footerText("liushuihao"), QString("合计："));
        QCOMPARE(grid->footerSum("sfjine"), cash("200"));
        QCOMPARE(grid->footerSum("qkjine"), cash("30"));
        QCOMPARE(grid->footerSum("qita"), cash("10"));

        // The filters combine. Supplier GHS4 leaves only its return. Adding warehouse 二号仓 empties
        // the list, because that return left CK1. Clearing the supplier with SpeedButton1 keeps
        // the warehouse filter, so only the CK2 example remains.
        Picker::setChoice(w->ghshang, "远方商行", "GHS4");
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(grid), QStringList{serials[1]});
        User::choose(w, "RzComboBox1", "二号仓");
        User::click(w, "RzBitBtn3");
        QVERIFY(listed(grid).isEmpty());
        User::click(w->SpeedButton1); // supplier cleared
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(grid), QStringList{serials[0]});

        // The printout follows the filters in force when it is printed: the two-day range in its
        // date variables and the single listed row in frxDBDataset1.
        User::click(w, "RzBitBtn2"); // 打印
        QCOMPARE(w->LastPrintout.templateName(), QString("report/公司退货列表"));
        QVERIFY(w->LastPrintout.templateExists());
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("从： 2024-03-08"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString("到： 2024-03-09"));
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 1);

        // 全部 lists both returns even though 二号仓 is still chosen. The printout then names no range:
        // 全部日期 as the start and an empty end.
        User::click(w, "RzBitBtn1"); // 全部
        QCOMPARE(listed(grid).size(), 2);
        User::click(w, "RzBitBtn2");
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("全部日期"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString());
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 2);
    });
}

void TestSupplierReturnList::viewShowsTheReturn() {
    TestHome home;
    setUpShop();
    const QStringList serials = twoReturns();
    bool viewed = false;
    // The handler is registered before the list opens. It drives gsth_xx_frm when N1 opens it on
    // the selected row, and sets viewed only after every check inside has run.
    home.prompts.onDialog("gsth_xx_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* v = static_cast<Tgsth_xx_frm*>(d);
            QCOMPARE(v->windowTitle(), QString("公司退货单查看"));
            QCOMPARE(v->DocSerial, serials[0]);
            QCOMPARE(v->ck->text(), QString("二号仓"));
            QCOMPARE(v->ghshang->text(), QString("华联供货"));
            // The expected bill number embeds StationNo, which is why twoReturns ensures a station
            // number before saving.
            QCOMPARE(v->bianhao->text(), "GSTH" + QString::number(StationNo) + "2403090001");
            QCOMPARE(v->zbianhao->text(), QString("R-7"));
            QCOMPARE(v->DateTimePicker2->date(), Day);
            QCOMPARE(v->ywy->text(), QString("张三"));
            QCOMPARE(v->CaptionOf(v->yfjine)->text(), QString("应收金额："));
            QCOMPARE(v->CaptionOf(v->sfjine)->text(), QString("实收金额："));
            QCOMPARE(v->yfjine->text(), QString("150.00"));
            QCOMPARE(v->sfjine->text(), QString("120.00"));
            QCOMPARE(v->qita->text(), QString("10.00"));
            // The owing label is derived from the head: 150 due minus 120 received gives 30. This
            // matches the qkjine footer of the list.
            QCOMPARE(v->RzDBLabel1->text(), QString("30.00"));
            QVERIFY(!v->RzCheckBox1->isChecked());
            DataGrid* lines = v->DBGridEh1;
            QCOMPARE(lines->rowCountShown(), 2);
            QCOMPARE(lines->value(1, "spmingcheng").toString(), QString("牙刷"));
            QCOMPARE(lines->fields(),
                     (QStringList{"spmingcheng", "spguige", "spxinghao", "spyanse", "danjia", "zhekou",
                                  "shuliang", "xjjine", "xh", "zbianhao", "spdanwei"}));
            QCOMPARE(lines->caption("danjia"), QString("单价"));
            QCOMPARE(lines->caption("xh"), QString("计算规格"));
            QCOMPARE(lines->caption("spdanwei"), QString("单位"));
            // The two lines sum to the head's 150 due, with 6 pieces in all.
            QCOMPARE(lines->footerSum("xjjine"), cash("150"));
            QCOMPARE(lines->footerSum("shuliang"), cash("6"));
            User::click(d, "RzBitBtn1"); // 打印
            QCOMPARE(v->LastPrintout.templateName(), QString("report/进货退货单"));
            QCOMPARE(v->LastPrintout.dataset("frxDBDatasetc")->rowCount(), 2);
            // The amount-in-words variable is built from the 150 due by Tdm::MoneyToChinese, so it
            // follows that function's wording.
            QCOMPARE(v->LastPrintout.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("150")));
            // The printed bill's text layer reads as its page: the number whole, the sheet named after it.
            const QString pdf = home.path("return.pdf"), xlsx = home.path("return.xlsx");
            QVERIFY(v->LastPrintout.exportPdf(pdf) && v->LastPrintout.exportXlsx(xlsx));
            QVERIFY2(FileReaders::pdfText(pdf).contains(v->bianhao->text()), qPrintable(v->bianhao->text()));
            QCOMPARE(FileReaders::sheetNames(xlsx), QStringList{"进货退货单 " + v->bianhao->text()});
            // The head amounts are numbers in the sheet, as the lines are.
            QStringList head;
            // Each sheet row is scanned for a head caption cell, and the cell after it is recorded
            // as number or text. The bound i + 1 < row.size() keeps that neighbour inside the row.
            for (const auto& row : FileReaders::sheetRows(xlsx))
                for (int i = 0; i + 1 < row.size(); ++i)
                    if (row[i].text == "应收金额：" || row[i].text == "实收金额：" ||
                        row[i].text == "其它费用：")
                        head << row[i].text + (row[i + 1].number ? " number " : " text ") + row[i + 1].text;
            QCOMPARE(head,
                     QStringList({"应收金额： number 150", "实收金额： number 120", "其它费用： number 10"}));
            viewed = true;
            User::click(d, "RzBitBtn2"); // 返回
        });
    });
    withList<Tgsth_ck_frm>(home, "gsth_ck_frm", [&](Tgsth_ck_frm* w) {
        // Row 0 is the worked example, the only row listed before any query.
        w->DBGridEh1->selectRow(0);
        User::trigger(w->N1);
    });
    // This fails if N1 never opened the view, because the handler's checks would then never have
    // run.
    QVERIFY(viewed);
}

void TestSupplierReturnList::viewOpenedByTheLedgers() {
    TestHome home;
    setUpShop();
    const QStringList serials = twoReturns();
    QString shown = "none";
    // The handler only records what the view shows, as supplier text and line count, and closes it
    // at once. That lets one handler serve the direct open and both ledger double-clicks.
    home.prompts.onDialog("gsth_xx_frm", [&](QDialog* d) {
        auto* v = static_cast<Tgsth_xx_frm*>(d);
        shown = v->ghshang->text() + "/" + QString::number(v->DBGridEh1->rowCountShown());
        return int(QDialog::Rejected);
    });
    // Opening the view with a serial that matches no return still shows the dialog. It is empty:
    // no supplier and zero lines.
    Windows::open(Windows::SupplierReturnView, nullptr, "GSTH404");
    QCOMPARE(shown, QString("/0")); // no such return: empty

    // A double-click on the return's row of the fund-movement enquiry.
    bool found = false;
    // The fund-movement enquiry is widened with 全部 so the day-before return is listed. It is then
    // found by its lsh, and the grid's double-click slot is invoked by name. That opens the view
    // handled above.
    home.prompts.onDialog("gsccmx_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        User::click(d, "RzBitBtn3"); // 全部
        found = grid->locate("lsh", serials[1]);
        QMetaObject::invokeMethod(d, "DBGridEh1DblClick");
        return int(QDialog::Rejected);
    });
    Windows::open("gsccmx_frm");
    QVERIFY(found);
    // 远方商行/1 means GHS4's return was shown with its single SP16 line.
    QCOMPARE(shown, QString("远方商行/1"));

    // The supplier ledger's row of the worked example.
    shown = "none";
    found = false;
    // In the supplier ledger the return is found through the caozuo column, which holds the
    // return's serial.
    home.prompts.onDialog("ghshkmx_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        found = grid->locate("caozuo", serials[0]);
        QMetaObject::invokeMethod(d, "DBGridEh1DblClick");
        return int(QDialog::Rejected);
    });
    // The party is set in the callback before the ledger shows, so its rows are those of GHS3, the
    // worked example's supplier.
    Windows::open("ghshkmx_frm", nullptr,
                  [](QDialog* d) { static_cast<Tghshkmx_frm*>(d)->setParty("GHS3"); });
    QVERIFY(found);
    QCOMPARE(shown, QString("华联供货/2"));
}

void TestSupplierReturnList::deleteFromTheList() {
    TestHome home;
    setUpShop();
    otherDocumentRows();
    const QStringList serials = twoReturns();
    // The balances and stock are read after both returns are saved, so the values after the delete
    // can be compared against these.
    QCOMPARE(balances(), QString("280/20/0"));
    QCOMPARE(stock("SP10"), 17.0);
    withList<Tgsth_ck_frm>(home, "gsth_ck_frm", [&](Tgsth_ck_frm* w) {
        w->DBGridEh1->selectRow(0);
        // The queued No is taken by the confirmation. Both gsth heads still exist afterwards, so a
        // refused confirmation deletes nothing.
        home.prompts.answers.enqueue(QMessageBox::No);
        User::trigger(w->N2);
        QCOMPARE(home.prompts.lastText(), QString("确实要删除所选中的数据么?"));
        QCOMPARE(home.prompts.shown.last().caption, QString("提示框"));
        QCOMPARE(rows("gsth"), 2);

        User::trigger(w->N2); // Yes
        QVERIFY(w->DBGridEh1->isEmpty());
        // The head and all its gsthc lines go together, while the other return's head stays.
        QCOMPARE(rows("gsth"), 1);
        QCOMPARE(rows("gsthc", "liushuihao = ?", {serials[0]}), 0);
    });
    // GHS3 back where it was: the netting turns qiankuanje −30 back into yucunje.
    QCOMPARE(balances(), QString("400/50/0"));
    // SP10 goes from 17 back to 20, so the delete puts back the 3 the example returned. The
    // average price returns to 32.
    QCOMPARE(stock("SP10"), 20.0);
    QCOMPARE(stock("SP11"), 2.0);
    QCOMPARE(average("SP10"), cash("32"));
    // Only its own journal rows are gone.
    QCOMPARE(rows("gsccmx", "lsh = ?", {serials[0]}), 0);
    // The three gsccmx rows left and the gyhk row of GSTH999 come from otherDocumentRows and the
    // SP16 return, none from the deleted example.
    QCOMPARE(rows("gsccmx"), 3);
    QCOMPARE(rows("gyhk"), 1);
    QCOMPARE(rows("gyhk", "caozuo = 'GSTH999'"), 1);
    // The SP16 stock in CK1 and GHS4's balance keep the values the SP16 return gave them.
    QCOMPARE(stock("SP16", "CK1"), 3.0); // the other return untouched
    QCOMPARE(balances("GHS4"), QString("-80/0/0"));
}

void TestSupplierReturnList::failedDeleteSaysSo() {
    TestHome home;
    setUpShop();
    const QString serial = twoReturns().first();
    // The SQLite trigger aborts any delete on gyhk, so the removal fails after it has started. The
    // checks after the window show that stock and balances are left as they were before the
    // attempt.
    dm->ExecSQL("create trigger keep_ledger before delete on gyhk begin select raise(abort, 'locked'); end");
    withList<Tgsth_ck_frm>(home, "gsth_ck_frm", [&](Tgsth_ck_frm* w) {
        w->DBGridEh1->selectRow(0);
        User::trigger(w->N2);
        // The failure message starts with 删除失败： and carries the database error text, here the
        // trigger's 'locked'.
        QVERIFY2(home.prompts.lastText().startsWith("删除失败："), qPrintable(home.prompts.lastText()));
        QVERIFY(home.prompts.lastText().contains("locked"));
        QCOMPARE(listed(w->DBGridEh1), QStringList{serial});
    });
    QCOMPARE(rows("gsth"), 2);
    QCOMPARE(stock("SP10"), 17.0);
    QCOMPARE(balances(), QString("280/20/0"));
}

void TestSupplierReturnList::oldRowsWithNullAmounts() {
    TestHome home;
    setUpShop();
    // A return written by an older program: amounts and discount left Null.
    oldDocument(SupplierDoc::ReturnKind, "GSTH77");
    QVERIFY(SupplierReturn::remove("GSTH77"));
    QCOMPARE(rows("gsth") + rows("gsthc"), 0);
    QCOMPARE(stock("SP10"), 24.0);
    QCOMPARE(balances(), QString("400/50/0"));
}

void TestSupplierReturnList::deleteWithoutStockRow() {
    TestHome home;
    setUpShop();
    const QString serial = twoReturns().at(1);
    // With SP16's stock rows gone, the reversal has no row to add to. It still succeeds and leaves
    // CK1 at 2, the quantity that return took.
    dm->ExecSQL("delete from kc where spbianhao = 'SP16'"); // cleaned up by the stock list
    QVERIFY(SupplierReturn::remove(serial));
    QCOMPARE(stock("SP16", "CK1"), 2.0);
}

QTEST_MAIN(TestSupplierReturnList)
#include "tst_supplierreturnlist.moc"
