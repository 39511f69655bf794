// Card money driven as the staff drive it: the stored-value recharge from the
// member list, the count-card recharge, use, use list with its delete and
// printouts, both refunds, and the recharge and transfer queries; the rules of
// the saves (ratio, commission, packages as whole numbers, uses read inside
// the save) as tables of cases.

#include "core/data/clock.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "fakecaller.h"
#include "memberfixture.h"
#include "members/cardmoney.h"
#include "members/cardmoneywindow.h"
#include "members/member.h"
#include "members/ncountxs_ck.h"
#include "otherpc.h"
#include "printouts.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// Most slots create a TestHome and then call setUp; countPlan needs neither, and commissionSteps
// only the home. init and cleanup both reset the clock, so a time fixed by one slot's setUp never
// carries into the next slot.
class TestCardMoney : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void rechargeFromMemberList();
    void rechargeRules_data();
    void rechargeRules();
    void rechargeFailureRollsBack();
    void rechargeBeyondMoneyRefused();
    void countRecharge();
    void countPlan_data();
    void countPlan();
    void countRechargeReadsPackageAgain();
    void countUse();
    void countUseChecksUsesLeftInsideSave();
    void countUseFailureSaysSo();
    void typedFiguresKeepToTheNumberRule();
    void useListDeleteAndPrint();
    void refundValueCard();
    void refundCountCard();
    void refundCommissionAndTypedAmount();
    void cardNeverBelowZero_data();
    void cardNeverBelowZero();
    void refusedInTheWindows();
    void recordGoneMeanwhile_data();
    void recordGoneMeanwhile();
    void cardMoneyInWholeFen_data();
    void cardMoneyInWholeFen();
    void countRefundAsPaid_data();
    void countRefundAsPaid();
    void countRefundAskedInTheWindow();
    void commissionSteps_data();
    void commissionSteps();
    void rechargeQuery();
    void transferQuery();
};

using namespace TestData;

namespace {
// Every date the saves write is expected to be this day, because setUp fixes the clock at 10:00 on
// it and the slots pass it to the CardMoney calls.
const QDate Today(2024, 5, 20);

// The code of the one staff row setUp inserts, named 小张; journal and commission rows are checked
// to carry it.
const QString Staff = "YWY1";

// Seeds the scene most slots share. KH1 is a stored-value card holding 100 at level 金卡, whose djjf
// row gives ratio 1.2 (100 paid stores 120). KH2 is a count card with 7 uses left and 3 used, of
// family 十次卡, sold as 100 for 10 uses or 180 for 20.
void setUp() {
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values (?, '小张')", {Staff});
    // This is the only djjf row, so 金卡 is the only level with a ratio; rechargeRules shows that
    // other levels, and an empty one, store at ratio 1.
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('金卡', 0, -1, 1.2)");
    // Two packages of one family, so the count-recharge price box has a choice;
    // countRechargeReadsPackageAgain and countRefundAsPaid change or delete these rows.
    dm->ExecSQL(
        "insert into numcountrule (rulemc, fjine, ocount) values ('十次卡', 100, 10), ('十次卡', 180, 20)");
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 100, 0, 0, 0, "金卡"});
    addMember({"KH2", "C2", "乙", CardKind2, "使用", "", 0, 7});
    // KH2's family and its used count (kaihuhang) are not FixtureMember fields, so they are set
    // after the insert.
    dm->ExecSQL("update khinfo set numcountkind = '十次卡', kaihuhang = 3 where bianhao = 'KH2'");
}

// credit is the size of one step of money and creditget what each whole step earns. For example,
// credit 100 and creditget 5 on a 250 recharge give two whole steps, so 10.
void commission(double credit, double perStep) {
    dm->RzRegIniFile1.writeFloat("ywytc", "credit", credit);
    dm->RzRegIniFile1.writeFloat("ywytc", "creditget", perStep);
}

// The staff picker answers with its first row.
void pickStaff(TestHome& home) {
    // chooseRow on row 0 picks YWY1, the only staff row, and returning d->result() hands back
    // whatever result that choice left on the picker.
    home.prompts.onDialog("ywy_jiben_frm1", [](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), 0);
        return d->result();
    });
}

// The member list with that member current, one card button clicked.
void fromMemberList(TestHome& home, const QString& code, const char* button) {
    // Locating the code makes that member the current row, so the clicked button acts on it. The
    // list itself is then rejected, so only what the card window did is checked afterwards.
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", code);
        User::click(d, button);
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
}

// The name must match a QLineEdit on the form; findChild returns null otherwise and the text()
// call dereferences it.
QString edit(QDialog* d, const char* name) {
    return d->findChild<QLineEdit*>(name)->text();
}

// Returns the record only when the query yields exactly one row. With no rows or with two or more
// it returns an empty QSqlRecord, so a duplicated journal row makes the value comparisons that
// follow fail.
QSqlRecord onlyRow(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = dm->OpenSQL(sql, params);
    if (!q.next()) return {};
    QSqlRecord r = q.record();
    return q.next() ? QSqlRecord() : r;
}

// Closes the window with 确定 and says how it closed.
int pressOk(QDialog* d) {
    // d->result() is read right after the click, so a refused save that leaves the window open
    // reports the window's current result rather than Accepted.
    User::click(d, "RzBitBtn1");
    return d->result();
}
} // namespace

// The reset here and in cleanup keeps a fixed clock from leaking into or out of a slot.
void TestCardMoney::init() {
    Clock::reset();
}

void TestCardMoney::cleanup() {
    Clock::reset();
}

// ratio 1.2, amount 250, credit 100, creditget 5.
void TestCardMoney::rechargeFromMemberList() {
    TestHome home;
    setUp();
    // With credit 100 and creditget 5, the 250 recharged below is two whole steps, so the
    // commission row expects ncount 10.
    commission(100, 5);
    pickStaff(home);
    QStringList shown;
    int result = -1;
    home.prompts.onDialog("hychongzhi_frm", [&](QDialog* d) {
        // RzEdit5, RzEdit3, RzEdit2, RzEdit1 and RzEdit4 show, in order, card C1, name 甲, the
        // ratio text, level 金卡 and balance 100.00: the first five expected entries.
        shown << edit(d, "RzEdit5") << edit(d, "RzEdit3") << edit(d, "RzEdit2") << edit(d, "RzEdit1")
              << edit(d, "RzEdit4");
        // Pressing 确定 before choosing staff, and then before any amount, gives the two refusals in
        // the expected prompt texts, in that order.
        User::click(d, "RzBitBtn1"); // no staff
        // SpeedButton1 opens the staff picker, which pickStaff answers with its first row.
        User::click(d, "SpeedButton1");
        User::click(d, "RzBitBtn1"); // no amount
        User::type(d, "sfmoney", "100");
        // The paste replaces the typed 100, so 250 is saved. The stored field xdy then shows 250 ×
        // 1.2 = 300.00, the last expected entry.
        User::paste(d->findChild<QLineEdit*>("sfmoney"), "250");
        shown << edit(d, "xdy");
        User::paste(d->findChild<QLineEdit*>("beizhu"), "开卡充值");
        result = pressOk(d);
        return result;
    });
    fromMemberList(home, "KH1", "RzToolButton5");
    QCOMPARE(shown, (QStringList{"C1", "甲", "缴费100元，冲入卡内120元", "金卡", "100.00", "300.00"}));
    QCOMPARE(home.prompts.texts(), (QStringList{"请填写经办人信息", "请填写储值金额"}));
    QCOMPARE(result, int(QDialog::Accepted));

    // hycz is the stored-value journal: it holds paid 250, stored 300 and the ratio text, with
    // member, card, level, remark, date and staff copied onto the row.
    const QSqlRecord h = onlyRow("select * from hycz");
    QCOMPARE(h.value("sfmoney").toDouble(), 250.0);
    QCOMPARE(h.value("xdy").toDouble(), 300.0);
    QCOMPARE(h.value("yhfs").toString(), QString("缴费100元，冲入卡内120元"));
    QCOMPARE(h.value("mingcheng").toString(), QString("甲"));
    QCOMPARE(h.value("hycard").toString(), QString("C1"));
    QCOMPARE(h.value("hylx").toString(), QString("金卡"));
    QCOMPARE(h.value("beizhu").toString(), QString("开卡充值"));
    QCOMPARE(h.value("riqi").toString(), QString("2024-05-20"));
    QCOMPARE(h.value("ywybh").toString(), Staff);

    // gsccmx books the cash: the 250 paid, not the 300 stored. lsh points back at the hycz row's
    // id and gl names that table.
    const QSqlRecord g = onlyRow("select * from gsccmx");
    QCOMPARE(g.value("jine").toDouble(), 250.0);
    QCOMPARE(g.value("mx").toString(), QString("客户储值"));
    QCOMPARE(g.value("kahao").toString(), QString("现金流"));
    QCOMPARE(g.value("gl").toString(), QString("hycz"));
    QCOMPARE(g.value("lsh").toString(), h.value("id").toString());
    QCOMPARE(g.value("khmc").toString(), QString("甲"));
    QCOMPARE(g.value("ywybianhao").toString(), Staff);

    // The 100 already held plus the 300 stored makes 400.
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 400.0);

    // introducemember is the commission row: kind and hykind name the card type, ncount holds the
    // commission of 10, and contmoney the amount paid.
    const QSqlRecord c = onlyRow("select * from introducemember");
    QCOMPARE(c.value("kind").toString(), QString("折扣卡客户充值"));
    QCOMPARE(c.value("hykind").toString(), QString("折扣卡"));
    QCOMPARE(c.value("hymc").toString(), QString("甲"));
    QCOMPARE(c.value("ncount").toDouble(), 10.0);
    QCOMPARE(c.value("contmoney").toDouble(), 250.0);
    QCOMPARE(c.value("ywy").toString(), Staff);
    QCOMPARE(c.value("riqi").toString(), QString("2024-05-20"));
}

