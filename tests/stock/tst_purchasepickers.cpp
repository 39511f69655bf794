// The purchase with the real pickers: warehouse, staff and supplier chosen in
// their lists at the pickers' size, goods through the goods picker with its
// category tree, its 添加 through the goods editor and its 删除.

#include "core/ui/dbtree.h"
#include "core/ui/linemodel.h"
#include "core/ui/workwindow.h"
#include "masterdata/sp_jiben1.h"
#include "purchasefixture.h"
#include "stock/jinhuo_ts.h"
#include "stock/jinhuo_xz.h"

#include <QMessageBox>
#include <QToolButton>

using namespace PurchaseFixture;

namespace {
// A screen on which the lists' own 90% x 85% differs from the pickers' size.
struct WideScreen {
    WideScreen() {
        WorkArea::setSource([] { return QRect(0, 0, 1600, 1000); });
    }
    ~WideScreen() { WorkArea::setSource({}); }
};

// Answers the picker `form` with the row of `code`, noting the size it opened at.
void pickRow(TestHome& home, const QString& form, const QString& code, QSize& openedAt) {
    home.prompts.onDialog(form, [&openedAt, code](QDialog* d) {
        openedAt = d->size();
        chooseInPicker(d, code);
        return d->result();
    });
}

// Clicks a category of the picker's tree with the mouse.
void clickCategory(QDialog* picker, const QString& key) {
    auto* tv = child<TqzvDBTreeView>(picker, "tv");
    QTreeWidgetItem* node = key.isEmpty() ? tv->rootNode() : tv->findKey(key);
    QVERIFY(node);
    tv->scrollToItem(node);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(node).center());
    QCOMPARE(tv->currentItem(), node);
}

// Categories: 日用 (S1) with 毛巾类 (S2) below it, and 文具 (S3).
void categories() {
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '日用', 1), "
                "('S2', 'S1', '毛巾类', 1), ('S3', null, '文具', 1)");
    dm->ExecSQL("update sp set spfl = 'S2', leixing = '毛巾类' where bianhao in ('SP10', 'SP15')");
    dm->ExecSQL("update sp set spfl = 'S3', leixing = '文具' where bianhao = 'SP11'");
}
} // namespace

class TestPurchasePickers : public QObject {
    Q_OBJECT
  private slots:
    void purchaseThroughThePickers();
    void goodsPickerCategoryFilter();
    void goodsPickerAddAndDelete();
    void goodsPickerLinesSizedToContents();
};

void TestPurchasePickers::purchaseThroughThePickers() {
    TestHome home;
    WideScreen screen;
    setUp();
    QSize warehouseAt, staffAt, supplierAt;
    pickRow(home, "ck_jiben_frm", "CK2", warehouseAt);
    pickRow(home, "ywy_jiben_frm1", "YWY1", staffAt);
    pickRow(home, "ghs_jiben_frm", "GHS3", supplierAt);
    home.prompts.onDialog("jinhuo_xz_frm", [](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_xz_frm*>(d);
            if (w->RzEdit2->text() == "5") User::type(w->RzEdit3, "0.9");
            User::click(d, "RzBitBtn1");
        });
    });
    home.prompts.onDialog("sp_jiben_frm1", [](QDialog* d) {
        return drive(d, [&] {
            User::type(child<QLineEdit>(d, "RzEdit2"), "10");
            chooseInPicker(d, "SP10");
            User::type(child<QLineEdit>(d, "RzEdit2"), "5");
            chooseInPicker(d, "SP11");
            User::click(d, "RzBitBtn3"); // 确定
        });
    });
    home.prompts.onDialog("jinhuo_ts_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    bool driven = false;
    home.prompts.onDialog("jinhuo_xs_frm", [&](QDialog* d) {
        return drive(d, [&] {
            auto* w = static_cast<Tjinhuo_xs_frm*>(d);
            User::click(w->ck);
            QCOMPARE(w->ck->text(), QString("二号仓库"));
            User::click(w->ywy);
            QCOMPARE(w->ywy->text(), QString("张三"));
            User::click(w->SpeedButton2);
            QCOMPARE(w->ghshang->text(), QString("华联供货"));
            User::click(d, "RzBitBtn3"); // 增加商品
            QCOMPARE(w->ADOQc->count(), 2);
            QCOMPARE(w->yfjine->text(), QString("410"));
            User::type(w->sfjine, "400");
            User::type(w->qita, "30");
            home.prompts.answers.enqueue(QMessageBox::No); // 是否打印单据
            User::click(d, "RzBitBtn1");
            QVERIFY2(home.prompts.texts().contains("添加成功"), qPrintable(home.prompts.texts().join("|")));
            driven = true;
            User::click(d, "RzBitBtn2");
        });
    });
    Windows::open("jinhuo_xs_frm");
    QVERIFY(driven);
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
    // The pickers of a document open at their own size, not at the lists'.
    for (const QSize& s : {warehouseAt, staffAt, supplierAt})
        QCOMPARE(s, QSize(767, 371));

    QSqlQuery head =
        dm->OpenSQL("select ckbianhao, khbianhao, jbywybianhao, zjine, sfjine, qkjine, liushuihao from jh");
    QVERIFY(head.next());
    QCOMPARE(head.value(0).toString(), QString("CK2"));
    QCOMPARE(head.value(1).toString(), QString("GHS3"));
    QCOMPARE(head.value(2).toString(), QString("YWY1"));
    QCOMPARE(money(head.value(3)), cash("410"));
    QCOMPARE(money(head.value(4)), cash("400"));
    QCOMPARE(money(head.value(5)), cash("10"));
    QVERIFY(!head.next());
    QSqlQuery lines =
        dm->OpenSQL("select spbianhao, ckbianhao, shuliang, jinjia, zhekou, xjjine from jhc order by id");
    QStringList got;
    while (lines.next())
        got << QStringList{lines.value(0).toString(),
                           lines.value(1).toString(),
                           floatText(lines.value(2).toDouble()),
                           money(lines.value(3)).toString(),
                           floatText(lines.value(4).toDouble()),
                           money(lines.value(5)).toString()}
                   .join(' ');
    QCOMPARE(got, (QStringList{"SP10 CK2 10 32.00 1 320.00", "SP11 CK2 5 20.00 0.9 90.00"}));
    QCOMPARE(stock("SP10"), 20.0);
    QCOMPARE(stock("SP11"), 5.0);
}

