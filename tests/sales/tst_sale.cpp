// The sale's business rules without the window: the discount of a new line,
// the points by amount and their rounding, the level step at its bounds, the
// save's checks in order, relative updates over Null columns, and a failed
// save followed by a new one.

#include "members/cardrules.h"
#include "otherpc.h"
#include "salefixture.h"
#include "sales/sale.h"
#include "sales/savedsales.h"

using namespace SaleFixture;

class TestSale : public QObject {
    Q_OBJECT
  private slots:
    void lineFactor_data();
    void lineFactor();
    void pointsByAmount_data();
    void pointsByAmount();
    void levelStep_data();
    void levelStep();
    void checksInOrder_data();
    void checksInOrder();
    void storedValueRefusals();
    void nullBalancesCountAsZero();
    void cardPartInWholeFen_data();
    void cardPartInWholeFen();
    void noPointsWithoutCardOrInBjMode();
    void failedSaveLeavesNothingAndRetryDrawsNewSerial();
    void refusesARecordGoneMeanwhile_data();
    void refusesARecordGoneMeanwhile();
};

namespace {
// Only the first row with this code is read.
QSqlRecord goods(const QString& code) {
    QSqlQuery q = dm->OpenSQL("select * from sp where bianhao = ?", {code});
    q.next();
    return q.record();
}

// SP10 twice for KH5, as the window builds it.
Sale::Bill exampleBill() {
    Sale::Bill b;
    // The number is drawn from the djh column of yewuzhu with prefix XS and this station's number.
    b.number = dm->NextDocNumber("djh", "yewuzhu", "XS" + QString::number(StationNo));
    b.customer = "KH5";
    b.customerName = "王五";
    b.warehouse = "CK2";
    b.warehouseName = "二号仓库";
    b.staff = "YWY1";
    b.staffName = "张三";
    b.date = Day;
    b.cardMember = true;
    // The two SP10 lines at factor 0.9 total 90. That is why checksInOrder's 89.99 falls short and
    // cardPartInWholeFen speaks of a bill of 90.
    b.lines = {Sale::lineOf(goods("SP10"), "CK2", 2, 0.9, false)};
    // Due, received and cash part all equal the total, so the bill saves as paid fully in cash.
    b.due = b.received = b.cashPart = Sale::total(b);
    return b;
}
} // namespace

// The category discount is 0.8 and the level 普通 gives 0.9. dzfa -1 and 1 take the category's 0.8.
// dzfa 0 multiplies the two for card members, 0.8 × 0.9 = 0.72, and gives 0.8 without a card. Any
// other dzfa keeps the level's 0.9.
void TestSale::lineFactor_data() {
    QTest::addColumn<int>("dzfa");
    QTest::addColumn<bool>("cardMember");
    QTest::addColumn<double>("factor");
    QTest::newRow("-1 card member") << -1 << true << 0.8;
    QTest::newRow("0 card member") << 0 << true << 0.72;
    QTest::newRow("1 card member") << 1 << true << 0.8;
    QTest::newRow("-1 without card") << -1 << false << 0.8;
    QTest::newRow("0 without card") << 0 << false << 0.8;
    QTest::newRow("other value keeps the level") << 5 << true << 0.9;
}

void TestSale::lineFactor() {
    QFETCH(int, dzfa);
    QFETCH(bool, cardMember);
    QFETCH(double, factor);
    TestHome home;
    setUp();
    // SP10 is placed in category F1, which carries spzk 0.8.
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('F1', '', '毛巾类', 0.8)");
    dm->ExecSQL("update sp set spfl = 'F1' where bianhao = 'SP10'");
    dm->RzRegIniFile1.writeInteger("sp_zk_frm", "dzfa", dzfa);
    dm->RzRegIniFile1.writeBool("sp_zk_frm", "spzk", true);
    QCOMPARE(Sale::lineFactor(goods("SP10"), cardMember, "普通"), factor);
    // Never switched on (a new installation) is off, as the discount settings page shows it.
    for (bool missing : {true, false}) {
        if (missing)
            dm->RzRegIniFile1.deleteKey("sp_zk_frm", "spzk");
        else
            dm->RzRegIniFile1.writeBool("sp_zk_frm", "spzk", false);
        QCOMPARE(Sale::lineFactor(goods("SP10"), cardMember, "普通"), cardMember ? 0.9 : 1.0);
    }
}

