// Bundles: the parts of a new bundle goods chosen through the goods picker,
// its average cost and retail price proposal, the stored parts shown again,
// building and splitting bundles with their questions and refusals.

#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "otherpc.h"
#include "stock/kbcaifen.h"
#include "stock/kbsp.h"
#include "transferfixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QSqlQuery>

using namespace TransferFixture;

namespace {
// SP30 a bundle of SP31 (average 3.5, retail 5) and SP32 "乙配件" (average 10,
// retail 12); CK1 holds SP31 10 and SP32 2, and a bundle SP33.
void shop() {
    // The shared setUp fixes the clock and adds CK1, CK2 and YWY7; the goods and stock rows below
    // come on top of it.
    setUp();
    dm->ExecSQL("insert into sp (bianhao, mingcheng, avgPrice, lsjia, sfjkc, sfkb) values "
                "('SP30', '礼包', 0, 0, '是', '是'), ('SP31', '甲配件', 3.5, 5, '是', '否'), "
                "('SP32', '乙配件', 10, 12, '是', '否'), ('SP33', '旧礼包', 0, 0, '是', '是')");
    stockRow("SP31", "CK1", 10);
    stockRow("SP32", "CK1", 2);
    // SP33 is a bundle with no stored parts, so building one of it only raises this row, from 1 to
    // 2 in partDeletedMeanwhile.
    stockRow("SP33", "CK1", 1);
}

// The parts SP31 × 2 and SP32 × 1 as stored by a confirmed bundle window.
void storedParts() {
    // chushi starts at 0 and counts the bundles built net of splits; assembled() and the chushi
    // checks of the tests read it back.
    dm->ExecSQL(
        "insert into dbsp (sp, spbianhao, spshuliang, danjia, zhekou, avgprice, kbchangku, chushi) values "
        "('SP30', 'SP31', 2, 0, 1, 3.5, 'CK1', 0), ('SP30', 'SP32', 1, 0, 1, 10, 'CK1', 0)");
}

// Opens the build or split window, chooses SP30 and CK1 and types n.
template <class F> void withAssembly(TestHome& home, const QString& form, const QString& n, F body) {
    // The goods picker's list is captured before SP30 is picked, so the check below sees what was
    // offered rather than what was chosen.
    withWindow<Tkbcaifen_frm>(home, form, [&](Tkbcaifen_frm* w) {
        QStringList offered;
        home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
            offered = listed(d);
            pick(d, "SP30");
            return d->result();
        });
        User::click(w, "SpeedButton1");
        QCOMPARE(offered, (QStringList{"SP30", "SP33"})); // bundles only
        QCOMPARE(w->spbh->text(), QString("礼包"));
        // The two rows are the parts from storedParts, so every test using this helper has to call
        // storedParts first.
        QCOMPARE(w->DBGridEh1->rowCountShown(), 2);
        // The answer is registered before SpeedButton2 opens the warehouse picker, so that picker
        // is handled when it appears.
        answerPicker(home, "ck_jiben_frm", "CK1");
        User::click(w, "SpeedButton2");
        // A leading minus goes in by paste rather than typing, so the field's handling of pasted
        // text decides; refusals expects it to stay empty.
        if (n.startsWith('-'))
            User::paste(w->spshuliang, n);
        else
            User::type(w, "spshuliang", n);
        body(w);
    });
}

// The SP31 part row stands for the bundle: both part rows carry the same chushi, as the rows()
// checks on dbsp confirm.
double assembled() {
    return dm->Scalar("select chushi from dbsp where spbianhao = 'SP31'").toDouble();
}
} // namespace

// Each slot builds its own TestHome and shop, so no test depends on the rows another leaves
// behind.
class TestBundles : public QObject {
    Q_OBJECT
  private slots:
    void partsOfANewBundle();
    void storedPartsShown();
    void buildThenSplit();
    void refusals();
    void bundleDeletedMeanwhile();
    void partDeletedMeanwhile();
    void newPartDeletedMeanwhile();
};

