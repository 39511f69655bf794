// The stock change, the fund movements journal and the supplier balances with
// their ledger: the rules every document builds on.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/fundmovement.h"
#include "core/rules/stockchange.h"
#include "core/rules/supplierbalance.h"
#include "datahome.h"
#include "testdata.h"

#include <QTest>

using namespace TestData;

namespace {
// Inserts a gy row with the given receivable and payable and a paid amount of 0. The name is the
// code with a fixed prefix. The values are QVariants so rows can pass an int or a double as they
// are.
void addSupplier(const QString& code, const QVariant& receivable, const QVariant& payable) {
    dm->ExecSQL("insert into gy (bianhao, mingcheng, qiankuanje, yucunje, jiesuanje) values (?, ?, ?, ?, 0)",
                {code, "供货商" + code, receivable, payable});
}

// (receivable, payable, paid) as stored.
QList<Currency> balances(const QString& code) {
    // The columns come back in the order receivable, payable, paid. If the supplier code matches
    // no row, the empty list makes the caller's comparison fail instead of reading past the end.
    QSqlQuery q = dm->OpenSQL("select qiankuanje, yucunje, jiesuanje from gy where bianhao = ?", {code});
    if (!q.next()) return {};
    return {money(q.value(0)), money(q.value(1)), money(q.value(2))};
}
} // namespace

// Each slot builds its own DataHome before touching dm. Every check then starts from whatever rows
// that slot inserts itself.
class TestBusinessRules : public QObject {
    Q_OBJECT
  private slots:
    void stockChange();
    void stockChangeSkipsServiceGoods();
    void stockChangeRollsBackWithCaller();

    // Each _data slot fills a table of named rows, and Qt Test runs the matching slot once per
    // row, fetching the columns with QFETCH.
    void fundMovementKinds_data();
    void fundMovementKinds();
    void fundMovementRules();

    void netting_data();
    void netting();
    void offset_data();
    void offset();
    void balanceChange();
    void balancesInWholeFen_data();
    void balancesInWholeFen();
    void supplierLedger();
};

// SP1 starts with no kc row, and SP2 starts with 3 in CK1. Every expected quantity below is traced
// from those two starting points.
void TestBusinessRules::stockChange() {
    DataHome home;
    GoodsRow("SP1", "茶杯").insert();
    GoodsRow("SP2", "茶壶").insert();
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP2', 3, 'CK1')");

    // Selling 2 of goods without a row leaves −2.
    QVERIFY(StockChange::apply("SP1", "CK1", -2));
    // apply creates the missing row and stores the signed change as it is. Stock is allowed to go
    // below zero.
    QCOMPARE(stock("SP1", "CK1"), -2.0);

    // Buying 5 and deleting that purchase restores the old quantity; a created row stays at 0.
    StockChange::apply("SP2", "CK1", 5);
    // Tracing the quantity: 3 + 5 = 8, then 8 − 5 = 3. In CK2 the row created by +5 is kept at 0
    // after −5 rather than deleted.
    QCOMPARE(stock("SP2", "CK1"), 8.0);
    StockChange::apply("SP2", "CK1", -5);
    QCOMPARE(stock("SP2", "CK1"), 3.0);
    StockChange::apply("SP2", "CK2", 5);
    StockChange::apply("SP2", "CK2", -5);
    QCOMPARE(stock("SP2", "CK2"), 0.0);

    // Two lines of the same goods and warehouse add to the one row; fractions are kept.
    StockChange::apply("SP1", "CK1", 1.5);
    StockChange::apply("SP1", "CK1", 4);
    // A count of 1 shows that a second change to an existing pair updates that row instead of
    // inserting another.
    QCOMPARE(dm->Scalar("select count(*) from kc where spbianhao = 'SP1' and ckbianhao = 'CK1'").toInt(), 1);
    // Tracing SP1 in CK1: −2 + 1.5 + 4 = 3.5.
    QCOMPARE(stock("SP1", "CK1"), 3.5);
    // total sums SP2 over every warehouse: 3 in CK1 plus 0 in CK2.
    QCOMPARE(StockChange::total("SP2").toDouble(), 3.0);

    // Tenths add up to the row's four decimals, not to a binary 0.30000000000000004.
    StockChange::apply("SP2", "CK2", 0.1);
    StockChange::apply("SP2", "CK2", 0.2);
    // The value is compared as text, so any binary residue in the stored quantity would show as
    // extra digits and fail the check.
    QCOMPARE(dm->Scalar("select kcshuliang from kc where spbianhao = 'SP2' and ckbianhao = 'CK2'").toString(),
             QString("0.3"));
    // The total becomes 3 in CK1 plus 0.3 in CK2, which is 3.3, also compared as text.
    QCOMPARE(StockChange::total("SP2").toString(), QString("3.3"));

    // A new database keeps one row per pair.
    QVERIFY_THROWS_EXCEPTION(DbError, dm->ExecSQL("insert into kc values ('SP1', 1, 'CK1')"));
}

