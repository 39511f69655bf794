// The sales view (from the sales list and from the fund-movement enquiry), the
// view of old customer returns and the price history.

#include "core/ui/b_xx.h"
#include "core/ui/windowkinds.h"
#include "sales/khth_xx.h"
#include "sales/lssj.h"
#include "sales/xs_ck.h"
#include "sales/xs_ckxx.h"
#include "savedsalefixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace SavedSaleFixture;

namespace {
// Opens the sales list, makes the sale's row current and chooses 查看.
void viewFromList(TestHome& home, const QString& serial) {
    // Registered before the list opens, so it runs while Windows::open shows the list. It makes
    // current the row whose liushuihao is serial and fires N1. The view that N1 opens is answered
    // by the handler the caller registered for xs_ckxx_frm.
    home.prompts.onDialog("xs_ck_frm", [&](QDialog* d) {
        auto* w = static_cast<Txs_ck_frm*>(d);
        w->DBGridEh1->selectViewRow(rowOf(w->DBGridEh1, "liushuihao", serial));
        User::trigger(w->N1);
        // Rejecting closes the list once the view has come and gone, so Windows::open returns and
        // the caller can check what its view handler recorded.
        return int(QDialog::Rejected);
    });
    Windows::open("xs_ck_frm");
}

QString captionOf(Txs_ckxx_frm* v, QWidget* field) {
    // The label the view pairs with a field; its text changes with the document kind, e.g. 应收金额 on
    // a sale against 应付金额 on a customer return.
    return v->CaptionOf(field)->text();
}

// What a view shows of its document, in one line.
QString shown(QDialog* d) {
    // Casts to TB_xx_frm so the same helper reads any view built on it. A view with no document
    // yields "//0": both texts are empty and no row is shown.
    auto* v = static_cast<TB_xx_frm*>(d);
    return v->bianhao->text() + "/" + v->ghshang->text() + "/" +
           QString::number(v->DBGridEh1->rowCountShown());
}

void addCustomerReturn() {
    // The head of customer return TH7 for KH6. Two of SP11 at 20 with discount 0.95 make a due of
    // 38, of which 30 is paid and 8 is left as qkjine.
    dm->ExecSQL(
        "insert into th (liushuihao, zddanjuhao, riqi, khbianhao, ckbianhao, jbywybianhao, yfjine, sfjine, "
        "zhekou, qkjine, qita, beizhu, gscc, chae) values ('TH7', 'R-7', '2009-05-01', 'KH6', 'CK1', "
        "'YWY1', 38, 30, 0.95, 8, 0, '旧退货', 'KH0', '优惠')");
    // The single line that matches the head: 20 × 2 × 0.95 = 38.
    dm->ExecSQL("insert into thc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine) values "
                "('TH7', 'SP11', 'CK1', 20, 2, 0.95, 38)");
    // The fund movement points at TH7 through gl 'th' and lsh; it is the row the enquiry's
    // double-click opens in customerReturnView. Its amount is the 30 paid, written as -30.
    dm->ExecSQL("insert into gsccmx (kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq) values ('现金流', -30, "
                "'客户退货', 'YWY1', '赵六', 'th', 'TH7', '2024-03-09')");
}
} // namespace

// Each slot builds its own TestHome and calls setUp() before its checks.
class TestSalesViews : public QObject {
    Q_OBJECT
  private slots:
    void viewOfTheWorkedSale();
    void viewOfAReturnBill();
    void viewExports();
    void excelExportNamedAsAnOldWorkbook();
    void viewFromTheFundEnquiry();
    void customerReturnView();
    void priceHistory();
};

