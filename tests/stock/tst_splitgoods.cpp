// Splitting ordinary goods: the first split prepares and writes the detail
// goods, later splits and recombining reuse it; the refusals, including a
// split or detail quantity of 0 and a detail goods deleted meanwhile; a failed split.

#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "stock/cfsp_pt.h"
#include "transferfixture.h"

#include <QLabel>
#include <QSqlQuery>

using namespace TransferFixture;

namespace {
// SP20 "箱装水" (24 / 36, average 20) with 5 in CK1.
void shop() {
    // SP20 sells by the box at jinjia 24, lsjia 36, average 20, in category S1 饮料.
    setUp();
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, jinjia, lsjia, avgPrice, sfjkc, sfkb, danwei, spfl, leixing, "
        "tiaoxingma) values ('SP20', '箱装水', 24, 36, 20, '是', '否', '箱', 'S1', '饮料', '6920')");
    stockRow("SP20", "CK1", 5);
}

// Opens the split window with CK1 chosen and runs `body`.
template <class F> void withSplit(TestHome& home, F body) {
    // The warehouse picker is answered before SpeedButton2 opens it, so CK1 is chosen without a
    // dialog.
    withWindow<Tcfsp_pt_frm>(home, "cfsp_pt_frm", [&](Tcfsp_pt_frm* w) {
        answerPicker(home, "ck_jiben_frm", "CK1");
        User::click(w, "SpeedButton2");
        QCOMPARE(w->ck->text(), QString("一号仓"));
        body(w);
    });
}

// Empty until a split has stored SP20's detail goods in cfptsp.
QString detailCode() {
    return dm->Scalar("select sp from cfptsp where spbianhao = 'SP20'").toString();
}
} // namespace

class TestSplitGoods : public QObject {
    Q_OBJECT
  private slots:
    void firstSplitThenRecombine();
    void refusals();
    void detailQuantityZeroOrMissing_data();
    void detailQuantityZeroOrMissing();
    void deletedDetailGoodsIsRefused();
    void failedSplitWritesNothing();
    void stockBeyondTheBoundRefused();
};

