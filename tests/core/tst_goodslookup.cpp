// How the document windows find goods: by barcode within what the document
// may take, the same-barcode choice handing the goods back, goods codes
// compared as the database compares them, the stock question against the
// bill's lines, and the one test for service goods.

#include "core/data/dm.h"
#include "core/rules/goodslookup.h"
#include "core/rules/stockchange.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/txmxz.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QTest>

namespace {
// Three goods share the barcode 6900: SP1 held in CK1 (none left), SP2 held
// in CK2, and the service FW1 held nowhere. SP3 alone has 6901, 1 in CK1.
void shop() {
    // Each test builds its TestHome before calling shop(), so these inserts go through the dm that
    // TestHome has made ready.
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓')");
    // FW1 alone has sfjkc '否', which serviceGoods shows is the value that marks service goods; the
    // three others are kept in stock.
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, tiaoxingma, sfjkc) values ('SP1', '红杯', '6900', '是'), "
        "('SP2', '蓝杯', '6900', '是'), ('FW1', '刻字服务', '6900', '否'), ('SP3', '茶壶', '6901', '是')");
    // SP1 gets a stock row of 0, so it counts as held in CK1 with none left. FW1 gets no row at
    // all, so a warehouse scope can only reach it through the scope's services flag.
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 0, 'CK1'), ('SP2', 4, 'CK2'), "
        "('SP3', 1, 'CK1')");
}

// Keeps the order the lookup returned, so each QCOMPARE on the result checks the order as well as
// the members.
QStringList codes(const QList<QSqlRecord>& goods) {
    QStringList out;
    for (const QSqlRecord& g : goods)
        out << g.value("bianhao").toString();
    return out;
}

// "SP1 2" -> a line of 2 of SP1.
QList<GoodsLookup::BillLine> billLines(const QStringList& lines) {
    QList<GoodsLookup::BillLine> out;
    for (const QString& l : lines)
        out.append({l.section(' ', 0, 0), Quantity::fromDouble(l.section(' ', 1).toDouble())});
    return out;
}
} // namespace

// QTest runs each slot once per row added by its _data slot, with a new TestHome each time.
class TestGoodsLookup : public QObject {
    Q_OBJECT
  private slots:
    void barcodeWithinScope_data();
    void barcodeWithinScope();
    void choiceHandsBackTheGoods_data();
    void choiceHandsBackTheGoods();
    void codesCompareAsTheDatabase_data();
    void codesCompareAsTheDatabase();
    void stockQuestion_data();
    void stockQuestion();
    void serviceGoods_data();
    void serviceGoods();
};

void TestGoodsLookup::barcodeWithinScope_data() {
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("stockedIn");
    QTest::addColumn<bool>("services");
    QTest::addColumn<QStringList>("found");
    // An empty warehouse applies no holding filter, so FW1 comes back even though services is
    // false. The expected order is SP1, SP2, FW1.
    QTest::newRow("every goods") << "6900"
                                 << "" << false << QStringList{"SP1", "SP2", "FW1"};
    // SP1 is found because it has a CK1 row, even at 0. FW1 is left out because services is false.
    QTest::newRow("held, none left") << "6900"
                                     << "CK1" << false << QStringList{"SP1"};
    QTest::newRow("held and services") << "6900"
                                       << "CK1" << true << QStringList{"SP1", "FW1"};
    QTest::newRow("held elsewhere") << "6900"
                                    << "CK2" << true << QStringList{"SP2", "FW1"};
    // The only goods with 6901 is SP3, held in CK1, and SP3 is no service, so scope CK2 finds
    // nothing.
    QTest::newRow("not held") << "6901"
                              << "CK2" << true << QStringList{};
    QTest::newRow("unknown barcode") << "6999"
                                     << "" << false << QStringList{};
}

