// The card rules without windows: the checks of member levels and their
// rename, level discounts and the sales line's discount factor, count-card
// packages, and the points and commission settings.

#include "core/data/db.h"
#include "memberfixture.h"
#include "members/cardrules.h"
#include "otherpc.h"
#include "testdata.h"
#include "testhome.h"

#include <QTest>

// Drives the card rules directly, with no windows. Each slot sets up a TestHome, seeds rows with
// raw SQL or the rules' own save calls, then calls Levels, Discounts, Packages, PointsRules or
// Commission. It checks both the returned text and what reached the tables or the settings file.
// An empty returned string means the save was accepted; any other string is the refusal the rule
// gave, and the row counts read afterwards show that a refused save wrote nothing. Each
// data-driven slot pairs a _data method declaring columns and rows with a body that fetches them
// by the same names.
class TestCardRules : public QObject {
    Q_OBJECT
  private slots:
    void levelChecks_data();
    void levelChecks();
    void levelRatio_data();
    void levelRatio();
    void levelChangeLeavesOwnRangeOut();
    void levelRenameFollowsMembersAndDiscounts();
    void failedRenameWritesNothing();
    void discountPairs();
    void lineFactor_data();
    void lineFactor();
    void levelRange();
    void packages_data();
    void packages();
    void packageChange();
    void pointsRules_data();
    void pointsRules();
    void commission_data();
    void commission();
};

using namespace TestData;

namespace {
// "name:lower:upper" rows added straight into djjf.
void addLevels(const QStringList& levels) {
    // Each entry is split on ':' into name, lower bound and upper bound, and the ratio column czfs
    // is fixed at 1. The rows bypass Levels::save, so its overlap checks never run on them; -1 as
    // upper is written as given and serves as the open top level.
    for (const QString& l : levels) {
        const QStringList p = l.split(':');
        dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values (?, ?, ?, 1)",
                    {p[0], p[1].toDouble(), p[2].toDouble()});
    }
}

// Matches the name exactly. The callers compare the id with 0 to tell whether the level is still
// stored.
int levelId(const QString& name) {
    return dm->Scalar("select id from djjf where hydj = ?", {name}).toInt();
}
} // namespace

// Each row gives the levels already stored, the new level's name and bounds as typed, and the text
// Levels::save must return, empty when the level must be accepted.
void TestCardRules::levelChecks_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("refusal");
    // The two ranges share the bound 100, as levels that touch end to start.
    const QStringList ascending{"普通:0:100", "银卡:100:200"};
    // The lower bound 200 equals 银卡's upper bound and -1 opens the top, which is accepted, so djjf
    // grows from 2 to 3 rows.
    QTest::newRow("ascending with shared bounds") << ascending << "金卡"
                                                  << "200"
                                                  << "-1"
                                                  << "";
    // A range ending at 200, where the open level starts, is refused with the lower-bound text
    // naming 金卡.
    QTest::newRow("below the open top level") << QStringList{"金卡:200:-1"} << "银卡"
                                              << "100"
                                              << "200"
                                              << "积分下线在金卡的区间里";
    // Only one level may hold -1 as its upper bound, even when its lower bound 300 is clear of
    // every range.
    QTest::newRow("second open top level") << QStringList{"金卡:200:-1"} << "钻石"
                                           << "300"
                                           << "-1"
                                           << "您已经有最大上线了，不能在增加最大上线";
    // The lower bound 150 lies inside 银卡's 100–200, so the lower-bound refusal comes first even
    // though the upper bound is -1.
    QTest::newRow("open level from inside a range") << ascending << "金卡"
                                                    << "150"
                                                    << "-1"
                                                    << "积分下线在银卡的区间里";
    QTest::newRow("lower inside") << ascending << "金卡"
                                  << "150"
                                  << "300"
                                  << "积分下线在银卡的区间里";
    QTest::newRow("upper inside") << QStringList{"银卡:100:200"} << "普通"
                                  << "50"
                                  << "150"
                                  << "积分上线在银卡的区间里";
    // A new upper bound of 100 touching 银卡's lower bound 100 is refused. In the first row a new
    // lower bound touching an upper bound is accepted, so the two ends are not treated alike.
    QTest::newRow("upper at a lower bound") << QStringList{"银卡:100:200"} << "普通"
                                            << "0"
                                            << "100"
                                            << "积分上线在银卡的区间里";
    // Neither 0 nor 500 lies inside 银卡, yet 0–500 covers 100–200, so the enclosing case has its
    // own refusal.
    QTest::newRow("enclosing") << QStringList{"银卡:100:200"} << "大"
                               << "0"
                               << "500"
                               << "新增区间包含了银卡";
    // Equal bounds share the refusal of an upper bound below the lower one, so a level needs a
    // width above zero.
    QTest::newRow("equal bounds") << QStringList{} << "普通"
                                  << "50"
                                  << "50"
                                  << "上线积分不能小于下线积分";
    QTest::newRow("upper below lower") << QStringList{} << "普通"
                                       << "50"
                                       << "10"
                                       << "上线积分不能小于下线积分";
    // The blanks around the name are trimmed before it is compared with stored names.
    QTest::newRow("name taken") << ascending << " 银卡 "
                                << "300"
                                << "400"
                                << "会员等级名称不能重复";
    // Names are compared without regard to letter case, so gold matches Gold.
    QTest::newRow("name taken, any case") << QStringList{"Gold:0:10"} << "gold"
                                          << "300"
                                          << "400"
                                          << "会员等级名称不能重复";
    // A name of blanks alone counts as not filled in, not as a duplicate.
    QTest::newRow("name empty") << QStringList{} << "  "
                                << "0"
                                << "10"
                                << "请把选项填写完整";
    QTest::newRow("upper empty") << QStringList{} << "普通"
                                 << "0"
                                 << ""
                                 << "请把选项填写完整";
    // -1 is accepted only as an upper bound; a negative lower bound and an upper bound of -2 both
    // get the same refusal.
    QTest::newRow("lower negative") << QStringList{} << "普通"
                                    << "-1"
                                    << "10"
                                    << "输入的上下线有误";
    QTest::newRow("upper -2") << QStringList{} << "普通"
                              << "0"
                              << "-2"
                              << "输入的上下线有误";
    // The second character is the letter O, so the text is not a number.
    QTest::newRow("lower not a number") << QStringList{} << "普通"
                                        << "1O"
                                        << "10"
                                        << "输入的上下线有误";
    QTest::newRow("upper not a number") << ascending << "金卡"
                                        << "200"
                                        << "无"
                                        << "输入的上下线有误";
}