// With sfjkc set to 否, apply returns false for both a decrease and an increase. The final count
// shows that neither call created a kc row.
void TestBusinessRules::stockChangeSkipsServiceGoods() {
    DataHome home;
    GoodsRow("FW1", "上门安装").with("sfjkc", "否").insert();
    QVERIFY(!StockChange::apply("FW1", "CK1", -1));
    QVERIFY(!StockChange::apply("FW1", "CK1", 3));
    QCOMPARE(dm->Scalar("select count(*) from kc").toInt(), 0);
}

// tx leaves its block without a commit, so the insert made by apply has to disappear with it. This
// only holds if apply writes through the caller's connection and does not commit on its own.
void TestBusinessRules::stockChangeRollsBackWithCaller() {
    DataHome home;
    GoodsRow("SP1", "茶杯").insert();
    {
        Transaction tx(dm->ADOConnection1());
        StockChange::apply("SP1", "CK1", 5);
        QCOMPARE(stock("SP1", "CK1"), 5.0);
    }                                     // the caller's save failed
    // stock gives NaN for a missing row, which the comment on this line takes to mean no row.
    QVERIFY(qIsNaN(stock("SP1", "CK1"))); // no row
}

// Each writer with what it must leave in the journal.
void TestBusinessRules::fundMovementKinds_data() {
    // writer selects a branch of the switch in fundMovementKinds. The other columns are the values
    // the single gsccmx row must hold afterwards.
    QTest::addColumn<int>("writer");
    QTest::addColumn<QString>("kahao");
    QTest::addColumn<double>("jine");
    QTest::addColumn<QString>("mx");
    QTest::addColumn<QString>("khmc");
    QTest::addColumn<QString>("gl");
    QTest::addColumn<QString>("lsh");

    // A kahao of this text marks rows that move no fund account. The final check in
    // fundMovementKinds depends on that.
    const QString cash = "现金流";
    QTest::newRow("sale") << 0 << cash << 35.5 << "销售"
                          << "张三"
                          << "yewuzhu"
                          << "XS0001";
    QTest::newRow("sale return") << 1 << cash << -12.0 << "销售"
                                 << "张三"
                                 << "yewuzhu"
                                 << "XS0002";
    // Every purchase row expects −105, the negated sum of paid 100 and costs 5 from the test body.
    // The Settled value changes only the mx text.
    QTest::newRow("purchase") << 10 << cash << -105.0 << "进货"
                              << "供货商甲"
                              << "jh"
                              << "JH0001";
    QTest::newRow("purchase discount") << 11 << cash << -105.0 << "优惠进货"
                                       << "供货商甲"
                                       << "jh"
                                       << "JH0001";
    QTest::newRow("purchase owing") << 12 << cash << -105.0 << "公司欠款进货"
                                    << "供货商甲"
                                    << "jh"
                                    << "JH0001";
    QTest::newRow("purchase credit") << 13 << cash << -105.0 << "公司结余进货"
                                     << "供货商甲"
                                     << "jh"
                                     << "JH0001";
    // Even with paid and costs both zero, a row with amount 0 is still written. Contrast this with
    // the sale in fundMovementRules, which writes nothing.
    QTest::newRow("purchase paid 0") << 14 << cash << 0.0 << "公司欠款进货"
                                     << "供货商甲"
                                     << "jh"
                                     << "JH0001";
    // A return expects +95: paid 100 less costs 5.
    QTest::newRow("return") << 20 << cash << 95.0 << "公司退货"
                            << "供货商甲"
                            << "gsth"
                            << "GSTH0001";
    QTest::newRow("return discount") << 21 << cash << 95.0 << "公司优惠退货"
                                     << "供货商甲"
                                     << "gsth"
                                     << "GSTH0001";
    QTest::newRow("return owing") << 22 << cash << 95.0 << "供货商欠款退货"
                                  << "供货商甲"
                                  << "gsth"
                                  << "GSTH0001";
    QTest::newRow("return credit") << 23 << cash << 95.0 << "供货商结余退货"
                                   << "供货商甲"
                                   << "gsth"
                                   << "GSTH0001";
    // For card and income rows, lsh holds the numeric id passed to the writer, written as text.
    QTest::newRow("recharge") << 30 << cash << 200.0 << "客户储值"
                              << "李四"
                              << "hycz"
                              << "7";
    QTest::newRow("count recharge") << 31 << cash << 200.0 << "计次卡客户储值"
                                    << "李四"
                                    << "jchycz"
                                    << "8";
    QTest::newRow("refund") << 32 << cash << -150.0 << "客户退卡"
                            << "李四"
                            << "hycz"
                            << "9";
    QTest::newRow("count refund") << 33 << cash << -150.0 << "计次卡客户退卡"
                                  << "李四"
                                  << "jchycz"
                                  << "10";
    // Settlements name the fund account in kahao and leave gl and lsh as empty text.
    QTest::newRow("supplier pays") << 40 << "KH000005" << 60.0 << "供货商给公司打款"
                                   << "供货商甲"
                                   << ""
                                   << "";
    QTest::newRow("company pays") << 41 << "KH000005" << -60.0 << "公司给供货商打款"
                                  << "供货商甲"
                                  << ""
                                  << "";
    QTest::newRow("other income") << 50 << cash << 18.0 << "公司其他收入"
                                  << "房租"
                                  << ""
                                  << "11";
    QTest::newRow("other expense") << 51 << cash << -18.0 << "公司其他支出"
                                   << "水电"
                                   << ""
                                   << "12";
}