void TestGoodsLookup::barcodeWithinScope() {
    QFETCH(QString, barcode);
    QFETCH(QString, stockedIn);
    QFETCH(bool, services);
    QFETCH(QStringList, found);
    TestHome home;
    shop();
    // The scope is built positionally: first the warehouse, then whether service goods are taken.
    const GoodsLookup::Scope scope{stockedIn, services};
    // A limit of 10 is above any match count here, so the whole matching list is returned.
    QCOMPARE(codes(GoodsLookup::findByBarcode(barcode, scope, 10)), found);
    // Two are enough to know whether the user must choose.
    QCOMPARE(codes(GoodsLookup::findByBarcode(barcode, scope)), found.mid(0, 2));
    // By the indexes of the barcode and the stock row, however many goods the shop keeps.
    const GoodsLookup::Statement s = GoodsLookup::byBarcode(barcode, scope);
    // The test asks SQLite for the statement's plan. Column 3 of each plan row is the detail text,
    // and a detail starting with SCAN means a full pass over a table.
    QSqlQuery plan = dm->OpenSQL("explain query plan " + s.sql, s.params);
    while (plan.next())
        QVERIFY2(!plan.value(3).toString().startsWith("SCAN"), qPrintable(plan.value(3).toString()));
}

void TestGoodsLookup::choiceHandsBackTheGoods_data() {
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("stockedIn");
    QTest::addColumn<QString>("answer"); // in the choice: 确定, Enter or 取消 on a row
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("goods");
    // A single match is taken without a choice window, so nothing is listed and no title is seen.
    QTest::newRow("one goods, no choice") << "6901"
                                          << ""
                                          << "" << 0 << QStringList{} << true << "SP3";
    QTest::newRow("none") << "6999"
                          << ""
                          << "" << 0 << QStringList{} << false << "";
    // Row 1 is selected and RzBitBtn1 is clicked, which yields the second offered goods, SP2.
    QTest::newRow("确定") << "6900"
                          << ""
                          << "RzBitBtn1" << 1 << QStringList{"SP1", "SP2", "FW1"} << true << "SP2";
    QTest::newRow("Enter") << "6900"
                           << ""
                           << "Enter" << 2 << QStringList{"SP1", "SP2", "FW1"} << true << "FW1";
    // Cancelling still reports found as true while the goods stay empty. Found tells that the
    // barcode matched, not that a goods was taken.
    QTest::newRow("取消") << "6900"
                          << ""
                          << "RzBitBtn2" << 1 << QStringList{"SP1", "SP2", "FW1"} << true << "";
    // Take is called with services on, so the CK2 scope offers SP2 and FW1, and row 0 yields SP2.
    QTest::newRow("within the scope") << "6900"
                                      << "CK2"
                                      << "RzBitBtn1" << 0 << QStringList{"SP2", "FW1"} << true << "SP2";
}

void TestGoodsLookup::choiceHandsBackTheGoods() {
    QFETCH(QString, barcode);
    QFETCH(QString, stockedIn);
    QFETCH(QString, answer);
    QFETCH(int, row);
    QFETCH(QStringList, offered);
    QFETCH(bool, found);
    QFETCH(QString, goods);
    TestHome home;
    shop();
    QStringList listed;
    QString title;
    // The handler must be registered before Take runs, so it can answer the choice window when it
    // opens. The rows are read before any selection is made.
    home.prompts.onDialog("txmxz_frm", [&](QDialog* d) {
        title = d->windowTitle();
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // rowCountShown bounds the loop, so only the rows the grid shows are collected.
        for (int r = 0; r < grid->rowCountShown(); ++r)
            listed << grid->value(r, "bianhao").toString();
        grid->selectRow(row);
        // Enter goes to the grid rather than to a button, to check that the key alone confirms the
        // selected row.
        if (answer == "Enter")
            User::key(grid, Qt::Key_Return);
        else
            User::click(d, answer);
        // The window's own result after the click or key is handed back as the answer.
        return d->result();
    });
    QWidget document;
    const Ttxmxz_frm::Taken taken = Ttxmxz_frm::Take(&document, barcode, {stockedIn, true});
    QCOMPARE(listed, offered);
    // The window's title is only ever set when a choice was offered; otherwise it stays a null
    // QString.
    QCOMPARE(title, offered.isEmpty() ? QString() : QString("条形码相同项选择"));
    QCOMPARE(taken.found, found);
    QCOMPARE(taken.goods.value("bianhao").toString(), goods);
    if (!goods.isEmpty()) QVERIFY(!taken.goods.value("mingcheng").toString().isEmpty()); // the whole row
    // After Take the global txmxz_frm must be null, so no choice form outlives the call.
    QVERIFY(!txmxz_frm);
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

void TestGoodsLookup::codesCompareAsTheDatabase_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("same");
    // The rows expect only ASCII letters to match regardless of case. Accented and full-width
    // letters, trailing spaces and longer codes all differ.
    QTest::newRow("letters' case") << "SP10"
                                   << "sp10" << true;
    QTest::newRow("mixed case") << "Sp10"
                                << "sP10" << true;
    QTest::newRow("longer") << "SP1"
                            << "SP10" << false;
    QTest::newRow("trailing space") << "SP1 "
                                    << "SP1" << false;
    QTest::newRow("accented letter") << "É1"
                                     << "é1" << false;
    QTest::newRow("full-width letters") << "ＳＰ1"
                                        << "ｓｐ1" << false;
    QTest::newRow("Chinese") << "商品1"
                             << "商品1" << true;
}