void TestBundles::partsOfANewBundle() {
    TestHome home;
    shop();
    QStringList offered;
    int partDialogs = 0;
    // The part dialog opens once per picked part: SP31 gets quantity 2 with 确定并新增, which keeps the
    // picker open, and SP32 gets 1 with 确定.
    home.prompts.onDialog("kbsp_xz_frm", [&](QDialog* d) {
        [&] { QVERIFY(!User::reachable(User::control(d, "RzEdit1"))); }();
        ++partDialogs;
        User::type(d, "RzEdit2", partDialogs == 1 ? "2" : "1");
        User::click(d, partDialogs == 1 ? "RzBitBtn3" : "RzBitBtn1"); // 确定并新增, then 确定
        return d->result();
    });
    // Picking SP33 is refused with a message and the picker stays open; 99 stands out as a result
    // if the picker is still showing after the second part.
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        offered = listed(d);
        pick(d, "SP33");
        [&] { QCOMPARE(home.prompts.lastText(), QString("不能选择是捆绑商品的类型")); }();
        pick(d, "SP31");
        pick(d, "SP32");
        return d->isVisible() ? 99 : d->result();
    });
    // The proposed retail price 22.00 is 2 × 5 (SP31) + 1 × 12 (SP32); typing 30 overrides it, and
    // 30 is what lands in lsjia.
    home.prompts.onDialog("Form1", [](QDialog* d) {
        [&] { QCOMPARE(child<QLineEdit>(d, "RzEdit1")->text(), QString("22.00")); }();
        User::type(d, "RzEdit1", "30");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    // N1 is refused until a warehouse is chosen; after CK1 it runs the goods picker above, which
    // adds the two part lines.
    home.prompts.onDialog("kbsp_frm", [&](QDialog* d) {
        auto* w = static_cast<Tkbsp_frm*>(d);
        [&] {
            QCOMPARE(w->spbh->text(), QString("礼包"));
            User::trigger(w, "N1");
            QCOMPARE(home.prompts.lastText(), QString("请您先选择要选择的仓库"));
            answerPicker(home, "ck_jiben_frm", "CK1");
            User::click(w, "SpeedButton1");
            QCOMPARE(w->ck->text(), QString("一号仓"));
            User::trigger(w, "N1");
            QCOMPARE(w->ADOQuery1->count(), 2);
            // Double-clicking the status pane reopens the retail proposal handled as Form1, and
            // the pane then shows the price typed there.
            QTest::mouseDClick(w->RzStatusPane1, Qt::LeftButton);
            QCOMPARE(w->RzStatusPane1->text(), QString("30.00"));
        }();
        User::click(w, "RzBitBtn1");
        return d->result();
    });
    // As the goods editor hands a new bundle goods over.
    const int result = Windows::open("kbsp_frm", nullptr, [](QDialog* d) {
        static_cast<Tkbsp_frm*>(d)->GoodsCode = "SP30";
        child<QLineEdit>(d, "spshuliang")->setText("0");
        child<QLineEdit>(d, "spbh")->setText("礼包");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
    QCOMPARE(offered, (QStringList{"SP31", "SP32", "SP33"}));
    QSqlQuery q = dm->OpenSQL("select sp, spbianhao, spshuliang, danjia, zhekou, avgprice, kbchangku, chushi "
                              "from dbsp order by bianhao");
    QStringList got;
    while (q.next()) {
        QStringList row;
        // Doubles go through floatText so 3.5 and 10 compare without trailing zeros, while the
        // text columns compare as stored.
        for (int i = 0; i < 8; ++i)
            row << (q.value(i).metaType().id() == QMetaType::Double ? floatText(q.value(i).toDouble())
                                                                    : q.value(i).toString());
        got << row.join(' ');
    }
    QCOMPARE(got, (QStringList{"SP30 SP31 2 0 1 3.5 CK1 0", "SP30 SP32 1 0 1 10 CK1 0"}));
    // 17 = 2 × 3.5 + 1 × 10, the part averages weighted by their quantities.
    QCOMPARE(dm->Scalar("select avgPrice from sp where bianhao = 'SP30'").toDouble(), 17.0);
    QCOMPARE(dm->Scalar("select lsjia from sp where bianhao = 'SP30'").toDouble(), 30.0);
    // Quantity 0 handed over: no stock moves.
    QCOMPARE(stock("SP31", "CK1"), 10.0);
    QCOMPARE(stock("SP32", "CK1"), 2.0);
    // Still only the three rows from shop: confirming the parts writes no stock row for SP30.
    QCOMPARE(rows("kc"), 3);
}

void TestBundles::storedPartsShown() {
    TestHome home;
    shop();
    storedParts();
    home.prompts.onDialog("kbsp_frm", [](QDialog* d) {
        auto* w = static_cast<Tkbsp_frm*>(d);
        [&] {
            QVERIFY(!User::reachable(w->spbh));
            QCOMPARE(w->DBGridEh1->rowCountShown(), 2);
            // The footer sums the part quantities, 2 + 1.
            QCOMPARE(w->DBGridEh1->footerText("spshuliang"), QString("3"));
            QVERIFY(!w->DBGridEh1->isFieldVisible("sp"));
        }();
        User::click(w, "RzBitBtn1");
        return d->result();
    });
    // Opened with SP30's code, the window loads the stored parts; confirming them again keeps the
    // part rows at 2 and SP30's average at 17.
    Windows::open(Windows::BundleParts, nullptr, "SP30");
    QCOMPARE(rows("dbsp"), 2);
    QCOMPARE(dm->Scalar("select avgPrice from sp where bianhao = 'SP30'").toDouble(), 17.0);
    QCOMPARE(rows("kc"), 3);
}

void TestBundles::buildThenSplit() {
    TestHome home;
    shop();
    storedParts();
    withAssembly(home, "kbzengjia_frm", "3", [&](Tkbcaifen_frm* w) {
        QCOMPARE(w->windowTitle(), QString("捆绑增加"));
        User::click(w, "RzBitBtn1");
        // Building 3 needs 3 of SP32 but CK1 holds 2; the prompt's answer lets the build go on,
        // and the window closes.
        QCOMPARE(home.prompts.shown.last().text, QString("\r\n乙配件库存数量为2数量不足是否继续添加"));
        QCOMPARE(home.prompts.shown.last().caption, QString("提示框"));
        QVERIFY(!w->isVisible());
    });
    // Build 3: SP30 0 → 3, SP31 10 − 3 × 2 = 4, SP32 2 − 3 × 1 = −1.
    QCOMPARE(stock("SP30", "CK1"), 3.0);
    QCOMPARE(stock("SP31", "CK1"), 4.0);
    QCOMPARE(stock("SP32", "CK1"), -1.0);
    QCOMPARE(assembled(), 3.0);
    QCOMPARE(rows("dbsp", "chushi = 3"), 2);

    withAssembly(home, "kbcaifen_frm", "1", [&](Tkbcaifen_frm* w) {
        QCOMPARE(w->windowTitle(), QString("拆分捆绑"));
        home.prompts.shown.clear();
        User::click(w, "RzBitBtn1");
        // SP30 has 3 in CK1, so splitting 1 asks nothing.
        QCOMPARE(home.prompts.texts(), QStringList()); // enough bundles: no question
        QVERIFY(!w->isVisible());
    });
    // Split 1: SP30 3 → 2, SP31 4 + 2 = 6, SP32 −1 + 1 = 0, and chushi drops from 3 to 2.
    QCOMPARE(stock("SP30", "CK1"), 2.0);
    QCOMPARE(stock("SP31", "CK1"), 6.0);
    QCOMPARE(stock("SP32", "CK1"), 0.0);
    QCOMPARE(rows("dbsp", "chushi = 2"), 2);
}

void TestBundles::refusals() {
    TestHome home;
    shop();
    storedParts();
    // With no goods or warehouse chosen, both windows refuse before touching any table.
    withWindow<Tkbcaifen_frm>(home, "kbzengjia_frm", [&](Tkbcaifen_frm* w) {
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("请填写打包仓库和商品"));
    });
    withWindow<Tkbcaifen_frm>(home, "kbcaifen_frm", [&](Tkbcaifen_frm* w) {
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("请填写拆分仓库和商品"));
    });
    // A negative number would reverse the move, "nan" would wipe the stock rows:
    // the paste of either is refused.
    withAssembly(home, "kbzengjia_frm", "-1", [&](Tkbcaifen_frm* w) {
        QCOMPARE(w->spshuliang->text(), QString());
        User::paste(w->spshuliang, "nan");
        QCOMPARE(w->spshuliang->text(), QString());
        // No to the shortfall: nothing happens.
        User::type(w, "spshuliang", "3");
        // The queued No answers the SP32 shortfall question, so the window stays open and nothing
        // moves.
        home.prompts.answers.enqueue(QMessageBox::No);
        User::click(w, "RzBitBtn1");
        QVERIFY(w->isVisible());
        // The goods is no bundle any more.
        dm->ExecSQL("update sp set sfkb = '否' where bianhao = 'SP30'");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("您选择的不是捆绑商品，不能进行增加操作"));
        dm->ExecSQL("update sp set sfkb = '是' where bianhao = 'SP30'");
    });
    withAssembly(home, "kbcaifen_frm", "-2", [&](Tkbcaifen_frm* w) {
        QCOMPARE(w->spshuliang->text(), QString());
        User::paste(w->spshuliang, "nan");
        QCOMPARE(w->spshuliang->text(), QString());
        User::type(w, "spshuliang", "5");
        home.prompts.answers.enqueue(QMessageBox::No);
        User::click(w, "RzBitBtn1");
        // CK1 has no SP30 at this point, so the split question names 0 and the queued No keeps the
        // window open.
        QCOMPARE(home.prompts.lastText(), QString("仓库中只有0件商品供拆分. 是否继续操作"));
        QVERIFY(w->isVisible());
    });
    // After every refusal: no new stock row, SP31 untouched and chushi still 0.
    QCOMPARE(rows("kc"), 3);
    QCOMPARE(stock("SP31", "CK1"), 10.0);
    QCOMPARE(rows("dbsp", "chushi = 0"), 2);
}