void TestSplitGoods::firstSplitThenRecombine() {
    TestHome home;
    shop();
    home.prompts.onDialog("cfsp_tj_frm", [](QDialog* d) {
        // The checks run inside a lambda so that a failed QCOMPARE returns only from it; the
        // handler still clicks RzBitBtn1 and returns the dialog's result.
        [&] {
            QCOMPARE(child<QLineEdit>(d, "mingcheng")->text(), QString("箱装水拆分"));
            // The prepared detail goods divides SP20's prices by the detail quantity 12: 24 / 12 =
            // 2, 36 / 12 = 3, 20 / 12 = 1.6667 to four places.
            QCOMPARE(child<QLineEdit>(d, "jinjia")->text(), QString("2"));
            QCOMPARE(child<QLineEdit>(d, "lsjia")->text(), QString("3"));
            QCOMPARE(child<QLineEdit>(d, "avgPrice")->text(), QString("1.6667"));
            QCOMPARE(child<QLineEdit>(d, "tiaoxingma")->text(), QString());
            QCOMPARE(child<QLineEdit>(d, "leixing")->text(), QString("饮料"));
        }();
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withSplit(home, [&](Tcfsp_pt_frm* w) {
        // mxsl is typed before the goods are picked; with it empty or 0 the pick is refused.
        User::type(w, "mxsl", "12");
        answerPicker(home, "sp_jiben_frm1", "SP20");
        User::click(w, "SpeedButton1");
        QCOMPARE(w->spbh->text(), QString("箱装水"));
        QCOMPARE(w->qry1->count(), 1);
        QCOMPARE(w->RzStatusPane1->text(), QString("一号仓仓库中有5件箱装水"));
        User::type(w, "spshuliang", "2");
        // Splitting 2 boxes takes SP20 from 5 to 3 and puts 2 × 12 = 24 of the detail goods into
        // CK1.
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("拆分成功"));
        // A successful split closes the window.
        QVERIFY(!w->isVisible());
    });
    const QString detail = detailCode();
    QVERIFY(detail.startsWith("SP"));
    QSqlQuery d =
        dm->OpenSQL("select mingcheng, jinjia, lsjia, avgPrice, cfptsp, coalesce(tiaoxingma, ''), pinyin "
                    "from sp where bianhao = ?",
                    {detail});
    QVERIFY(d.next());
    QCOMPARE(d.value(0).toString(), QString("箱装水拆分"));
    QCOMPARE(d.value(1).toDouble(), 2.0);
    QCOMPARE(d.value(2).toDouble(), 3.0);
    QCOMPARE(d.value(3).toDouble(), 1.6667);
    QCOMPARE(d.value(4).toString(), QString("是"));
    QCOMPARE(d.value(5).toString(), QString());
    QCOMPARE(d.value(6).toString(), dm->PinyinInitials("箱装水拆分"));
    d.finish(); // let go of the file before the next window
    QCOMPARE(stock("SP20", "CK1"), 3.0);
    QCOMPARE(stock(detail, "CK1"), 24.0);
    QCOMPARE(rows("cfptsp"), 1);
    // The relation stores the detail quantity, which later splits read back.
    QCOMPARE(dm->Scalar("select mxsl from cfptsp").toDouble(), 12.0);

    // Recombining one box: the stored detail goods and quantity, which cannot be changed.
    withSplit(home, [&](Tcfsp_pt_frm* w) {
        answerPicker(home, "sp_jiben_frm1", "SP20");
        User::click(w, "SpeedButton1");
        QCOMPARE(w->mxsl->text(), QString("12"));
        QVERIFY(w->mxsl->isReadOnly());
        QCOMPARE(w->qry1->value(0, "bianhao").toString(), detail);
        // Negative quantities recombine: one box takes 12 detail units back, so SP20 goes 3 → 4
        // and the detail goods 24 → 12.
        User::type(w, "spshuliang", "-1"); // the minus key is taken here
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("重新组合成功"));
    });
    QCOMPARE(stock("SP20", "CK1"), 4.0);
    QCOMPARE(stock(detail, "CK1"), 12.0);
    QCOMPARE(rows("cfptsp"), 1);
    // No second detail goods is created; the one stored at the first split is reused.
    QCOMPARE(rows("sp"), 2);
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

void TestSplitGoods::refusals() {
    TestHome home;
    shop();
    home.prompts.onDialog("cfsp_tj_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withWindow<Tcfsp_pt_frm>(home, "cfsp_pt_frm", [&](Tcfsp_pt_frm* w) {
        // The goods picker is refused until a warehouse is chosen, and RzBitBtn1 is refused until
        // goods are.
        User::click(w, "SpeedButton1");
        QCOMPARE(home.prompts.lastText(), QString("仓库不能为空"));
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("请先选择商品"));
        answerPicker(home, "ck_jiben_frm", "CK1");
        User::click(w, "SpeedButton2");
        User::type(w, "mxsl", "12");
        answerPicker(home, "sp_jiben_frm1", "SP20");
        User::click(w, "SpeedButton1");
        // 6 boxes exceed the 5 in stock.
        User::type(w, "spshuliang", "6");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("库存数量小于拆分数量"));
        // Nothing to split: 0, and what is left of a pasted "nan" (the paste is refused).
        User::type(w, "spshuliang", "0");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("请填写正确的拆分数量"));
        User::paste(w->spshuliang, "nan");
        QCOMPARE(w->spshuliang->text(), QString());
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("请填写正确的拆分数量"));
        // A negative quantity needs a stored split relation, and there is none yet.
        User::type(w, "spshuliang", "-1");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("此商品尚未有拆分记录，不能重新组合"));
        // The prepared detail goods can be discarded and prepared again.
        User::trigger(w, "N2");
        QCOMPARE(w->qry1->count(), 1);
        QVERIFY(w->isVisible());
    });
    // None of the refused attempts stored the prepared detail goods, the relation or any stock.
    QCOMPARE(rows("sp"), 1);
    QCOMPARE(rows("cfptsp"), 0);
    QCOMPARE(stock("SP20", "CK1"), 5.0);
}

