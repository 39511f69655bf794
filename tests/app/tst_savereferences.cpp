// The saves that name another record, one row each: the record is read while
// the window shows it, another PC deletes it, then the save runs. Each is
// refused naming the record through the shared reference check, with nothing
// written. Also what is no refusal: a supplier renamed meanwhile, a stored
// reference the user left alone.

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "masterdata/goods.h"
#include "masterdata/openingstock.h"
#include "masterdata/suppliers.h"
#include "members/cardmoney.h"
#include "members/cardrules.h"
#include "members/member.h"
#include "otherpc.h"
#include "stock/bundle.h"
#include "stock/purchase.h"
#include "stock/supplierreturn.h"
#include "testdata.h"
#include "testhome.h"

#include <QHash>
#include <QTest>
#include <functional>

using namespace TestData;

namespace {
// Every save is dated by this day: shop() fixes the clock to 10:00 on it, and the bills, recharges
// and transfers below pass it as their date.
const QDate Today(2024, 5, 20);

// A save as its window makes it: `shown` runs while the window shows its
// records (before another PC deletes one) and gives the save itself.
using Save = std::function<void()>;
using Shown = std::function<Save()>;

// The refusal a save gave; empty when it saved.
QString refusalOf(const Save& save) {
    // Only RecordEdit::Refused is caught, so any other exception from a save still leaves the test
    // as an error rather than passing as a refusal.
    try {
        save();
    } catch (const RecordEdit::Refused& refused) {
        return refused.message();
    }
    return {};
}

// A save that answers with its refusal as text.
Save answering(const std::function<QString()>& save) {
    // The wrapped save returns its refusal as text. Throwing it as Refused lets refusalOf treat
    // text-returning saves and throwing saves alike. An empty text means the save went through, so
    // nothing is thrown.
    return [save] {
        if (const QString refusal = save(); !refusal.isEmpty()) throw RecordEdit::Refused(refusal);
    };
}

// Every record a save names is put here, and the deleting statements of goneMeanwhile_data remove
// these same rows. The 'written' checks of several rows also compare against the starting values
// set here.
void shop() {
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '一号仓', '否')");
    // No balances at start, so a booked purchase or return would show only as new
    // jh/jhc/gsth/gsthc/gsccmx rows, which is what those rows count.
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje) values ('GHS3', '华联供货', 0, 0)");
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, avgPrice, lsjia, jinjia, sfjkc, sfkb, spfl, leixing) values "
        "('SP30', '礼包', 0, 0, 0, '是', '是', '', ''), ('SP31', '甲配件', 3.5, 5, 3, '是', '否', '', ''), "
        "('SP32', '乙配件', 10, 12, 9, '是', '否', '', ''), ('SP40', '新礼包', 0, 0, 0, '是', '是', '', '')");
    // Stock starts at 10 of SP31, 2 of SP32 and 5 of SP30 in CK1. The bundle and opening-stock
    // checks count any kc row that no longer holds exactly these numbers. For example, a build
    // that took 2 of SP31 would leave 8 and count 1.
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP31', 10, 'CK1'), "
                "('SP32', 2, 'CK1'), ('SP30', 5, 'CK1')");
    // SP30 is made of 2 of SP31 and 1 of SP32. The bundle rows check that the sum of chushi stays
    // 0.
    dm->ExecSQL(
        "insert into dbsp (sp, spbianhao, spshuliang, danjia, zhekou, avgprice, kbchangku, chushi) values "
        "('SP30', 'SP31', 2, 0, 1, 3.5, 'CK1', 0), ('SP30', 'SP32', 1, 0, 1, 10, 'CK1', 0)");
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('金卡', 0, -1, 1)");
    dm->ExecSQL("insert into numcountrule (rulemc, fjine, ocount) values ('十次卡', 100, 10)");
    // KH1 starts with 150 stored, so the card-transfer row counts KH1 as written if its yucunje
    // moved off 150.
    dm->ExecSQL(
        "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, yucunje, qiankuanje, xuqiu, "
        "jifen, jiesuanje, kaihuhang) values ('KH1', 'C1', '甲', ?, '使用', 150, 0, 0, 0, 0, 0), "
        "('KH2', 'C2', '乙', ?, '使用', 20, 0, 0, 0, 0, 0)",
        {CardKind1, CardKind1});
    // KH3 carries the package whose deletion the package and count-card rows test. Its qiankuanje
    // of 5 is the value those rows check stays unchanged.
    dm->ExecSQL(
        "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, yucunje, qiankuanje, xuqiu, "
        "jifen, jiesuanje, kaihuhang, numcountkind) values ('KH3', 'C3', '丙', ?, '使用', 0, 5, 0, 0, 0, 0, "
        "'十次卡')",
        {CardKind2});
}

