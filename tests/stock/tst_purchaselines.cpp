// How lines come into a purchase and change there: barcodes, the same-barcode
// choice, the goods picker with its line dialog and 取消, the line edit, the
// line-item base, the default warehouses, and the option dialogs.

#include "core/ui/b_xz.h"
#include "core/ui/ghs_frame.h"
#include "core/ui/linemodel.h"
#include "core/ui/printshow.h"
#include "core/ui/radiogroup.h"
#include "masterdata/sp_jiben1.h"
#include "purchasefixture.h"
#include "stock/jinhuo_ts.h"
#include "stock/jinhuo_xz.h"
#include "stock/jinhuoxg.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace PurchaseFixture;

namespace {
// Builds one "code xquantity = amount" string per row, in model order, so comparing with a list
// checks the order, the count and the figures at once; an empty model gives an empty list.
QStringList goodsOfLines(const LineModel* lines) {
    QStringList out;
    for (int r = 0; r < lines->count(); ++r)
        out << lines->value(r, "spbianhao").toString() + " x" +
                   floatText(lines->value(r, "shuliang").toDouble()) + " = " +
                   floatText(lines->value(r, "xjjine").toDouble());
    return out;
}

// The line dialog takes the picker's quantity and the goods' price as they are.
void acceptLineDialogs(TestHome& home) {
    // The handler returns d->result() after the click, so the code that opened the line dialog
    // gets whatever result RzBitBtn1 set.
    home.prompts.onDialog("jinhuo_xz_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
}
} // namespace

class TestPurchaseLines : public QObject {
    Q_OBJECT
  private slots:
    void barcodeRefusals_data();
    void barcodeRefusals();
    void sameBarcodeRaisesTheLine();
    void sameBarcodeChoice();
    void pickerListsAndRefuses();
    void pickerCancelRestoresTheLines();
    void lineEditChangesOneField();
    void linesReadWhole();
    void lineItemTotal_data();
    void lineItemTotal();
    void lineDialogsSaveWhatTheyShow();
    void defaultWarehouses();
    void changingTheWarehouseEmptiesTheBill();
    void supplierLookupFrame();
    void printOptions();
    void checkPromptOptions();
};

// Three rows keep the warehouse and vary the barcode; the last row uses 6901, which is accepted
// elsewhere, so that the missing warehouse is the only cause of its refusal.
void TestPurchaseLines::barcodeRefusals_data() {
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<bool>("withWarehouse");
    QTest::addColumn<QString>("message");
    QTest::newRow("bundle") << "6903" << true << "不能选择是捆绑商品的类型";
    QTest::newRow("service") << "6904" << true << "服务类型的商品不能入库";
    QTest::newRow("unknown") << "0000" << true << "商品表里尚没有这种商品";
    QTest::newRow("no warehouse") << "6901" << false << "请您先填写仓库信息";
}

void TestPurchaseLines::barcodeRefusals() {
    QFETCH(QString, barcode);
    QFETCH(bool, withWarehouse);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        // Clearing the picker before the scan makes the scan meet an empty warehouse.
        if (!withWarehouse) Picker::clear(w->ck);
        scan(w, barcode);
        QCOMPARE(home.prompts.texts(), QStringList{message});
        // A refusal adds no line.
        QCOMPARE(w->ADOQc->count(), 0);
        scan(w, "  "); // nothing at all
        // The prompt count stays at one, so a blank barcode raises no second prompt.
        QCOMPARE(home.prompts.texts().size(), 1);
    });
}