// The bundle deleted at another PC (its parts and rows going with it) while
// the build window is open: the build is refused naming it, nothing moves.
void TestBundles::bundleDeletedMeanwhile() {
    TestHome home;
    shop();
    storedParts();
    withAssembly(home, "kbzengjia_frm", "1", [&](Tkbcaifen_frm* w) {
        OtherPc::exec("delete from dbsp where sp = 'SP30'");
        OtherPc::exec("delete from sp where bianhao = 'SP30'");
        // Clearing the prompts first makes texts() hold only the refusal that follows the click.
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"商品“礼包”（SP30）已不存在，请重新选择"});
        QVERIFY(w->isVisible());
    });
    // No SP30 stock row was written for the deleted bundle.
    QCOMPARE(rows("kc", "spbianhao = 'SP30'"), 0);
    QCOMPARE(stock("SP31", "CK1"), 10.0);
    QCOMPARE(stock("SP32", "CK1"), 2.0);
}

// A part deleted at another PC while the build window is open: the build is
// refused naming the part by name and code, nothing moves; the window stays
// open, and another bundle chosen there is built.
void TestBundles::partDeletedMeanwhile() {
    TestHome home;
    shop();
    storedParts();
    withAssembly(home, "kbzengjia_frm", "1", [&](Tkbcaifen_frm* w) {
        OtherPc::exec("delete from sp where bianhao = 'SP31'");
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"商品“甲配件”（SP31）已不存在，不能增加捆绑商品"});
        QVERIFY(w->isVisible());
        QCOMPARE(stock("SP31", "CK1"), 10.0);
        QCOMPARE(stock("SP32", "CK1"), 2.0);
        QCOMPARE(rows("kc", "spbianhao = 'SP30'"), 0);
        // The picker is answered before SpeedButton1 opens it, replacing SP30 with SP33 in the
        // still-open window.
        answerPicker(home, "sp_jiben_frm1", "SP33");
        User::click(w, "SpeedButton1");
        QCOMPARE(w->spbh->text(), QString("旧礼包"));
        User::click(w, "RzBitBtn1");
        QVERIFY(!w->isVisible());
    });
    // SP33 has no part rows, so its build only raises its own stock from 1 to 2; SP30's part rows
    // keep chushi 0.
    QCOMPARE(stock("SP33", "CK1"), 2.0);
    QCOMPARE(rows("dbsp", "chushi = 0"), 2);
}