// Each row gives the level KH1 is set to, the amount, creditget (credit is always 100), the
// refusal or an empty string, the amount stored, the commission, and the ratio text expected on
// the journal.
void TestCardMoney::rechargeRules_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("perStep");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("commission");
    QTest::addColumn<QString>("ratioText");
    // 银卡 has no djjf row, so 80 paid stores 80. The commission is 0 because 80 is under one step
    // of 100.
    QTest::newRow("level without a row: ratio 1")
        << "银卡"
        << "80" << 5.0 << "" << 80.0 << 0.0 << "缴费100元，冲入卡内100元";
    // With creditget 0, the 500 stores 500 × 1.2 = 600 but earns nothing, though it covers five
    // steps.
    QTest::newRow("default commission 0") << "金卡"
                                          << "500" << 0.0 << "" << 600.0 << 0.0 << "缴费100元，冲入卡内120元";
    // An empty level also stores at ratio 1. The −50 is accepted and takes 50 off the 100; its
    // commission is 0 because −0.5 steps is cut toward zero.
    QTest::newRow("negative amount lowers the balance")
        << ""
        << "-50" << 5.0 << "" << -50.0 << 0.0 << "缴费100元，冲入卡内100元";
    // 399.99 is three whole steps of 100, so the commission is 3 × 5 = 15.
    QTest::newRow("commission truncates")
        << ""
        << "399.99" << 5.0 << "" << 399.99 << 15.0 << "缴费100元，冲入卡内100元";
    // Text that does not parse and a zero amount get the same refusal, and neither changes the
    // balance.
    QTest::newRow("not an amount") << ""
                                   << "12a" << 5.0 << "请填写储值金额" << 0.0 << 0.0 << "";
    QTest::newRow("zero") << ""
                          << "0.00" << 5.0 << "请填写储值金额" << 0.0 << 0.0 << "";
}

void TestCardMoney::rechargeRules() {
    QFETCH(QString, level);
    QFETCH(QString, amount);
    QFETCH(double, perStep);
    QFETCH(QString, refusal);
    QFETCH(double, stored);
    QFETCH(double, commission);
    QFETCH(QString, ratioText);
    TestHome home;
    setUp();
    ::commission(100, perStep);
    // The level is kept in zhuangtai (see addMember), so this line chooses which djjf ratio
    // applies.
    dm->ExecSQL("update khinfo set zhuangtai = ? where bianhao = 'KH1'", {level});
    // recharge returns an empty string on success and the refusal text otherwise; the balance
    // check after it holds in both cases.
    QCOMPARE(CardMoney::recharge("KH1", amount, Staff, {}, Today), refusal);
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 100.0 + stored);
    if (!refusal.isEmpty()) {
        // A refusal must leave no row in any of the three tables the save writes.
        QCOMPARE(rows("hycz") + rows("gsccmx") + rows("introducemember"), 0);
        return;
    }
    const QSqlRecord h = onlyRow("select * from hycz");
    QCOMPARE(h.value("xdy").toDouble(), stored);
    QCOMPARE(h.value("yhfs").toString(), ratioText);
    // The cash row is compared with the amount as Currency parses it, so 399.99 is compared as the
    // save read it.
    QCOMPARE(dm->Scalar("select jine from gsccmx").toDouble(), Currency::parse(amount).toDouble());
    QCOMPARE(dm->Scalar("select ncount from introducemember").toDouble(), commission);
}

// A save that fails half-way leaves every table as it was and says so.
void TestCardMoney::rechargeFailureRollsBack() {
    TestHome home;
    setUp();
    // Without introducemember the commission write cannot succeed. The test then expects neither
    // hycz nor gsccmx rows and the balance still 100, so no part of the save is kept.
    dm->ExecSQL("drop table introducemember");
    pickStaff(home);
    int result = -1;
    home.prompts.onDialog("hychongzhi_frm", [&](QDialog* d) {
        User::click(d, "SpeedButton1");
        User::type(d, "sfmoney", "50");
        result = pressOk(d);
        return result;
    });
    // setMember runs on the window before it is shown, as the main window opens it; the window
    // ends Rejected because the save failed.
    QCOMPARE(Windows::open("hychongzhi_frm", nullptr,
                           [](QDialog* w) { static_cast<CardMoneyWindow*>(w)->setMember("KH1"); }),
             int(QDialog::Rejected));
    QCOMPARE(home.prompts.texts(), QStringList{"储值失败"});
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 100.0);
    QCOMPARE(rows("hycz") + rows("gsccmx"), 0);
}

// 100 more on a card holding 9,999,999,999,999.00 would pass what money holds:
// refused with the balance named, nothing booked, the window open to correct it.
void TestCardMoney::rechargeBeyondMoneyRefused() {
    TestHome home;
    setUp();
    // An empty zhuangtai gives ratio 1, so the 100 would be added to 9,999,999,999,999 as it
    // stands.
    dm->ExecSQL("update khinfo set yucunje = 9999999999999, zhuangtai = '' where bianhao = 'KH1'");
    pickStaff(home);
    bool stayedOpen = false;
    home.prompts.onDialog("hychongzhi_frm", [&](QDialog* d) {
        User::click(d, "SpeedButton1");
        User::type(d, "sfmoney", "100");
        User::click(d, "RzBitBtn1");
        // isVisible after 确定 shows that the refusal did not close the window.
        stayedOpen = d->isVisible();
        return int(QDialog::Rejected);
    });
    fromMemberList(home, "KH1", "RzToolButton5");
    QVERIFY(stayedOpen);
    QCOMPARE(home.prompts.texts(), QStringList{"卡内余额将超过金额的上限9999999999999.9999"});
    QCOMPARE(money(memberValue("KH1", "yucunje")), cash("9999999999999"));
    QCOMPARE(rows("hycz") + rows("gsccmx") + rows("introducemember"), 0);
}

// 300 at price 100 (10 uses each) adds 30 uses; 250 is refused; a price chosen
// after the amount was left is the one the save uses.
void TestCardMoney::countRecharge() {
    TestHome home;
    setUp();
    commission(100, 5);
    pickStaff(home);
    QStringList shown;
    home.prompts.onDialog("ncountchongzhi_frm", [&](QDialog* d) {
        // The price box lists the packages of KH2's family in their order, 100 then 180.
        auto* prices = d->findChild<QComboBox*>("RzComboBox1");
        for (int i = 0; i < prices->count(); ++i)
            shown << prices->itemText(i);
        // RzEdit2 shows the chosen package's 10 uses, RzEdit1 the 7 left, RzEdit4 the 3 used, and
        // RzEdit7 the family.
        shown << edit(d, "RzEdit2") << edit(d, "RzEdit1") << edit(d, "RzEdit4") << edit(d, "RzEdit7");
        User::click(d, "SpeedButton1");
        // The three identical multiple refusals expected below come from the 250 and from 300 at
        // price 180.
        User::type(d, "sfmoney", "250"); // leaving it: not a multiple
        User::click(d, "RzBitBtn1");
        User::type(d, "sfmoney", "300");
        // RzEdit6 shows the uses the amount buys: 300 / 100 × 10 = 30.
        shown << edit(d, "RzEdit6");
        User::choose(d, "RzComboBox1", "180");
        // With 180 chosen, RzEdit2 switches to that package's 20 uses.
        shown << edit(d, "RzEdit2");
        User::click(d, "RzBitBtn1"); // 300 is no multiple of 180
        // Price 100 is chosen again just before 确定, so the save must use the price chosen last,
        // not the one the amount was first checked against.
        User::choose(d, "RzComboBox1", "100");
        return pressOk(d);
    });
    fromMemberList(home, "KH2", "RzToolButton5");
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    QCOMPARE(shown, (QStringList{"100", "180", "10", "7", "3", "十次卡", "30", "20"}));
    QCOMPARE(home.prompts.texts(),
             (QStringList{"储值金额必须是储值规则金额的倍数", "储值金额必须是储值规则金额的倍数",
                          "储值金额必须是储值规则金额的倍数"}));
    // The 7 uses left plus the 30 bought make 37.
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 37.0);
    // jchycz is the count-card journal: czcs holds the uses added, sfmoney the amount paid, xdy
    // the package price, czcount the package's uses, and ckind the family.
    const QSqlRecord j = onlyRow("select * from jchycz");
    QCOMPARE(j.value("czcs").toDouble(), 30.0);
    QCOMPARE(j.value("sfmoney").toDouble(), 300.0);
    QCOMPARE(j.value("xdy").toDouble(), 100.0);
    QCOMPARE(j.value("czcount").toDouble(), 10.0);
    QCOMPARE(j.value("hylx").toString(), CardKind2);
    QCOMPARE(j.value("ckind").toString(), QString("十次卡"));
    const QSqlRecord g = onlyRow("select * from gsccmx");
    QCOMPARE(g.value("jine").toDouble(), 300.0);
    QCOMPARE(g.value("mx").toString(), QString("计次卡客户储值"));
    QCOMPARE(g.value("gl").toString(), QString("jchycz"));
    QCOMPARE(g.value("lsh").toString(), j.value("id").toString());
    const QSqlRecord c = onlyRow("select * from introducemember");
    QCOMPARE(c.value("kind").toString(), QString("计次卡客户充值"));
    // 300 is three steps of 100, so the commission is 3 × 5 = 15.
    QCOMPARE(c.value("ncount").toDouble(), 15.0);
    QCOMPARE(c.value("contmoney").toDouble(), 300.0);
}