// Three scans of 6901 merge into one line: 3 × 32 = 96 for SP10, plus SP11 x1 = 20, gives 116 for
// both yfjine and sfjine and a quantity footer of 4.
void TestPurchaseLines::sameBarcodeRaisesTheLine() {
    TestHome home;
    setUp();
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        scan(w, "6901");
        scan(w, "6901");
        scan(w, "6902");
        QCOMPARE(goodsOfLines(w->ADOQc), (QStringList{"SP10 x3 = 96", "SP11 x1 = 20"}));
        // The barcode box is emptied after each scan, ready for the next one.
        QCOMPARE(w->tiaoxingma->text(), QString());
        QCOMPARE(w->yfjine->text(), QString("116"));
        QCOMPARE(w->sfjine->text(), QString("116"));
        QCOMPARE(w->DBGridEh1->footerSum("shuliang"), cash("4"));
        // Each scanned line carries CK2 in ckbianhao and GHS3 in khbianhao.
        QCOMPARE(w->ADOQc->value(0, "ckbianhao").toString(), QString("CK2"));
        QCOMPARE(w->ADOQc->value(0, "khbianhao").toString(), QString("GHS3"));
        QVERIFY(home.prompts.texts().isEmpty());
    });
}

void TestPurchaseLines::sameBarcodeChoice() {
    TestHome home;
    setUp();
    // With SP12 given barcode 6905 as well, the choice dialog lists three rows.
    dm->ExecSQL("update sp set tiaoxingma = '6905' where bianhao = 'SP12'"); // a bundle shares it too
    // choose is captured by reference, so changing it between scans decides the row each later
    // choice dialog selects.
    QString choose = "SP15";
    int shown = 0;
    // The handler counts each showing, checks the grid's three rows and field order, selects the
    // row whose bianhao equals choose, then confirms with RzBitBtn1.
    home.prompts.onDialog("txmxz_frm", [&](QDialog* d) {
        return drive(d, [&] {
            ++shown;
            auto* grid = child<DataGrid>(d, "DBGridEh1");
            QCOMPARE(grid->rowCountShown(), 3);
            QCOMPARE(grid->fields(), (QStringList{"mingcheng", "yanse", "xinghao", "tiaoxingma", "bianhao"}));
            for (int r = 0; r < grid->rowCountShown(); ++r)
                if (grid->value(r, "bianhao").toString() == choose) grid->selectRow(r);
            User::click(d, "RzBitBtn1");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6905");
        // Choosing SP15 again merges into the first line: x2 = 18, so 9 each.
        scan(w, "6905");
        QCOMPARE(goodsOfLines(w->ADOQc), QStringList{"SP15 x2 = 18"});
        choose = "SP14";
        scan(w, "6905");
        // SP14 gets a line of its own, x1 = 8, and yfjine becomes 18 + 8 = 26.
        QCOMPARE(goodsOfLines(w->ADOQc), (QStringList{"SP15 x2 = 18", "SP14 x1 = 8"}));
        QCOMPARE(w->yfjine->text(), QString("26"));
        choose = "SP12";
        scan(w, "6905");
        // The bundle is refused after it is chosen, and the line count stays at 2.
        QCOMPARE(home.prompts.texts(), QStringList{"不能选择是捆绑商品的类型"});
        QCOMPARE(w->ADOQc->count(), 2);
    });
    // All four scans of 6905 opened the choice, even the ones that only raised an existing line.
    QCOMPARE(shown, 4);
}

void TestPurchaseLines::pickerListsAndRefuses() {
    TestHome home;
    setUp();
    acceptLineDialogs(home);
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            auto* grid = child<DataGrid>(d, "DBGridEh1");
            // Loads every row before listing, so the checks below see the whole goods list.
            grid->fetchAll();
            QStringList listed;
            for (int r = 0; r < grid->rowCountShown(); ++r)
                listed << grid->value(r, "bianhao").toString();
            QVERIFY(!listed.contains("SP12")); // no bundles
            QVERIFY(listed.contains("SP13"));
            // jinjia starts hidden; it only appears after the right is granted below.
            QVERIFY(!grid->isFieldVisible("jinjia"));
            QVERIFY(child<QToolButton>(d, "RzToolButton1")->isVisibleTo(d)); // 添加 while a purchase is open

            chooseInPicker(d, "SP13");
            QCOMPARE(home.prompts.lastText(), QString("不能选择服务类型的商品"));
            // The same goods chosen twice gives two lines.
            chooseInPicker(d, "SP10");
            chooseInPicker(d, "SP10");
            // Unlike barcode scans, each pick in the picker makes a separate line, so two picks of
            // SP10 give two rows.
            QCOMPARE(child<DataGrid>(d, "DBGridEh2")->rowCountShown(), 2);

            // 显示进价 needs its right.
            const int right = dm->RightId("xs_xs_frm_price");
            // A logpass row with enable 0 denies the right, so the check box prompts and stays
            // unchecked; setting enable to 1 then lets it show jinjia.
            dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, 0)", {dm->LoginId, right});
            auto* box = child<QCheckBox>(d, "RzCheckBox1");
            User::click(box);
            QCOMPARE(home.prompts.lastText(), QString("您没有权限"));
            QVERIFY(!box->isChecked());
            dm->ExecSQL("update logpass set enable = 1 where passid = ?", {right});
            User::click(box);
            QVERIFY(grid->isFieldVisible("jinjia"));
            User::click(d, "RzBitBtn3");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        // RzBitBtn3 opens the goods picker, which the handler above drives.
        User::click(w, "RzBitBtn3");
        // The two picks of SP10 stay two lines at 32 each, so yfjine is 64.
        QCOMPARE(goodsOfLines(w->ADOQc), (QStringList{"SP10 x1 = 32", "SP10 x1 = 32"}));
        QCOMPARE(w->yfjine->text(), QString("64"));
    });
}