void TestBusinessRules::fundMovementKinds() {
    QFETCH(int, writer);
    QFETCH(QString, kahao);
    QFETCH(double, jine);
    QFETCH(QString, mx);
    QFETCH(QString, khmc);
    QFETCH(QString, gl);
    QFETCH(QString, lsh);

    DataHome home;
    // Clearing gscc leaves KH000005, with 1000 in it, as the only account. The balance check at
    // the end can then attribute any change to this writer alone.
    dm->ExecSQL("delete from gscc");
    dm->ExecSQL("insert into gscc (bianhao, leixing, kahao, jine, sfmr) values ('KH000005', '现金', '0', "
                "1000, '是')");
    const QDate day(2024, 3, 9);
    using namespace FundMovement;
    // paid and costs are shared by every purchase and return branch, which is why their expected
    // amounts repeat across rows.
    const Currency paid = cash("100"), costs = cash("5");
    switch (writer) {
    case 0:
        sale(cash("35.5"), "YWY1", "张三", "XS0001", day);
        break;
    case 1:
        sale(cash("-12"), "YWY1", "张三", "XS0002", day);
        break;
    case 10:
        purchase(Settled::InFull, paid, costs, "YWY1", "供货商甲", "JH0001", day);
        break;
    case 11:
        purchase(Settled::Discount, paid, costs, "YWY1", "供货商甲", "JH0001", day);
        break;
    case 12:
        purchase(Settled::Short, paid, costs, "YWY1", "供货商甲", "JH0001", day);
        break;
    case 13:
        purchase(Settled::Over, paid, costs, "YWY1", "供货商甲", "JH0001", day);
        break;
    case 14:
        // Default-constructed Currency values stand for a zero paid amount and zero costs.
        purchase(Settled::Short, Currency(), Currency(), "YWY1", "供货商甲", "JH0001", day);
        break;
    case 20:
        supplierReturn(Settled::InFull, paid, costs, "YWY1", "供货商甲", "GSTH0001", day);
        break;
    case 21:
        supplierReturn(Settled::Discount, paid, costs, "YWY1", "供货商甲", "GSTH0001", day);
        break;
    case 22:
        supplierReturn(Settled::Short, paid, costs, "YWY1", "供货商甲", "GSTH0001", day);
        break;
    case 23:
        supplierReturn(Settled::Over, paid, costs, "YWY1", "供货商甲", "GSTH0001", day);
        break;
    case 30:
        cardRecharge(cash("200"), "YWY1", "李四", 7, day);
        break;
    case 31:
        countCardRecharge(cash("200"), "YWY1", "李四", 8, day);
        break;
    case 32:
        cardRefund(cash("150"), "YWY1", "李四", 9, day);
        break;
    case 33:
        countCardRefund(cash("150"), "YWY1", "李四", 10, day);
        break;
    case 40:
        supplierSettlement(Direction::SupplierPaysCompany, "KH000005", cash("60"), "YWY1", "供货商甲", day);
        break;
    case 41:
        supplierSettlement(Direction::CompanyPaysSupplier, "KH000005", cash("60"), "YWY1", "供货商甲", day);
        break;
    case 50:
        otherIncome(cash("18"), "YWY1", "房租", 11, day);
        break;
    case 51:
        otherExpense(cash("18"), "YWY1", "水电", 12, day);
        break;
    }

    QSqlQuery q = dm->OpenSQL("select kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq, khbianhao from gsccmx");
    // The check on q.next() after the comparisons requires exactly one journal row per writer.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), kahao);
    QCOMPARE(q.value(1).toDouble(), jine);
    QCOMPARE(q.value(2).toString(), mx);
    QCOMPARE(q.value(3).toString(), QString("YWY1"));
    QCOMPARE(q.value(4).toString(), khmc);
    // Empty references are empty text, not Null: the deletes and the enquiry compare with ''.
    QVERIFY(!q.value(5).isNull() && !q.value(6).isNull());
    QCOMPARE(q.value(5).toString(), gl);
    QCOMPARE(q.value(6).toString(), lsh);
    // The date is read back as ISO text.
    QCOMPARE(q.value(7).toString(), QString("2024-03-09"));
    // None of the writers fills khbianhao.
    QVERIFY(q.value(8).isNull());
    QVERIFY(!q.next());

    // Only a row naming a fund account moves that account, by the same amount.
    const double account = dm->Scalar("select jine from gscc where bianhao = 'KH000005'").toDouble();
    // Only the two settlement rows name KH000005, so the balance becomes 1000 + 60 or 1000 − 60.
    // Every other row leaves it at 1000.
    QCOMPARE(account, kahao == "现金流" ? 1000.0 : 1000.0 + jine);
}