// A category click lists its subtree in place of the caller's rule; 全部 brings the rule back.
void TestPurchasePickers::goodsPickerCategoryFilter() {
    TestHome home;
    setUp();
    categories();
    bool driven = false;
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            const QStringList byRule = listed(d);
            QVERIFY(!byRule.contains("SP12")); // no bundles in a purchase
            QVERIFY(byRule.contains("SP13"));
            clickCategory(d, "S1");
            QCOMPARE(listed(d), (QStringList{"SP10", "SP15"}));
            clickCategory(d, "S3");
            QCOMPARE(listed(d), QStringList{"SP11"});
            // The quick search looks within the category.
            User::type(d, "RzEdit1", "牙刷");
            User::click(d, "RzBitBtn1");
            QCOMPARE(listed(d), QStringList{"SP11"});
            QVERIFY(!child<DataGrid>(d, "DBGridEh1")->isFieldVisible("jinjia"));
            User::click(d, "RzBitBtn2"); // 全部
            QCOMPARE(listed(d), byRule);
            QVERIFY(child<QLineEdit>(d, "RzEdit1")->text().isEmpty());
            driven = true;
            User::click(d, "RzBitBtn3");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) { User::click(w, "RzBitBtn3"); });
    QVERIFY(driven);
}

// 添加 opens the goods editor on the category chosen in the tree; the picker
// then lists every goods, standing on the new one, and the lines added so far
// count as present at opening. 删除 deletes the picker's current goods.
void TestPurchasePickers::goodsPickerAddAndDelete() {
    TestHome home;
    setUp();
    categories();
    home.prompts.onDialog("jinhuo_xz_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QString presetCategory;
    home.prompts.onDialog("spcz_caozuo_frm", [&](QDialog* d) {
        return drive(d, [&] {
            presetCategory = child<QLineEdit>(d, "leixing")->text();
            User::type(d, "mingcheng", "铅笔");
            User::click(d, "RzBitBtn1");
        });
    });
    bool driven = false;
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            auto* picker = static_cast<Tsp_jiben_frm1*>(d);
            QCOMPARE(picker->LinesAtOpen, 1);
            chooseInPicker(d, "SP11");
            QCOMPARE(jinhuo_xs_frm->ADOQc->count(), 2);

            clickCategory(d, "S3");
            User::click(d, "RzToolButton1"); // 添加
            QCOMPARE(presetCategory, QString("文具"));
            auto* grid = child<DataGrid>(d, "DBGridEh1");
            QCOMPARE(grid->currentValue("mingcheng").toString(), QString("铅笔"));
            QVERIFY(listed(d).contains("SP12")); // every goods now
            QCOMPARE(picker->LinesAtOpen, 2);

            // 删除 of the goods list, on the picker's current row.
            QVERIFY(grid->locate("bianhao", "SP14"));
            User::click(d, "RzToolButton2");
            QVERIFY(!dm->Exists("select 1 from sp where bianhao = 'SP14'"));
            QVERIFY(!listed(d).contains("SP14"));

            User::click(d, "RzBitBtn4"); // 取消: back to the lines counted at opening
            driven = true;
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        User::click(w, "RzBitBtn3");
        QStringList goods;
        for (int r = 0; r < w->ADOQc->count(); ++r)
            goods << w->ADOQc->value(r, "spbianhao").toString();
        QCOMPARE(goods, (QStringList{"SP10", "SP11"}));
    });
    QVERIFY(driven);
    QCOMPARE(dm->Scalar("select spfl from sp where mingcheng = '铅笔'").toString(), QString("S3"));
}

// The lines below the goods list show each column whole, even where the
// purchase window's saved layout keeps a column narrow, and grow as lines come.
void TestPurchasePickers::goodsPickerLinesSizedToContents() {
    TestHome home;
    setUp();
    const QString longName = "加厚纯棉吸水毛巾（大号家庭装）";
    dm->ExecSQL("update sp set mingcheng = ? where bianhao = 'SP11'", {longName});
    dm->LayoutIni.writeString("jinhuo_xs_frm_sp", "spmingcheng", "0,20,1");
    home.prompts.onDialog("jinhuo_xz_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    int before = 0, after = 0, needed = 0;
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        return drive(d, [&] {
            auto* lines = child<DataGrid>(d, "DBGridEh2");
            const int column = lines->viewColumn("spmingcheng");
            before = lines->columnWidth(column);
            chooseInPicker(d, "SP11");
            after = lines->columnWidth(column);
            needed = lines->fontMetrics().horizontalAdvance(longName);
            User::click(d, "RzBitBtn3");
        });
    });
    withPurchase(home, [&](Tjinhuo_xs_frm* w) {
        scan(w, "6901");
        User::click(w, "RzBitBtn3");
    });
    QVERIFY2(before > 20, qPrintable(QString::number(before))); // the first line's name, whole
    QVERIFY2(after >= needed, qPrintable(QString("%1 < %2").arg(after).arg(needed)));
}

QTEST_MAIN(TestPurchasePickers)
#include "tst_purchasepickers.moc"