void TestPurchaseLines::pickerCancelRestoresTheLines() {
    TestHome home;
    setUp();
    acceptLineDialogs(home);
    home.prompts.onDialog("txmxz_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1"); // the first of the two cups
        return d->result();
    });
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            auto* picker = static_cast<Tsp_jiben_frm1*>(d);
            // LinesAtOpen holds the three lines scanned before the picker opened, and the lower
            // grid shows them too.
            QCOMPARE(picker->LinesAtOpen, 3);
            auto* lower = child<DataGrid>(d, "DBGridEh2");
            QCOMPARE(lower->rowCountShown(), 3);
            chooseInPicker(d, "SP11");
            chooseInPicker(d, "SP15");
            // Two picks raise the lower grid from 3 to 5 rows.
            QCOMPARE(lower->rowCountShown(), 5);

            // From the picker, lines that were there before cannot be deleted.
            lower->selectRow(1);
            User::trigger(jinhuo_xs_frm->N2);
            QCOMPARE(home.prompts.lastText(), QString("不能在此窗口删除上次记录"));
            QCOMPARE(lower->rowCountShown(), 5);
            lower->selectRow(4);
            User::trigger(jinhuo_xs_frm->N2);
            QCOMPARE(lower->rowCountShown(), 4);

            // Its pop-up saves the lower grid's layout.
            emit jinhuo_xs_frm->PopupMenu1->aboutToShow();
            QVERIFY(!jinhuo_xs_frm->N1->isVisible());
            QVERIFY(jinhuo_xs_frm->N7->isVisible());
            User::trigger(jinhuo_xs_frm->N7);
            QCOMPARE(home.prompts.lastText(), QString("列状态保存成功!"));
            // The lower grid's layout is stored under the section jinhuo_xs_frm_sp.
            QVERIFY(dm->LayoutIni.sectionExists("jinhuo_xs_frm_sp"));
            User::click(d, "RzBitBtn4"); // 取消
        });
    });
    // The three scans give LinesAtOpen its value of 3; the third goes through the choice handler
    // above.
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        scan(w, "6902");
        scan(w, "6905");
        const QStringList before = goodsOfLines(w->ADOQc);
        QCOMPARE(before.size(), 3);
        User::click(w, "RzBitBtn3");
        // After 取消 the lines are exactly those from before, so the picks and the deletion made in
        // the picker are all undone.
        QCOMPARE(goodsOfLines(w->ADOQc), before);
        // With the picker closed, the menu shows its usual items again.
        emit w->PopupMenu1->aboutToShow();
        QVERIFY(w->N1->isVisible());
        QVERIFY(!w->N7->isVisible());
    });
}