// The kind decides which reference the record carries: CardKind1 gets the level, CardKind2 gets
// the package. The deletion in each member-editor row then removes a record this member names.
// zbianhao C9 is what those rows count to prove no member was added.
MemberRecord newMember(const QString& kind) {
    MemberRecord r;
    r.mingcheng = "李四";
    r.shuihao = kind;
    r.zbianhao = "C9";
    r.kehuly = "使用";
    r.zhuangtai = kind == CardKind1 ? "金卡" : "";
    r.numcountkind = kind == CardKind2 ? "十次卡" : "";
    r.jbywyxm = "YWY1";
    r.adviserName = "张三";
    return r;
}

// One line of 1 × SP31 at 3, fully paid. Purchase and return both save this same bill against
// GHS3, so deleting GHS3 leaves the bill naming a record that is gone.
SupplierDoc::Bill supplierBill() {
    SupplierDoc::Bill b;
    b.supplier = "GHS3";
    b.supplierName = "华联供货";
    b.warehouse = "CK1";
    b.warehouseName = "一号仓";
    b.staff = "YWY1";
    b.staffName = "张三";
    b.date = Today;
    SupplierDoc::Line l;
    l.goods = "SP31";
    l.goodsName = "甲配件";
    l.quantity = 1;
    l.price = cash("3");
    l.amount = cash("3");
    b.lines = {l};
    b.due = b.paid = cash("3");
    return b;
}

// The parts are read here, when the window shows SP30, before the other PC deletes one. The save
// then runs with that captured list, not a fresh read.
Save assemble(bool build) {
    const QList<References::Chosen> parts = Bundle::shownParts("SP30");
    return [=] {
        if (build)
            Bundle::build({"SP30", "礼包"}, {"CK1", "一号仓"}, 1, parts);
        else
            Bundle::split({"SP30", "礼包"}, {"CK1", "一号仓"}, 1, parts);
    };
}