// Every save uses the ratio 100, so only the fetched fields decide the outcome.
void TestCardRules::levelChecks() {
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, refusal);
    TestHome home;
    addLevels(existing);
    QCOMPARE(Levels::save({name, lower, upper, "100"}), refusal);
    // The count proves that a refusal wrote nothing and an acceptance added exactly one row.
    QCOMPARE(rows("djjf"), existing.size() + (refusal.isEmpty() ? 1 : 0));
}

// The ratio is typed as a percentage and stored in czfs divided by 100, so 120 becomes 1.2. An
// empty ratio stores 1.0, as if 100 were typed. The czfs column of the refused rows is never read.
void TestCardRules::levelRatio_data() {
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("czfs");
    QTest::newRow("120") << "120"
                         << "" << 1.2;
    QTest::newRow("empty") << ""
                           << "" << 1.0;
    QTest::newRow("not a number") << "12O"
                                  << "请输入正确的储值比例" << 0.0;
    QTest::newRow("zero") << "0"
                          << "请输入正确的储值比例" << 0.0;
}

void TestCardRules::levelRatio() {
    QFETCH(QString, ratio);
    QFETCH(QString, refusal);
    QFETCH(double, czfs);
    TestHome home;
    QCOMPARE(Levels::save({"金卡", "0", "-1", ratio}), refusal);
    // Only an accepted save has a row to read back; a refused one must leave djjf empty.
    if (refusal.isEmpty())
        QCOMPARE(dm->Scalar("select czfs from djjf where hydj = '金卡'").toDouble(), czfs);
    else
        QCOMPARE(rows("djjf"), 0);
}