void TestPurchaseLines::lineEditChangesOneField() {
    TestHome home;
    setUp();
    home.prompts.onDialog("jinhuoxg_frm", [](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuoxg_frm*>(d);
            // This edit dialog shows only shuliang; danjia and zhekou stay hidden.
            QVERIFY(w->shuliang->isVisibleTo(d));
            QVERIFY(!w->danjia->isVisibleTo(d));
            QVERIFY(!w->zhekou->isVisibleTo(d));
            // From the keyboard: the quantity selected, typed over, Enter, Enter.
            QVERIFY(w->shuliang->hasFocus());
            // The quantity is selected on entry, so typing 4 replaces it; the first Return moves
            // focus to RzBitBtn1 and the second presses it.
            QCOMPARE(w->shuliang->selectedText(), QString("1"));
            User::keyboard("4");
            User::keyboard(Qt::Key_Return);
            QVERIFY(w->RzBitBtn1->hasFocus());
            User::keyboard(Qt::Key_Return);
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        User::trigger(w->N6); // empty list: nothing
        QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
        scan(w, "6901");
        scan(w, "6902");
        // Setting zhekou to 0.5 on row 1 first shows that the edit keeps the stored discount: 20 ×
        // 4 × 0.5 = 40, and yfjine is 32 + 40 = 72.
        w->ADOQc->setValue(1, "zhekou", 0.5);
        w->DBGridEh1->selectRow(1);
        User::trigger(w->N5);
        QCOMPARE(goodsOfLines(w->ADOQc), (QStringList{"SP10 x1 = 32", "SP11 x4 = 40"}));
        QCOMPARE(w->yfjine->text(), QString("72"));
    });
}

// Discount 0.95 and amount 1224.08 on a line that came after a plain one
// are shown whole, and so is the footer's sum.
void TestPurchaseLines::linesReadWhole() {
    TestHome home;
    setUp();
    home.prompts.onDialog("jinhuoxg_frm", [](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuoxg_frm*>(d);
            // One handler serves both edit dialogs and fills whichever field that dialog shows:
            // 1288.5 for danjia, 0.95 for zhekou.
            User::type(w->danjia->isVisibleTo(d) ? w->danjia : w->zhekou,
                       w->danjia->isVisibleTo(d) ? "1288.5" : "0.95");
            User::click(d, "RzBitBtn1");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QVERIFY(grid->isVisible());
        scan(w, "6901");
        scan(w, "6902");
        grid->selectRow(1);
        User::trigger(w->N4);
        User::trigger(w->N6);
        // 1288.5 × 0.95 = 1224.075, shown rounded to 1224.08; with SP10's 32 the footer reads
        // 1256.08.
        QCOMPARE(goodsOfLines(w->ADOQc), (QStringList{"SP10 x1 = 32", "SP11 x1 = 1224.08"}));
        QCOMPARE(grid->value(1, "zhekou").toString(), QString("0.95"));
        QCOMPARE(grid->footerText("xjjine"), QString("1256.08"));
        const QFontMetrics fm = grid->fontMetrics();
        const QList<QPair<QString, QString>> widest = {
            {"jinjia", "1288.5"}, {"zhekou", "0.95"}, {"xjjine", "1256.08"}};
        // Each column must be wider than its widest text and at least as wide as the size hint of
        // each of its two cells, so no figure is cut short.
        for (const auto& [field, text] : widest) {
            const int c = grid->viewColumn(field);
            QVERIFY2(grid->columnWidth(c) > fm.horizontalAdvance(text), qPrintable(field));
            for (int r = 0; r < 2; ++r)
                QVERIFY2(grid->columnWidth(c) >= grid->sizeHintForIndex(grid->model()->index(r, c)).width(),
                         qPrintable(field));
        }
    });
}