// countPlan(amount, price, uses per package) is checked without the database. It returns the uses
// bought, the refusal at save, and the refusal given when the amount field is left, each empty
// when there is none.
void TestCardMoney::countPlan_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("perPackage");
    QTest::addColumn<double>("uses");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("leaving");
    const QString rule = "请填写正确的储值规则", amount = "请填写正确的储值金额",
                  multiple = "储值金额必须是储值规则金额的倍数";
    QTest::newRow("three packages") << "300"
                                    << "100" << 10.0 << 30.0 << ""
                                    << "";
    QTest::newRow("not a multiple") << "250"
                                    << "100" << 10.0 << 0.0 << multiple << multiple;
    // 50 is less than one package: the save refuses it as an amount, but leaving the field reports
    // it as not a multiple.
    QTest::newRow("less than one package") << "50"
                                           << "100" << 10.0 << 0.0 << amount << multiple;
    // An empty amount is refused at save but raises nothing when the field is left.
    QTest::newRow("nothing typed") << ""
                                   << "100" << 10.0 << 0.0 << amount << "";
    QTest::newRow("whole, with decimals typed") << "300.00"
                                                << "100" << 10.0 << 30.0 << ""
                                                << "";
    // 300.5 is refused as an amount, not as a multiple: only whole amounts buy packages, though
    // 300.00 counts as whole.
    QTest::newRow("not a whole amount") << "300.5"
                                        << "100" << 10.0 << 0.0 << amount << "";
    // A price under 1, no price at all, and a package of 0 uses are all refused with the rule
    // message, both at save and on leaving the field.
    QTest::newRow("price below 1") << "300"
                                   << "0.5" << 10.0 << 0.0 << rule << rule;
    QTest::newRow("no package") << "300"
                                << "" << 0.0 << 0.0 << rule << rule;
    QTest::newRow("package without uses") << "300"
                                          << "100" << 0.0 << 0.0 << rule << rule;
    // −200 at 100 for 10 gives −20 uses, so a negative multiple takes uses back.
    QTest::newRow("negative amount takes uses back") << "-200"
                                                     << "100" << 10.0 << -20.0 << ""
                                                     << "";
}

void TestCardMoney::countPlan() {
    QFETCH(QString, amount);
    QFETCH(QString, price);
    QFETCH(double, perPackage);
    QFETCH(double, uses);
    QFETCH(QString, refusal);
    QFETCH(QString, leaving);
    const CardMoney::CountPlan plan = CardMoney::countPlan(amount, price, perPackage);
    QCOMPARE(plan.uses, uses);
    QCOMPARE(plan.refusal, refusal);
    QCOMPARE(plan.leaving, leaving);
}

// The package is read again inside the save: one removed or changed in the
// settings meanwhile is not sold at the uses the window showed.
void TestCardMoney::countRechargeReadsPackageAgain() {
    TestHome home;
    setUp();
    // The 100 package now gives 12 uses, where a window opened earlier would still show 10.
    dm->ExecSQL("update numcountrule set ocount = 12 where fjine = 100");
    // 200 / 100 × 12 = 24 uses, so KH2 goes from 7 to 31.
    QCOMPARE(CardMoney::countRecharge("KH2", "200", "100", Staff, {}, Today), QString());
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 31.0);
    // With the 180 package deleted, a recharge at 180 is refused with the rule message rather than
    // sold at the uses it used to give.
    dm->ExecSQL("delete from numcountrule where fjine = 180");
    QCOMPARE(CardMoney::countRecharge("KH2", "180", "180", Staff, {}, Today),
             QString("请填写正确的储值规则"));
    // An empty staff code is refused before anything is written, so jchycz keeps its single row
    // and the uses stay at 31.
    QCOMPARE(CardMoney::countRecharge("KH2", "100", "100", {}, {}, Today), QString("请填写经办人信息"));
    QCOMPARE(rows("jchycz"), 1);
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 31.0);
}

// Opened as the main window opens it: the member code preset, the login's
// staff member as handler.
void TestCardMoney::countUse() {
    TestHome home;
    setUp();
    // The window fills its handler from LoginStaffCode, so ywy is expected to show the name 小张.
    dm->LoginStaffCode = Staff;
    QStringList shown;
    home.prompts.onDialog("ncount_xs_frm", [&](QDialog* d) {
        // Picker::code reads the member code held behind the name field, KH2, separately from the
        // name 乙 that is shown.
        shown << edit(d, "card") << edit(d, "hymc") << Picker::code(d->findChild<QLineEdit*>("hymc"))
              << edit(d, "leftcount") << edit(d, "totalcount") << edit(d, "hylx") << edit(d, "xfcount")
              << edit(d, "ywy");
        // "abc" gets the not-a-normal-count refusal and 8, more than the 7 left, gets the too-many
        // refusal; 7 then uses all that is left.
        User::type(d, "xfcount", "abc");
        User::click(d, "RzBitBtn1");
        User::type(d, "xfcount", "8");
        User::click(d, "RzBitBtn1");
        User::type(d, "xfcount", "7");
        User::type(d, "djh", "D-1");
        User::paste(d->findChild<QLineEdit*>("beizhu"), "洗车");
        return pressOk(d);
    });
    auto open = [] {
        return Windows::open("ncount_xs_frm", nullptr,
                             [](QDialog* w) { static_cast<CardMoneyWindow*>(w)->setMember("KH2"); });
    };
    QCOMPARE(open(), int(QDialog::Accepted));
    QCOMPARE(shown, (QStringList{"C2", "乙", "KH2", "7", "3", "十次卡", "1", "小张"}));
    QCOMPARE(home.prompts.texts(),
             (QStringList{"请填写正常的消费次数", "消费次数大于卡内可消费次数,不能进行消费"}));
    // 7 − 7 leaves 0 uses, and the used count rises from 3 to 10.
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 0.0);
    QCOMPARE(memberValue("KH2", "kaihuhang").toDouble(), 10.0);
    const QSqlRecord u = onlyRow("select * from numcounxs");
    // The use row keeps the member code in hymc, the uses left and used before this use (7 and 3),
    // a JC-prefixed serial, the typed document number in zddanjuhao, and the family in hylx.
    QCOMPARE(u.value("hymc").toString(), QString("KH2"));
    QCOMPARE(u.value("hycard").toString(), QString("C2"));
    QCOMPARE(u.value("leftcount").toDouble(), 7.0);
    QCOMPARE(u.value("totalcount").toDouble(), 3.0);
    QVERIFY(u.value("liushuihao").toString().startsWith("JC"));
    QCOMPARE(u.value("zddanjuhao").toString(), QString("D-1"));
    QCOMPARE(u.value("ncount").toDouble(), 7.0);
    QCOMPARE(u.value("beizhu").toString(), QString("洗车"));
    QCOMPARE(u.value("ywy").toString(), Staff);
    QCOMPARE(u.value("hylx").toString(), QString("十次卡"));
    QCOMPARE(u.value("riqi").toString(), QString("2024-05-20"));

    // The card is used up: one more use is refused.
    home.prompts.clear();
    home.prompts.onDialog("ncount_xs_frm", [](QDialog* d) {
        // With 0 left, the default count of 1 is already more than the card holds.
        User::click(d, "RzBitBtn1");
        return int(QDialog::Rejected);
    });
    open();
    QCOMPARE(home.prompts.texts(), QStringList{"消费次数大于卡内可消费次数,不能进行消费"});
    QCOMPARE(rows("numcounxs"), 1);
}