// Points come from the amount due divided by dh, here 250 / 100 = 2.5. jfgz 0 rounds that up to 3,
// jfgz 1 truncates to 2 and jfgz 2 keeps 2.5. Due 80 with dh 10 gives 8 even though 250 was
// received. A return of -250 truncates to -2, not -3.
void TestSale::pointsByAmount_data() {
    QTest::addColumn<QString>("dh");
    QTest::addColumn<int>("jfgz");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("received");
    QTest::addColumn<double>("points");
    QTest::newRow("ceil") << "100" << 0 << "250"
                          << "250" << 3.0;
    QTest::newRow("truncate") << "100" << 1 << "250"
                              << "250" << 2.0;
    QTest::newRow("fraction") << "100" << 2 << "250"
                              << "250" << 2.5;
    QTest::newRow("the change earns nothing") << "10" << 2 << "80"
                                              << "250" << 8.0;
    QTest::newRow("rate 0 earns nothing") << "0" << 2 << "250"
                                          << "250" << 0.0;
    QTest::newRow("negative rate earns nothing") << "-5" << 0 << "250"
                                                 << "250" << 0.0;
    QTest::newRow("return truncates toward zero") << "100" << 1 << "-250"
                                                  << "-250" << -2.0;
}

void TestSale::pointsByAmount() {
    QFETCH(QString, dh);
    QFETCH(int, jfgz);
    QFETCH(QString, due);
    QFETCH(QString, received);
    QFETCH(double, points);
    TestHome home;
    setUp();
    dm->RzRegIniFile1.writeString("xtbl", "khjf", "ze");
    dm->RzRegIniFile1.writeString("xtbl", "dh", dh);
    dm->RzRegIniFile1.writeInteger("xtbl", "jfgz", jfgz);
    Sale::Bill b = exampleBill();
    // Only the received amount is set apart from due, so only the change row pays more than is
    // due.
    b.due = b.cashPart = cash(due);
    b.received = cash(received);
    bool journal = false;
    QCOMPARE(Sale::points(b, &journal).toDouble(), points);
    // The flag comes back true in every row, even where the points are 0.
    QVERIFY(journal);

    // The sale still saves; the journal holds the full points.
    const QString serial = Sale::save(b);
    QCOMPARE(dm->Scalar("select jf from jfmx where djh = ?", {serial}).toDouble(), points);
    QCOMPARE(dm->Scalar("select bz from jfmx").toString(), QString("销售单据按销售金额积分"));
    QCOMPARE(dm->Scalar("select jifen from yewuzhu").toDouble(), points);
    // Before the sale the member has jifen 95 and xuqiu 40, and both grow by the bill's points.
    QCOMPARE(member("jifen").toDouble(), 95 + points);
    QCOMPARE(member("xuqiu").toDouble(), 40 + points);
}

void TestSale::levelStep_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("reached");
    // The upper bound of 普通 is 100 and is exclusive: exactly 100 stays at 普通, and 100.5 moves up
    // to 银卡.
    QTest::newRow("exactly the upper bound stays") << "普通" << 100.0 << "普通";
    QTest::newRow("above moves up") << "普通" << 100.5 << "银卡";
    QTest::newRow("two levels at once") << "普通" << 600.0 << "金卡";
    QTest::newRow("top level has no bound") << "金卡" << 9000.0 << "金卡";
    // An unknown level is placed by its points when they are above 0, and is kept as it is at 0.
    QTest::newRow("unknown level") << "钻石" << 50.0 << "普通";
    QTest::newRow("unknown level at 0") << "钻石" << 0.0 << "钻石";
    QTest::newRow("fewer points never move down") << "银卡" << 20.0 << "银卡";
}