// Worked rows: 8 × 2 × 0.5 = 8; 12.5 × 3 × 0.9 = 33.75 kept unrounded; 3.33 × 0.95 = 3.1635 shown
// as 3.16; 0.05 × 0.1 = 0.005 rounded up to 0.01; an empty quantity or discount gives 0; "8a"
// keeps only 8, so 8 × 2 × 1 = 16.
void TestPurchaseLines::lineItemTotal_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("total");
    QTest::newRow("8 x 2 x 0.5") << "8"
                                 << "2"
                                 << "0.5"
                                 << "8";
    QTest::newRow("unrounded") << "12.5"
                               << "3"
                               << "0.9"
                               << "33.75";
    QTest::newRow("to the fen") << "3.33"
                                << "1"
                                << "0.95"
                                << "3.16";
    QTest::newRow("half a fen up") << "0.05"
                                   << "1"
                                   << "0.1"
                                   << "0.01";
    QTest::newRow("empty quantity") << "8"
                                    << ""
                                    << "0.5"
                                    << "0";
    QTest::newRow("empty discount") << "8"
                                    << "2"
                                    << ""
                                    << "0";
    QTest::newRow("letters are not typed") << "8a"
                                           << "2"
                                           << "1"
                                           << "16";
}

void TestPurchaseLines::lineItemTotal() {
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, discount);
    QFETCH(QString, total);
    TestHome home;
    Tb_xz_frm* dialog = nullptr;
    home.prompts.onDialog("b_xz_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tb_xz_frm*>(d);
            // The total starts at "0" before any field is typed.
            QCOMPARE(w->RzEdit4->text(), QString("0"));
            User::type(w->RzEdit1, price);
            User::type(w->RzEdit2, quantity);
            User::type(w->RzEdit3, discount);
            QCOMPARE(w->RzEdit4->text(), total);
            // The total is computed only; it cannot be typed into.
            QVERIFY(w->RzEdit4->isReadOnly());
            // Enter moves on to the next field.
            User::key(w->RzEdit1, Qt::Key_Return);
            QVERIFY(!w->RzEdit1->hasFocus());
            // RzBitBtn2 closes the dialog, so showModal reports Rejected and no prompt is raised.
            User::click(d, "RzBitBtn2");
        });
    });
    QCOMPARE(Windows::showModal(dialog), int(QDialog::Rejected));
    QVERIFY(home.prompts.texts().isEmpty());
}

