// The conversion between goods and gift goods driven through its window:
// goods to a new and to an existing gift row, gift back into a warehouse
// without a stock row, the refusals (no warehouse, a gift made by hand, a
// quantity of 0 or less, more than the gift stock), a failed conversion that
// writes nothing, the listing filters and the conversion detail.

#include "core/ui/dbtree.h"
#include "stock/ck_dhkc.h"
#include "stock/giftconversion.h"
#include "otherpc.h"
#include "stockfixture.h"
#include "transferfixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>

using namespace TransferFixture;

namespace {
// SP20 毛巾 (大, 条, average 4, category S2 under S1) with 10 in CK1 and 3 in
// CK2; SP21 饼干 (average 2, category S3) with 6 in CK1; a gift 水杯 made by
// hand (4 in stock).
void shop() {
    setUp();
    // S2 sits under S1, so filtering the stock list on S1 also shows SP20, whose category is S2.
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '日用', 1), "
                "('S2', 'S1', '毛巾类', 1), ('S3', null, '食品', 1)");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, guige, danwei, avgPrice, sfjkc, spfl) values "
                "('SP20', '毛巾', '大', '条', 4, '是', 'S2'), ('SP21', '饼干', '', '盒', 2, '是', 'S3')");
    stockRow("SP20", "CK1", 10);
    stockRow("SP20", "CK2", 3);
    stockRow("SP21", "CK1", 6);
    // The empty spbianhao marks this gift as made by hand; the refusals test expects such a gift
    // not to be converted back into goods.
    dm->ExecSQL(
        "insert into jfsp (mingcheng, danwei, shuliang, jifen, spbianhao) values ('水杯', '个', 4, 5, '')");
}

Tck_dhkc_frm* window(QDialog* d) {
    // A plain static_cast: callers pass only the dialog opened as ck_dhkc_frm.
    return static_cast<Tck_dhkc_frm*>(d);
}

// Enter on the row of that goods (and warehouse), as a double-click converts it.
void convertRow(DataGrid* grid, const QString& goods, const QString& warehouse = {}) {
    // All rows are fetched first so a row beyond the first batch can be found. An empty warehouse
    // matches any, so the first row of the goods is taken.
    grid->fetchAll();
    for (int r = 0; r < grid->rowCountShown(); ++r)
        if (grid->value(r, "spbianhao").toString() == goods &&
            (warehouse.isEmpty() || grid->value(r, "ckbianhao").toString() == warehouse)) {
            grid->selectViewRow(r);
            User::key(grid, Qt::Key_Return);
            return;
        }
    // QFAIL returns from this helper only; the calling test is marked failed but goes on.
    QFAIL(qPrintable("no row of " + goods));
}

using StockFixture::shown;

QStringList stockShown(QDialog* d) {
    // Each row joined as "goods|warehouse|quantity", for example "SP20|CK1|10".
    return shown(window(d)->DBGridEh1, {"spbianhao", "ckbianhao", "kcshuliang"});
}

QStringList giftsShown(QDialog* d) {
    // Each row joined as "name|quantity|points", for example "水杯|4|5".
    return shown(window(d)->DBGridEh2, {"mingcheng", "shuliang", "jifen"});
}

QStringList journal() {
    QStringList out;
    // Rows as "goods|quantity|date|ywy" in insert order; ywy carries the cost value, quantity
    // times average price, so 5 of SP20 at 4 gives 20.
    QSqlQuery q = dm->OpenSQL("select spbianhao, sl, riqi, ywy from dhkc order by id");
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString()}
                   .join('|');
    return out;
}