// Every save path of the table, by its row's name.
const QHash<QString, Shown>& saves() {
    // Built once. The keys must match the data tags of goneMeanwhile_data exactly, since
    // goneMeanwhile looks the save up by its tag and fails on a missing one. Calling a Shown gives
    // the Save that runs after the deletion.
    static const QHash<QString, Shown> all{
        {"member editor, adviser",
         [] {
             // The three member-editor rows save the same kind of record. Which reference is
             // refused depends only on the row's deleting statement.
             return answering([] {
                 QString code;
                 return Members::save(newMember(CardKind1), 0, {}, &code);
             });
         }},
        {"member editor, level",
         [] {
             return answering([] {
                 QString code;
                 return Members::save(newMember(CardKind1), 0, {}, &code);
             });
         }},
        {"member editor, package",
         [] {
             return answering([] {
                 QString code;
                 return Members::save(newMember(CardKind2), 0, {}, &code);
             });
         }},
        {"supplier editor, staff",
         [] {
             // These saves are expected to throw Refused themselves, so they are wrapped as plain
             // Save, not through answering.
             return Save([] {
                 SupplierRecord r;
                 r.mingcheng = "新供货商";
                 r.jbywyxm = "YWY1";
                 r.staffName = "张三";
                 Suppliers::save(r, 0);
             });
         }},
        {"purchase, supplier",
         [] {
             // The bill is built in the capture, before the deletion, as the window would hold it.
             return Save([b = supplierBill()] {
                 QString number;
                 Purchase::save(b, &number);
             });
         }},
        {"return to supplier, supplier",
         [] {
             return Save([b = supplierBill()] {
                 QString number;
                 SupplierReturn::save(b, &number);
             });
         }},
        {"bundle build, part", [] { return assemble(true); }},
        {"bundle split, part", [] { return assemble(false); }},
        {"bundle parts, part",
         [] {
             Bundle::Part part;
             part.goods = "SP31";
             part.goodsName = "甲配件";
             part.quantity = 2;
             part.warehouse = "CK1";
             // The part is built before the deletion and captured by value, so the confirm still
             // names SP31 after it is gone.
             return Save([part] {
                 Bundle::confirm({"SP40", "新礼包"}, {part}, {part}, {"CK1", "一号仓"}, 0);
             });
         }},
        {"category change, category",
         [] { return Save([] { GoodsList::changeCategory("SP31", "S1", "饮料"); }); }},
        {"member discount, level",
         [] { return answering([] { return Discounts::save("A类", "金卡", "0.9"); }); }},
        {"transfer between cards, receiving member",
         [] {
             return answering([] {
                 return Members::transfer({"KH1", "甲"}, "", {"KH2", "乙"}, "10", {"YWY1", "张三"}, Today);
             });
         }},
        {"goods editor, category",
         [] {
             return Save([] {
                 GoodsStore::add({{"mingcheng", "丙配件"},
                                  {"spfl", "S1"},
                                  {"leixing", "饮料"},
                                  {"sfjkc", "是"},
                                  {"sfkb", "否"}},
                                 {}, {}, {});
             });
         }},
        {"new category, parent", [] { return Save([] {
                                          Categories::add({"S1", "饮料"}, "果汁", "1");
                                      }); }},
        {"opening stock, warehouse",
         [] { return Save([] {
                  OpeningStock::write({"SP32", "乙配件"}, {{{"CK1", "一号仓"}, "5"}});
              }); }},
        {"count-card recharge, staff",
         [] {
             return answering([] {
                 return CardMoney::countRecharge({"KH3", "丙"}, "100", "100", {"YWY1", "张三"}, {}, Today);
             });
         }},
        {"count-card use, staff",
         [] {
             return answering([] {
                 CardMoney::Use u;
                 u.member = {"KH3", "丙"};
                 u.usesText = "1";
                 u.staff = {"YWY1", "张三"};
                 u.day = Today;
                 return CardMoney::use(u);
             });
         }},
        {"stored-value recharge, staff",
         [] {
             return answering([] {
                 return CardMoney::recharge({"KH1", "甲"}, "100", {"YWY1", "张三"}, {}, Today);
             });
         }},
    };
    // A reference to the static table is returned, so the table is not rebuilt for each data row.
    return all;
}
} // namespace

// goneMeanwhile runs once per data row; the other two slots each start from a fresh TestHome and
// shop().
class TestSaveReferences : public QObject {
    Q_OBJECT
  private slots:
    void goneMeanwhile_data();
    void goneMeanwhile();
    void renamedSupplierIsNoRefusal();
    void categoryGivenASubCategoryMeanwhile();
};

