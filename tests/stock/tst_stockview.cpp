// The stock view: stock per goods with the gift stock, one warehouse's rows,
// the category filter and the search after 查看.

#include "core/ui/workwindow.h"
#include "stock/stockquery.h"
#include "stockfixture.h"

#include <QComboBox>
#include <QLineEdit>

using namespace StockFixture;

namespace {
const QStringList Fields{"spbianhao", "kcsl", "zpkc", "zkc", "kcjine"};

// The shop after the stocktaking and clean-up of the stock list: SP10 counted
// to 7 in CK1, SP11's empty row removed.
void afterCount() {
    setUp();
    Stocktaking::save({"CK1", "SP10", 10, 7, Currency::fromInt(32), Day});
    StockList::removeEmptyRows();
}
} // namespace

class TestStockView : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { WorkArea::setSource({}); }
    void perGoodsWithGiftStock();
    void oneWarehouseHasNoGiftStock();
    void categoryKeepsTheGoodsSummed();
    void searchAfterView();
};

void TestStockView::perGoodsWithGiftStock() {
    TestHome home;
    afterCount();
    WorkArea::setSource([] { return QRect(0, 0, 1024, 738); });
    inWindow(home, "kc2_frm", [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("库存查看"));
        QCOMPARE(QRect(d->pos(), d->size()), QRect(51, 55, 921, 627));
        DataGrid* g = grid(d);
        QCOMPARE(shown(g, Fields),
                 (QStringList{"SP10|12|4|16|512", "SP12|12000|0|12000|60000", "SP13|3|0|3|24"}));
        QCOMPARE(g->caption("kcsl"), QString("库存数量"));
        QCOMPARE(g->caption("zkc"), QString("总库存"));
        QCOMPARE(g->caption("zpkc"), QString("赠品库存"));
        QCOMPARE(g->caption("mingcheng"), QString("产品名称")); // the shipped [sp] caption
        QVERIFY(g->isFieldVisible("zpkc"));
        QCOMPARE(g->footerText("mingcheng"), QString("3"));
        QCOMPARE(g->footerSum("zkc"), Currency::fromInt(12019));
        QStringList items;
        auto* combo = child<QComboBox>(d, "rzcbbck");
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{"全部库存", "一号仓", "二号仓"}));
    });
}

void TestStockView::oneWarehouseHasNoGiftStock() {
    TestHome home;
    afterCount();
    inWindow(home, "kc2_frm", [](QDialog* d) {
        DataGrid* g = grid(d);
        User::choose(d, "rzcbbck", "二号仓");
        User::click(d, "ck");
        QCOMPARE(shown(g, Fields), (QStringList{"SP10|5|0|5|160", "SP12|12000|0|12000|60000"}));
        QVERIFY(!g->isFieldVisible("zpkc"));
        selectCategory(d, "S1"); // with a category as well
        QCOMPARE(shown(g, Fields), QStringList{"SP10|5|0|5|160"});
        User::click(d, "qb");
        QCOMPARE(g->footerText("mingcheng"), QString("3"));
        QVERIFY(g->isFieldVisible("zpkc"));
    });
}

// With only a category chosen the goods stay summed over the warehouses and
// their gift stock is counted once.
void TestStockView::categoryKeepsTheGoodsSummed() {
    TestHome home;
    afterCount();
    inWindow(home, "kc2_frm", [](QDialog* d) {
        DataGrid* g = grid(d);
        selectCategory(d, "S1");
        QCOMPARE(shown(g, Fields), (QStringList{"SP10|12|4|16|512", "SP13|3|0|3|24"}));
        QCOMPARE(g->footerSum("zkc"), Currency::fromInt(19));
        selectCategory(d, "S3");
        QCOMPARE(shown(g, Fields), QStringList{"SP12|12000|0|12000|60000"});
    });
}

void TestStockView::searchAfterView() {
    TestHome home;
    afterCount();
    inWindow(home, "kc2_frm", [](QDialog* d) {
        DataGrid* g = grid(d);
        User::type(d, "edtsearch", "饼干");
        QCOMPARE(g->footerText("mingcheng"), QString("3")); // applied by 查看 only
        User::click(d, "ck");
        QCOMPARE(shown(g, Fields), QStringList{"SP12|12000|0|12000|60000"});
        User::type(d, "edtsearch", "");
        User::click(d, "ck");
        QCOMPARE(g->footerText("mingcheng"), QString("3"));
        User::type(d, "edtsearch", "6904"); // the barcode
        User::click(d, "ck");
        QCOMPARE(shown(g, Fields), QStringList{"SP13|3|0|3|24"});
        User::click(d, "qb");
        QCOMPARE(g->footerText("mingcheng"), QString("3"));
    });
}

QTEST_MAIN(TestStockView)
#include "tst_stockview.moc"
