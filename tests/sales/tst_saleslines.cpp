// The sales line dialogs driven from the sale: the goods picker's list and its
// line dialog with stock, available quantity, the customer's factor, the price
// keys and the return negation; the line edit with its stock question; the
// line note; and the one-value dialog of the point of sale.

#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "masterdata/sp_jiben1.h"
#include "salefixture.h"
#include "sales/xs_xspos_modify.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>

using namespace SaleFixture;

class TestSalesLines : public QObject {
    Q_OBJECT
  private slots:
    void pickerAndLineDialog();
    void lineDialogInReturnMode();
    void pickerCancelKeepsTheLines();
    void lineEdit_data();
    void lineEdit();
    void lineEditBeyondMoney_data();
    void lineEditBeyondMoney();
    void lineNote();
    void oneValueDialog();
    void oneValueDialogRefusesWhatIsNoNumber();
};

namespace {
QString label(QDialog* d, const char* name) {
    return d->findChild<QLabel*>(name)->text();
}
} // namespace

void TestSalesLines::pickerAndLineDialog() {
    TestHome home;
    setUp();
    dm->ExecSQL("update kc set kcshuliang = 0 where spbianhao = 'SP12'");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 4, 'CK1')");
    QStringList goodsListed, shown, questions, asked;
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        goodsListed = listed(d);
        User::type(d, "RzEdit2", "2");
        PurchaseFixture::chooseInPicker(d, "SP10");
        // Available 10 − 2 on the bill: 9 more asks, and No keeps the dialog.
        answer(home, {QMessageBox::No});
        PurchaseFixture::chooseInPicker(d, "SP10");
        // SP13 keeps no stock: its line dialog opens without a stock question.
        home.prompts.clear();
        PurchaseFixture::chooseInPicker(d, "SP13");
        // Every goods (Alt + Right): SP16 has no stock row in CK2, asked before the dialog.
        QTest::keyClick(d, Qt::Key_Right, Qt::AltModifier);
        answer(home, {QMessageBox::No});
        PurchaseFixture::chooseInPicker(d, "SP16");
        asked = home.prompts.texts();
        User::click(d, "RzBitBtn3");
        return d->result();
    });
    int dialogs = 0;
    home.prompts.onDialog("xs_xz_frm", [&](QDialog* d) {
        ++dialogs;
        if (dialogs == 1) {
            shown << label(d, "RzLabel7") << label(d, "RzLabel8") << label(d, "RzStatusPane3")
                  << text(d, "RzEdit1") << text(d, "RzEdit3") << text(d, "RzEdit2") << text(d, "RzEdit4");
            // Down gives the wholesale price, Up the retail price again.
            User::key(d->findChild<QLineEdit*>("RzEdit1"), Qt::Key_Down);
            shown << text(d, "RzEdit1");
            User::key(d->findChild<QLineEdit*>("RzEdit1"), Qt::Key_Up);
            User::click(d, "RzBitBtn1");
        } else if (dialogs == 2) {
            shown << label(d, "RzStatusPane3");
            User::type(d, "RzEdit2", "9");
            User::click(d, "RzBitBtn1");
            questions = home.prompts.texts();
            User::click(d, "RzBitBtn2");
        } else {
            User::click(d, "RzBitBtn1");
        }
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        User::click(w, "RzBitBtn3");
        QCOMPARE(home.prompts.lastText(), QString("请您先选择客户"));
        swipe(w, "8001");
        home.prompts.clear();
        User::click(w, "RzBitBtn3");
        QCOMPARE(w->ADOQc->count(), 2);
        QCOMPARE(w->ADOQc->value(0, "spbianhao").toString(), QString("SP10"));
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), 2.0);
        QCOMPARE(w->ADOQc->value(0, "zhekou").toDouble(), 0.9);
        QCOMPARE(w->ADOQc->value(0, "xjjine").toDouble(), 90.0);
        QCOMPARE(w->ADOQc->value(0, "tcds").toDouble(), 2.0);
        QCOMPARE(w->ADOQc->value(0, "avgprice").toDouble(), 30.0);
        QCOMPARE(w->ADOQc->value(0, "sfpf").toString(), QString("销售"));
        QCOMPARE(w->ADOQc->value(1, "spbianhao").toString(), QString("SP13"));
        QCOMPARE(w->ADOQc->value(1, "shuliang").toDouble(), 2.0); // the picker's quantity
        QCOMPARE(w->yfjine->text(), QString("100"));
    });
    // Service goods and goods in stock here; SP12 (0 here) and SP16 (other warehouse) are not listed.
    QCOMPARE(goodsListed, (QStringList{"SP1", "SP10", "SP11", "SP13", "SP14", "SP15"}));
    QCOMPARE(shown,
             (QStringList{"二号仓库数量：10", "仓库总数量：14", "10", "50", "0.9", "2", "90", "45", "8"}));
    QCOMPARE(questions, QStringList{"库存数量不足是否继续添加?"});
    QCOMPARE(dialogs, 3);
    QCOMPARE(asked, QStringList{"二号仓库无此商品是否继续添加?"});
}