void TestSalesViews::viewOfTheWorkedSale() {
    TestHome home;
    setUp();
    bool viewed = false;
    // Registered before the list opens, because the view is shown from inside the list's handler.
    home.prompts.onDialog("xs_ckxx_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* v = static_cast<Txs_ckxx_frm*>(d);
            QCOMPARE(v->windowTitle(), QString("销售单查看"));
            // DocSerial holds the liushuihao XS123, while bianhao shows the document number.
            QCOMPARE(v->DocSerial, QString("XS123"));
            QCOMPARE(v->ck->text(), QString("二号仓库"));
            QCOMPARE(v->bianhao->text(), QString("XS12403090001"));
            QCOMPARE(v->zbianhao->text(), QString("Z-XS123"));
            QCOMPARE(captionOf(v, v->ghshang), QString("会员："));
            QCOMPARE(v->ghshang->text(), QString("王五"));
            QCOMPARE(v->DateTimePicker2->date(), Day);
            QCOMPARE(v->ywy->text(), QString("张三"));
            QCOMPARE(captionOf(v, v->yfjine), QString("应收金额："));
            // Due 90, received 90 and change 0. The 现金结账 60 plus the zdyouhui 30 make up the 90.
            QCOMPARE(v->yfjine->text(), QString("90.00"));
            QCOMPARE(captionOf(v, v->sfjine), QString("实收金额："));
            QCOMPARE(v->sfjine->text(), QString("90.00"));
            QCOMPARE(captionOf(v, v->qita), QString("找零金额："));
            QCOMPARE(v->qita->text(), QString("0.00"));
            QCOMPARE(captionOf(v, v->qkjine), QString("此单优惠："));
            QCOMPARE(captionOf(v, v->gscc), QString("现金结账："));
            QCOMPARE(v->gscc->text(), QString("60.00"));
            QCOMPARE(v->zdyouhui->text(), QString("30.00"));
            QCOMPARE(v->jifen->text(), QString("6"));
            // The zdyouhui and points fields can be reached on a sale view; customerReturnView
            // checks that they are hidden on a return.
            QVERIFY(User::reachable(v->zdyouhui) && User::reachable(v->jifen));
            // zk is hidden on a sale view; on the return view it shows the discount 0.95.
            QVERIFY(!v->zk->isVisible());
            // An empty RzLabel13 and an unchecked RzCheckBox1 mark a plain sale; viewOfAReturnBill
            // checks the opposite for XS125.
            QCOMPARE(v->RzLabel13->text(), QString());
            QVERIFY(!v->RzCheckBox1->isChecked());

            DataGrid* grid = v->DBGridEh1;
            QCOMPARE(grid->rowCountShown(), 1);
            // The grid's columns in display order. The customer-return view has 11 of them and no
            // sfpf.
            QCOMPARE(grid->fields(),
                     (QStringList{"spmingcheng", "spguige", "spxinghao", "spyanse", "danjia", "zhekou",
                                  "shuliang", "xjjine", "sfpf", "xh", "zbianhao", "spdanwei"}));
            QCOMPARE(grid->value(0, "spmingcheng").toString(), QString("毛巾"));
            QCOMPARE(grid->value(0, "spguige").toString(), QString("大号"));
            QCOMPARE(grid->caption("sfpf"), QString("销售方式"));
            QCOMPARE(grid->caption("spdanwei"), QString("单位"));
            QCOMPARE(grid->footerText("spmingcheng"), QString("合计："));
            // The footers sum the single line, so they equal the bill: amount 90, quantity 2.
            QCOMPARE(grid->footerSum("xjjine"), cash("90"));
            QCOMPARE(grid->footerSum("shuliang"), cash("2"));

            // Printing leaves its report in LastPrintout, which the checks below read.
            User::click(d, "RzBitBtn1"); // 打印
            QCOMPARE(v->LastPrintout.templateName(), QString("report/提货单"));
            QCOMPARE(v->LastPrintout.dataset("frxDBDatasetz")->value(0, "czkhmc").toString(),
                     QString("王五"));
            QCOMPARE(v->LastPrintout.dataset("frxDBDatasetz")->value(0, "czkhzbh").toString(),
                     QString("8005"));
            QCOMPARE(v->LastPrintout.dataset("frxDBDatasetc")->rowCount(), 1);
            QCOMPARE(v->LastPrintout.dataset("frxDBDatasetc")->value(0, "xjjf").toDouble(), 6.0);
            // The amount in words is compared against Tdm::MoneyToChinese of the same 90, not
            // against a fixed text.
            QCOMPARE(v->LastPrintout.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("90")));
            // The printout's 商品名称 variable takes the grid's column caption, so renaming the column
            // changes the print.
            QCOMPARE(v->LastPrintout.variable("商品名称").toString(), grid->caption("spmingcheng"));
            viewed = true;
            // 返回 closes the view. The flag set just before it shows that every check above was
            // passed.
            User::click(d, "RzBitBtn2"); // 返回
        });
    });
    viewFromList(home, "XS123");
    // viewed stays false if the view never opened or a check left the handler early.
    QVERIFY(viewed);
}

void TestSalesViews::viewOfAReturnBill() {
    TestHome home;
    setUp();
    // XS125 is given the chae value '优惠'. The view must still show it in return mode.
    dm->ExecSQL("update yewuzhu set chae = '优惠' where liushuihao = 'XS125'");
    bool viewed = false;
    home.prompts.onDialog("xs_ckxx_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* v = static_cast<Txs_ckxx_frm*>(d);
            QCOMPARE(v->RzLabel13->text(), QString("（退货模式）"));
            QVERIFY(v->RzCheckBox1->isChecked());
            // XS125's single line is one unit taken back, so the due is -20 and the quantity -1.
            QCOMPARE(v->yfjine->text(), QString("-20.00"));
            QCOMPARE(v->DBGridEh1->value(0, "shuliang").toDouble(), -1.0);
            User::click(d, "RzBitBtn1");
            // A return bill prints with its own template, not report/提货单.
            QCOMPARE(v->LastPrintout.templateName(), QString("report/退货提货单"));
            viewed = true;
            d->reject();
        });
    });
    viewFromList(home, "XS125");
    QVERIFY(viewed);
}

