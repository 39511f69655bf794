// The supplier settlement's business work: "确认打款" and "抵冲".

#include "core/data/currency.h"
#include "core/data/dm.h"
#include "datahome.h"
#include "finance/suppliersettlement.h"
#include "testdata.h"

#include <QStringListModel>
#include <QTest>

using FundMovement::Direction;
using SupplierSettlement::Payment;

using namespace TestData;

namespace {
// Supplier GHS1 owing and owed as given, the default account KH000005 with 1000,
// and another account that is not the default.
void setUp(double receivable, double payable) {
    // The receivable goes into qiankuanje and the payable into yucunje, while jiesuanje is fixed
    // at 7 so that every balance check can confirm a payment leaves it alone.
    dm->ExecSQL("insert into gy (bianhao, mingcheng, qiankuanje, yucunje, jiesuanje) values ('GHS1', "
                "'新华纸品', ?, ?, 7)",
                {receivable, payable});
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张经理')");
    dm->ExecSQL("delete from gscc"); // the shipped accounts make way for the fixture's
    // KH000004 is a non-default account holding 500 and KH000005 the default (sfmr '是') holding
    // 1000. The member-card account FD000001KH000000 is the one refusals uses to trip the first
    // check.
    dm->ExecSQL("insert into gscc (bianhao, leixing, kahao, jine, sfmr) values "
                "('KH000004', '建行', '6222', 500, '否'), ('KH000005', '现金', '0', 1000, '是'), "
                "('FD000001KH000000', '会员卡', '0', 0, '否')");
}

// Every payment is from supplier GHS1 through the default account, handled by YWY1, noted 月结 and
// dated 2024-03-09. Only the direction and the amount text vary, and tests overwrite account or
// staff afterwards.
Payment payment(Direction direction, const QString& amount) {
    return {"GHS1", "KH000005", amount, direction, "YWY1", "月结", QDate(2024, 3, 9)};
}

QList<Currency> balances() {
    // The three columns are read in the order receivable, payable, settled, the same order setUp
    // takes them and the expected lists use.
    QSqlQuery q = dm->OpenSQL("select qiankuanje, yucunje, jiesuanje from gy where bianhao = 'GHS1'");
    q.next();
    return {money(q.value(0)), money(q.value(1)), money(q.value(2))};
}

Currency account(const QString& code) {
    return money(dm->Scalar("select jine from gscc where bianhao = ?", {code}));
}

// Nothing of a refused or failed payment reached the database.
void verifyNothingWritten(double receivable, double payable) {
    // Balances are back to what setUp wrote, the default account still holds 1000, and neither the
    // movement table gsccmx nor the ledger gyhk has a row.
    QCOMPARE(balances(),
             (QList<Currency>{Currency::fromDouble(receivable), Currency::fromDouble(payable), cash("7")}));
    QCOMPARE(account("KH000005"), cash("1000"));
    QCOMPARE(rows("gsccmx"), 0);
    QCOMPARE(rows("gyhk"), 0);
}
} // namespace

class TestSupplierSettlement : public QObject {
    Q_OBJECT
  private slots:
    void companyPaysWhatItOwes();
    void companyPaysMoreThanItOwes();
    void supplierPays();
    void refusals_data();
    void refusals();
    void withoutDefaultAccount();
    void failurePartWayLeavesNothing();
    void offsetAlone();
    void defaultAccountAndPresetRow();
};