void TestBusinessRules::fundMovementRules() {
    DataHome home;
    using namespace FundMovement;
    const QDate day(2024, 3, 9);

    // A sale paid wholly by card moves no cash.
    sale(Currency(), "YWY1", "张三", "XS0001", day);
    QCOMPARE(dm->Scalar("select count(*) from gsccmx").toInt(), 0);

    // How a purchase or return settled its difference.
    QCOMPARE(settled(cash("100"), cash("100"), false), Settled::InFull);
    QCOMPARE(settled(cash("100"), cash("80"), false), Settled::Short);
    QCOMPARE(settled(cash("100"), cash("120"), false), Settled::Over);
    QCOMPARE(settled(cash("100"), cash("80"), true), Settled::Discount);
    QCOMPARE(settled(cash("100"), cash("100"), true), Settled::Discount);
    QCOMPARE(settled(cash("100"), cash("120"), true), Settled::Over); // an overpayment is never forgiven

    // Deletes find a document's row by source and serial, an income or expense row by kind and id.
    purchase(Settled::InFull, cash("10"), Currency(), "YWY1", "甲", "JH0001", day);
    supplierReturn(Settled::InFull, cash("10"), Currency(), "YWY1", "甲", "JH0001", day);
    purchase(Settled::InFull, cash("10"), Currency(), "YWY1", "甲", "JH0002", day);
    otherIncome(cash("5"), "YWY1", "房租", 3, day);
    otherExpense(cash("5"), "YWY1", "水电", 3, day);
    removeForDocument(Source::Purchase, "JH0001");
    QCOMPARE(dm->Scalar("select count(*) from gsccmx where gl = 'jh'").toInt(), 1);
    QCOMPARE(dm->Scalar("select count(*) from gsccmx where gl = 'gsth'").toInt(), 1);
    // The income and the expense share id 3, so the kind is what picks the row to delete.
    removeForJournal(Kind::OtherIncome, 3);
    QCOMPARE(dm->Scalar("select count(*) from gsccmx where mx = '公司其他收入'").toInt(), 0);
    QCOMPARE(dm->Scalar("select count(*) from gsccmx where mx = '公司其他支出'").toInt(), 1);

    // The count-card kinds follow the card-kind name of the settings.
    CardKind2 = "次卡";
    countCardRecharge(cash("30"), "YWY1", "李四", 4, day);
    QCOMPARE(dm->Scalar("select mx from gsccmx where gl = 'jchycz'").toString(), QString("次卡客户储值"));
}

