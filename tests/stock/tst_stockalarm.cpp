// The stock alarm: the totals refilled on opening, the three limit choices,
// the colours, the latest supplier, print and export.

#include "core/data/db.h"
#include "core/ui/workwindow.h"
#include "filereaders.h"
#include "stock/stockquery.h"
#include "stock/warning.h"
#include "stockfixture.h"

#include <QFile>

using namespace StockFixture;

namespace {
// Code, total and colour of every row listed.
QStringList alarmRows(QDialog* d) {
    // Casts to Twarning_frm to read each row's TextColor. Any colour other than red is written as
    // "blue". Each entry reads "code|total|colour", so an expected list can state the rule that
    // picked each row.
    auto* w = static_cast<Twarning_frm*>(d);
    DataGrid* g = grid(d);
    // Fetches every row before the loop, so rowCountShown covers the whole alarm list rather than
    // a first batch.
    g->fetchAll();
    QStringList out;
    for (int r = 0; r < g->rowCountShown(); ++r)
        out << QString("%1|%2|%3")
                   .arg(g->value(r, "商品编号").toString(), g->value(r, "库存数量").toString(),
                        w->TextColor(r) == QColor(Qt::red) ? "red" : "blue");
    // Sorting makes every comparison independent of the grid's order.
    out.sort();
    return out;
}

// Builds the standard stock, counts SP10 in CK1 down from 10 to 7 at a price of 32, then removes
// the zero rows. SP10's total becomes 7 in CK1 plus 5 in CK2 = 12, and SP11 is left with no stock
// row at all.
void afterCount() {
    setUp();
    Stocktaking::save({"CK1", "SP10", 10, 7, Currency::fromInt(32), Day});
    StockList::removeEmptyRows();
}
} // namespace

class TestStockAlarm : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { WorkArea::setSource({}); }
    void limitsAndColours();
    void latestSupplier();
    void soldOutGoodsStillAlarm();
    void refillIsWholeAndNeverDoubled();
    void printAndExport();
    void variantsPrintApart();
    void fractionsAtFourDecimals_data();
    void fractionsAtFourDecimals();
};

void TestStockAlarm::limitsAndColours() {
    TestHome home;
    afterCount();
    // With a work area of 1024×738, the window must come up at (51,55) with a size of 921×627.
    WorkArea::setSource([] { return QRect(0, 0, 1024, 738); });
    inWindow(home, "warning_frm", [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("库存报警"));
        QCOMPARE(QRect(d->pos(), d->size()), QRect(51, 55, 921, 627));
        // SP12 at 12000 is the only red row, the one above its upper limit. SP10 (12) and SP11 (0,
        // its row removed) are blue, below their lower limits.
        QCOMPARE(alarmRows(d), (QStringList{"SP10|12|blue", "SP11|0|blue", "SP12|12000|red"}));
        User::click(d, "RzBitBtn1"); // 仅上限
        QCOMPARE(alarmRows(d), QStringList{"SP12|12000|red"});
        User::click(d, "RzBitBtn2"); // 仅下限
        QCOMPARE(alarmRows(d), (QStringList{"SP10|12|blue", "SP11|0|blue"}));
        User::click(d, "RzBitBtn3"); // 全部
        QCOMPARE(alarmRows(d).size(), 3);
        // SelectedColor is read through the class, not through the open dialog.
        QCOMPARE(Twarning_frm::SelectedColor(), QColor(255, 255, 210));
        QCOMPARE(grid(d)->caption("gysmingcheng"), QString("最近供货商"));
    });
}

// SP10 takes the supplier of its own latest purchase line, SP12 takes its own, and SP11, with no
// purchase line, shows a null supplier.
void TestStockAlarm::latestSupplier() {
    TestHome home;
    afterCount();
    // A line of another goods, later still, does not count for SP10.
    dm->ExecSQL("insert into jhc (liushuihao, spbianhao, khbianhao, jhrq) values ('JH3', 'SP12', 'GHS3', "
                "'2024-03-05')");
    inWindow(home, "warning_frm", [](QDialog* d) {
        DataGrid* g = grid(d);
        // 四号供货商 is still SP10's supplier after the later insert, because that line belongs to
        // SP12.
        QCOMPARE(g->value(rowOf(g, "商品编号", "SP10"), "gysmingcheng").toString(), QString("四号供货商"));
        QCOMPARE(g->value(rowOf(g, "商品编号", "SP12"), "gysmingcheng").toString(), QString("三号供货商"));
        QVERIFY(g->value(rowOf(g, "商品编号", "SP11"), "gysmingcheng").isNull());
    });
}