// Another PC used the card after the window showed its uses: the save reads
// them again, refuses, and the window shows what is left now.
void TestCardMoney::countUseChecksUsesLeftInsideSave() {
    TestHome home;
    setUp();
    QString leftAfter;
    home.prompts.onDialog("ncount_xs_frm", [&](QDialog* d) {
        // This runs after the window has read 7 left and drops the row to 1, as a use at another
        // PC would.
        dm->ExecSQL("update khinfo set qiankuanje = qiankuanje - 6 where bianhao = 'KH2'");
        // 2 is within the 7 the window showed but above the 1 the save reads inside its own work.
        User::type(d, "xfcount", "2");
        User::click(d, "RzBitBtn1");
        leftAfter = edit(d, "leftcount");
        return int(QDialog::Rejected);
    });
    Windows::open("ncount_xs_frm", nullptr,
                  [](QDialog* w) { static_cast<CardMoneyWindow*>(w)->setMember("KH2"); });
    QCOMPARE(home.prompts.texts(), QStringList{"消费次数大于卡内可消费次数,不能进行消费"});
    // After the refusal the window refreshes its uses-left field to the 1 now held.
    QCOMPARE(leftAfter, QString("1"));
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 1.0);
    QCOMPARE(rows("numcounxs"), 0);
}

void TestCardMoney::countUseFailureSaysSo() {
    TestHome home;
    setUp();
    // With numcounxs gone the use cannot be recorded. The test expects 消费失败 and both KH2 counts
    // unchanged at 7 and 3, so the card update is not kept either.
    dm->ExecSQL("drop table numcounxs");
    // pressOk itself serves as the handler: 确定 with the default count of 1.
    home.prompts.onDialog("ncount_xs_frm", pressOk);
    QCOMPARE(Windows::open("ncount_xs_frm", nullptr,
                           [](QDialog* w) { static_cast<CardMoneyWindow*>(w)->setMember("KH2"); }),
             int(QDialog::Rejected));
    QCOMPARE(home.prompts.texts(), QStringList{"消费失败"});
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 7.0);
    QCOMPARE(memberValue("KH2", "kaihuhang").toDouble(), 3.0);
}

void TestCardMoney::useListDeleteAndPrint() {
    TestHome home;
    setUp();
    // KH3, a second count card with 4 uses left, owns one of the three use rows.
    addMember({"KH3", "C3", "丙", CardKind2, "使用", "", 0, 4});
    const QString insert = "insert into numcounxs (hymc, hycard, liushuihao, riqi, ncount, ywy, hylx) "
                           "values (?, ?, ?, ?, ?, ?, '十次卡')";
    dm->ExecSQL(insert, {"KH2", "C2", "JC1", "2024-05-20", 2, Staff});
    dm->ExecSQL(insert, {"KH3", "C3", "JC2", "2024-05-20", 1, ""});
    dm->ExecSQL(insert, {"KH2", "C2", "JC3", "2024-04-01", 5, Staff});
    // printed records whether pages were printed and whether the designer opened; both are checked
    // after the window closes.
    Printouts printed(home);
    // This answers the member list opened by the use list's SpeedButton3: pressing Return on KH2's
    // row hands 乙 back.
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->locate("bianhao", "KH2");
        QTest::keyClick(grid, Qt::Key_Return);
        return d->result();
    });
    QStringList footers, members, dates;
    home.prompts.onDialog("ncountxs_ck_frm", [&](QDialog* d) {
        auto* list = static_cast<Tncountxs_ck_frm*>(d);
        DataGrid* grid = list->DBGridEh1;
        // The list opens on today's rows only: the serial column's footer is the 合计： label, and
        // the count footer is 2 + 1 = 3 without JC3.
        footers << grid->footerText("liushuihao") << grid->footerText("ncount");
        grid->locate("liushuihao", "JC1");
        // czkhmc is captioned 会员姓名 and shows the member's name 乙, though numcounxs stores the
        // code; czywy shows the staff name rather than the code.
        members << grid->caption("czkhmc") << grid->currentValue("czkhmc").toString()
                << grid->currentValue("czywy").toString();
        User::click(d, "SpeedButton3"); // the member list hands 乙 over
        members << edit(d, "ghshang");
        // Today's uses of 乙 leave only JC1, so the count footer reads 2.
        User::click(d, "RzBitBtn3"); // 查询: today's uses of 乙
        footers << grid->footerText("ncount");
        User::click(d, "RzBitBtn2"); // 打印
        // The printout gets the start date as 从： followed by today's date, and the staff name as a
        // variable.
        dates << list->LastPrintout.variable("开始日期").toString()
              << list->LastPrintout.variable("业务员名称").toString();
        // 全部 drops both the date and the member limits, so the footer reads 2 + 1 + 5 = 8 and the
        // next printout's start date reads 全部日期.
        User::click(d, "RzBitBtn1"); // 全部
        footers << grid->footerText("ncount");
        User::click(d, "RzBitBtn2");
        dates << list->LastPrintout.variable("开始日期").toString();
        grid->locate("liushuihao", "JC1");
        // 查看 on the current row prints that single use with the template report\计次销售单.fr3.
        User::trigger(d, "N1"); // 查看
        dates << list->LastPrintout.templateName();
        // After SpeedButton1 and 查询, printing names today as both the start date and the end date.
        User::click(d, "SpeedButton1");
        User::click(d, "RzBitBtn3");
        User::click(d, "RzBitBtn2");
        dates << list->LastPrintout.variable("开始日期").toString()
              << list->LastPrintout.variable("结束日期").toString();
        // 打印设计 opens the report designer, which is what sets printed.designed.
        User::click(d, "RzBitBtn4"); // 打印设计

        // 删除: No keeps it, Yes gives its 2 uses back.
        grid->locate("liushuihao", "JC1");
        // The two delete confirmations take these answers in order: No keeps JC1, then Yes deletes
        // it.
        home.prompts.answers << QMessageBox::No << QMessageBox::Yes;
        User::trigger(d, "N2");
        User::trigger(d, "N2");
        // After the delete, the footer sums only the shown use that remains, JC2's 1.
        footers << grid->footerText("ncount");
        return int(QDialog::Rejected);
    });
    dm->LoginStaffCode = Staff;
    Windows::open("ncountxs_ck_frm");
    QCOMPARE(footers, (QStringList{"合计：", "3", "2", "8", "1"}));
    QCOMPARE(members, (QStringList{"会员姓名", "乙", "小张", "乙"}));
    QCOMPARE(dates, (QStringList{"从： 2024-05-20", "小张", "全部日期", "report\\计次销售单.fr3",
                                 "从： 2024-05-20", "到： 2024-05-20"}));
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    QVERIFY(printed.pages > 0);
    QVERIFY(printed.designed);
    QCOMPARE(home.prompts.texts(), (QStringList{"确实要删除所选中的数据么?", "确实要删除所选中的数据么?"}));
    QCOMPARE(rows("numcounxs"), 2);
    // KH2 gets JC1's 2 uses back: 7 + 2 = 9 left, and the used count falls from 3 to 1.
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 9.0);
    QCOMPARE(memberValue("KH2", "kaihuhang").toDouble(), 1.0);
    // A record another PC deleted already gives nothing back twice.
    const qint64 id = dm->Scalar("select id from numcounxs where liushuihao = 'JC2'").toLongLong();
    // The first removeUse gives JC2's use back to KH3, so 4 + 1 = 5. The second finds no row,
    // returns 记录已不存在, and adds nothing again.
    QCOMPARE(CardMoney::removeUse(id), QString());
    QCOMPARE(CardMoney::removeUse(id), QString("记录已不存在"));
    QCOMPARE(memberValue("KH3", "qiankuanje").toDouble(), 5.0);
}

// Balance 100, refund 80.
void TestCardMoney::refundValueCard() {
    TestHome home;
    setUp();
    pickStaff(home);
    QStringList shown;
    home.prompts.onDialog("back_card_frm", [&](QDialog* d) {
        // The window is titled 退卡操作 and shows name, balance 100.00, ratio text, level, card, and a
        // refund amount starting at 0.
        shown << d->windowTitle() << edit(d, "RzEdit3") << edit(d, "RzEdit4") << edit(d, "RzEdit2")
              << edit(d, "RzEdit1") << edit(d, "RzEdit5") << edit(d, "sfjine");
        User::type(d, "sfjine", "80");
        // 确定 before a staff member is chosen raises the only prompt of this test.
        User::click(d, "RzBitBtn1");
        User::click(d, "SpeedButton1");
        return pressOk(d);
    });
    fromMemberList(home, "KH1", "RzToolButton13");
    QCOMPARE(shown, (QStringList{"退卡操作", "甲", "100.00", "缴费100元，冲入卡内120元", "金卡", "C1", "0"}));
    QCOMPARE(home.prompts.texts(), QStringList{"请填写经办人信息"});
    const QSqlRecord h = onlyRow("select * from hycz");
    // The refund is booked as a negative recharge: paid −80, stored −100 (the whole balance). The
    // cash row pays out the 80.
    QCOMPARE(h.value("sfmoney").toDouble(), -80.0);
    QCOMPARE(h.value("xdy").toDouble(), -100.0);
    QCOMPARE(h.value("yhfs").toString(), QString("缴费100元，冲入卡内120元"));
    // The balance goes to 0 and kehuly to 停用 even though less than the balance was paid back.
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 0.0);
    QCOMPARE(memberValue("KH1", "kehuly").toString(), QString("停用"));
    const QSqlRecord g = onlyRow("select * from gsccmx");
    QCOMPARE(g.value("jine").toDouble(), -80.0);
    QCOMPARE(g.value("mx").toString(), QString("客户退卡"));
    QCOMPARE(g.value("gl").toString(), QString("hycz"));
    QCOMPARE(g.value("lsh").toString(), h.value("id").toString());
    const QSqlRecord c = onlyRow("select * from introducemember");
    QCOMPARE(c.value("kind").toString(), QString("折扣卡客户退卡"));
    QCOMPARE(c.value("contmoney").toDouble(), -80.0);
}