void TestSalesViews::viewExports() {
    TestHome home;
    setUp();
    // These paths answer the file dialogs in the order the exports run below: N2 excel, N3 word,
    // N4 jpg.
    const QString book = home.path("sale.xlsx"), text = home.path("sale.odt"),
                  picture = home.path("sale.jpg");
    home.prompts.files << book << text << picture;
    // The only text input, 72, answers the jpg export's question about the resolution.
    home.prompts.inputs << "72"; // the picture's resolution
    home.prompts.onDialog("xs_ckxx_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* v = static_cast<Txs_ckxx_frm*>(d);
            QCOMPARE(v->RzMenuButton1->text(), QString("导出"));
            QVERIFY(User::reachable(v->RzMenuButton1));
            QCOMPARE(v->N2->text(), QString("excel格式"));
            QCOMPARE(v->N3->text(), QString("word 格式"));
            QCOMPARE(v->N4->text(), QString("jpg  格式"));
            // Triggered in the same order as the queued file names, so each export gets its own
            // path.
            for (QAction* a : {v->N2, v->N3, v->N4})
                User::trigger(a);
            d->reject();
        });
    });
    viewFromList(home, "XS123");
    // Each export must have written a non-empty file; the path is the failure message.
    for (const QString& f : {book, text, picture})
        QVERIFY2(QFileInfo(f).size() > 0, qPrintable(f));
    // Only the picture's resolution was asked; no failure was told.
    QCOMPARE(home.prompts.texts().size(), 1);
    QVERIFY(home.prompts.lastText().startsWith("图片分辨率"));
}

// A workbook named as an old one is written once, as the workbook it becomes.
void TestSalesViews::excelExportNamedAsAnOldWorkbook() {
    TestHome home;
    setUp();
    // The save dialog answers with a name that ends in .xls.
    home.prompts.files << home.path("xs900.xls");
    home.prompts.onDialog("xs_ckxx_frm", [&](QDialog* d) {
        return drive(d, [&] {
            User::trigger(static_cast<Txs_ckxx_frm*>(d)->N2); // excel格式
            d->reject();
        });
    });
    viewFromList(home, "XS123");
    // The workbook is written under .xlsx, with the extension replaced and not appended, and
    // nothing is left under the name given.
    QVERIFY(QFileInfo(home.path("xs900.xlsx")).size() > 0);
    QVERIFY(!QFileInfo::exists(home.path("xs900.xls.xlsx")));
    QVERIFY(!QFileInfo::exists(home.path("xs900.xls")));
    // No prompt was shown, so there was neither an overwrite question nor a failure message.
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestSalesViews::viewFromTheFundEnquiry() {
    TestHome home;
    setUp();
    QStringList seen;
    // Each view records its one-line summary and is rejected at once, so the enquiry's handler
    // goes on.
    home.prompts.onDialog("xs_ckxx_frm", [&](QDialog* d) {
        seen << shown(d);
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("gsccmx_frm", [&](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        // 全部 widens the enquiry so that XS124's movement is listed.
        User::click(d, "RzBitBtn3"); // 全部
        // Double-clicking the mx cell of XS124's row opens its sale view, which gives the first
        // summary, XS12403080001/赵六/2.
        doubleClickRow(grid, rowOf(grid, "lsh", "XS124"), "mx");
        // Opened without a document, the view shows none: it takes nothing
        // from another open window.
        Windows::open("xs_ckxx_frm", d);
        return int(QDialog::Rejected);
    });
    Windows::open("gsccmx_frm");
    // The order matters: first the view opened from the row, then the view opened without a
    // document.
    QCOMPARE(seen, (QStringList{"XS12403080001/赵六/2", "//0"}));

    // A reference that matches no sale shows an empty view.
    seen.clear();
    // Opened by kind with a serial that no sale has and with no parent window.
    Windows::open(Windows::SaleView, nullptr, "XS404");
    QCOMPARE(seen, QStringList{"//0"});
}

void TestSalesViews::customerReturnView() {
    TestHome home;
    setUp();
    // TH7 must exist before the enquiry opens, so that its fund row is listed.
    addCustomerReturn();
    bool viewed = false;
    home.prompts.onDialog("khth_xx_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* v = static_cast<Tkhth_xx_frm*>(d);
            QCOMPARE(v->windowTitle(), QString("客户退货单查看"));
            QCOMPARE(v->bianhao->text(), QString("TH7"));
            QCOMPARE(v->ghshang->text(), QString("赵六"));
            QCOMPARE(v->ck->text(), QString("门店"));
            QCOMPARE(v->gscc->text(), QString("现金0"));
            // The return's discount shows in zk, which the sale view hides.
            QCOMPARE(v->zk->text(), QString("0.95"));
            QCOMPARE(captionOf(v, v->qkjine), QString("此单欠款："));
            // The 38 due minus the 30 paid leaves 8 owed, captioned 此单欠款.
            QCOMPARE(v->qkjine->text(), QString("8.00"));
            QCOMPARE(captionOf(v, v->yfjine), QString("应付金额："));
            // The checked box marks a return, as on XS125's sale view.
            QVERIFY(v->RzCheckBox1->isChecked());
            // The return view has no export menu.
            QVERIFY(!v->RzMenuButton1->isVisible());
            QVERIFY(!v->zdyouhui->isVisible() && !v->jifen->isVisible());
            DataGrid* grid = v->DBGridEh1;
            // Eleven columns: the sale view's twelve without sfpf.
            QCOMPARE(grid->fields().size(), 11);
            QVERIFY(!grid->fields().contains("sfpf"));
            // The unit column's caption differs from the sale view's 单位.
            QCOMPARE(grid->caption("spdanwei"), QString("商品单位"));
            QCOMPARE(grid->value(0, "spmingcheng").toString(), QString("牙刷"));
            User::click(d, "RzBitBtn1");
            QCOMPARE(v->LastPrintout.templateName(), QString("report/提货退货单"));
            // The amount in words is built from the 30 paid, not from the 38 due.
            QCOMPARE(v->LastPrintout.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("30")));
            viewed = true;
            d->reject();
        });
    });
    home.prompts.onDialog("gsccmx_frm", [&](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        // The enquiry's row is found by lsh TH7, and its mx cell opens the return view.
        doubleClickRow(grid, rowOf(grid, "lsh", "TH7"), "mx");
        return int(QDialog::Rejected);
    });
    Windows::open("gsccmx_frm");
    // viewed is set only after every check in the view handler has passed.
    QVERIFY(viewed);
}