// An emptied quantity or discount shows a total of 0 and is refused at 确定, so
// that no line is kept with other figures than the dialog showed.
void TestPurchaseLines::lineDialogsSaveWhatTheyShow() {
    TestHome home;
    setUp();
    // printshow's jinhuo_xs_pas at 2 is the item printOptions reads as 不打印.
    dm->RzRegIniFile1.writeInteger("jinhuo_ts_pas", "ts", 2);
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    // Giving SP10 a model and a colour makes its label carry both, as goodsShown checks at the
    // end.
    dm->ExecSQL("update sp set xinghao = 'L', yanse = '白' where bianhao = 'SP10'");
    QStringList refusals, goodsShown;
    int chosen = 0;
    home.prompts.onDialog("jinhuo_xz_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_xz_frm*>(d);
            goodsShown << w->GoodsLabel->text();
            // A refusal clicks 确定, records the prompt and requires the dialog to stay open.
            const auto refused = [&] {
                User::click(d, "RzBitBtn1");
                refusals << home.prompts.lastText();
                QVERIFY(w->isVisible());
            };
            // chosen counts the dialogs in pick order, so case 0 is SP10, case 1 is SP11 and the
            // rest are SP14.
            switch (chosen++) {
            case 0: // SP10
                User::type(w->RzEdit1, "12.5");
                User::type(w->RzEdit2, "");
                // An emptied quantity shows a total of 0 and is then refused; after that 12.5 × 3
                // × 0.9 = 33.75.
                QCOMPARE(w->RzEdit4->text(), QString("0"));
                refused();
                User::type(w->RzEdit2, "3");
                User::type(w->RzEdit3, "0.9");
                QCOMPARE(w->RzEdit4->text(), QString("33.75"));
                break;
            case 1: // SP11
                User::type(w->RzEdit3, "");
                QCOMPARE(w->RzEdit4->text(), QString("0"));
                refused();
                // Pasting puts letters in the price field where typing would not, and 确定 refuses
                // them with the price message.
                User::paste(w->RzEdit1, "abc");
                User::type(w->RzEdit3, "0.5");
                refused();
                User::type(w->RzEdit1, "20");
                // A pasted negative quantity is refused with the quantity message.
                User::paste(w->RzEdit2, "-2");
                refused();
                User::type(w->RzEdit2, "2");
                break;
            default: // SP14: emptied, then given up
                User::type(w->RzEdit2, "");
                refused();
                // RzBitBtn2 gives SP14 up, so the lower grid keeps only two rows and SP14 never
                // reaches the bill or the stock.
                User::click(d, "RzBitBtn2");
                return;
            }
            User::click(d, "RzBitBtn1");
        });
    });
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            chooseInPicker(d, "SP10");
            chooseInPicker(d, "SP11");
            chooseInPicker(d, "SP14");
            QCOMPARE(child<DataGrid>(d, "DBGridEh2")->rowCountShown(), 2);
            User::click(d, "RzBitBtn3");
        });
    });
    int edited = 0;
    home.prompts.onDialog("jinhuoxg_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuoxg_frm*>(d);
            // The first edit empties shuliang, records the refusal and cancels, so SP10 stays at
            // x3; the second sets zhekou 0.25 on SP11: 20 × 2 × 0.25 = 10.
            if (edited++ == 0) {
                User::type(w->shuliang, "");
                User::click(d, "RzBitBtn1");
                refusals << home.prompts.lastText();
                User::click(d, "RzBitBtn2");
            } else {
                User::type(w->zhekou, "0.25");
                User::click(d, "RzBitBtn1");
            }
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        User::click(w, "RzBitBtn3");
        QCOMPARE(goodsOfLines(w->ADOQc), (QStringList{"SP10 x3 = 33.75", "SP11 x2 = 20"}));
        w->DBGridEh1->selectRow(0);
        User::trigger(w->N5); // quantity emptied: refused, the line stays
        w->DBGridEh1->selectRow(1);
        User::trigger(w->N6);
        // The scan raises the existing SP10 line: 12.5 × 4 × 0.9 = 45, and yfjine is 45 + 10 = 55.
        scan(w, "6901"); // one more of SP10
        QCOMPARE(goodsOfLines(w->ADOQc), (QStringList{"SP10 x4 = 45", "SP11 x2 = 10"}));
        QCOMPARE(w->yfjine->text(), QString("55"));
        // RzBitBtn1 saves the bill.
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
    });
    // The dialog names the goods it enters, variants told apart.
    QCOMPARE(goodsShown,
             (QStringList{"产品名称：毛巾  商品型号：L  商品颜色：白", "产品名称：牙刷", "产品名称：红杯"}));
    // The six refusals in order: SP10's empty quantity, SP11's empty discount, its letters, its
    // negative quantity, SP14's empty quantity, and the emptied quantity in the line edit.
    QCOMPARE(refusals, (QStringList{"请输入正确的数量", "请输入正确的折扣", "请输入正确的单价",
                                    "请输入正确的数量", "请输入正确的数量", "请输入正确的数量"}));

    // What the bill and the stock got are the same lines.
    QSqlQuery l = dm->OpenSQL("select spbianhao, jinjia, shuliang, zhekou, xjjine from jhc order by id");
    QStringList saved;
    Currency sum;
    while (l.next()) {
        const Currency price = money(l.value(1)), amount = money(l.value(4));
        const double quantity = l.value(2).toDouble(), discount = l.value(3).toDouble();
        // SP10's stock is expected at 10 plus the saved quantity, and every other saved goods at
        // exactly its quantity.
        QCOMPARE(stock(l.value(0).toString()), l.value(0).toString() == "SP10" ? 10 + quantity : quantity);
        saved << QString("%1 %2 x %3 x %4 = %5")
                     .arg(l.value(0).toString(), price.toString(), floatText(quantity), floatText(discount),
                          amount.toString());
        sum += amount;
    }
    // 12.50 × 4 × 0.9 = 45.00; 20.00 × 2 × 0.25 = 10.00
    QCOMPARE(saved, (QStringList{"SP10 12.50 x 4 x 0.9 = 45.00", "SP11 20.00 x 2 x 0.25 = 10.00"}));
    // The bill total in jh equals the sum of the saved line amounts, 55.
    QCOMPARE(money(dm->Scalar("select zjine from jh")), sum);
    // SP14 was given up in its dialog, so kc has no row for it.
    QCOMPARE(rows("kc", "spbianhao = 'SP14'"), 0);
}