// 7 uses left of 10 bought for 100.
void TestCardMoney::refundCountCard() {
    TestHome home;
    setUp();
    // The count card's one recharge is 10 uses for 100, so a use cost 10 and the 7 left were paid
    // 70.
    dm->ExecSQL("insert into jchycz (hycard, czcs, sfmoney, xdy, czcount) values ('C2', 10, 100, 100, 10)");
    pickStaff(home);
    QStringList shown;
    home.prompts.onDialog("back_cardn_frm", [&](QDialog* d) {
        shown << edit(d, "RzEdit3") << edit(d, "RzEdit4") << edit(d, "RzEdit7") << edit(d, "RzEdit1")
              << edit(d, "RzEdit5");
        User::click(d, "SpeedButton1");
        User::type(d, "sfjine", "50");
        return pressOk(d);
    });
    fromMemberList(home, "KH2", "RzToolButton13");
    // The window shows name 乙, used 3, the family, 7 left, and card C2.
    QCOMPARE(shown, (QStringList{"乙", "3", "十次卡", "7", "C2"}));
    // 50 is within the 70 paid for the uses left, so no question is asked.
    QVERIFY(home.prompts.texts().isEmpty());
    // The refund row is picked by czcount 0, which the seeded recharge row (czcount 10) does not
    // have.
    const QSqlRecord j = onlyRow("select * from jchycz where czcount = 0");
    // czcs −7 takes back every use left and sfmoney −50 is what was paid back, while the used
    // count on khinfo stays at 3.
    QCOMPARE(j.value("czcs").toDouble(), -7.0);
    QCOMPARE(j.value("sfmoney").toDouble(), -50.0);
    QCOMPARE(j.value("xdy").toDouble(), 0.0);
    QCOMPARE(j.value("czcount").toDouble(), 0.0);
    QCOMPARE(j.value("ckind").toString(), QString("十次卡"));
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 0.0);
    QCOMPARE(memberValue("KH2", "kaihuhang").toDouble(), 3.0);
    QCOMPARE(memberValue("KH2", "kehuly").toString(), QString("停用"));
    const QSqlRecord g = onlyRow("select * from gsccmx");
    QCOMPARE(g.value("jine").toDouble(), -50.0);
    QCOMPARE(g.value("mx").toString(), QString("计次卡客户退卡"));
    QCOMPARE(g.value("gl").toString(), QString("jchycz"));
    QCOMPARE(g.value("lsh").toString(), j.value("id").toString());
    QCOMPARE(dm->Scalar("select kind from introducemember").toString(), QString("计次卡客户退卡"));
}

void TestCardMoney::refundCommissionAndTypedAmount() {
    TestHome home;
    setUp();
    commission(100, 5);
    dm->ExecSQL("update khinfo set yucunje = 300 where bianhao = 'KH1'");
    // Refunding 250 from 300 gives commission −10: −250 is −2.5 steps of 100, cut toward zero to
    // −2, times 5.
    QCOMPARE(CardMoney::refund("KH1", "250", Staff, {}, Today), QString());
    QCOMPARE(dm->Scalar("select ncount from introducemember").toDouble(), -10.0);
    QCOMPARE(dm->Scalar("select contmoney from introducemember").toDouble(), -250.0);
    // A card already stopped can be refunded again; a pasted text that is no amount is refused.
    QCOMPARE(CardMoney::countRefund("KH2", "1O0", Staff, {}, Today), QString("请输入正确的退还余额"));
    QCOMPARE(CardMoney::countRefund("KH2", "-5", Staff, {}, Today), QString("请输入正确的退还余额"));
    // An empty amount refunds 0 and succeeds on a card the first refund already stopped, which
    // makes the second hycz row.
    QCOMPARE(CardMoney::refund("KH1", "", Staff, {}, Today), QString());
    QCOMPARE(rows("hycz"), 2);
    // With credit 0 no commission can be worked out, and the refund is refused with the settings
    // message.
    commission(0, 5);
    QCOMPARE(CardMoney::refund("KH1", "10", Staff, {}, Today),
             QString("员工提成设置中的会员充值金额必须大于0"));

    // A failed refund of either kind says so and changes nothing.
    dm->ExecSQL("update khinfo set yucunje = 100 where bianhao = 'KH1'");
    dm->ExecSQL("insert into jchycz (hycard, czcs, sfmoney, xdy, czcount) values ('C2', 10, 100, 100, 10)");
    // With gsccmx gone, neither refund can write its cash row.
    dm->ExecSQL("drop table gsccmx");
    pickStaff(home);
    // One handler per refund window; each picks staff and refunds 5.
    for (const char* form : {"back_card_frm", "back_cardn_frm"})
        home.prompts.onDialog(form, [](QDialog* d) {
            User::click(d, "SpeedButton1");
            User::type(d, "sfjine", "5");
            return pressOk(d);
        });
    // Clearing empties the texts gathered so far, so only the two failures are compared.
    home.prompts.clear();
    // The commission settings are made valid again, so the refunds get past the settings check to
    // the failing write.
    commission(100, 5);
    fromMemberList(home, "KH2", "RzToolButton13");
    fromMemberList(home, "KH1", "RzToolButton13");
    // The count refund, opened first, reports 储值失败 and the value refund reports 退卡失败. The count
    // card is then checked to be still in use with its 7 uses.
    QCOMPARE(home.prompts.texts(), (QStringList{"储值失败", "退卡失败"}));
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 7.0);
    QCOMPARE(memberValue("KH2", "kehuly").toString(), QString("使用"));
}

// KH1: balance 20 at ratio 1; KH2: `left` uses, bought at 10 per use.
void TestCardMoney::cardNeverBelowZero_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("uses");
    // The last refusal is a question, not a plain refusal: countRefund returns it when the amount
    // is above what the uses left were paid.
    const QString balance = "冲减金额不能大于卡内余额", uses = "冲减次数不能大于卡内可用次数",
                  use = "请填写正常的消费次数", refund = "退还余额不能大于卡内余额",
                  countRefund = "退还余额50.01元大于卡内剩余次数的实付金额50.00元，是否继续退卡？";
    // row() keeps each case on one line: tag, operation, amount, KH2's uses left, refusal, then
    // the expected KH1 balance and KH2 uses.
    auto row = [](const char* tag, const char* work, const char* amount, double left, const QString& refusal,
                  double balance, double uses) {
        QTest::newRow(tag) << QString(work) << QString(amount) << left << refusal << balance << uses;
    };
    // −50 would take 20 below zero; −20 is exactly the balance and empties it.
    row("recharge -50 on 20", "recharge", "-50", 5, balance, 20, 5);
    row("recharge -20 on 20 empties it", "recharge", "-20", 5, "", 0, 5);
    // At 100 for 10 uses, −300 takes back 30 uses and −100 takes back 10, both more than 5 left;
    // −100 on a card with 10 left empties it.
    row("count recharge -300 on 5 uses", "countRecharge", "-300", 5, uses, 20, 5);
    row("count recharge -100 on 5 uses", "countRecharge", "-100", 5, uses, 20, 5);
    row("count recharge -100 on 10 uses empties it", "countRecharge", "-100", 10, "", 20, 0);
    // Counts that are negative, fractional, zero or tiny all get the same refusal; 2 is taken and
    // leaves 5 − 2 = 3.
    row("use -3", "use", "-3", 5, use, 20, 5);
    row("use 2.5", "use", "2.5", 5, use, 20, 5);
    row("use 0", "use", "0", 5, use, 20, 5);
    row("use 1e-9", "use", "1e-9", 5, use, 20, 5);
    row("use 2", "use", "2", 5, "", 20, 3);
    // A refund above the 20 is refused even when it is only 0.01 over; exactly 20 empties the
    // card.
    row("refund 5000 from 20", "refund", "5000", 5, refund, 20, 5);
    row("refund 20.01 from 20", "refund", "20.01", 5, refund, 20, 5);
    row("refund all of 20", "refund", "20", 5, "", 0, 5);
    // The seeded recharge prices a use at 10, so 5 uses left were paid 50.00. 50.01 returns the
    // question unanswered, and 50 empties the card.
    row("count refund above 5 uses at 10", "countRefund", "50.01", 5, countRefund, 20, 5);
    row("count refund 5 uses at 10", "countRefund", "50", 5, "", 20, 0);
}