// Passing a row id as the second argument makes save change that row, and the row's own stored
// range is left out of the overlap checks. So 100–200 saved over itself is accepted, and the ratio
// 150 is written as 1.5.
void TestCardRules::levelChangeLeavesOwnRangeOut() {
    TestHome home;
    addLevels({"普通:0:100", "银卡:100:200", "金卡:300:-1"});
    const int silver = levelId("银卡");
    QCOMPARE(Levels::save({"银卡", "100", "200", "150"}, silver), QString());
    QCOMPARE(dm->Scalar("select czfs from djjf where id = ?", {silver}).toDouble(), 1.5);
    // Another level's range or name stays refused.
    QCOMPARE(Levels::save({"银卡", "50", "200", "100"}, silver), QString("积分下线在普通的区间里"));
    // The name 金卡 belongs to another row, so the change is refused even though the range is the
    // row's own.
    QCOMPARE(Levels::save({"金卡", "100", "200", "100"}, silver), QString("会员等级名称不能重复"));
    // A new name together with the narrower range 100–180 is accepted, and the next read confirms
    // the upper bound 180 was written.
    QCOMPARE(Levels::save({"银卡2", "100", "180", "100"}, silver), QString());
    QCOMPARE(dm->Scalar("select jfsx from djjf where id = ?", {silver}).toDouble(), 180.0);
    // A level another PC deleted meanwhile.
    Levels::remove(silver);
    // Once the row is gone, a change by id is refused with the not-found text rather than
    // inserting a row, and the count of 2 confirms nothing was added.
    QCOMPARE(Levels::save({"银卡", "100", "200", "100"}, silver), QString("记录已不存在"));
    QCOMPARE(rows("djjf"), 2);
}

// Renaming a level through save carries the new name into the zhuangtai of members holding the old
// name and into that level's spdz rows. Other levels' members and discounts are left as they were.
void TestCardRules::levelRenameFollowsMembersAndDiscounts() {
    TestHome home;
    addLevels({"银卡:0:100", "金卡:150:-1"});
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 0, 0, 0, 50, "银卡"});
    addMember({"KH2", "C2", "乙", CardKind1, "使用", "", 0, 0, 0, 150, "金卡"});
    // Both levels get a type A discount, so the rename can be seen to touch only the 银卡 row.
    dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values ('A', '银卡', 0.9), ('A', '金卡', 0.8)");
    QCOMPARE(Levels::save({"白银", "0", "100", "100"}, levelId("银卡")), QString());
    QCOMPARE(memberValue("KH1", "zhuangtai").toString(), QString("白银"));
    QCOMPARE(memberValue("KH2", "zhuangtai").toString(), QString("金卡"));
    QCOMPARE(dm->Scalar("select dzbl from spdz where hydj = '白银'").toDouble(), 0.9);
    QCOMPARE(dm->Scalar("select count(*) from spdz where hydj = '金卡'").toInt(), 1);
    // Deleting a level leaves its name with its members.
    Levels::remove(levelId("白银"));
    QCOMPARE(memberValue("KH1", "zhuangtai").toString(), QString("白银"));
}

// Dropping spdz makes the discount part of the rename fail. Save then throws DbError instead of
// returning a refusal text. Afterwards the level is still found under its old name and the
// member's zhuangtai still holds it, so neither write is left behind.
void TestCardRules::failedRenameWritesNothing() {
    TestHome home;
    addLevels({"银卡:0:100"});
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 0, 0, 0, 50, "银卡"});
    dm->ExecSQL("drop table spdz");
    QVERIFY_THROWS_EXCEPTION(DbError, Levels::save({"白银", "0", "100", "100"}, levelId("银卡")));
    QCOMPARE(levelId("银卡") > 0, true);
    QCOMPARE(memberValue("KH1", "zhuangtai").toString(), QString("银卡"));
}

// Discounts::save takes a discount type, a level name, a rate as text and an optional row id. The
// type and level must together be unique across spdz.
void TestCardRules::discountPairs() {
    TestHome home;
    addLevels({"银卡:0:100", "金卡:101:500"});
    QCOMPARE(Discounts::save("A", "银卡", "0.9"), QString());
    QCOMPARE(Discounts::save("A", "金卡", "0.8"), QString());
    // A second rate for the pair A/银卡 is refused, whatever the rate.
    QCOMPARE(Discounts::save("A", "银卡", "0.7"), QString("打折命名和会员等级合起来是唯一的"));
    // A rate with a trailing character, or an empty rate, is refused, so spdz keeps only the two
    // accepted rows.
    QCOMPARE(Discounts::save("B", "银卡", "0.9折"), QString("请输入正确的折扣率"));
    QCOMPARE(Discounts::save("B", "银卡", ""), QString("请输入正确的折扣率"));
    QCOMPARE(rows("spdz"), 2);
    const int silver = dm->Scalar("select id from spdz where hydj = '银卡'").toInt();
    // Changing a row while keeping its own pair is no duplicate; moving it onto A/金卡, which
    // another row holds, is refused, and the rate 0.85 from the accepted change stays.
    QCOMPARE(Discounts::save("A", "银卡", "0.85", silver), QString()); // only the rate
    QCOMPARE(Discounts::save("A", "金卡", "0.85", silver), QString("打折命名和会员等级合起来是唯一的"));
    QCOMPARE(dm->Scalar("select dzbl from spdz where id = ?", {silver}).toDouble(), 0.85);
    Discounts::remove(silver);
    // After the row is removed, a change by its id is refused with the not-found text.
    QCOMPARE(Discounts::save("A", "银卡", "0.85", silver), QString("记录已不存在"));
    QCOMPARE(rows("spdz"), 1);
    // A level deleted at another PC after the page listed it.
    OtherPc::exec("delete from djjf where hydj = '银卡'");
    // The level is checked against djjf at save time, not against what the page listed. So a level
    // deleted elsewhere is refused with a text naming it, and no spdz row is written.
    QCOMPARE(Discounts::save("C", "银卡", "0.9"), QString("会员等级“银卡”已不存在，请重新选择"));
    QCOMPARE(rows("spdz"), 1);
}