// Goods without any stock row count as 0; service goods never alarm.
void TestStockAlarm::soldOutGoodsStillAlarm() {
    TestHome home;
    setUp();
    // SP20 has sfjkc '否' and must not be listed. SP21 has a null sfjkc and is treated like stocked
    // goods: no stock row, so 0 below its lower limit of 2.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, xianxian, shangxian, sfjkc) values "
                "('SP20', '洗衣', 1, 100, '否'), ('SP21', '香皂', 2, 100, null)");
    // Deleting both of SP10's stock rows must turn its total into 0, not drop it from the list.
    dm->ExecSQL("delete from kc where spbianhao = 'SP10'");
    inWindow(home, "warning_frm", [](QDialog* d) {
        QCOMPARE(alarmRows(d), (QStringList{"SP10|0|blue", "SP11|0|blue", "SP12|12000|red", "SP21|0|blue"}));
    });
}

void TestStockAlarm::refillIsWholeAndNeverDoubled() {
    TestHome home;
    afterCount();
    // Two refills in a row still leave 4 rows, so a refill replaces the table's contents instead
    // of appending to them.
    StockAlarm::refill();
    StockAlarm::refill();
    // The table holds 4 rows while the window lists 3 under 全部, so the table also keeps rows the
    // window does not list.
    QCOMPARE(count("select count(*) from warning"), 4);
    QCOMPARE(count("select count(*) from warning where \"商品编号\" = 'SP11' and \"库存数量\" = 0"), 1);
    // A refill that fails leaves the last totals as they were.
    dm->ExecSQL(
        "create trigger warning_locked before insert on warning begin select raise(abort, 'busy'); end");
    QVERIFY_THROWS_EXCEPTION(DbError, StockAlarm::refill());
    QCOMPARE(count("select count(*) from warning"), 4);
    // The window says so and still lists the last totals.
    inWindow(home, "warning_frm", [](QDialog* d) { QCOMPARE(alarmRows(d).size(), 3); });
    QCOMPARE(home.prompts.shown.size(), 1);
    QVERIFY(home.prompts.lastText().contains("busy"));
}