// Each refusal leaves the card as it was, with no journal, use or fund row.
void TestCardMoney::cardNeverBelowZero() {
    QFETCH(QString, work);
    QFETCH(QString, amount);
    QFETCH(double, left);
    QFETCH(QString, refusal);
    QFETCH(double, balance);
    QFETCH(double, uses);
    TestHome home;
    setUp();
    // KH1 holds 20 at ratio 1 (empty level), and KH2 the row's uses left.
    dm->ExecSQL("update khinfo set yucunje = 20, zhuangtai = '' where bianhao = 'KH1'");
    dm->ExecSQL("update khinfo set qiankuanje = ? where bianhao = 'KH2'", {left});
    // Every case starts with this one journal row, which is why exactly 1 row is expected after a
    // refusal.
    dm->ExecSQL("insert into jchycz (hycard, czcs, sfmoney, xdy, czcount) values ('C2', 10, 100, 100, 10)");
    QString got;
    if (work == "recharge") got = CardMoney::recharge("KH1", amount, Staff, {}, Today);
    if (work == "refund") got = CardMoney::refund("KH1", amount, Staff, {}, Today);
    if (work == "countRecharge") got = CardMoney::countRecharge("KH2", amount, "100", Staff, {}, Today);
    if (work == "countRefund") got = CardMoney::countRefund("KH2", amount, Staff, {}, Today);
    // use takes its fields in one braced struct: member code, count, two empty fields, staff, and
    // date.
    if (work == "use") got = CardMoney::use({"KH2", amount, {}, {}, Staff, Today});
    QCOMPARE(got, refusal);
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), balance);
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), uses);
    if (!refusal.isEmpty()) {
        // Only the recharge the count card was bought with.
        QCOMPARE(rows("hycz") + rows("jchycz") + rows("numcounxs") + rows("gsccmx") + rows("introducemember"),
                 1);
        // A refusal stops neither card: both keep kehuly 使用.
        QCOMPARE(memberValue("KH1", "kehuly").toString() + memberValue("KH2", "kehuly").toString(),
                 QString("使用使用"));
    }
}

// Through the windows: a recharge of -50 on a card of 20 and a refund of 5000
// from a card of 150 are refused, and the window stays open to correct them.
void TestCardMoney::refusedInTheWindows() {
    TestHome home;
    setUp();
    // KH1 holds 20 at ratio 1 for the recharge and is raised to 150 before the refund window
    // opens.
    dm->ExecSQL("update khinfo set yucunje = 20, zhuangtai = '' where bianhao = 'KH1'");
    pickStaff(home);
    bool stayedOpen = false;
    home.prompts.onDialog("hychongzhi_frm", [&](QDialog* d) {
        User::click(d, "SpeedButton1");
        User::type(d, "sfmoney", "-50");
        User::click(d, "RzBitBtn1");
        stayedOpen = d->isVisible();
        return int(QDialog::Rejected);
    });
    fromMemberList(home, "KH1", "RzToolButton5");
    dm->ExecSQL("update khinfo set yucunje = 150 where bianhao = 'KH1'");
    home.prompts.onDialog("back_card_frm", [&](QDialog* d) {
        User::click(d, "SpeedButton1");
        User::type(d, "sfjine", "5000");
        User::click(d, "RzBitBtn1");
        // stayedOpen ends true only if both windows stayed open after their refusals.
        stayedOpen = stayedOpen && d->isVisible();
        return int(QDialog::Rejected);
    });
    fromMemberList(home, "KH1", "RzToolButton13");
    QVERIFY(stayedOpen);
    QCOMPARE(home.prompts.texts(), (QStringList{"冲减金额不能大于卡内余额", "退还余额不能大于卡内余额"}));
    // The refused refund leaves the 150 and the 使用 state untouched.
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 150.0);
    QCOMPARE(memberValue("KH1", "kehuly").toString(), QString("使用"));
    QCOMPARE(rows("hycz") + rows("gsccmx") + rows("introducemember"), 0);
}

void TestCardMoney::recordGoneMeanwhile_data() {
    // The SQL run at another PC between choosing staff and amount and pressing 确定; each row pairs
    // it with the message that names the deleted record.
    QTest::addColumn<QString>("deleted"); // at another PC while the recharge is open
    QTest::addColumn<QString>("message");
    QTest::newRow("staff") << "delete from yewuyuan where bianhao = 'YWY1'"
                           << "员工“小张”（YWY1）已不存在，请重新选择";
    QTest::newRow("member") << "delete from khinfo where bianhao = 'KH1'"
                            << "会员“甲”（KH1）已不存在，请重新选择";
}

// The recharge of 甲, an empty card, handled by 小张: the record deleted
// meanwhile is named, nothing is booked, and the window stays open.
void TestCardMoney::recordGoneMeanwhile() {
    QFETCH(QString, deleted);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    // KH1 starts empty, so any amount booked would show in the final khinfo check.
    dm->ExecSQL("update khinfo set yucunje = 0 where bianhao = 'KH1'");
    pickStaff(home);
    bool stayedOpen = false;
    home.prompts.onDialog("hychongzhi_frm", [&](QDialog* d) {
        User::click(d, "SpeedButton1");
        User::type(d, "sfmoney", "100");
        // OtherPc::exec runs the delete after the window has its staff and amount but before 确定,
        // so the save must find the record gone.
        OtherPc::exec(deleted);
        User::click(d, "RzBitBtn1");
        stayedOpen = d->isVisible();
        return int(QDialog::Rejected);
    });
    fromMemberList(home, "KH1", "RzToolButton5");
    QVERIFY(stayedOpen);
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QCOMPARE(rows("hycz") + rows("gsccmx") + rows("introducemember"), 0);
    // Whether KH1 was deleted or kept, no KH1 row with a non-zero balance may remain.
    QCOMPARE(rows("khinfo", "bianhao = 'KH1' and yucunje <> 0"), 0);
}

// KH1 (level 金卡, ratio 1.2) holds `start`; KH3, a second stored-value card,
// holds 0. Balances and the recharge journal's paid and stored amounts
// ("sfmoney|xdy") are read back as the database keeps them, so that a
// fraction of a fen or a sum of doubles shows.
void TestCardMoney::cardMoneyInWholeFen_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("journal");
    // journal defaults to empty for rows that are refused or are not recharges.
    auto row = [](const char* tag, const char* work, double start, const char* amount, const QString& refusal,
                  const char* balance, const char* received, const char* journal = "") {
        QTest::newRow(tag) << QString(work) << start << QString(amount) << refusal << QString(balance)
                           << QString(received) << QString(journal);
    };
    const QString beyondBalance = "退还余额不能大于卡内余额",
                  beyondTransfer = "会员卡内金额不足，不能进行相应的转入";
    // 33.33 × 1.2 = 39.996, which is stored as a whole 40 fen-rounded.
    row("33.33 at 1.2 on an empty card", "recharge", 0, "33.33", "", "40", "0", "33.33|40");
    // −16.66 × 1.2 = −19.992, rounded to −19.99, so 20 − 19.99 leaves exactly 0.01 rather than a
    // sum of doubles.
    row("-16.66 at 1.2 on 20", "recharge", 20, "-16.66", "", "0.01", "0", "-16.66|-19.99");
    // 0.17 × 1.2 = 0.204, stored as 0.2; the balance 0.1 + 0.2 must read back as 0.3, not
    // 0.30000000000000004.
    row("0.17 at 1.2 on 0.1", "recharge", 0.1, "0.17", "", "0.3", "0", "0.17|0.2");
    // 33.335 has a third decimal and is refused as no amount, leaving 20.
    row("a part of a fen paid", "recharge", 20, "33.335", "请填写储值金额", "20", "0");
    // 189.996 shows as 190.00, so a refund of 190 or of anything less empties the card; 190.01 is
    // above the shown balance and refused.
    row("refund of the shown 190.00 from 189.996", "refund", 189.996, "190", "", "0", "0");
    row("refund of less from 189.996", "refund", 189.996, "150", "", "0", "0");
    row("refund above the shown 190.00", "refund", 189.996, "190.01", beyondBalance, "189.996", "0");
    // A transfer of the shown 190 moves 190 and leaves 0. A part transfer leaves the balance
    // fen-rounded: 189.996 − 100.1 = 89.896, kept as 89.9.
    row("transfer of the shown 190.00 from 189.996", "transfer", 189.996, "190", "", "0", "190");
    row("transfer of part of 189.996", "transfer", 189.996, "100.1", "", "89.9", "100.1");
    row("transfer above the shown 190.00", "transfer", 189.996, "190.01", beyondTransfer, "189.996", "0");
    // 0.005 is less than a fen and is refused with the transfer's own message.
    row("transfer of a part of a fen", "transfer", 20, "0.005", "转账金额必须是大于0的数字", "20", "0");
}