void TestSalesViews::priceHistory() {
    TestHome home;
    setUp();
    // Three lines of SP10. KH6 pays 45 the day before. KH5 pays 48, and 50 on a line of quantity
    // -1, both on Day.
    addLine("XS124", "SP10", "CK1", 45, 1, 1, "KH6", Day.addDays(-1));
    addLine("XS123", "SP10", "CK2", 48, 1, 1, "KH5", Day);
    addLine("XS125", "SP10", "CK2", 50, -1, 1, "KH5", Day); // the same price again
    // Reads the whole grid as "customer price" strings. fetchAll comes first so rowCountShown
    // covers every row. Prices print with no decimals, e.g. 48.
    auto prices = [](Tlssj_frm* w) {
        QStringList out;
        w->DBGridEh1->fetchAll();
        for (int r = 0; r < w->DBGridEh1->rowCountShown(); ++r)
            out << w->DBGridEh1->value(r, "khmc").toString() + " " +
                       money(w->DBGridEh1->value(r, "danjia")).toString(0);
        return out;
    };
    QList<QStringList> seen;
    home.prompts.onDialog("lssj_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tlssj_frm*>(d);
            QCOMPARE(w->windowTitle(), QString("历史售价"));
            QCOMPARE(w->DBGridEh1->caption("khmc"), QString("客户名称"));
            QCOMPARE(w->DBGridEh1->caption("danjia"), QString("历史售价"));
            seen << prices(w);
            // 所有客户 lists every customer's prices for the goods.
            User::click(d, "RzBitBtn1"); // 所有客户
            seen << prices(w);
            // 当前客户 goes back to the window's customer. With none set, it still lists every
            // customer.
            User::click(d, "RzBitBtn2"); // 当前客户
            seen << prices(w);
            d->reject();
        });
    });
    // The goods is the picker's current one.
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* picker) {
        auto* grid = child<DataGrid>(picker, "DBGridEh1");
        grid->selectViewRow(rowOf(grid, "bianhao", "SP10"));
        // The callback sets customer KH5 before the window is shown, so it opens on KH5's two
        // prices.
        Windows::open("lssj_frm", picker, [](QDialog* d) { static_cast<Tlssj_frm*>(d)->setCustomer("KH5"); });
        Windows::open("lssj_frm", picker); // no customer: every customer
        return int(QDialog::Rejected);
    });
    Windows::open("sp_jiben_frm1");
    const QStringList kh5{"王五 48", "王五 50"}, all{"王五 48", "王五 50", "赵六 45"};
    // Six lists, three from each window. The first window gives kh5, all, kh5. The second has no
    // customer, so it gives all three times.
    QCOMPARE(seen, (QList<QStringList>{kh5, all, kh5, all, all, all}));
}

QTEST_MAIN(TestSalesViews)
#include "tst_salesviews.moc"