void TestSale::levelStep() {
    QFETCH(QString, level);
    QFETCH(double, points);
    QFETCH(QString, reached);
    TestHome home;
    setUp();
    QCOMPARE(Sale::levelFor(level, Quantity::fromDouble(points)), reached);
}

void TestSale::checksInOrder_data() {
    // With every fault present the warehouse message wins, then customer, staff, lines and
    // received. So the checks run in that order and report only the first failure.
    QTest::addColumn<int>("broken"); // how many of the faults below are present, from the last
    QTest::addColumn<QString>("message");
    QTest::newRow("all") << 5 << "请选择仓库名称";
    QTest::newRow("customer") << 4 << "请选择客户的名称";
    QTest::newRow("staff") << 3 << "请选择经办人";
    QTest::newRow("lines") << 2 << "请添加商品信息";
    QTest::newRow("received") << 1 << "实收金额小于应收金额，不能结账";
    QTest::newRow("none") << 0 << "";
}

void TestSale::checksInOrder() {
    QFETCH(int, broken);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    Sale::Bill b = exampleBill();
    // 89.99 received against 90 due.
    if (broken >= 1) b.received = cash("89.99");
    if (broken >= 2) b.lines.clear();
    if (broken >= 3) b.staff.clear();
    if (broken >= 4) b.customer.clear();
    if (broken >= 5) b.warehouse.clear();
    QCOMPARE(Sale::check(b), message);

    // A return compares the amounts without their sign.
    Sale::Bill r = exampleBill();
    r.returnMode = true;
    r.lines = {Sale::lineOf(goods("SP11"), "CK2", -1, 1, true)};
    r.due = cash("-20");
    r.received = cash("-19");
    QCOMPARE(Sale::check(r), QString("实收金额小于应收金额，不能结账"));
    r.received = cash("-20");
    QCOMPARE(Sale::check(r), QString());
    r.received = cash("20");
    QCOMPARE(Sale::check(r), QString("请输入正确的实收金额"));
}

void TestSale::storedValueRefusals() {
    TestHome home;
    // Only CardKind1 in the state 使用 may pay from stored value.
    QCOMPARE(Sale::storedValueRefusal(CardKind1, "使用"), QString());
    QCOMPARE(Sale::storedValueRefusal(CardKind2, "使用"), "不是 " + CardKind1 + "，不能进行储值结账");
    QCOMPARE(Sale::storedValueRefusal(CardKind1, "挂失"),
             CardKind1 + "的状态为非使用状态。不能用会员卡结账。");
}

void TestSale::nullBalancesCountAsZero() {
    TestHome home;
    setUp();
    // All four balance columns of the member start as Null.
    dm->ExecSQL("update khinfo set jifen = null, xuqiu = null, yucunje = null, jiesuanje = null");
    Sale::Bill b = exampleBill();
    // An empty card pays nothing, and nothing is written.
    b.storedValuePart = cash("10");
    b.cashPart = cash("80");
    // A Null stored value counts as 0, so paying 10 from it is refused. The balance stays Null and
    // no yewuzhu row is written.
    QVERIFY_THROWS_EXCEPTION(Sale::Refused, Sale::save(b));
    QVERIFY(member("yucunje").isNull());
    QCOMPARE(dm->Scalar("select count(*) from yewuzhu").toInt(), 0);
    b.storedValuePart = cash("0");
    b.cashPart = cash("90");
    Sale::save(b);
    // Null points and Null xuqiu each count as 0, and the sale adds 6 to both.
    QCOMPARE(member("jifen").toDouble(), 6.0);
    QCOMPARE(member("xuqiu").toDouble(), 6.0);
    // The stored value is written back as 0 rather than left Null, and the amount spent becomes
    // the bill's 90.
    QCOMPARE(money(member("yucunje")), cash("0"));
    QCOMPARE(money(member("jiesuanje")), cash("90"));
}