// The bill's lines, the database's `=` on the code and the rule agree.
void TestGoodsLookup::codesCompareAsTheDatabase() {
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, same);
    TestHome home;
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values (?, '杯子')", {stored});
    // The database's own = is the reference; sameCode and LineModel::find must give the same
    // answer for every row.
    QCOMPARE(dm->Exists("select 1 from sp where bianhao = ?", {asked}), same);
    QCOMPARE(GoodsLookup::sameCode(stored, asked), same);
    // Both argument orders are checked, so sameCode must not depend on which code is stored and
    // which is asked.
    QCOMPARE(GoodsLookup::sameCode(asked, stored), same);
    // SP99 occupies row 0, so a match must land on row 1, and no match gives -1.
    LineModel lines({"spbianhao", "shuliang"});
    lines.append({{"spbianhao", "SP99"}, {"shuliang", 1}});
    lines.append({{"spbianhao", stored}, {"shuliang", 2}});
    QCOMPARE(lines.find("spbianhao", asked), same ? 1 : -1);
}

void TestGoodsLookup::stockQuestion_data() {
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("wanted");
    QTest::addColumn<bool>("held");
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("onBill");
    QTest::addColumn<bool>("exceeds");
    // For SP3 the lines "SP3 1" and "sp3 2" add up to 3. SP33 is a different code and SP2 is
    // another goods, so neither counts.
    const QStringList lines{"SP3 1", "sp3 2", "SP33 5", "SP2 4"};
    // Stock 1, 0 on the bill and 1 wanted: 0 + 1 is not above 1, so an equal total fits.
    QTest::newRow("fits") << "SP3"
                          << "CK1" << QStringList{} << 1.0 << true << 1.0 << 0.0 << false;
    QTest::newRow("lines in either case count") << "SP3"
                                                << "CK1" << lines << 1.0 << true << 1.0 << 3.0 << true;
    // With 0 wanted, 3 already on the bill against a stock of 1 still exceeds.
    QTest::newRow("asked in another case") << "sp3"
                                           << "CK1" << lines << 0.0 << true << 1.0 << 3.0 << true;
    // SP3 has no CK2 row: held is false and stock reads 0, so the 1 on the bill exceeds.
    QTest::newRow("no row is none") << "SP3"
                                    << "CK2" << QStringList{"SP3 1"} << 0.0 << false << 0.0 << 1.0 << true;
    // -3 + 5 = 2, which is within the 4 held.
    QTest::newRow("return lines give back")
        << "SP2"
        << "CK2" << QStringList{"SP2 -3"} << 5.0 << true << 4.0 << -3.0 << false;
    // Quantities are weighed at their four decimals, not as binary fractions.
    QTest::newRow("0.1 on the bill and 0.2 more fit 0.3")
        << "SP4"
        << "CK1" << QStringList{"SP4 0.1"} << 0.2 << true << 0.3 << 0.1 << false;
    QTest::newRow("0.1 and 0.2 on the bill and nothing more fit 0.3")
        << "SP4"
        << "CK1" << QStringList{"SP4 0.1", "SP4 0.2"} << 0.0 << true << 0.3 << 0.3 << false;
    // 0.1 + 0.2001 = 0.3001, one ten-thousandth above 0.3.
    QTest::newRow("a ten-thousandth more does not")
        << "SP4"
        << "CK1" << QStringList{"SP4 0.1"} << 0.2001 << true << 0.3 << 0.1 << true;
    QTest::newRow("a stock stored as 0.29999999999999993 holds 0.3")
        << "SP5"
        << "CK1" << QStringList{"SP5 0.1"} << 0.2 << true << 0.3 << 0.1 << false;
}