// Each row sets hyzk, spzk and dzfa, then gives the expected multiplier for a line with the level
// discount 0.9 (type A, 银卡) and the category discount 0.8 (goods S1). dzfa -1 keeps the category's
// 0.8, 0 multiplies both (0.9 × 0.8 = 0.72), 1 keeps the smaller (0.8), and any other value such
// as 5 falls back to the level's 0.9.
void TestCardRules::lineFactor_data() {
    QTest::addColumn<QString>("ini"); // hyzk,spzk,dzfa as written; "-" for none
    QTest::addColumn<bool>("cardMember");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("factor");
    QTest::newRow("replace") << "1,1,-1" << true << "A" << 0.8;
    QTest::newRow("multiply") << "1,1,0" << true << "A" << 0.72;
    QTest::newRow("smaller") << "1,1,1" << true << "A" << 0.8;
    QTest::newRow("other combination keeps the level") << "1,1,5" << true << "A" << 0.9;
    // Without a card member, or without a discount type, the level discount does not apply, so
    // only the category's 0.8 remains even under the multiply setting.
    QTest::newRow("no card: category only") << "1,1,0" << false << "A" << 0.8;
    QTest::newRow("no discount type: category only") << "1,1,0" << true << "" << 0.8;
    // With one discount switched off, the other applies alone, whatever dzfa says.
    QTest::newRow("level discount off") << "0,1,0" << true << "A" << 0.8;
    QTest::newRow("category discount off") << "1,0,0" << true << "A" << 0.9;
    // With nothing written the category discount is off, as the pages show it.
    QTest::newRow("defaults") << "-" << true << "A" << 0.9;
}

void TestCardRules::lineFactor() {
    QFETCH(QString, ini);
    QFETCH(bool, cardMember);
    QFETCH(QString, type);
    QFETCH(double, factor);
    TestHome home;
    dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values ('A', '银卡', 0.9)");
    // spfl gives goods S1 a category with spzk 0.8. S9 has no row, which exercises the
    // missing-category path below.
    dm->ExecSQL("insert into spfl (keyid, CataName, spzk) values ('S1', '饮料', 0.8)");
    // '-' leaves the settings unwritten, so the defaults row reads the values lineFactor uses when
    // nothing is set.
    if (ini != "-") {
        const QStringList v = ini.split(',');
        dm->RzRegIniFile1.writeString("sp_zk_frm", "hyzk", v[0]);
        dm->RzRegIniFile1.writeString("sp_zk_frm", "spzk", v[1]);
        dm->RzRegIniFile1.writeString("sp_zk_frm", "dzfa", v[2]);
    }
    // QCOMPARE compares doubles fuzzily, so 0.9 × 0.8 matches 0.72 despite rounding.
    QCOMPARE(Discounts::lineFactor(cardMember, "银卡", type, "S1"), factor);
    // Goods without a known category keep the level discount.
    const double level = cardMember && !type.isEmpty() && Discounts::options().hyzk ? 0.9 : 1.0;
    // The expected value for S9 comes from the same conditions: 0.9 only for a card member with a
    // discount type while options().hyzk is on, otherwise 1.0. For example, the 'level discount
    // off' row expects 1.0 here.
    QCOMPARE(Discounts::lineFactor(cardMember, "银卡", type, "S9"), level);
}

// levelRange builds its text from the stored bounds and spells the -1 upper bound as a word
// instead of the number. It returns an empty string for a name that is not in djjf.
void TestCardRules::levelRange() {
    TestHome home;
    addLevels({"银卡:0:100", "金卡:100:-1"});
    QCOMPARE(Discounts::levelRange("银卡"), QString("积分下线是0积分上线是100"));
    QCOMPARE(Discounts::levelRange("金卡"), QString("积分下线是100积分上线是无穷大"));
    QCOMPARE(Discounts::levelRange("铜卡"), QString());
}