void TestSupplierSettlement::companyPaysWhatItOwes() {
    DataHome home;
    // Owing exactly 50 and paying 50 clears the payable. The default account drops 1000 − 50 = 950
    // and the other account stays at 500.
    setUp(0, 50);
    const SupplierSettlement::Result r =
        SupplierSettlement::pay(payment(Direction::CompanyPaysSupplier, "50"));
    QVERIFY2(r.ok(), qPrintable(r.error));

    QCOMPARE(balances(), (QList<Currency>{Currency(), Currency(), cash("7")})); // what documents paid stays
    QCOMPARE(account("KH000005"), cash("950"));
    QCOMPARE(account("KH000004"), cash("500"));

    // One ledger row is expected, whose id is the one pay returned. Its type is 减应付 with the
    // amount positive, the caozuo column empty, the note kept and the account code recorded.
    QSqlQuery l =
        dm->OpenSQL("select id, riqi, khbianhao, ywy, leixing, jine, caozuo, beizhu, zhanghao from gyhk");
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toLongLong(), r.ledgerId);
    QCOMPARE(l.value(1).toString(), QString("2024-03-09"));
    QCOMPARE(l.value(2).toString(), QString("GHS1"));
    QCOMPARE(l.value(3).toString(), QString("YWY1"));
    QCOMPARE(l.value(4).toString(), QString("减应付"));
    QCOMPARE(money(l.value(5)), cash("50"));
    QCOMPARE(l.value(6).toString(), QString());
    QCOMPARE(l.value(7).toString(), QString("月结"));
    QCOMPARE(l.value(8).toString(), QString("KH000005"));
    QVERIFY(!l.next());

    // The movement row has amount −50 because money leaves the account. khmc carries the
    // supplier's name from gy, and gl and lsh stay empty.
    QSqlQuery m = dm->OpenSQL("select kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq from gsccmx");
    QVERIFY(m.next());
    QCOMPARE(m.value(0).toString(), QString("KH000005"));
    QCOMPARE(money(m.value(1)), cash("-50"));
    QCOMPARE(m.value(2).toString(), QString("公司给供货商打款"));
    QCOMPARE(m.value(3).toString(), QString("YWY1"));
    QCOMPARE(m.value(4).toString(), QString("新华纸品"));
    QCOMPARE(m.value(5).toString(), QString());
    QCOMPARE(m.value(6).toString(), QString());
    QCOMPARE(m.value(7).toString(), QString("2024-03-09"));
    QVERIFY(!m.next());
}

void TestSupplierSettlement::companyPaysMoreThanItOwes() {
    DataHome home;
    // Paying 80 against a payable of 50 clears the 50 and turns the rest into a receivable of 80 −
    // 50 = 30. The account goes to 1000 − 80 = 920.
    setUp(0, 50);
    QVERIFY(SupplierSettlement::pay(payment(Direction::CompanyPaysSupplier, "80")).ok());
    QCOMPARE(balances(), (QList<Currency>{cash("30"), Currency(), cash("7")}));
    QCOMPARE(account("KH000005"), cash("920"));
}

void TestSupplierSettlement::supplierPays() {
    DataHome home;
    // The supplier pays 20.5 against a receivable of 30, leaving 30 − 20.5 = 9.5. The account
    // rises to 1020.5, the movement is positive, and the ledger type is 减欠款.
    setUp(30, 0);
    QVERIFY(SupplierSettlement::pay(payment(Direction::SupplierPaysCompany, "20.5")).ok());
    QCOMPARE(balances(), (QList<Currency>{cash("9.5"), Currency(), cash("7")}));
    QCOMPARE(account("KH000005"), cash("1020.5"));
    QCOMPARE(money(dm->Scalar("select jine from gsccmx where mx = '供货商给公司打款'")), cash("20.5"));
    QCOMPARE(dm->Scalar("select leixing from gyhk").toString(), QString("减欠款"));
}

void TestSupplierSettlement::refusals_data() {
    QTest::addColumn<QString>("accountCode");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("message");
    // In the order the checks run: the account, the amount, the handler.
    QTest::newRow("member-card account first") << "FD000001KH000000"
                                               << ""
                                               << ""
                                               << "不能选择会员卡帐号";
    QTest::newRow("empty amount before staff") << "KH000005"
                                               << ""
                                               << ""
                                               << "请填写本次打款金额";
    // Zero, negative, non-numeric and oversized amounts, both the 20-digit and the 16-digit one,
    // all get the same message as an empty amount.
    QTest::newRow("zero") << "KH000005"
                          << "0"
                          << "YWY1"
                          << "请填写本次打款金额";
    QTest::newRow("negative") << "KH000005"
                              << "-5"
                              << "YWY1"
                              << "请填写本次打款金额";
    QTest::newRow("not a number") << "KH000005"
                                  << "12元"
                                  << "YWY1"
                                  << "请填写本次打款金额";
    QTest::newRow("beyond money") << "KH000005"
                                  << "99999999999999999999"
                                  << "YWY1"
                                  << "请填写本次打款金额";
    QTest::newRow("a thousand million million") << "KH000005"
                                                << "1000000000000000"
                                                << "YWY1"
                                                << "请填写本次打款金额";
    // A valid amount with an empty handler reaches the third check.
    QTest::newRow("no staff") << "KH000005"
                              << "20"
                              << ""
                              << "请填写经办人";
    // Deleted at another PC since it was chosen: read inside the payment.
    QTest::newRow("staff gone") << "KH000005"
                                << "20"
                                << "YWY9"
                                << "员工（YWY9）已不存在，请重新选择";
}