// Drives the dialog of a direction: types the quantity (and points) and presses 确定.
void answerDialog(TestHome& home, const QString& form, const QString& quantity, const QString& points = {},
                  QStringList* seen = nullptr) {
    // Captured by value because the handler runs later, when the dialog opens, after this function
    // has returned. Labels are read before anything is typed, and points are pasted only when a
    // non-null string is given. A dialog still visible after 确定 has refused the input and is
    // reported as rejected.
    home.prompts.onDialog(form, [=](QDialog* d) {
        if (seen)
            for (const char* label : {"spmc", "spguige", "kcsl"})
                if (auto* l = d->findChild<QLabel*>(label)) *seen << l->text();
        User::paste(User::control(d, "sl"), quantity);
        if (!points.isNull()) User::paste(User::control(d, "jf"), points);
        User::click(d, "RzBitBtn1");
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
}
} // namespace

class TestGiftConversion : public QObject {
    Q_OBJECT
  private slots:
    void goodsToNewThenExistingGift();
    void giftBackIntoWarehouseWithoutStockRow();
    void refusals();
    void quantityOfZeroOrLess_data();
    void quantityOfZeroOrLess();
    void failedConversionWritesNothing();
    void recordGoneMeanwhile_data();
    void recordGoneMeanwhile();
    void listingFilters();
    void conversionDetail();
};

void TestGiftConversion::goodsToNewThenExistingGift() {
    TestHome home;
    shop();
    withWindow<QDialog>(home, "ck_dhkc_frm", [&](QDialog* d) {
        QStringList seen;
        // 5 of the 10 in CK1 go to the gift stock.
        answerDialog(home, "dhkc_xz_frm", "5", {}, &seen);
        convertRow(window(d)->DBGridEh1, "SP20", "CK1");
        // The third label says the gift stock lacks this goods, because no gift row for SP20
        // exists yet.
        QCOMPARE(seen, (QStringList{"毛巾", "大", "赠品库里无此商品"}));
        QVERIFY(home.prompts.shown.isEmpty());
        // Both grids show the new quantities.
        QCOMPARE(stockShown(d), (QStringList{"SP20|CK1|5", "SP20|CK2|3", "SP21|CK1|6"}));
        // A new gift row holds the 5 converted; 水杯 is unchanged.
        QCOMPARE(giftsShown(d), (QStringList{"毛巾|5|10", "水杯|4|5"}));

        // Again from CK2, with the gift's points shown and changed.
        seen.clear();
        answerDialog(home, "dhkc_xz_frm", "2", "8", &seen);
        // Choosing 二号仓 narrows the stock list to CK2, so the SP20 row found is the CK2 one.
        User::choose(d, "RzComboBox1", "二号仓");
        convertRow(window(d)->DBGridEh1, "SP20");
        // The gift row exists now, so the third label shows its quantity, 5.
        QCOMPARE(seen, (QStringList{"毛巾", "大", "5"}));
        QCOMPARE(stockShown(d), QStringList{"SP20|CK2|1"});
        // 5 + 2 = 7, and the 8 typed replaces the points of 10.
        QCOMPARE(giftsShown(d), (QStringList{"毛巾|7|8", "水杯|4|5"}));
    });
    QSqlQuery g =
        dm->OpenSQL("select mingcheng, guige, danwei, shuliang, jifen from jfsp where spbianhao = 'SP20'");
    // A single gift row for SP20: the second conversion updated the first rather than adding one,
    // and name, spec and unit come from the goods.
    QVERIFY(g.next());
    QCOMPARE(g.value(0).toString(), QString("毛巾"));
    QCOMPARE(g.value(1).toString(), QString("大"));
    QCOMPARE(g.value(2).toString(), QString("条"));
    QCOMPARE(g.value(3).toDouble(), 7.0);
    QCOMPARE(g.value(4).toDouble(), 8.0);
    QVERIFY(!g.next());
    QCOMPARE(stock("SP20", "CK1"), 5.0);
    QCOMPARE(stock("SP20", "CK2"), 1.0);
    // 5 × 4 = 20 and 2 × 4 = 8, the average of SP20 being 4.
    QCOMPARE(journal(), (QStringList{"SP20|5|2024-05-20|20", "SP20|2|2024-05-20|8"}));
}

void TestGiftConversion::giftBackIntoWarehouseWithoutStockRow() {
    TestHome home;
    shop();
    // A warehouse with no kc row yet, so converting back into it must create one.
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK3', '三号仓')");
    // This gift came from SP20, so it may go back into goods.
    dm->ExecSQL("insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('毛巾', 5, 10, 'SP20')");
    withWindow<QDialog>(home, "ck_dhkc_frm", [&](QDialog* d) {
        User::choose(d, "RzComboBox1", "三号仓");
        // More than the gift stock is refused in the dialog, which stays open.
        bool refused = false;
        // 6 exceeds the gift stock of 5: 确定 shows the refusal and leaves the dialog open; the 3
        // typed next goes through.
        home.prompts.onDialog("kcdh_xz_frm", [&](QDialog* x) {
            User::paste(User::control(x, "sl"), "6");
            User::click(x, "RzBitBtn1");
            refused = home.prompts.lastText() == "赠品库中数量不足，不能转换" && x->isVisible();
            User::paste(User::control(x, "sl"), "3");
            User::click(x, "RzBitBtn1");
            return x->result();
        });
        convertRow(window(d)->DBGridEh2, "SP20");
        QVERIFY(refused);
        QCOMPARE(stockShown(d), QStringList{"SP20|CK3|3"});
        // 5 − 3 = 2 left in the gift stock; the points stay 10.
        QCOMPARE(giftsShown(d), (QStringList{"毛巾|2|10", "水杯|4|5"}));
    });
    QCOMPARE(stock("SP20", "CK3"), 3.0);
    QCOMPARE(stock("SP20", "CK1"), 10.0);
    // Exactly one stock row was created for SP20 in CK3.
    QCOMPARE(rows("kc", "spbianhao = 'SP20' and ckbianhao = 'CK3'"), 1);
    QCOMPARE(dm->Scalar("select shuliang from jfsp where spbianhao = 'SP20'").toDouble(), 2.0);
    // The cost value carries the sign of the quantity: -3 x 4.
    QCOMPARE(journal(), QStringList{"SP20|-3|2024-05-20|-12"});
    // The refusal is the only message, so the conversion itself showed none.
    QCOMPARE(home.prompts.texts(), QStringList{"赠品库中数量不足，不能转换"});
}

void TestGiftConversion::refusals() {
    TestHome home;
    shop();
    dm->ExecSQL("insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('毛巾', 5, 10, 'SP20')");
    int dialogs = 0;
    // Counts every opening of the dialog and cancels it.
    home.prompts.onDialog("kcdh_xz_frm", [&](QDialog*) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    withWindow<QDialog>(home, "ck_dhkc_frm", [&](QDialog* d) {
        auto* gifts = window(d)->DBGridEh2;
        // An empty goods code finds the hand-made 水杯, which is refused before any dialog opens.
        convertRow(gifts, "");
        QCOMPARE(home.prompts.lastText(), QString("该商品不是从商品库里边转到赠品库里边的，不能转换回去"));
        convertRow(gifts, "SP20");
        // With no warehouse chosen the gift is refused before the dialog as well.
        QCOMPARE(home.prompts.lastText(), QString("请选择要转换进去的仓库"));
        QCOMPARE(dialogs, 0);
        // The menu does the same as the double-click; 取消 in the dialog converts nothing.
        User::choose(d, "RzComboBox1", "一号仓");
        gifts->locate("spbianhao", "SP20");
        // The menu item acts on the current row, located just before, and opens the same dialog,
        // which the handler cancels.
        User::trigger(d, "N5");
        QCOMPARE(dialogs, 1);
        // The gift warehouse is never offered.
        auto* combo = static_cast<QComboBox*>(User::control(d, "RzComboBox1"));
        // -1: the combo holds no entry 赠品仓库.
        QCOMPARE(combo->findText("赠品仓库"), -1);
    });
    // Neither the refusals nor the cancel wrote anything.
    QCOMPARE(rows("dhkc"), 0);
    QCOMPARE(stock("SP20", "CK1"), 10.0);
    QCOMPARE(dm->Scalar("select shuliang from jfsp where spbianhao = 'SP20'").toDouble(), 5.0);
}

void TestGiftConversion::quantityOfZeroOrLess_data() {
    QTest::addColumn<bool>("toGift");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // of the dialog
    // A paste that is no number is refused and leaves the edit empty: the number rule's message.
    const QString noNumber = "请输入正确的转换数量";
    // Each case for both directions, ten rows in all.
    for (const bool toGift : {true, false}) {
        const char* side = toGift ? "to gift" : "to goods";
        QTest::newRow(qPrintable(QString("%1, 0").arg(side))) << toGift << "0"
                                                              << "转换数量必须大于0";
        QTest::newRow(qPrintable(QString("%1, negative").arg(side))) << toGift << "-2" << noNumber;
        QTest::newRow(qPrintable(QString("%1, empty").arg(side))) << toGift << "" << noNumber;
        QTest::newRow(qPrintable(QString("%1, not a number").arg(side))) << toGift << "abc" << noNumber;
        QTest::newRow(qPrintable(QString("%1, exponent").arg(side))) << toGift << "1e3" << noNumber;
    }
}

// Refused in the dialog, which stays open, and by the conversion itself.
void TestGiftConversion::quantityOfZeroOrLess() {
    QFETCH(bool, toGift);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestHome home;
    shop();
    dm->ExecSQL("insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('毛巾', 5, 10, 'SP20')");
    const QString form = toGift ? "dhkc_xz_frm" : "kcdh_xz_frm";
    bool stayedOpen = false;
    // 确定 is pressed once; stayedOpen tells whether the dialog refused, and the handler then
    // cancels.
    home.prompts.onDialog(form, [&](QDialog* x) {
        User::paste(User::control(x, "sl"), typed);
        User::click(x, "RzBitBtn1");
        stayedOpen = x->isVisible();
        return int(QDialog::Rejected);
    });
    withWindow<QDialog>(home, "ck_dhkc_frm", [&](QDialog* d) {
        User::choose(d, "RzComboBox1", "一号仓");
        if (toGift)
            convertRow(window(d)->DBGridEh1, "SP20", "CK1");
        else
            convertRow(window(d)->DBGridEh2, "SP20");
    });
    QVERIFY(stayedOpen);
    QCOMPARE(home.prompts.texts(), QStringList{message});
    // Whatever parseQuantity makes of the typed text, the conversion functions are expected to
    // refuse it themselves, without the dialog.
    const double q = GiftConversion::parseQuantity(typed);
    const int gift = dm->Scalar("select id from jfsp where spbianhao = 'SP20'").toInt();
    // toGift takes goods, warehouse, quantity and points; toGoods takes the gift row's id, the
    // warehouse and the quantity.
    QCOMPARE(toGift ? GiftConversion::toGift("SP20", "CK1", q, 10) : GiftConversion::toGoods(gift, "CK1", q),
             QString("转换数量必须大于0"));
    QCOMPARE(rows("dhkc"), 0);
    QCOMPARE(stock("SP20", "CK1"), 10.0);
    QCOMPARE(dm->Scalar("select shuliang from jfsp where spbianhao = 'SP20'").toDouble(), 5.0);
}

void TestGiftConversion::failedConversionWritesNothing() {
    TestHome home;
    shop();
    // The journal insert fails, so whatever the conversion changed before it must be undone as
    // well.
    dm->ExecSQL(
        "create trigger refuse_journal before insert on dhkc begin select raise(abort, 'disk full'); end");
    answerDialog(home, "dhkc_xz_frm", "4");
    withWindow<QDialog>(home, "ck_dhkc_frm", [&](QDialog* d) {
        convertRow(window(d)->DBGridEh1, "SP20", "CK1");
        QCOMPARE(home.prompts.lastText(), QString("转换失败"));
        // The gift list shows no SP20 row, as nothing was kept.
        QCOMPARE(giftsShown(d), QStringList{"水杯|4|5"});
    });
    QCOMPARE(stock("SP20", "CK1"), 10.0);
    QCOMPARE(rows("jfsp"), 1);
    QCOMPARE(rows("dhkc"), 0);
}

void TestGiftConversion::recordGoneMeanwhile_data() {
    // A true row converts SP20 from CK1 into a gift; a false row converts the gift back into CK3.
    QTest::addColumn<bool>("toGift"); // else back from the gift stock into 三号仓
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("goods to gift, the goods") << true << "delete from sp where bianhao = 'SP20'"
                                              << "商品“毛巾”（SP20）已不存在，请重新选择";
    QTest::newRow("goods to gift, the warehouse") << true << "delete from ck where bianhao = 'CK1'"
                                                  << "仓库“一号仓”（CK1）已不存在，请重新选择";
    QTest::newRow("gift to goods, the warehouse") << false << "delete from ck where bianhao = 'CK3'"
                                                  << "仓库“三号仓”（CK3）已不存在，请重新选择";
    QTest::newRow("gift to goods, the goods") << false << "delete from sp where bianhao = 'SP20'"
                                              << "商品“毛巾”（SP20）已不存在，请重新选择";
}

// Another PC deletes the goods or the warehouse while the quantity is typed:
// the conversion is refused naming it and writes nothing.
void TestGiftConversion::recordGoneMeanwhile() {
    QFETCH(bool, toGift);
    QFETCH(QString, deleted);
    QFETCH(QString, refusal);
    TestHome home;
    shop();
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK3', '三号仓')");
    dm->ExecSQL("insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('毛巾', 5, 10, 'SP20')");
    home.prompts.onDialog(toGift ? "dhkc_xz_frm" : "kcdh_xz_frm", [&](QDialog* x) {
        // Runs while the dialog is open, after the row was chosen and before the quantity is
        // confirmed.
        OtherPc::exec(deleted);
        User::paste(User::control(x, "sl"), "2");
        User::click(x, "RzBitBtn1");
        return x->result();
    });
    withWindow<QDialog>(home, "ck_dhkc_frm", [&](QDialog* d) {
        if (toGift) {
            convertRow(window(d)->DBGridEh1, "SP20", "CK1");
        } else {
            // 三号仓 has no stock row, so a conversion back would have to create one; the kc check
            // below shows none was.
            User::choose(d, "RzComboBox1", "三号仓");
            convertRow(window(d)->DBGridEh2, "SP20");
        }
    });
    // Only the refusal naming the deleted record is shown.
    QCOMPARE(home.prompts.texts(), QStringList{refusal});
    QCOMPARE(stock("SP20", "CK1"), 10.0);
    QCOMPARE(rows("kc", "ckbianhao = 'CK3'"), 0);
    QCOMPARE(dm->Scalar("select shuliang from jfsp where spbianhao = 'SP20'").toDouble(), 5.0);
    QCOMPARE(rows("dhkc"), 0);
}

void TestGiftConversion::listingFilters() {
    TestHome home;
    shop();
    withWindow<QDialog>(home, "ck_dhkc_frm", [&](QDialog* d) {
        auto* w = window(d);
        QCOMPARE(stockShown(d), (QStringList{"SP20|CK1|10", "SP20|CK2|3", "SP21|CK1|6"}));
        // S1 takes in S2 below it, so SP21, in S3, drops out.
        w->tv->setCurrentItem(w->tv->findKey("S1")); // the category and those below it
        QCOMPARE(stockShown(d), (QStringList{"SP20|CK1|10", "SP20|CK2|3"}));
        User::choose(d, "RzComboBox1", "二号仓");
        QCOMPARE(stockShown(d), QStringList{"SP20|CK2|3"});
        // qb clears both filters and puts the warehouse combo back on its first entry.
        User::click(d, "qb");
        QCOMPARE(stockShown(d).size(), 3);
        QCOMPARE(w->RzComboBox1->currentIndex(), 0);
        // A name search through RzEdit3 and RzBitBtn1 keeps only 饼干.
        User::paste(User::control(d, "RzEdit3"), "饼干");
        User::click(d, "RzBitBtn1");
        QCOMPARE(stockShown(d), QStringList{"SP21|CK1|6"});
        dm->ExecSQL(
            "insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('毛巾', 1, 10, 'SP20')");
        w->DBGridEh2->refresh();
        User::paste(User::control(d, "RzEdit1"), "水");
        User::click(d, "RzBitBtn2");
        QCOMPARE(giftsShown(d), QStringList{"水杯|4|5"});
    });
}

void TestGiftConversion::conversionDetail() {
    TestHome home;
    shop();
    // Two rows lie within the month shown by default; the third, of 2024-03-01, lies before it.
    dm->ExecSQL("insert into dhkc (spbianhao, sl, riqi, ywy) values ('SP20', 5, '2024-05-02', 20), "
                "('SP21', -2, '2024-05-20', -4), ('SP20', 9, '2024-03-01', 36)");
    withWindow<QDialog>(home, "dhkc_ck_frm", [&](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        // One month back to today.
        QCOMPARE(shown(grid, {"mingcheng", "danwei", "guige", "sl", "riqi"}),
                 (QStringList{"毛巾|条|大|5|2024-05-02", "饼干|盒||-2|2024-05-20"}));
        // Footers: the row count 2 under the name and the quantity sum 5 + (−2) = 3.
        QCOMPARE(grid->footerText("riqi"), QString("合计："));
        QCOMPARE(grid->footerText("mingcheng"), QString("2"));
        QCOMPARE(grid->footerText("sl"), QString("3"));
        QCOMPARE(child<QLabel>(d, "RzStatusPane1")->text(),
                 QString("商品转到赠品库为正数，赠品转商品为负数"));
        auto* from = child<QDateEdit>(d, "DateTimePicker1");
        from->setFocus();
        from->setCurrentSection(QDateTimeEdit::MonthSection);
        // The start date moves three months further back, which takes in 2024-03-01.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(from, Qt::Key_Down);
        User::click(d, "RzBitBtn3");
        // The refreshed sum includes the March row: 5 − 2 + 9 = 12.
        QCOMPARE(grid->footerText("sl"), QString("12"));
    });
}

QTEST_MAIN(TestGiftConversion)
#include "tst_giftconversion.moc"