void TestSaveReferences::goneMeanwhile_data() {
    QTest::addColumn<QString>("deleted"); // the statement of the other PC
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("written"); // counts what the save would have written
    // Each row's tag is the name of its save in saves(). The message is read as UTF-8 because it
    // is Chinese text in a narrow literal. The written query must give 0 if the refusal wrote
    // nothing.
    const auto row = [](const char* save, const char* deleted, const char* message, const char* written) {
        QTest::newRow(save) << QString(deleted) << QString::fromUtf8(message) << QString(written);
    };
    // The staff message is shared by every row that deletes YWY1. The supplier message is shared
    // by purchase and return.
    const char* staffGone = "员工“张三”（YWY1）已不存在，请重新选择";
    const char* supplierGone = "供货商“华联供货”（GHS3）已不存在，请重新选择";
    row("member editor, adviser", "delete from yewuyuan where bianhao = 'YWY1'", staffGone,
        "select (select count(*) from khinfo where zbianhao = 'C9') + (select count(*) from "
        "introducemember)");
    row("member editor, level", "delete from djjf where hydj = '金卡'", "会员等级“金卡”已不存在，请重新选择",
        "select (select count(*) from khinfo where zbianhao = 'C9') + (select count(*) from "
        "introducemember)");
    row("member editor, package", "delete from numcountrule where rulemc = '十次卡'",
        "计次类型“十次卡”已不存在，请重新选择",
        "select (select count(*) from khinfo where zbianhao = 'C9') + (select count(*) from "
        "introducemember)");
    row("supplier editor, staff", "delete from yewuyuan where bianhao = 'YWY1'", staffGone,
        "select count(*) from gy where mingcheng = '新供货商'");
    row("purchase, supplier", "delete from gy where bianhao = 'GHS3'", supplierGone,
        "select (select count(*) from jh) + (select count(*) from jhc) + (select count(*) from gsccmx)");
    row("return to supplier, supplier", "delete from gy where bianhao = 'GHS3'", supplierGone,
        "select (select count(*) from gsth) + (select count(*) from gsthc) + (select count(*) from gsccmx)");
    // Build and split are refused with different wording but are checked by the same stock and
    // dbsp query.
    row("bundle build, part", "delete from sp where bianhao = 'SP31'",
        "商品“甲配件”（SP31）已不存在，不能增加捆绑商品",
        "select count(*) from kc where kcshuliang <> case spbianhao when 'SP31' then 10 when 'SP32' then 2 "
        "else 5 end or (select sum(chushi) from dbsp) <> 0");
    row("bundle split, part", "delete from sp where bianhao = 'SP31'",
        "商品“甲配件”（SP31）已不存在，不能拆分捆绑商品",
        "select count(*) from kc where kcshuliang <> case spbianhao when 'SP31' then 10 when 'SP32' then 2 "
        "else 5 end or (select sum(chushi) from dbsp) <> 0");
    row("bundle parts, part", "delete from sp where bianhao = 'SP31'",
        "商品“甲配件”（SP31）已不存在，不能增加捆绑商品", "select count(*) from dbsp where sp = 'SP40'");
    row("category change, category", "delete from spfl where keyid = 'S1'",
        "商品分类“饮料”（S1）已不存在，请重新选择", "select count(*) from sp where spfl = 'S1'");
    row("member discount, level", "delete from djjf where hydj = '金卡'",
        "会员等级“金卡”已不存在，请重新选择", "select count(*) from spdz");
    // Counts any changehymoney row, plus KH1 if its 150 was taken from.
    row("transfer between cards, receiving member", "delete from khinfo where bianhao = 'KH2'",
        "会员“乙”（KH2）已不存在，请重新选择",
        "select (select count(*) from changehymoney) + (select count(*) from khinfo where bianhao = 'KH1' "
        "and yucunje <> 150)");
    row("goods editor, category", "delete from spfl where keyid = 'S1'",
        "商品分类“饮料”（S1）已不存在，请重新选择", "select count(*) from sp where mingcheng = '丙配件'");
    row("new category, parent", "delete from spfl where keyid = 'S1'",
        "商品分类“饮料”（S1）已不存在，请重新选择", "select count(*) from spfl");
    row("opening stock, warehouse", "delete from ck where bianhao = 'CK1'",
        "仓库“一号仓”（CK1）已不存在，请重新选择",
        "select count(*) from kc where kcshuliang <> case spbianhao when 'SP31' then 10 when 'SP32' then 2 "
        "else 5 end");
    // A count-card recharge would show in jchycz, gsccmx or introducemember, or as KH3's
    // qiankuanje moving off 5.
    row("count-card recharge, staff", "delete from yewuyuan where bianhao = 'YWY1'", staffGone,
        "select (select count(*) from jchycz) + (select count(*) from gsccmx) + (select count(*) from "
        "introducemember) + (select count(*) from khinfo where bianhao = 'KH3' and qiankuanje <> 5)");
    row("count-card use, staff", "delete from yewuyuan where bianhao = 'YWY1'", staffGone,
        "select (select count(*) from numcounxs) + (select count(*) from khinfo where bianhao = 'KH3' and "
        "qiankuanje <> 5)");
    row("stored-value recharge, staff", "delete from yewuyuan where bianhao = 'YWY1'", staffGone,
        "select (select count(*) from hycz) + (select count(*) from gsccmx) + (select count(*) from "
        "introducemember)");
}