void TestBusinessRules::netting_data() {
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("netQ");
    QTest::addColumn<double>("netY");
    // q is the receivable and y the payable. Each row, except "negative alone", ends as receivable
    // minus payable placed on one side: for example 30 − 50 = −20 leaves 20 payable. The "negative
    // alone" row keeps its −20 receivable untouched.
    QTest::newRow("nothing owed back") << 0.0 << 50.0 << 0.0 << 50.0;
    QTest::newRow("payable larger") << 30.0 << 50.0 << 0.0 << 20.0;
    QTest::newRow("receivable larger") << 50.0 << 30.0 << 20.0 << 0.0;
    QTest::newRow("equal") << 40.0 << 40.0 << 0.0 << 0.0;
    QTest::newRow("negative receivable") << -20.0 << 50.0 << 0.0 << 70.0;
    QTest::newRow("negative alone") << -20.0 << 0.0 << -20.0 << 0.0;
    // Compared as Currency, 0.3 − 0.1 must come out as exactly 0.2.
    QTest::newRow("cents") << 0.1 << 0.3 << 0.0 << 0.2;
}

void TestBusinessRules::netting() {
    QFETCH(double, q);
    QFETCH(double, y);
    QFETCH(double, netQ);
    QFETCH(double, netY);
    DataHome home;
    addSupplier("GHS1", q, y);
    // The unchanged GHS2 balances show that net updates only the named supplier.
    addSupplier("GHS2", 10, 5); // another supplier is left alone
    SupplierBalance::net("GHS1");
    // Only receivable and payable are compared, because net does not touch the paid column.
    QCOMPARE(balances("GHS1").mid(0, 2),
             (QList<Currency>{Currency::fromDouble(netQ), Currency::fromDouble(netY)}));
    QCOMPARE(balances("GHS2").mid(0, 2), (QList<Currency>{cash("10"), cash("5")}));
}