void TestPurchaseLines::defaultWarehouses() {
    TestHome home;
    setUp();
    bool checked = false;
    home.prompts.onDialog("jinhuo_xs_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_xs_frm*>(d);
            // With no row marked as default, ck starts empty and Down picks nothing.
            QCOMPARE(w->ck->text(), QString());
            User::key(w->ck, Qt::Key_Down);
            QCOMPARE(w->ck->text(), QString());
            QVERIFY(StationNo > 0);
            // The bill number is "JH", then StationNo, then the fixed rest shown.
            QCOMPARE(w->bianhao->text(), "JH" + QString::number(StationNo) + "2403090001");
            QCOMPARE(w->DateTimePicker1->date(), Day);
            checked = true;
        });
    });
    // Opening the window runs it through the handler above, which sets checked.
    Windows::open("jinhuo_xs_frm");
    QVERIFY(checked);

    // With every row of ck marked sfmr = '是', ck opens on CK1; Down moves to CK2 and stays there
    // at the end, and Up goes back.
    dm->ExecSQL("update ck set sfmr = '是'");
    dm->RzRegIniFile1.writeString("db", "mingcheng", "南门店");
    dm->RzRegIniFile1.writeString("db", "bianhao", "FD01");
    checked = false;
    home.prompts.onDialog("jinhuo_xs_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_xs_frm*>(d);
            QCOMPARE(w->ck->text(), QString("门店"));
            QCOMPARE(Picker::code(w->ck), QString("CK1"));
            User::key(w->ck, Qt::Key_Down);
            QCOMPARE(Picker::code(w->ck), QString("CK2"));
            User::key(w->ck, Qt::Key_Down);
            QCOMPARE(Picker::code(w->ck), QString("CK2"));
            User::key(w->ck, Qt::Key_Up);
            QCOMPARE(w->ck->text(), QString("门店"));
            // RzLabel2 shows the mingcheng written under db, and Bill().store takes the bianhao
            // written there.
            QCOMPARE(w->RzLabel2->text(), QString("南门店"));
            QCOMPARE(w->Bill().store, QString("FD01"));
            checked = true;
        });
    });
    Windows::open("jinhuo_xs_frm");
    QVERIFY(checked);
}

void TestPurchaseLines::changingTheWarehouseEmptiesTheBill() {
    TestHome home;
    setUp();
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        QCOMPARE(w->ADOQc->count(), 1);
        // Choosing another warehouse removes the line already on the bill.
        Picker::setChoice(w->ck, "门店", "CK1");
        QCOMPARE(w->ADOQc->count(), 0);
    });
}

void TestPurchaseLines::supplierLookupFrame() {
    TestHome home;
    setUp();
    // GHS3 gets the pinyin hlgh and every other supplier yfsh, so typing yfsh leaves GHS3 out of
    // the frame's list.
    dm->ExecSQL("update gy set pinyin = case bianhao when 'GHS3' then 'hlgh' else 'yfsh' end");
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        QVERIFY(!w->Frame11->isVisible());
        User::typeKeys(w->ghshang, "yfsh"); // by its pinyin initials
        QVERIFY(w->Frame11->isVisible());
        QCOMPARE(w->Frame11->DBGridEh1->rowCountShown(), 1);
        // Return confirms the one listed supplier and closes the frame.
        User::key(w->ghshang, Qt::Key_Return);
        QVERIFY(!w->Frame11->isVisible());
        QCOMPARE(w->ghshang->text(), QString("远方商行"));
        QCOMPARE(Picker::code(w->ghshang), QString("GHS4"));

        // Typing and then Esc gives back the chosen supplier.
        User::typeKeys(w->ghshang, "xyz");
        QVERIFY(w->Frame11->isVisible());
        User::key(w->ghshang, Qt::Key_Escape);
        QCOMPARE(w->ghshang->text(), QString("远方商行"));
        QVERIFY(!w->Frame11->isVisible());
        // Enter without the frame leaves the supplier alone.
        User::key(w->ghshang, Qt::Key_Return);
        // The code stays GHS4.
        QCOMPARE(Picker::code(w->ghshang), QString("GHS4"));

        // Typed but never confirmed: the save refuses it.
        User::typeKeys(w->ghshang, "qqq");
        // Text typed without confirmation leaves no chosen supplier, so the check refuses the
        // bill.
        QCOMPARE(Purchase::check(w->Bill()), QString("请选择供货商名称"));
    });
}