void TestSalesLines::lineDialogInReturnMode() {
    TestHome home;
    setUp();
    dm->ExecSQL("update sp set ygtc = 1.5 where bianhao = 'SP13'");
    QStringList asked;
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        PurchaseFixture::chooseInPicker(d, "SP13"); // a service goods: no stock question
        User::click(d, "RzBitBtn3");
        return d->result();
    });
    home.prompts.onDialog("xs_xz_frm", [&](QDialog* d) {
        User::type(d, "RzEdit2", "1");
        // Refused once by the question, then confirmed: negated once only.
        home.prompts.clear();
        answer(home, {QMessageBox::No, QMessageBox::Yes});
        User::click(d, "RzBitBtn1");
        User::click(d, "RzBitBtn1");
        asked = home.prompts.texts();
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        User::key(w->bz, Qt::Key_S);
        User::click(w, "RzBitBtn3");
        QCOMPARE(w->ADOQc->count(), 1);
        QCOMPARE(w->ADOQc->value(0, "shuliang").toDouble(), -1.0);
        QCOMPARE(w->ADOQc->value(0, "xjjine").toDouble(), -5.0);
        QCOMPARE(w->ADOQc->value(0, "sfpf").toString(), QString("退货"));
        QCOMPARE(w->ADOQc->value(0, "tcds").toDouble(), -1.5);
        QCOMPARE(w->yfjine->text(), QString("-5"));
    });
    QCOMPARE(asked,
             (QStringList{"不计库存产品（服务类商品）是否要退货", "不计库存产品（服务类商品）是否要退货"}));
}

void TestSalesLines::pickerCancelKeepsTheLines() {
    TestHome home;
    setUp();
    int shownInPicker = 0;
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return PurchaseFixture::drive(d, [&] {
            PurchaseFixture::chooseInPicker(d, "SP11");
            PurchaseFixture::chooseInPicker(d, "SP14");
            auto* picker = static_cast<Tsp_jiben_frm1*>(d);
            shownInPicker = picker->DBGridEh2->rowCountShown();
            // The lines there at opening are not deleted from the picker.
            picker->dstemp->setCurrentRow(0);
            User::trigger(xs_xs_frm->N2);
            QCOMPARE(home.prompts.lastText(), QString("不能在此窗口删除上次记录"));
            User::click(d, "RzBitBtn4");
        });
    });
    home.prompts.onDialog("xs_xz_frm", [&](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        scan(w, "6911");
        scan(w, "6903");
        User::click(w, "RzBitBtn3");
        QCOMPARE(w->ADOQc->count(), 3);
        QCOMPARE(w->yfjine->text(), QString("65"));
    });
    QCOMPARE(shownInPicker, 5);
}

void TestSalesLines::lineEdit_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("amount");
    QTest::newRow("price") << "N4"
                           << "danjia"
                           << "40" << 72.0;
    QTest::newRow("quantity") << "N5"
                              << "shuliang"
                              << "3" << 135.0;
    QTest::newRow("discount") << "N6"
                              << "zhekou"
                              << "0.5" << 50.0;
}

// Only the chosen value shows; the stock question runs whichever is changed.
void TestSalesLines::lineEdit() {
    QFETCH(QString, item);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(double, amount);
    TestHome home;
    setUp();
    QStringList visible;
    int shows = 0;
    home.prompts.onDialog("xiaoshouxg_frm", [&](QDialog* d) {
        ++shows;
        for (const char* e : {"danjia", "shuliang", "zhekou"})
            if (User::reachable(d->findChild<QLineEdit*>(e))) visible << e;
        User::type(d, field, value);
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        scan(w, "6901");
        // Another PC sold some meanwhile: 2 on the bill beside 1 in stock.
        dm->ExecSQL("update kc set kcshuliang = 1 where spbianhao = 'SP10'");
        home.prompts.clear();
        answer(home, {QMessageBox::No});
        User::trigger(w, item);
        QCOMPARE(home.prompts.texts(), QStringList{"库存数量不足是否继续添加?"});
        QCOMPARE(home.prompts.shown[0].caption, QString("库存数量：1"));
        QCOMPARE(w->ADOQc->value(0, "xjjine").toDouble(), 90.0);
        answer(home, {QMessageBox::Yes});
        User::trigger(w, item);
        QCOMPARE(w->ADOQc->value(0, "xjjine").toDouble(), amount);
        QCOMPARE(w->yfjine->text(), floatText(amount));
        QCOMPARE(w->ADOQc->value(0, "xjjf").toDouble(), field == "shuliang" ? 9.0 : 6.0);
    });
    QCOMPARE(visible, (QStringList{field, field}));
    QCOMPARE(shows, 2);
}