void TestBusinessRules::offset_data() {
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("netQ");
    QTest::addColumn<double>("netY");
    // Every row, including a lone negative receivable, ends as receivable minus payable on one
    // side. For example −10 − (−20) = 10 receivable, and −10 − 30 = −40, which becomes 40 payable.
    QTest::newRow("negative payable") << 0.0 << -20.0 << 20.0 << 0.0;
    QTest::newRow("negative receivable") << -20.0 << 0.0 << 0.0 << 20.0;
    QTest::newRow("negative receivable, payable") << -10.0 << 30.0 << 0.0 << 40.0;
    QTest::newRow("both negative") << -10.0 << -20.0 << 10.0 << 0.0;
    QTest::newRow("both positive") << 80.0 << 50.0 << 30.0 << 0.0;
}

void TestBusinessRules::offset() {
    QFETCH(double, q);
    QFETCH(double, y);
    QFETCH(double, netQ);
    QFETCH(double, netY);
    DataHome home;
    addSupplier("GHS1", q, y);
    SupplierBalance::offset("GHS1");
    QCOMPARE(balances("GHS1").mid(0, 2),
             (QList<Currency>{Currency::fromDouble(netQ), Currency::fromDouble(netY)}));
}

void TestBusinessRules::balanceChange() {
    DataHome home;
    using SupplierBalance::Change;
    // Null balances (a supplier typed without them) count as 0.
    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('GHS1', '甲')");
    SupplierBalance::change("GHS1", Change{.paid = cash("80"), .payable = cash("20")});
    // The Null columns start from 0, and the untouched receivable is read back as an empty
    // Currency.
    QCOMPARE(balances("GHS1"), (QList<Currency>{Currency(), cash("20"), cash("80")}));

    // Paid more than due on a supplier owed 50: the netting leaves 30 payable.
    addSupplier("GHS2", 0, 50);
    // The receivable rises to 20 while the payable stays at 50. Netting then leaves 0 receivable
    // and 30 payable, and paid becomes 0 + 120.
    SupplierBalance::change("GHS2", Change{.paid = cash("120"), .receivable = cash("20")});
    QCOMPARE(balances("GHS2"), (QList<Currency>{Currency(), cash("30"), cash("120")}));

    // A difference taken as a discount changes what was paid only, without netting.
    addSupplier("GHS3", 10, 50);
    // With Skip, 10 receivable and 50 payable stay side by side, and only paid moves from 0 to 80.
    SupplierBalance::change("GHS3", Change{.paid = cash("80")}, SupplierBalance::Netting::Skip);
    QCOMPARE(balances("GHS3"), (QList<Currency>{cash("10"), cash("50"), cash("80")}));

    // Inside the caller's transaction: a failed save leaves the balances.
    {
        // The reversing change runs inside a transaction that is never committed. GHS3 must
        // therefore read back exactly as before.
        Transaction tx(dm->ADOConnection1());
        SupplierBalance::change("GHS3", Change{.paid = cash("-80"), .payable = cash("-50")});
    }
    QCOMPARE(balances("GHS3"), (QList<Currency>{cash("10"), cash("50"), cash("80")}));
}