// A part of a new bundle deleted at another PC before 确定: refused naming it,
// no part written; its line taken off, the bundle is confirmed with the rest.
void TestBundles::newPartDeletedMeanwhile() {
    TestHome home;
    shop();
    home.prompts.onDialog("kbsp_xz_frm", [&](QDialog* d) {
        // No quantity is typed, so each part is taken with the dialog's default of one.
        User::click(d, "RzBitBtn3"); // 确定并新增, one of each
        return d->result();
    });
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        pick(d, "SP31");
        pick(d, "SP32");
        return int(QDialog::Rejected);
    });
    QStringList refusal;
    home.prompts.onDialog("kbsp_frm", [&](QDialog* d) {
        auto* w = static_cast<Tkbsp_frm*>(d);
        [&] {
            answerPicker(home, "ck_jiben_frm", "CK1");
            User::click(w, "SpeedButton1");
            User::trigger(w, "N1");
            QCOMPARE(w->ADOQuery1->count(), 2);
            OtherPc::exec("delete from sp where bianhao = 'SP31'");
            home.prompts.clear();
            User::click(w, "RzBitBtn1");
            refusal = home.prompts.texts();
            QVERIFY(w->isVisible());
            // The refusal comes before any part row is written, so both parts are gone from dbsp,
            // not just SP31.
            QCOMPARE(rows("dbsp"), 0);
            // Row 0 is SP31, the first part picked, so N2 removes the deleted goods and leaves
            // SP32.
            clickRow(w->DBGridEh1, 0);
            User::trigger(w, "N2"); // 删除商品
            QCOMPARE(w->ADOQuery1->count(), 1);
        }();
        User::click(w, "RzBitBtn1");
        return d->result();
    });
    const int result = Windows::open("kbsp_frm", nullptr, [](QDialog* d) {
        static_cast<Tkbsp_frm*>(d)->GoodsCode = "SP30";
        child<QLineEdit>(d, "spshuliang")->setText("0");
        child<QLineEdit>(d, "spbh")->setText("礼包");
    });
    QCOMPARE(refusal, QStringList{"商品“甲配件”（SP31）已不存在，不能增加捆绑商品"});
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(TestData::joinedRows("select sp, spbianhao from dbsp"), QStringList{"SP30|SP32"});
    // Only SP32 remains, 1 × 10, so the bundle's average is 10.
    QCOMPARE(dm->Scalar("select avgPrice from sp where bianhao = 'SP30'").toDouble(), 10.0);
}

QTEST_MAIN(TestBundles)
#include "tst_bundles.moc"