// Every row runs after a 洗车 package at price 100 with 10 uses has been saved, so duplicates are
// judged against that row. Family and price must together be unique, and the price is compared as
// a number, so 100.00 equals 100. The same price in another family is accepted.
void TestCardRules::packages_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("uses");
    QTest::addColumn<QString>("refusal");
    const QString duplicate = "当前充值金额名称已经有对应的消费次数,不能再继续添加";
    QTest::newRow("new price") << "洗车"
                               << "200"
                               << "25"
                               << "";
    QTest::newRow("same family and price") << "洗车"
                                           << "100"
                                           << "20" << duplicate;
    QTest::newRow("same family, price as 100.00") << "洗车"
                                                  << "100.00"
                                                  << "5" << duplicate;
    QTest::newRow("same price, other family") << "美容"
                                              << "100"
                                              << "8"
                                              << "";
    // The uses must be a number above zero: 0, empty and a non-number get the same refusal.
    QTest::newRow("uses 0") << "洗车"
                            << "300"
                            << "0"
                            << "请填写正确的消费次数";
    QTest::newRow("uses empty") << "洗车"
                                << "300"
                                << ""
                                << "请填写正确的消费次数";
    QTest::newRow("uses not a number") << "洗车"
                                       << "300"
                                       << "五"
                                       << "请填写正确的消费次数";
    QTest::newRow("price 0") << "洗车"
                             << "0"
                             << "5"
                             << "请填写正确的充值金额";
    QTest::newRow("price not a number") << "洗车"
                                        << "一百"
                                        << "5"
                                        << "请填写正确的充值金额";
    // Only whole prices above zero pass, so 99.5 is refused along with 0 and a non-number.
    QTest::newRow("price with a fraction") << "洗车"
                                           << "99.5"
                                           << "5"
                                           << "请填写正确的充值金额";
}

void TestCardRules::packages() {
    QFETCH(QString, family);
    QFETCH(QString, price);
    QFETCH(QString, uses);
    QFETCH(QString, refusal);
    TestHome home;
    QCOMPARE(Packages::save("洗车", "100", "10"), QString());
    QCOMPARE(Packages::save(family, price, uses), refusal);
    // Two rows after an acceptance, and only the seeded one after a refusal.
    QCOMPARE(rows("numcountrule"), refusal.isEmpty() ? 2 : 1);
    if (refusal.isEmpty())
        QCOMPARE(dm->Scalar("select ocount from numcountrule where rulemc = ? and fjine = ?",
                            {family, price.toDouble()})
                     .toDouble(),
                 uses.toDouble());
}

// With an id, save changes that row. Its own price again is no duplicate, another row's price 200
// is one, and a zero price is refused. The final reads show that the accepted change (12 uses at
// price 100) survived both refusals.
void TestCardRules::packageChange() {
    TestHome home;
    QCOMPARE(Packages::save("洗车", "100", "10"), QString());
    QCOMPARE(Packages::save("洗车", "200", "25"), QString());
    const int first = dm->Scalar("select id from numcountrule where fjine = 100").toInt();
    QCOMPARE(Packages::save("洗车", "100", "12", first), QString()); // its own price again
    QCOMPARE(Packages::save("洗车", "200", "12", first),
             QString("当前充值金额名称已经有对应的消费次数,不能再继续添加"));
    QCOMPARE(Packages::save("洗车", "0", "12", first), QString("请填写正确的充值金额"));
    QCOMPARE(dm->Scalar("select ocount from numcountrule where id = ?", {first}).toDouble(), 12.0);
    QCOMPARE(dm->Scalar("select fjine from numcountrule where id = ?", {first}).toDouble(), 100.0);
}