// mxsl is either left empty or typed as 0.
void TestSplitGoods::detailQuantityZeroOrMissing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
}

void TestSplitGoods::detailQuantityZeroOrMissing() {
    QFETCH(QString, typed);
    TestHome home;
    shop();
    withSplit(home, [&](Tcfsp_pt_frm* w) {
        User::type(w, "mxsl", typed);
        bool stayedOpen = false;
        home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
            // The picker is still visible after the pick, so the choice was refused in the picker
            // itself.
            pick(d, "SP20");
            stayedOpen = d->isVisible();
            return int(QDialog::Rejected);
        });
        User::click(w, "SpeedButton1");
        QVERIFY(stayedOpen);
        QCOMPARE(home.prompts.lastText(), QString("请填写拆分的明细数量"));
        QCOMPARE(w->spbh->text(), QString());
        QCOMPARE(w->qry1->count(), 0);
    });
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

void TestSplitGoods::deletedDetailGoodsIsRefused() {
    TestHome home;
    shop();
    // The relation names SP99, which has no row in sp.
    dm->ExecSQL("insert into cfptsp (spbianhao, sp, mxsl) values ('SP20', 'SP99', 12)");
    withSplit(home, [&](Tcfsp_pt_frm* w) {
        answerPicker(home, "sp_jiben_frm1", "SP20");
        User::click(w, "SpeedButton1");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("拆分明细商品已不存在，不能拆分"));
    });
    QCOMPARE(stock("SP20", "CK1"), 5.0);
}

// A split whose detail stock would pass what a quantity holds is refused,
// naming it; neither stock moves.
void TestSplitGoods::stockBeyondTheBoundRefused() {
    TestHome home;
    shop();
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, avgPrice, sfjkc, sfkb) values ('SP21', '瓶装水', 0, '是', "
        "'否')");
    dm->ExecSQL("insert into cfptsp (spbianhao, sp, mxsl) values ('SP20', 'SP21', 12)");
    // One box adds 12, and 9999999999990 + 12 passes the bound 9999999999999.9999, so the split is
    // refused.
    stockRow("SP21", "CK1", 9999999999990);
    withSplit(home, [&](Tcfsp_pt_frm* w) {
        answerPicker(home, "sp_jiben_frm1", "SP20");
        User::click(w, "SpeedButton1");
        User::type(w, "spshuliang", "1");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(),
                 QString("商品“瓶装水”在仓库“一号仓”的库存数量将超过数量的上限9999999999999.9999"));
    });
    QCOMPARE(stock("SP20", "CK1"), 5.0);
    QCOMPARE(stock("SP21", "CK1"), 9999999999990.0);
}

void TestSplitGoods::failedSplitWritesNothing() {
    TestHome home;
    shop();
    // Storing the relation aborts, so the split fails after the detail goods were prepared; sp and
    // kc keep one row each, and the window stays open.
    dm->ExecSQL(
        "create trigger refuse_relation before insert on cfptsp begin select raise(abort, 'disk full'); end");
    home.prompts.onDialog("cfsp_tj_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withSplit(home, [&](Tcfsp_pt_frm* w) {
        User::type(w, "mxsl", "12");
        answerPicker(home, "sp_jiben_frm1", "SP20");
        User::click(w, "SpeedButton1");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("拆分失败"));
        QVERIFY(w->isVisible());
    });
    QCOMPARE(rows("sp"), 1);
    QCOMPARE(rows("kc"), 1);
    QCOMPARE(stock("SP20", "CK1"), 5.0);
}

QTEST_MAIN(TestSplitGoods)
#include "tst_splitgoods.moc"