void TestCardMoney::cardMoneyInWholeFen() {
    QFETCH(QString, work);
    QFETCH(double, start);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    QFETCH(QString, balance);
    QFETCH(QString, received);
    QFETCH(QString, journal);
    TestHome home;
    setUp();
    // KH3 starts at 0 and receives the transfers.
    addMember({"KH3", "C3", "丙", CardKind1});
    dm->ExecSQL("update khinfo set yucunje = ? where bianhao = 'KH1'", {start});
    QString got;
    if (work == "recharge") got = CardMoney::recharge("KH1", amount, Staff, {}, Today);
    if (work == "refund") got = CardMoney::refund("KH1", amount, Staff, {}, Today);
    if (work == "transfer") got = Members::transfer("KH1", "", "KH3", amount, Staff, Today);
    QCOMPARE(got, refusal);
    // Balances are read as strings, so 0.30000000000000004 or 189.996 cannot pass as 0.3 or 190.
    QCOMPARE(memberValue("KH1", "yucunje").toString(), balance);
    QCOMPARE(memberValue("KH3", "yucunje").toString(), received);
    if (work == "recharge")
        QCOMPARE(TestData::joinedRows("select sfmoney, xdy from hycz").join(' '), journal);
}

// KH2 holds `left` uses of family 十次卡, whose packages are now 100 for 20 uses
// and 180 for 20; the card's journal holds the recharges and refunds given.
void TestCardMoney::countRefundAsPaid_data() {
    QTest::addColumn<QString>("journal"); // paid:uses, a refund as "refund"
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("paid");
    const QString none;
    // The card was bought at 100 for 10 uses, so each cost 10 and the 10 left were paid 100.00,
    // though today's package gives 20 uses for 100.
    QTest::newRow("100 for 10 uses, package repriced") << "100:10" << 10.0 << "100"
                                                       << "100.00";
    // 6 uses left × 10 = 60.00, so 60 refunds at once and 60.01 asks first.
    QTest::newRow("100 for 10 uses, 4 used") << "100:10" << 6.0 << "60"
                                             << "60.00";
    QTest::newRow("above what 6 uses were paid") << "100:10" << 6.0 << "60.01"
                                                 << "60.00";
    // 100 for 10 and 180 for 20 make 30 uses paid 280 in all.
    QTest::newRow("two recharges at two prices") << "100:10 180:20" << 30.0 << "280"
                                                 << "280.00";
    // At 100 for 3 uses, the 2 left were paid 2/3 × 100 = 66.666…, shown as 66.67.
    QTest::newRow("a third of 100 per use") << "100:3" << 2.0 << "66.67"
                                            << "66.67";
    // Only the recharge after the last refund counts: 100 for 10, so the 10 left are worth 100.00
    // and 100.01 is above that.
    QTest::newRow("recharges before the last refund do not count")
        << "180:20 refund 100:10" << 10.0 << "100.01"
        << "100.00";
    // With no recharge in the journal, uses set in the editor count as paid 0.00, so 50 asks first
    // and 0 refunds at once.
    QTest::newRow("uses given in the editor, none paid") << "" << 7.0 << "50"
                                                         << "0.00";
    QTest::newRow("nothing paid back from unpaid uses") << "" << 7.0 << "0"
                                                        << "0.00";
    // A refund with no recharge after it leaves nothing paid for the uses.
    QTest::newRow("uses only refunded") << "100:10 refund" << 7.0 << "1"
                                        << "0.00";
}

// An amount within what the uses left were paid is refunded at once; above it
// the save asks first, naming both amounts, and goes on once agreed. Today's
// packages play no part.
void TestCardMoney::countRefundAsPaid() {
    QFETCH(QString, journal);
    QFETCH(double, left);
    QFETCH(QString, amount);
    QFETCH(QString, paid);
    TestHome home;
    setUp();
    dm->ExecSQL("update numcountrule set ocount = 20 where fjine = 100");
    // Each entry becomes a jchycz row. "paid:uses" is a recharge with xdy set to the price and
    // czcount to the uses; "refund" is a row of −5 uses and −40 paid, with zero price and package
    // uses.
    for (const QString& entry : journal.split(' ', Qt::SkipEmptyParts)) {
        const bool refund = entry == "refund";
        const QStringList p = entry.split(':');
        dm->ExecSQL("insert into jchycz (hycard, czcs, sfmoney, xdy, czcount) values ('C2', ?, ?, ?, ?)",
                    {refund ? -5.0 : p[1].toDouble(), refund ? -40.0 : p[0].toDouble(),
                     refund ? 0.0 : p[0].toDouble(), refund ? 0.0 : p[1].toDouble()});
    }
    dm->ExecSQL("update khinfo set qiankuanje = ? where bianhao = 'KH2'", {left});
    // The question is expected only when the parsed amount exceeds what was paid.
    const bool above = Currency::parse(amount) > Currency::parse(paid);
    // The amount is named with two decimals, for example 60.01 against 60.00.
    const QString question = above ? "退还余额" + Currency::parse(amount).toString(2) +
                                         "元大于卡内剩余次数的实付金额" + paid + "元，是否继续退卡？"
                                   : QString();
    // countRefundQuestion only asks. countRefund returns the same question and writes nothing
    // until it is called with true as its last argument.
    QCOMPARE(CardMoney::countRefundQuestion("KH2", amount, Staff), question);
    const int journalRows = rows("jchycz");
    QCOMPARE(CardMoney::countRefund("KH2", amount, Staff, {}, Today), question);
    if (above) {
        QCOMPARE(rows("jchycz"), journalRows);
        QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), left);
        QCOMPARE(CardMoney::countRefund("KH2", amount, Staff, {}, Today, true), QString());
    }
    // Either way the card ends with 0 uses left, stopped, and a last journal row paying back the
    // amount typed.
    QCOMPARE(memberValue("KH2", "qiankuanje").toString(), QString("0"));
    QCOMPARE(memberValue("KH2", "kehuly").toString(), QString("停用"));
    QCOMPARE(dm->Scalar("select sfmoney from jchycz order by id desc limit 1").toDouble(),
             -Currency::parse(amount).toDouble());
}

// 否 goes back to the window with nothing written; 是 refunds.
void TestCardMoney::countRefundAskedInTheWindow() {
    TestHome home;
    setUp();
    // 10 uses for 100 and 7 left from setUp means 70.00 was paid for them, so 80 is above it.
    dm->ExecSQL("insert into jchycz (hycard, czcs, sfmoney, xdy, czcount) values ('C2', 10, 100, 100, 10)");
    pickStaff(home);
    bool stayedOpen = false;
    // The No answers the first question, asked at the click below; the Yes answers the second,
    // asked by pressOk.
    home.prompts.answers << QMessageBox::No << QMessageBox::Yes;
    home.prompts.onDialog("back_cardn_frm", [&](QDialog* d) {
        User::click(d, "SpeedButton1");
        User::type(d, "sfjine", "80");
        User::click(d, "RzBitBtn1");
        // Declining leaves the window open with no cash row written.
        stayedOpen = d->isVisible() && rows("gsccmx") == 0;
        return pressOk(d);
    });
    fromMemberList(home, "KH2", "RzToolButton13");
    QVERIFY(stayedOpen);
    const QString question = "退还余额80.00元大于卡内剩余次数的实付金额70.00元，是否继续退卡？";
    QCOMPARE(home.prompts.texts(), (QStringList{question, question}));
    // Once agreed, the card keeps no uses, and −80 is booked in both the count journal and the
    // cash table.
    QCOMPARE(memberValue("KH2", "qiankuanje").toString(), QString("0"));
    QCOMPARE(dm->Scalar("select sfmoney from jchycz where czcount = 0").toDouble(), -80.0);
    QCOMPARE(dm->Scalar("select jine from gsccmx").toDouble(), -80.0);
}

void TestCardMoney::commissionSteps_data() {
    QTest::addColumn<double>("credit");
    QTest::addColumn<double>("perStep");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("expected");
    // 0.3 / 0.1 in doubles is 2.9999999999999996 and would truncate to 2 steps; the expected 3 × 2
    // = 6 needs the division to be exact. 0.7 / 0.1 is the same case.
    QTest::newRow("0.3 is three steps of 0.1") << 0.1 << 2.0 << "0.3" << 6.0;
    QTest::newRow("0.7 is seven steps of 0.1") << 0.1 << 1.0 << "0.7" << 7.0;
    QTest::newRow("a part of a step earns nothing") << 100.0 << 5.0 << "99.99" << 0.0;
    // −250 is −2.5 steps, cut toward zero to −2, so −2 × 5 = −10.
    QTest::newRow("negative amounts cut toward zero") << 100.0 << 5.0 << "-250" << -10.0;
    // 0.9 is three steps of 0.3, at 0.01 each: 0.03.
    QTest::newRow("per step in cents") << 0.3 << 0.01 << "0.9" << 0.03;
}