// khjf picks how points are earned, and dh is the amount step, checked only when khjf is ze.
// storedDh is dh as read back after the save: the trimmed input when accepted, and the preset 30
// when refused or when another mode keeps the step unwritten.
void TestCardRules::pointsRules_data() {
    QTest::addColumn<QString>("khjf");
    QTest::addColumn<QString>("dh");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("storedDh");
    QTest::newRow("by amount") << "ze"
                               << "50"
                               << ""
                               << "50";
    // The blanks around the step are trimmed before it is stored.
    QTest::newRow("by amount, blanks") << "ze"
                                       << " 20 "
                                       << ""
                                       << "20";
    QTest::newRow("step 0") << "ze"
                            << "0"
                            << "请输入正确的消费金额"
                            << "30";
    QTest::newRow("step with a fraction") << "ze"
                                          << "2.5"
                                          << "请输入正确的消费金额"
                                          << "30";
    QTest::newRow("step not a number") << "ze"
                                       << "百"
                                       << "请输入正确的消费金额"
                                       << "30";
    QTest::newRow("step empty") << "ze"
                                << ""
                                << "请输入正确的消费金额"
                                << "30";
    // A step of 0 passes when the mode is not ze, because the step is then neither checked nor
    // written.
    QTest::newRow("no points keeps the step") << "bj"
                                              << "0"
                                              << ""
                                              << "30";
    QTest::newRow("per goods keeps the step") << "sp"
                                              << ""
                                              << ""
                                              << "30";
}

void TestCardRules::pointsRules() {
    QFETCH(QString, khjf);
    QFETCH(QString, dh);
    QFETCH(QString, refusal);
    QFETCH(QString, storedDh);
    TestHome home;
    // Before anything is written, load gives khjf sp, dh 100, jfgz 2 and jfdj true.
    const PointsRules::Rules defaults = PointsRules::load();
    QCOMPARE(defaults.khjf, QString("sp"));
    QCOMPARE(defaults.dh, QString("100"));
    QCOMPARE(defaults.jfgz, 2);
    QCOMPARE(defaults.jfdj, true);
    // The file is preset to step 30 in ze mode, so a refused save can be seen to leave both as
    // they were.
    dm->RzRegIniFile1.writeString("xtbl", "dh", "30");
    dm->RzRegIniFile1.writeString("xtbl", "khjf", "ze");
    // Save is given jfgz 0 and jfdj false. When it is accepted those values are stored; when it is
    // refused load still shows the defaults 2 and true, so a refusal writes none of the four
    // values.
    QCOMPARE(PointsRules::save({khjf, dh, 0, false}), refusal);
    const PointsRules::Rules r = PointsRules::load();
    QCOMPARE(r.dh, storedDh);
    QCOMPARE(r.khjf, refusal.isEmpty() ? khjf : QString("ze"));
    QCOMPARE(r.jfgz, refusal.isEmpty() ? 0 : 2);
    QCOMPARE(r.jfdj, !refusal.isEmpty());
}

// stored is introduce, credit and creditget as load returns them, joined by commas, after the body
// has first saved 1, 50 and 2. Empty or blank fields are accepted and read back as 0, 100 and 0,
// while a refusal leaves the earlier 1, 50 and 2.
void TestCardRules::commission_data() {
    QTest::addColumn<QString>("introduce");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("creditget");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored"); // introduce,credit,creditget
    QTest::newRow("typed") << "5"
                           << "200"
                           << "3.5"
                           << ""
                           << "5,200,3.5";
    QTest::newRow("emptied") << ""
                             << " "
                             << ""
                             << ""
                             << "0,100,0";
    // The credit step must be a number above zero, while a fractional commission such as 3.5 is
    // accepted.
    QTest::newRow("step 0") << "5"
                            << "0"
                            << "3"
                            << "请输入正确的会员充值"
                            << "1,50,2";
    QTest::newRow("step not a number") << "5"
                                       << "1OO"
                                       << "3"
                                       << "请输入正确的会员充值"
                                       << "1,50,2";
    QTest::newRow("introduce not a number") << "五"
                                            << "100"
                                            << "3"
                                            << "请输入正确的员工每介绍一名会员提成"
                                            << "1,50,2";
    // Each field has its own refusal text, so the negative commission is told apart from the other
    // two failures.
    QTest::newRow("commission negative") << "5"
                                         << "100"
                                         << "-3"
                                         << "请输入正确的员工提成"
                                         << "1,50,2";
}

void TestCardRules::commission() {
    QFETCH(QString, introduce);
    QFETCH(QString, credit);
    QFETCH(QString, creditget);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    TestHome home;
    // Every row starts from the same saved state, so a refusal can be told apart from a save that
    // fell back to the defaults.
    QCOMPARE(Commission::save({"1", "50", "2"}), QString());
    QCOMPARE(Commission::save({introduce, credit, creditget}), refusal);
    const Commission::Rates r = Commission::load();
    QCOMPARE(QStringList({r.introduce, r.credit, r.creditget}).join(','), stored);
}

QTEST_MAIN(TestCardRules)
#include "tst_cardrules.moc"