// A bill of 90 (KH5 spent 1000 before) paid `card` from a card holding
// `start`, the rest in cash; then deleted. Balances are read back as the
// database keeps them, so that a fraction of a fen or a sum of doubles shows.
void TestSale::cardPartInWholeFen_data() {
    // 89.996 shows as 90.00, so paying 90 is allowed, leaves exactly 0 and restores exactly 90.
    // 100.1 - 89.9 must read back as 10.2, and 0.3 - 0.1 as 0.2. 89.994 shows as 89.99, so paying
    // 90 is refused.
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("afterSale");
    QTest::addColumn<QString>("afterDelete");
    QTest::newRow("the shown 90.00 of 89.996") << 89.996 << "90"
                                               << "0"
                                               << "90";
    QTest::newRow("a part of 100.1") << 100.1 << "89.9"
                                     << "10.2"
                                     << "100.1";
    QTest::newRow("a part of 0.3") << 0.3 << "0.1"
                                   << "0.2"
                                   << "0.3";
    QTest::newRow("above the shown 89.99 of 89.994") << 89.994 << "90"
                                                     << ""
                                                     << "";
}

void TestSale::cardPartInWholeFen() {
    QFETCH(double, start);
    QFETCH(QString, card);
    QFETCH(QString, afterSale);
    QFETCH(QString, afterDelete);
    TestHome home;
    setUp();
    dm->ExecSQL("update khinfo set yucunje = ? where bianhao = 'KH5'", {start});
    Sale::Bill b = exampleBill();
    b.storedValuePart = cash(card);
    // The card and cash parts together make up the full amount due.
    b.cashPart = b.due - b.storedValuePart;
    if (afterSale.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(Sale::Refused, Sale::save(b));
        // A refused save leaves the stored value at its start and writes no yewuzhu row.
        QCOMPARE(member("yucunje").toDouble(), start);
        QCOMPARE(rows("yewuzhu"), 0);
        return;
    }
    const QString serial = Sale::save(b);
    // The balance is compared as text, so a stray fraction of a fen in the stored value would
    // show.
    QCOMPARE(member("yucunje").toString(), afterSale);
    // The 1000 spent before plus this bill's 90.
    QCOMPARE(member("jiesuanje").toString(), QString("1090"));
    // Deleting the saved sale gives back both the card part and the amount spent.
    QVERIFY(SavedSales::remove(serial));
    QCOMPARE(member("yucunje").toString(), afterDelete);
    QCOMPARE(member("jiesuanje").toString(), QString("1000"));
}

void TestSale::noPointsWithoutCardOrInBjMode() {
    TestHome home;
    setUp();
    Sale::Bill b = exampleBill();
    b.cardMember = false;
    Sale::save(b);
    // The second save is made with a card but with khjf set to bj.
    dm->RzRegIniFile1.writeString("xtbl", "khjf", "bj");
    b.cardMember = true;
    Sale::save(b);
    // Neither save earns points: no jfmx row is written, both bills record jifen 0, and the member
    // stays at 95.
    QCOMPARE(rows("jfmx"), 0);
    QCOMPARE(rows("yewuzhu", "jifen = 0"), 2);
    QCOMPARE(member("jifen").toDouble(), 95.0);
    // 1000 + 90 + 90: both sales still count as spent and as stock moves, and SP10 drops from 10
    // by 2 per sale.
    QCOMPARE(money(member("jiesuanje")), cash("1180"));
    QCOMPARE(rows("gsccmx"), 2);
    QCOMPARE(stock("SP10"), 6.0);
}