void TestSupplierSettlement::refusals() {
    QFETCH(QString, accountCode);
    QFETCH(QString, amount);
    QFETCH(QString, staff);
    QFETCH(QString, message);
    DataHome home;
    setUp(0, 50);
    // Only the account and staff of the standard payment are replaced. Each refusal must return
    // the exact message and write nothing.
    Payment p = payment(Direction::CompanyPaysSupplier, amount);
    p.account = accountCode;
    p.staff = staff;
    QCOMPARE(SupplierSettlement::pay(p).error, message);
    verifyNothingWritten(0, 50);
}

void TestSupplierSettlement::withoutDefaultAccount() {
    DataHome home;
    setUp(0, 50);
    // With no account flagged as default, defaultAccount returns an empty code. pay then refuses
    // that code with its own message rather than the amount or staff ones.
    dm->ExecSQL("update gscc set sfmr = '否'");
    const SupplierSettlement::Account a = SupplierSettlement::defaultAccount();
    QVERIFY(a.code.isEmpty());
    Payment p = payment(Direction::CompanyPaysSupplier, "50");
    p.account = a.code;
    QCOMPARE(SupplierSettlement::pay(p).error, QString("没有默认资金帐户，不能打款"));
    verifyNothingWritten(0, 50);
}

void TestSupplierSettlement::failurePartWayLeavesNothing() {
    DataHome home;
    setUp(0, 50);
    // The ledger row, written after the balances and the movement, is rejected.
    dm->ExecSQL(
        "create trigger refuse_ledger before insert on gyhk begin select raise(abort, 'disk full'); end");
    const SupplierSettlement::Result r =
        SupplierSettlement::pay(payment(Direction::CompanyPaysSupplier, "50"));
    QVERIFY(!r.ok());
    QVERIFY(r.error.contains("disk full"));
    verifyNothingWritten(0, 50);

    // The next payment works once the fault is gone.
    dm->ExecSQL("drop trigger refuse_ledger");
    // Once the trigger is dropped the same payment succeeds, so the failed attempt left nothing
    // that blocks a retry.
    QVERIFY(SupplierSettlement::pay(payment(Direction::CompanyPaysSupplier, "50")).ok());
    QCOMPARE(rows("gyhk"), 1);
}

void TestSupplierSettlement::offsetAlone() {
    DataHome home;
    // A negative payable of −20 is moved to a receivable of 20. offset returns an empty string on
    // success and writes no ledger row.
    setUp(0, -20); // left by a purchase delete
    QCOMPARE(SupplierSettlement::offset("GHS1"), QString());
    QCOMPARE(balances(), (QList<Currency>{cash("20"), Currency(), cash("7")}));
    QCOMPARE(rows("gyhk"), 0);
}

void TestSupplierSettlement::defaultAccountAndPresetRow() {
    DataHome home;
    setUp(0, 0);
    const SupplierSettlement::Account a = SupplierSettlement::defaultAccount();
    QCOMPARE(a.code, QString("KH000005"));
    // The account's text is its type followed by its card number, '现金' then '0'.
    QCOMPARE(a.text, QString("现金0"));

    // The supplier preset by code is found by its exact code, also after a longer one.
    QStringListModel suppliers({"GHS10", "GHS1", "GHS2"});
    // GHS1 is found at row 1 even though GHS10 at row 0 starts with it. The match ignores case
    // ("ghs2" finds row 2), and a bare prefix gives −1.
    QCOMPARE(SupplierSettlement::rowOfCode(suppliers, 0, "GHS1"), 1);
    QCOMPARE(SupplierSettlement::rowOfCode(suppliers, 0, "ghs2"), 2);
    QCOMPARE(SupplierSettlement::rowOfCode(suppliers, 0, "GHS"), -1);
}

QTEST_MAIN(TestSupplierSettlement)
#include "tst_suppliersettlement.moc"