// A supplier's payable and a fund account start at `start` and change by
// `amount`; the stored value is read back as the database keeps it, so that a
// fraction of a fen or a sum of doubles shows.
void TestBusinessRules::balancesInWholeFen_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("stored");
    auto row = [](const char* tag, const char* account, double start, const char* amount,
                  const char* stored) {
        QTest::newRow(tag) << QString(account) << start << QString(amount) << QString(stored);
    };
    // The stored text must show exactly 0.3, not a binary residue.
    row("supplier: 0.1 and 0.2", "supplier", 0.1, "0.2", "0.3");
    row("supplier: 100.1 less 89.9", "supplier", 100.1, "-89.9", "10.2");
    // 189.996 − 190 = −0.004. Kept to whole fen, this stores 0.
    row("supplier: the shown 190.00 of 189.996 paid", "supplier", 189.996, "-190", "0");
    row("fund: 0.1 and 0.2", "fund", 0.1, "0.2", "0.3");
    row("fund: 100.1 less 89.9", "fund", 100.1, "-89.9", "10.2");
    row("fund: the shown 190.00 of 189.996 paid out", "fund", 189.996, "-190", "0");
}

void TestBusinessRules::balancesInWholeFen() {
    QFETCH(QString, account);
    QFETCH(double, start);
    QFETCH(QString, amount);
    QFETCH(QString, stored);
    DataHome home;
    if (account == "supplier") {
        // start goes into the payable column, with the receivable at 0.
        addSupplier("GHS1", 0, start);
        // Only payable is set in the Change, so receivable and paid stay unchanged. The amount is
        // parsed from text rather than taken from a double.
        SupplierBalance::change("GHS1", {.payable = Currency::parse(amount)});
        QCOMPARE(dm->Scalar("select yucunje from gy where bianhao = 'GHS1'").toString(), stored);
    } else {
        // ZH1 is a separate account holding start. changeAccount is tested on it directly, without
        // a journal row.
        dm->ExecSQL(
            "insert into gscc (bianhao, leixing, kahao, jine, sfmr) values ('ZH1', '现金', '0', ?, '否')",
            {start});
        FundMovement::changeAccount("ZH1", Currency::parse(amount));
        QCOMPARE(dm->Scalar("select jine from gscc where bianhao = 'ZH1'").toString(), stored);
    }
}

void TestBusinessRules::supplierLedger() {
    DataHome home;
    const QDate day(2024, 3, 9);
    // write takes the date, supplier, clerk, kind, amount, document serial, note and account, and
    // returns the new row's id. The two ids must increase.
    const qint64 first =
        SupplierLedger::write({day, "GHS1", "YWY1", SupplierLedger::Kind::PayableUp, cash("20"), "JH0001",
                               SupplierLedger::PurchaseNote, QString()});
    const qint64 second = SupplierLedger::write(
        {day, "GHS1", "YWY1", SupplierLedger::Kind::CompanyPaid, cash("50"), QString(), "月结", "KH000005"});
    QVERIFY(second > first);

    QSqlQuery q =
        dm->OpenSQL("select riqi, khbianhao, ywy, leixing, jine, caozuo, beizhu, zhanghao from gyhk "
                    "where id = ?",
                    {first});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("2024-03-09"));
    // The kind PayableUp is stored as this fixed leixing text.
    QCOMPARE(q.value(3).toString(), QString("加应付，减欠款"));
    QCOMPARE(q.value(4).toDouble(), 20.0);
    QCOMPARE(q.value(5).toString(), QString("JH0001"));
    // The PurchaseNote value is stored in beizhu as this text.
    QCOMPARE(q.value(6).toString(), QString("进货"));
    QVERIFY(q.value(7).isNull()); // documents name no account
    QCOMPARE(dm->Scalar("select zhanghao from gyhk where id = ?", {second}).toString(), QString("KH000005"));
    // An empty QString serial is stored as empty text, while an empty QString account was stored
    // as Null.
    QCOMPARE(dm->Scalar("select caozuo from gyhk where id = ?", {second}), QVariant(QString("")));

    // Deleting by the serial JH0001 leaves only the settlement row, whose caozuo is empty.
    SupplierLedger::removeForDocument("JH0001");
    QCOMPARE(dm->Scalar("select count(*) from gyhk").toInt(), 1);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestBusinessRules)
#include "tst_businessrules.moc"