void TestPurchaseLines::printOptions() {
    TestHome home;
    setUp();
    // The stored value 2 shows as item index 2 when the dialog opens.
    dm->RzRegIniFile1.writeInteger("printshow", "jinhuo_xs_pas", 2);
    int step = 0;
    home.prompts.onDialog("printshow_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tprintshow_frm*>(d);
            QCOMPARE(w->RzLabel3->text(), QString("进货单打印选项"));
            // The first showing clears the selection before 确定, so -1 is written.
            if (step++ == 0) {
                QCOMPARE(w->RzRadioGroup1->itemIndex(), 2); // 不打印
                w->RzRadioGroup1->setItemIndex(-1);
            }
            User::click(d, "RzBitBtn1");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        // RzBitBtn6 opens the print options dialog.
        User::click(w, "RzBitBtn6");
        QCOMPARE(dm->RzRegIniFile1.readInteger("printshow", "jinhuo_xs_pas", 0),
                 -1); // saved without a selection
    });

    // Opened without a key: nothing selected, nothing written.
    Tprintshow_frm* bare = nullptr;
    home.prompts.onDialog("printshow_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tprintshow_frm*>(d);
            QCOMPARE(w->RzLabel3->text(), QString("传入参数错误"));
            QCOMPARE(w->RzRadioGroup1->itemIndex(), -1);
            User::check(w->RzRadioGroup1, "Item1", true);
            User::click(d, "RzBitBtn1");
        });
    });
    Windows::showModal(bare);
    // With no key, 确定 only prompts, and the -1 saved before stays.
    QCOMPARE(home.prompts.lastText(), QString("传入参数错误，无改动"));
    QCOMPARE(dm->RzRegIniFile1.readInteger("printshow", "jinhuo_xs_pas", 0), -1);
}

void TestPurchaseLines::checkPromptOptions() {
    TestHome home;
    setUp();
    int step = 0;
    home.prompts.onDialog("jinhuo_ts_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_ts_frm*>(d);
            // The dialog opens on page 1.
            QCOMPARE(w->RzPageControl1->currentIndex(), 1);
            if (step++ == 0) {
                QCOMPARE(w->RzRadioGroup1->itemIndex(), 1); // the default
            } else {
                QCOMPARE(w->RzRadioGroup1->itemIndex(), 1);
                User::check(w->RzRadioGroup1, "Item2", true);
            }
            // RzBitBtn3 writes the selected item, even when it has not changed.
            User::click(d, "RzBitBtn3");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        // RzBitBtn5 opens the prompt options dialog; the first showing leaves item 1, which is
        // written back as "1".
        User::click(w, "RzBitBtn5");
        QCOMPARE(dm->RzRegIniFile1.readString("jinhuo_ts_pas", "ts"),
                 QString("1")); // written again unchanged
        User::click(w, "RzBitBtn5");
        // The second showing checks Item2, so 2 is stored.
        QCOMPARE(dm->RzRegIniFile1.readInteger("jinhuo_ts_pas", "ts", 1), 2);
    });
}

// Runs every private slot in turn; each one builds its own TestHome and calls setUp, so no state
// carries from one to the next.
QTEST_MAIN(TestPurchaseLines)
#include "tst_purchaselines.moc"