void TestSalesLines::lineEditBeyondMoney_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("brush"); // a toothbrush on the bill besides the towel
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the line") << "9999999999999" << false << "这一行的金额将超过金额的上限9999999999999.9999";
    // 45 × 222,222,222,222.2 is an amount, but not with the toothbrush beside it.
    QTest::newRow("the bill") << "222222222222.2" << true
                              << "单据的合计金额将超过金额的上限9999999999999.9999";
}

// A quantity whose line, or whose bill, money cannot hold is refused from the
// grid's menu too; the dialog stays open and the line keeps what it was.
void TestSalesLines::lineEditBeyondMoney() {
    QFETCH(QString, typed);
    QFETCH(bool, brush);
    QFETCH(QString, refusal);
    TestHome home;
    setUp();
    bool stayed = false;
    home.prompts.onDialog("xiaoshouxg_frm", [&](QDialog* d) {
        User::type(d, "shuliang", typed);
        User::click(d, "RzBitBtn1");
        stayed = d->isVisible() && d->result() != QDialog::Accepted;
        if (stayed) User::click(d, "RzBitBtn2");
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        if (brush) scan(w, "6902");
        scan(w, "6901");
        const QString due = w->yfjine->text();
        home.prompts.clear();
        User::trigger(w, "N5"); // 修改数量 of the towel
        QCOMPARE(home.prompts.texts(), QStringList{refusal});
        const int towel = w->ADOQc->find("spbianhao", "SP10");
        QCOMPARE(w->ADOQc->value(towel, "shuliang").toDouble(), 1.0);
        QCOMPARE(w->ADOQc->value(towel, "xjjine").toDouble(), 45.0);
        QCOMPARE(w->yfjine->text(), due);
    });
    QVERIFY(stayed);
}

void TestSalesLines::lineNote() {
    TestHome home;
    setUp();
    QStringList before;
    home.prompts.onDialog("xs_mxbz_frm", [&](QDialog* d) {
        auto* memo = d->findChild<QPlainTextEdit*>("RzMemo1");
        before << memo->toPlainText();
        User::paste(memo, "礼品包装");
        User::click(d, before.size() == 1 ? "RzBitBtn1" : "RzBitBtn2");
        return d->result();
    });
    withSale(home, [&](Txs_xs_frm* w) {
        swipe(w, "8001");
        scan(w, "6901");
        User::trigger(w, "N7");
        User::trigger(w, "N7"); // cancelled
        QCOMPARE(w->ADOQc->value(0, "zdyms").toString(), QString("礼品包装"));
        User::click(w, "RzBitBtn5");
    });
    QCOMPARE(before, (QStringList{"", "礼品包装"}));
    QCOMPARE(dm->Scalar("select zdyms from yewuc").toString(), QString("礼品包装"));
}

void TestSalesLines::oneValueDialog() {
    TestHome home;
    QStringList seen;
    home.prompts.onDialog("xs_xspos_modify_frm", [&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("RzEdit1");
        seen << d->windowTitle() << d->findChild<QLabel*>("RzLabel1")->text() << edit->selectedText();
        User::typeKeys(edit, "3");
        User::key(edit, seen.size() == 3 ? Qt::Key_Return : Qt::Key_Escape);
        return d->result();
    });
    double value = 1;
    QVERIFY(Txs_xspos_modify_frm::Ask(nullptr, "修改数量", "数量：", MeasureRule, &value));
    QCOMPARE(value, 3.0);
    QVERIFY(!Txs_xspos_modify_frm::Ask(nullptr, "修改数量", "数量：", MeasureRule, &value));
    QCOMPARE(value, 3.0);
    QCOMPARE(seen, (QStringList{"修改数量", "数量：", "1", "修改数量", "数量：", "3"}));
}

// 确定 takes only a number the value takes: text that is none (here what the
// line held) is refused with the value's name, and the dialog stays open.
void TestSalesLines::oneValueDialogRefusesWhatIsNoNumber() {
    TestHome home;
    int shown = 0;
    home.prompts.onDialog("xs_xspos_modify_frm", [&](QDialog* d) {
        ++shown;
        auto* edit = d->findChild<QLineEdit*>("RzEdit1");
        User::click(d, "RzBitBtn1");
        [&] { QVERIFY(d->isVisible()); }();
        for (const char* pasted : {"-5", "inf", "1e20"}) {
            User::paste(edit, pasted);
            [&] { QCOMPARE(edit->text(), QString()); }();
        }
        User::typeKeys(edit, "2.5");
        User::key(edit, Qt::Key_Return);
        return d->result();
    });
    double price = std::nan("");
    QVERIFY(Txs_xspos_modify_frm::Ask(nullptr, "修改价格", "请输入价格：", MeasureRule, &price));
    QCOMPARE(price, 2.5);
    QCOMPARE(home.prompts.texts(), QStringList{"请输入正确的价格"});
    QCOMPARE(shown, 1);
}

QTEST_MAIN(TestSalesLines)
#include "tst_saleslines.moc"