void TestGoodsLookup::stockQuestion() {
    QFETCH(QString, goods);
    QFETCH(QString, warehouse);
    QFETCH(QStringList, lines);
    QFETCH(double, wanted);
    QFETCH(bool, held);
    QFETCH(double, stock);
    QFETCH(double, onBill);
    QFETCH(bool, exceeds);
    TestHome home;
    shop();
    // SP5's row as an older program left it after 0.7 in and 0.4 out.
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP4', 0.3, 'CK1'), ('SP5', ?, 'CK1')",
        {0.7 - 0.4});
    // Stock is read for the given goods and warehouse, and the bill's lines are summed for that
    // goods.
    const GoodsLookup::StockCheck c = GoodsLookup::stockCheck(goods, warehouse, billLines(lines));
    QCOMPARE(c.held, held);
    QCOMPARE(c.stock.toDouble(), stock);
    QCOMPARE(c.onBill.toDouble(), onBill);
    // exceeds takes the extra amount wanted on top of what the bill already holds.
    QCOMPARE(c.exceeds(wanted), exceeds);
}

void TestGoodsLookup::serviceGoods_data() {
    QTest::addColumn<QVariant>("sfjkc");
    QTest::addColumn<bool>("service");
    // Only '否' marks a service. An empty string and NULL both count as goods kept in stock.
    QTest::newRow("否") << QVariant("否") << true;
    QTest::newRow("是") << QVariant("是") << false;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("null") << QVariant() << false;
}

// The goods row, the value a bill's line carries, the stock change and the
// statements that bind the value all tell service goods alike.
void TestGoodsLookup::serviceGoods() {
    QFETCH(QVariant, sfjkc);
    QFETCH(bool, service);
    TestHome home;
    // A null QVariant is bound as SQL NULL, so the "null" row stores no value in sfjkc.
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, tiaoxingma, sfjkc) values ('SP9', '礼品包装', '6909', ?)",
        {sfjkc});
    QSqlQuery q = dm->OpenSQL("select * from sp where bianhao = 'SP9'");
    QVERIFY(q.next());
    // Both the whole record and the bare sfjkc value must give the same answer.
    QCOMPARE(StockChange::isService(q.record()), service);
    QCOMPARE(StockChange::isService(sfjkc), service);
    // isKeptInStock looks the goods up by code alone, reading the row inserted above.
    QCOMPARE(StockChange::isKeptInStock("SP9"), !service);
    // apply succeeds only for stocked goods, and doing so writes the SP9 stock row in CK1 that the
    // next check relies on.
    QCOMPARE(StockChange::apply("SP9", "CK1", 1), !service);
    // Held nowhere now but the stock row just made: found by the scope that takes services.
    QCOMPARE(GoodsLookup::findByBarcode("6909", {"CK2", true}).size(), service ? 1 : 0);
}

// QTEST_MAIN builds the application object the choice dialogs need, then runs each private slot in
// turn.
QTEST_MAIN(TestGoodsLookup)
#include "tst_goodslookup.moc"