void TestStockAlarm::printAndExport() {
    TestHome home;
    afterCount();
    // Printouts records the pages printed and whether the designer opened. The file name is queued
    // without an extension, and filter 2 makes the export write alarm.htm.
    Printouts printed(home);
    home.prompts.files.enqueue(home.path("alarm"));
    home.prompts.saveFilters.enqueue(2); // html
    inWindow(home, "warning_frm", [](QDialog* d) {
        const Report r = static_cast<Twarning_frm*>(d)->AlarmReport();
        QVERIFY(r.templateExists());
        // The report's dataset carries the same 3 rows the grid lists.
        QCOMPARE(r.dataset("frxDBDataset1")->rowCount(), 3);
        // Together, these three buttons must print one page, open the designer once, and write the
        // html file checked below.
        User::click(d, "RzBitBtn5");
        User::click(d, "RzBitBtn4");
        User::click(d, "RzBitBtn6");
    });
    QCOMPARE(printed.pages, 1);
    QVERIFY(printed.designed);
    QFile f(home.path("alarm.htm"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The html cell holding SP10's latest supplier proves the supplier column reaches the export.
    QVERIFY(QString::fromUtf8(f.readAll()).contains("<td>四号供货商</td>"));
}

// Two colours of one goods print and export as two rows that read apart.
void TestStockAlarm::variantsPrintApart() {
    TestHome home;
    setUp();
    // SP7 and SP8 share name, model and size and differ only in colour. With stock of 1 and 2
    // against a lower limit of 5, both alarm.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, xinghao, yanse, guige, xianxian, shangxian) values "
                "('SP7', 'T恤', 'XL', '红', '棉', 5, 100), ('SP8', 'T恤', 'XL', '蓝', '棉', 5, 100)");
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP7', 1, 'CK1'), ('SP8', 2, 'CK1')");
    const QString pdf = home.path("alarm.pdf"), xlsx = home.path("alarm.xlsx"), grid = home.path("grid.xlsx");
    home.prompts.files.enqueue(grid);
    home.prompts.saveFilters.enqueue(0); // xlsx
    inWindow(home, "warning_frm", [&](QDialog* d) {
        const Report r = static_cast<Twarning_frm*>(d)->AlarmReport();
        // Exports the report straight to PDF and xlsx, then exports the grid through RzBitBtn6,
        // using the queued grid path and filter 0.
        QVERIFY(r.exportPdf(pdf) && r.exportXlsx(xlsx));
        User::click(d, "RzBitBtn6");
    });
    // Each line reads code, name, model, colour, size, stock, upper limit, lower limit. The colour
    // column is what tells the two rows apart.
    QCOMPARE(FileReaders::pdfLinesWith(pdf, "T恤"),
             (QStringList{"SP7 T恤 XL 红 棉 1 100 5", "SP8 T恤 XL 蓝 棉 2 100 5"}));
    QCOMPARE(FileReaders::sheetRowsWith(xlsx, "T恤"),
             (QStringList{"SP7 T恤 XL 红 棉 1 100 5", "SP8 T恤 XL 蓝 棉 2 100 5"}));
    QCOMPARE(FileReaders::sheetRowsWith(grid, "T恤"),
             (QStringList{"SP7 T恤 XL 红 棉 1 100 5", "SP8 T恤 XL 蓝 棉 2 100 5"}));
}

void TestStockAlarm::fractionsAtFourDecimals_data() {
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<QVariant>("upper");
    QTest::addColumn<QStringList>("listed");
    // A null QVariant leaves that limit column null, so only the other side can trigger the alarm.
    const QVariant none;
    // In double, 0.7 + 0.1 is 0.7999999999999999. Rounded to four decimals it is 0.8, equal to the
    // limit, so nothing is listed.
    QTest::newRow("0.7 + 0.1 at a lower limit of 0.8")
        << 0.7 << 0.1 << QVariant(0.8) << none << QStringList();
    // In double, 0.1 + 0.2 is 0.30000000000000004, which rounds to 0.3. That is not above 0.3, so
    // nothing is listed.
    QTest::newRow("0.1 + 0.2 at an upper limit of 0.3")
        << 0.1 << 0.2 << none << QVariant(0.3) << QStringList();
    // 0.8 is below 0.8001, so SP7 is listed as 0.8 and blue.
    QTest::newRow("0.7 + 0.1 under 0.8001")
        << 0.7 << 0.1 << QVariant(0.8001) << none << QStringList{"SP7|0.8|blue"};
    // 0.3 is above 0.2999, so SP7 is listed as 0.3 and red.
    QTest::newRow("0.1 + 0.2 over 0.2999")
        << 0.1 << 0.2 << none << QVariant(0.2999) << QStringList{"SP7|0.3|red"};
}

// Stock in two warehouses is summed and compared with the limits at the
// quantity's four decimals, as it shows.
void TestStockAlarm::fractionsAtFourDecimals() {
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QVariant, lower);
    QFETCH(QVariant, upper);
    QFETCH(QStringList, listed);
    TestHome home;
    // There is no setUp here, so SP7 in its two warehouses is the only stock data.
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, xianxian, shangxian) values ('SP7', '散装米', ?, ?)",
                {lower, upper});
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP7', ?, 'CK1'), ('SP7', ?, 'CK2')",
        {first, second});
    inWindow(home, "warning_frm", [&](QDialog* d) {
        QCOMPARE(alarmRows(d), listed);
        // Switches to the choice that matches the limit that is set. The list must stay the same,
        // so the single-limit choices round the same way as 全部.
        User::click(d, upper.isNull() ? "RzBitBtn2" : "RzBitBtn1"); // 仅下限 / 仅上限
        QCOMPARE(alarmRows(d), listed);
    });
}

QTEST_MAIN(TestStockAlarm)
#include "tst_stockalarm.moc"