void TestSale::failedSaveLeavesNothingAndRetryDrawsNewSerial() {
    TestHome home;
    setUp();
    // The trigger aborts every insert into yewuc, so the save fails partway through its writes.
    dm->ExecSQL("create trigger refuse_lines before insert on yewuc begin select raise(abort, 'full'); end");
    const Sale::Bill b = exampleBill();
    QVERIFY_THROWS_EXCEPTION(DbError, Sale::save(b));
    // The failed save leaves none of its tables with rows, and the member's points, amount spent
    // and stock are unchanged.
    for (const char* table : {"yewuzhu", "yewuc", "jfmx", "gsccmx"})
        QCOMPARE(rows(table), 0);
    QCOMPARE(member("jifen").toDouble(), 95.0);
    QCOMPARE(money(member("jiesuanje")), cash("1000"));
    QCOMPARE(stock("SP10"), 10.0);
    dm->ExecSQL("drop trigger refuse_lines");
    QString number;
    const QString serial = Sale::save(b, &number);
    // The retry reports the number the bill already carries.
    QCOMPARE(number, b.number);
    QCOMPARE(rows("yewuzhu"), 1);
    // The bill's lines are tied to the serial that save returns.
    QCOMPARE(rows("yewuc", "liushuihao = ?", {serial}), 1);
    // Another save of the same bill takes the next number.
    QString second;
    Sale::save(b, &second);
    // Saving the same bill again reports a different number.
    QVERIFY(second != number);
}

void TestSale::refusesARecordGoneMeanwhile_data() {
    QTest::addColumn<QString>("deleted"); // by another PC after the window chose it
    QTest::addColumn<bool>("byCard");
    QTest::addColumn<QString>("message");
    // Each row removes one record the bill refers to. The refusal names it by the name and code
    // the bill holds.
    QTest::newRow("warehouse") << "delete from ck where bianhao = 'CK2'" << false
                               << "仓库“二号仓库”（CK2）已不存在，请重新选择";
    QTest::newRow("member") << "delete from khinfo where bianhao = 'KH5'" << false
                            << "会员“王五”（KH5）已不存在，请重新选择";
    // Not told as a card short of money.
    QTest::newRow("member paying by card")
        << "delete from khinfo where bianhao = 'KH5'" << true << "会员“王五”（KH5）已不存在，请重新选择";
    QTest::newRow("staff") << "delete from yewuyuan where bianhao = 'YWY1'" << false
                           << "员工“张三”（YWY1）已不存在，请重新选择";
    QTest::newRow("goods") << "delete from sp where bianhao = 'SP10'" << false
                           << "商品“毛巾”（SP10）已不存在，请重新选择";
    QTest::newRow("warehouse of a line")
        << "delete from ck where bianhao = 'CK1'" << false << "仓库“门店”（CK1）已不存在，请重新选择";
}

void TestSale::refusesARecordGoneMeanwhile() {
    QFETCH(QString, deleted);
    QFETCH(bool, byCard);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    Sale::Bill b = exampleBill();
    // A line added while the bill's warehouse was 门店.
    Sale::Line other = Sale::lineOf(goods("SP16"), "CK1", 1, 1, false);
    other.warehouseName = "门店";
    b.lines << other;
    // Due and received are taken again over both lines.
    b.due = b.received = Sale::total(b);
    // Paying by card puts the whole amount due on stored value with no cash.
    b.cashPart = byCard ? Currency() : b.due;
    b.storedValuePart = byCard ? b.due : Currency();
    // The delete runs only after the bill is built, so the bill still holds the removed code.
    OtherPc::exec(deleted);
    try {
        Sale::save(b);
        QFAIL("saved");
    } catch (const Sale::Refused& refused) {
        QCOMPARE(refused.message(), message);
    }
    // A refusal writes nothing: both stocks stay where they were, and no stock row for any other
    // warehouse appears.
    for (const char* table : {"yewuzhu", "yewuc", "jfmx", "gsccmx"})
        QCOMPARE(rows(table), 0);
    QCOMPARE(stock("SP10"), 10.0);
    QCOMPARE(stock("SP16", "CK1"), 3.0);
    QCOMPARE(rows("kc", "ckbianhao not in ('CK1', 'CK2')"), 0);
}

QTEST_MAIN(TestSale)
#include "tst_sale.moc"