void TestCardMoney::commissionSteps() {
    QFETCH(double, credit);
    QFETCH(double, perStep);
    QFETCH(QString, amount);
    QFETCH(double, expected);
    TestHome home;
    commission(credit, perStep);
    // commission takes the parsed Currency and returns an optional, which holds a value in every
    // case here.
    QCOMPARE(CardMoney::commission(Currency::parse(amount)), std::optional<double>(expected));
}

void TestCardMoney::rechargeQuery() {
    TestHome home;
    setUp();
    const QString value = "insert into hycz (mingcheng, hycard, sfmoney, xdy, riqi) values (?, ?, ?, ?, ?)";
    // Four value rows: 甲 paid 250 stored 300 today, 甲 −80/−100 earlier this month, 丁 100/100 the
    // day before, and 甲 1000/1000 two months back.
    dm->ExecSQL(value, {"甲", "C1", 250, 300, "2024-05-20"});
    dm->ExecSQL(value, {"甲", "C1", -80, -100, "2024-05-01"});
    dm->ExecSQL(value, {"丁", "C4", 100, 100, "2024-05-19"});
    dm->ExecSQL(value, {"甲", "C1", 1000, 1000, "2024-03-01"});
    const QString count = "insert into jchycz (mingcheng, hycard, sfmoney, czcs, riqi, ckind) "
                          "values (?, ?, ?, ?, ?, '十次卡')";
    dm->ExecSQL(count, {"乙", "C2", 300, 30, "2024-05-10"});
    dm->ExecSQL(count, {"乙", "C2", -50, -7, "2024-01-10"});
    QStringList seen;
    home.prompts.onDialog("chongzhi_ck_frm", [&](QDialog* d) {
        auto* value = d->findChild<DataGrid*>("DBGridEh1");
        auto* count = d->findChild<DataGrid*>("DBGridEh2");
        auto sums = [&](DataGrid* g, const QStringList& fields) {
            for (const QString& f : fields)
                seen << g->footerText(f);
        };
        // The window opens without the oldest row: paid 250 − 80 + 100 = 270, stored 300 − 100 +
        // 100 = 300, and youhui, stored minus paid, 50 − 20 + 0 = 30.
        sums(value, {"mingcheng", "sfmoney", "xdy", "youhui"});
        value->locate("riqi", "2024-05-19");
        // 丁's row stored what it paid, so its youhui is 0.
        seen << value->currentValue("youhui").toString();
        // Filtering on card C1 leaves 250 − 80 = 170 paid.
        User::type(d, "edtdiscount", "C1");
        User::click(d, "RzBitBtn1");
        sums(value, {"sfmoney"});
        // RzBitBtn2 keeps the card filter and drops the date limit, adding the older 1000: 1170.
        User::click(d, "RzBitBtn2");
        sums(value, {"sfmoney"});
        User::chooseTab(d, "RzPageControl1", "计次卡");
        // The count tab opens on this month's row alone (300 paid, 30 uses); RzBitBtn4 adds the
        // older −50 and −7, giving 250 and 23.
        sums(count, {"sfmoney", "czcs"});
        User::click(d, "RzBitBtn4");
        sums(count, {"sfmoney", "czcs"});
        // Card C9 matches no count row, so none are shown.
        User::type(d, "edtnumcount", "C9");
        User::click(d, "RzBitBtn3");
        seen << QString::number(count->rowCountShown());
        return int(QDialog::Rejected);
    });
    Windows::open("chongzhi_ck_frm");
    QCOMPARE(seen, (QStringList{"合计：", "270.00", "300.00", "30.00", "0", "170.00", "1170.00", "300.00",
                                "30", "250.00", "23", "0"}));
}

void TestCardMoney::transferQuery() {
    TestHome home;
    setUp();
    addMember({"KH4", "C4", "丁", CardKind1});
    const QString insert = "insert into changehymoney (fkhmc, fcardno, tkhmc, tcardno, jine, ywybh, riqi) "
                           "values (?, ?, ?, ?, ?, ?, ?)";
    // Four transfers: 30 from KH1 to KH4, 5 back, and 7 from KH4 to KH9 with no staff, all recent;
    // plus 100 from KH1 to KH4 in the previous year.
    dm->ExecSQL(insert, {"KH1", "C1", "KH4", "C4", 30, Staff, "2024-05-18"});
    dm->ExecSQL(insert, {"KH4", "C4", "KH1", "C1", 5, Staff, "2024-05-19"});
    dm->ExecSQL(insert, {"KH4", "C4", "KH9", "C9", 7, "", "2024-05-19"});
    dm->ExecSQL(insert, {"KH1", "C1", "KH4", "C4", 100, Staff, "2023-12-01"});
    QStringList seen;
    home.prompts.onDialog("change_cardmoney_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // The grid opens on the recent rows: 30 + 5 + 7 = 42, without the older 100.
        seen << grid->footerText("czfhymc") << grid->footerText("jine");
        grid->locate("riqi", "2024-05-18");
        // The member codes in fkhmc and tkhmc show as names (甲 and 丁), and the staff code as 小张.
        seen << grid->currentValue("czfhymc").toString() << grid->currentValue("czthymc").toString()
             << grid->currentValue("czywy").toString();
        User::type(d, "RzEdit1", "C1");
        // Filtering on C1 keeps the two transfers touching that card: 30 + 5 = 35.
        User::click(d, "RzBitBtn3");
        seen << grid->footerText("jine");
        // RzBitBtn1 adds the older 100 for C1, making 135.
        User::click(d, "RzBitBtn1");
        seen << grid->footerText("jine");
        return int(QDialog::Rejected);
    });
    Windows::open("change_cardmoney_frm");
    QCOMPARE(seen, (QStringList{"合计：", "42.00", "甲", "丁", "小张", "35.00", "135.00"}));
}

// What is no number never reaches the card: a paste of it is refused, and at
// 确定 a field holding no number is refused with its own message.
void TestCardMoney::typedFiguresKeepToTheNumberRule() {
    TestHome home;
    setUp();
    dm->LoginStaffCode = Staff;
    home.prompts.onDialog("hychongzhi_frm", [&](QDialog* d) {
        auto* amount = d->findChild<QLineEdit*>("sfmoney");
        // Each paste is rejected whole and leaves the field empty: a non-number, an exponent, a
        // grouping comma, and a third decimal. Only the third decimal raises a prompt.
        for (const char* pasted : {"nan", "1e3", "1,000", "0.001"}) {
            User::paste(amount, pasted);
            // QCOMPARE expands to a bare return, so it runs inside a lambda called at once instead
            // of in the handler, which must return an int.
            [&] { QCOMPARE(amount->text(), QString()); }();
        }
        User::click(d, "SpeedButton1");
        // A lone minus sign is accepted while typing but is no amount at 确定, which gives the
        // amount refusal.
        User::type(d, "sfmoney", "-"); // the beginning of a correction, no amount
        User::click(d, "RzBitBtn1");
        return int(QDialog::Rejected);
    });
    pickStaff(home);
    Windows::open("hychongzhi_frm", nullptr,
                  [](QDialog* w) { static_cast<CardMoneyWindow*>(w)->setMember("KH1"); });
    home.prompts.onDialog("ncount_xs_frm", [&](QDialog* d) {
        auto* uses = d->findChild<QLineEdit*>("xfcount");
        User::paste(uses, "1e-9");
        [&] { QCOMPARE(uses->text(), QString()); }();
        // typeKeys presses each key separately: the fifth decimal is refused with a prompt,
        // leaving 0.0000, which 确定 then refuses as no normal count.
        User::typeKeys(uses, "0.00001"); // the fifth decimal is not taken
        [&] { QCOMPARE(uses->text(), QString("0.0000")); }();
        User::click(d, "RzBitBtn1");
        return int(QDialog::Rejected);
    });
    Windows::open("ncount_xs_frm", nullptr,
                  [](QDialog* w) { static_cast<CardMoneyWindow*>(w)->setMember("KH2"); });
    // The third decimal of an amount and the fifth of a count are told, not dropped unseen.
    QCOMPARE(home.prompts.texts(),
             (QStringList{"这里最多输入2位小数，多出的数字没有输入", "请输入正确的储值金额",
                          "这里最多输入4位小数，多出的数字没有输入", "请填写正常的消费次数"}));
    QCOMPARE(rows("hycz") + rows("numcounxs") + rows("gsccmx"), 0);
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 100.0);
    QCOMPARE(memberValue("KH2", "qiankuanje").toDouble(), 7.0);
}

QTEST_MAIN(TestCardMoney)
#include "tst_cardmoney.moc"