// The order matters: the save is built first, as while the window shows its records. Then the
// other PC deletes the record, and only then does the save run.
void TestSaveReferences::goneMeanwhile() {
    QFETCH(QString, deleted);
    QFETCH(QString, message);
    QFETCH(QString, written);
    TestHome home;
    shop();
    // Guards against a data row added without its save, which would otherwise call an empty
    // function.
    QVERIFY2(saves().contains(QTest::currentDataTag()), "a row without its save");
    const Save save = saves().value(QTest::currentDataTag())();
    OtherPc::exec(deleted);
    QCOMPARE(refusalOf(save), message);
    // The refusal must come before anything is written, not after part of the save.
    QCOMPARE(dm->Scalar(written).toInt(), 0);
}

// A supplier renamed at another PC after the bill chose it is still the one
// chosen: the purchase is booked to it.
void TestSaveReferences::renamedSupplierIsNoRefusal() {
    // The rename happens before the bill is built, yet the bill still carries the old supplier
    // name. The save must go by the code, not the name.
    TestHome home;
    shop();
    OtherPc::exec("update gy set mingcheng = '华联商贸' where bianhao = 'GHS3'");
    const SupplierDoc::Bill bill = supplierBill();
    // The check and the save both pass.
    QCOMPARE(Purchase::check(bill), QString());
    QCOMPARE(refusalOf([&] {
                 QString number;
                 Purchase::save(bill, &number);
             }),
             QString());
    // Exactly one purchase header exists, and it is booked to GHS3 under its code.
    QCOMPARE(joinedRows("select khbianhao from jh"), QStringList{"GHS3"});
}

// 更改分类 into a category another PC has just given a sub-category: refused,
// the goods stays where it was; a category holding goods has none.
void TestSaveReferences::categoryGivenASubCategoryMeanwhile() {
    TestHome home;
    shop();
    // S1 held no goods when the window showed it. The other PC makes it a parent by adding S2
    // under it.
    OtherPc::exec("insert into spfl (keyid, parentid, CataName, spzk) values ('S2', 'S1', '果汁', 1)");
    QCOMPARE(refusalOf([] { GoodsList::changeCategory("SP31", "S1", "饮料"); }),
             QString("商品分类“饮料”已有下层的分类，请选择其中的一类"));
    // After the refusal, no goods sit in S1.
    QCOMPARE(rows("sp", "spfl = 'S1'"), 0);
    // S2 has no sub-category, so moving the goods into it is allowed.
    QCOMPARE(refusalOf([] { GoodsList::changeCategory("SP31", "S2", "果汁"); }), QString());
    // The goods now carry both the new code and the new category name, as the expected S2|果汁
    // shows.
    QCOMPARE(joinedRows("select spfl, leixing from sp where bianhao = 'SP31'"), QStringList{"S2|果汁"});
}

QTEST_MAIN(TestSaveReferences)
#include "tst_savereferences.moc"
