// The points bill driven as staff use it: finding the member by card number
// or the picker, taking away exactly the remaining points, redeeming gifts with
// and without goods (the gift warehouse made once), the refusals; the gift list
// with its zero-stock clean-up; the points list over all members or the member
// list's current member.

#include "core/data/clock.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/radiogroup.h"
#include "core/ui/windows.h"
#include "memberfixture.h"
#include "members/jf_xs.h"
#include "members/points.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace TestData;

namespace {
// Fixed day that every bill is dated with; the journal and sale-line dates below are checked
// against it.
const QDate Day(2024, 6, 12);

// Members KH1 (card C1, 30 points) and KH2 (card C2, 8 points); staff YWY1
// (the login's own) and YWY2; goods SP10 (average 32); gifts 毛巾 from SP10
// (2 in stock, 10 points), 水杯 without goods (1, 5 points), 雨伞 (0) and
// 扇子 (-1).
void shop() {
    // Freezes the clock at this day, so the bill's date and the points list's one-month window
    // always give the same answer.
    Clock::setFixed(QDateTime(Day, QTime(15, 20)));
    // The last two figures are the remaining points that points() reads (30) and the accumulated
    // points (100). Subtracting leaves the accumulated figure as it is.
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 0, 0, 30, 100});
    addMember({"KH2", "C2", "乙", CardKind2, "使用", "", 0, 0, 8, 8});
    // YWY1 becomes the bill's default staff through LoginStaffCode, so the bill shows its name 张三.
    // YWY2 is only reached through the staff picker.
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三'), ('YWY2', '李四')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, avgPrice, sfjkc) values ('SP10', '毛巾', 32, '是')");
    // Gift 1 is tied to goods SP10 and takes the sale-line path. Gift 2 has no goods. Gifts 3 and
    // 4 hold 0 and -1 in stock for the out-of-stock refusals. No row has id 9.
    dm->ExecSQL("insert into jfsp (id, mingcheng, guige, danwei, shuliang, jifen, spbianhao) values "
                "(1, '毛巾', '大', '条', 2, 10, 'SP10'), (2, '水杯', '', '个', 1, 5, ''), "
                "(3, '雨伞', '', '把', 0, 20, ''), (4, '扇子', '', '把', -1, 3, '')");
    // The bill preselects this staff code when it opens.
    dm->LoginStaffCode = "YWY1";
}

// Reads xuqiu, the remaining points that the bill shows and changes. It is not jifen, the
// accumulated total.
double points(const QString& member) {
    return memberValue(member, "xuqiu").toDouble();
}

// Stock left of a gift row, read straight from jfsp, so a redemption's effect can be checked
// without the window.
double giftStock(int id) {
    return dm->Scalar("select shuliang from jfsp where id = ?", {id}).toDouble();
}

// Opens the window as its opener does and runs `steps` in it.
template <class F> void inWindow(TestHome& home, const QString& form, F steps) {
    // Stays false if the form never opened, so a missing window fails with its name instead of
    // passing silently.
    bool ran = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        steps(d);
        ran = true;
        // The handler's return value is what the modal run ends with. A dialog still showing after
        // the steps is closed as Rejected. One that closed itself keeps the result it closed with.
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    // Runs the form modally. The handler registered above is the only way the steps run inside it.
    Windows::open(form);
    QVERIFY2(ran, qPrintable(form + " did not open"));
}

// The next opening of a list picks the row whose `field` holds `value` with Enter.
void answerList(TestHome& home, const QString& form, const QString& field, const QVariant& value) {
    // Registers the answer before the opener runs, because the list opens modally from inside the
    // bill and the test has no other hook into it.
    home.prompts.onDialog(form, [field, value](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // QVERIFY returns from the function it sits in. Wrapping it in an immediately called void
        // lambda lets a failed locate report the value while the handler still returns an int.
        [&] { QVERIFY2(grid->locate(field, value), qPrintable(value.toString())); }();
        User::key(grid, Qt::Key_Return);
        // Enter on a row picks it and closes the list. If the list is still visible, it is closed
        // as Rejected so the opener regains control.
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
}

void findByCard(QDialog* bill, const QString& card) {
    // RzEdit2 is the card-number search box. Enter starts the lookup. After a hit the box is
    // emptied; after an unknown card the text is kept.
    QWidget* edit = User::control(bill, "RzEdit2");
    User::typeKeys(edit, card);
    User::key(edit, Qt::Key_Return);
}

void subtract(QDialog* bill) {
    // Item1 of the direction group is 减少; Item0 is 增加. Without this call the bill adds points.
    User::check(User::control(bill, "RzRadioGroup1"), "Item1", true);
}

QStringList gifts(QDialog* list) {
    auto* grid = list->findChild<DataGrid*>("DBGridEh1");
    // Loads every row first, so the count below covers the whole list and not just the rows
    // fetched so far.
    grid->fetchAll();
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        out << grid->value(r, "mingcheng").toString() + "|" + grid->value(r, "shuliang").toString();
    // Sorted so the comparison does not depend on the grid's order. Each entry is "name|stock".
    out.sort();
    return out;
}
} // namespace

// Each slot builds its own TestHome and calls shop() before it drives the bill, the gift list or
// the points list.
class TestPoints : public QObject {
    Q_OBJECT
  private slots:
    void subtractingExactlyTheRemainingPoints();
    void pointsBeyondTheBoundRefused();
    void pointsAddUpAtFourDecimals_data();
    void pointsAddUpAtFourDecimals();
    void addingPoints();
    void refusals_data();
    void refusals();
    void giftWithoutGoods();
    void goodsGiftMakesTheGiftWarehouseOnce();
    void giftListRemovesOnlyEmptyGifts();
    void giftListFromTheBillKeepsItsRight();
    void pointsListOfAllOrOneMember();
};

void TestPoints::subtractingExactlyTheRemainingPoints() {
    TestHome home;
    shop();
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        auto* w = static_cast<Tjf_xs_frm*>(d);
        // The card caption of the shipped settings.
        QCOMPARE(w->RzLabel1->text(), QString("按会员卡号查找客户"));
        // The staff caption shows the login's staff name, taken from LoginStaffCode.
        QCOMPARE(w->ywybh->text(), QString("张三"));
        findByCard(d, "C1");
        QCOMPARE(w->kh->text(), QString("甲"));
        QCOMPARE(Picker::code(w->kh), QString("KH1"));
        // The caption carries the remaining points, 30, not the accumulated 100.
        QCOMPARE(w->RzLabel2->text(), QString("剩余积分：30"));
        QCOMPARE(w->cardkind->text(), CardKind1);
        // The card number sits in the card kind's tooltip, while the edit it was typed into is
        // cleared.
        QCOMPARE(w->cardkind->toolTip(), QString("C1"));
        QVERIFY(w->RzEdit2->text().isEmpty());
        subtract(d);
        User::type(d, "RzEdit1", "31");
        User::click(d, "RzBitBtn1");
        // 31 against 30 remaining is refused, and the bill stays open for correction.
        QCOMPARE(home.prompts.lastText(), QString("客户积分不足，不能进行减去积分操作"));
        QVERIFY(d->isVisible());
        // Exactly the 30 left is accepted: the check allows reaching zero.
        User::type(d, "RzEdit1", "30");
        User::paste(User::control(d, "RzEdit5"), "手工调整");
        User::paste(User::control(d, "RzEdit6"), "年终");
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
        // A successful save closes the bill.
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(points("KH1"), 0.0);
    QCOMPARE(memberValue("KH1", "jifen").toDouble(), 100.0); // accumulated points stay
    // The journal row records the change as signed points: -30 with 减少. The bill-number and gift
    // fields stay empty because no gift was taken.
    QSqlQuery q =
        dm->OpenSQL("select khbianhao, ywybianhao, rq, jf, shiyou, bz, zj, djh, jfsp, cardno, cardkind "
                    "from jfmx");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("KH1"));
    QCOMPARE(q.value(1).toString(), QString("YWY1"));
    // Date of the fixed clock, not of the real day.
    QCOMPARE(q.value(2).toString(), QString("2024-06-12"));
    QCOMPARE(q.value(3).toDouble(), -30.0);
    QCOMPARE(q.value(4).toString(), QString("手工调整"));
    QCOMPARE(q.value(5).toString(), QString("年终"));
    QCOMPARE(q.value(6).toString(), QString("减少"));
    QCOMPARE(q.value(7).toString(), QString(""));
    QCOMPARE(q.value(8).toString(), QString(""));
    QCOMPARE(q.value(9).toString(), QString("C1"));
    QCOMPARE(q.value(10).toString(), CardKind1);
    QVERIFY(!q.next());

    // One point more than the 0 left.
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        findByCard(d, "C1");
        subtract(d);
        User::type(d, "RzEdit1", "1");
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("客户积分不足，不能进行减去积分操作"));
    });
    // The refused second bill adds no journal row, so the first row is still the only one.
    QCOMPARE(rows("jfmx"), 1);
    QCOMPARE(points("KH1"), 0.0);
}

// Points that would pass what a quantity holds are refused in the bill, which
// stays open; nothing is booked.
void TestPoints::pointsBeyondTheBoundRefused() {
    TestHome home;
    shop();
    // Remaining points set right at the integer part of the bound. Adding 1 gives 10000000000000,
    // which passes 9999999999999.9999 and is refused.
    dm->ExecSQL("update khinfo set xuqiu = 9999999999999 where bianhao = 'KH1'");
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        findByCard(d, "C1");
        // No subtract() call, so this is an addition.
        User::type(d, "RzEdit1", "1");
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("剩余积分将超过数量的上限9999999999999.9999"));
        QVERIFY(d->isVisible());
    });
    QCOMPARE(rows("jfmx"), 0);
    QCOMPARE(points("KH1"), 9999999999999.0);
}

void TestPoints::pointsAddUpAtFourDecimals_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("added"); // through the bill first; empty adds nothing
    QTest::addColumn<QStringList>("journal");
    // 0.7 + 0.1 in plain double arithmetic gives 0.7999999999999999. Going through the bill, the
    // member must end at exactly 0.8, and the journal holds +0.1 then -0.8.
    QTest::newRow("0.7 plus 0.1") << 0.7 << "0.1" << QStringList{"0.1", "-0.8"};
    // Here the residue is already in the row and nothing is added first. The bill must still show
    // 0.8 and let exactly 0.8 be taken.
    QTest::newRow("stored by an older program as 0.7999999999999999")
        << 0.7999999999999999 << "" << QStringList{"-0.8"};
}

// Points add and compare at their four decimals: the 0.8 the bill shows can
// be taken, and nothing is left, not a binary residue.
void TestPoints::pointsAddUpAtFourDecimals() {
    QFETCH(double, stored);
    QFETCH(QString, added);
    QFETCH(QStringList, journal);
    TestHome home;
    shop();
    // Written straight into khinfo, bypassing the bill, so the stored value keeps whatever residue
    // the double carries.
    dm->ExecSQL("update khinfo set xuqiu = ? where bianhao = 'KH1'", {stored});
    if (!added.isEmpty()) {
        inWindow(home, "jf_xs_frm", [&](QDialog* d) {
            findByCard(d, "C1");
            User::type(d, "RzEdit1", added);
            User::click(d, "RzBitBtn1");
        });
        QCOMPARE(memberValue("KH1", "xuqiu").toString(), QString("0.8")); // as stored: no residue
    }
    QString label;
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        findByCard(d, "C1");
        // Captured before subtracting, since the label changes once the bill is saved and closed.
        label = static_cast<Tjf_xs_frm*>(d)->RzLabel2->text();
        subtract(d);
        User::type(d, "RzEdit1", "0.8");
        User::click(d, "RzBitBtn1");
    });
    QCOMPARE(label, QString("剩余积分：0.8"));
    // One 添加成功 per saved bill: two when the 0.1 was added first, one otherwise.
    QCOMPARE(home.prompts.texts(), QStringList(added.isEmpty() ? 1 : 2, "添加成功"));
    // Compared as text, so a leftover such as 1e-16 would fail here.
    QCOMPARE(memberValue("KH1", "xuqiu").toString(), QString("0"));
    QCOMPARE(joinedRows("select jf from jfmx order by id"), journal);
}

void TestPoints::addingPoints() {
    TestHome home;
    shop();
    // Queued answers for the member picker (SpeedButton1) and the staff picker (SpeedButton2).
    // Each answers only the next opening of its list.
    answerList(home, "kh_jiben_frm", "bianhao", "KH2");
    answerList(home, "ywy_jiben_frm1", "bianhao", "YWY2");
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        // An unknown card clears the member and keeps the text for another try.
        findByCard(d, "C9");
        QVERIFY(static_cast<Tjf_xs_frm*>(d)->kh->text().isEmpty());
        QCOMPARE(static_cast<Tjf_xs_frm*>(d)->RzEdit2->text(), QString("C9"));
        User::click(d, "SpeedButton1");
        // The picker replaced the failed card lookup with KH2, whose remaining points are 8.
        QCOMPARE(static_cast<Tjf_xs_frm*>(d)->RzLabel2->text(), QString("剩余积分：8"));
        User::click(d, "SpeedButton2");
        QCOMPARE(static_cast<Tjf_xs_frm*>(d)->ywybh->text(), QString("李四"));
        // Points that are no number: a paste is refused, a lone point is refused at 确定.
        for (const char* pasted : {"1e15", "99999999999999999999", "1e308"}) {
            User::paste(User::control(d, "RzEdit1"), pasted);
            QCOMPARE(static_cast<Tjf_xs_frm*>(d)->RzEdit1->text(), QString());
        }
        // A lone point gets past the edit but fails the number check on save.
        User::type(d, "RzEdit1", ".");
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("请输入正确的积分"));
        User::type(d, "RzEdit1", "12.5");
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
    });
    // 8 + 12.5 = 20.5 remaining. The accumulated 8 is not raised by this addition.
    QCOMPARE(points("KH2"), 20.5);
    QCOMPARE(memberValue("KH2", "jifen").toDouble(), 8.0);
    QSqlQuery q = dm->OpenSQL("select jf, zj, ywybianhao, cardkind from jfmx");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 12.5);
    QCOMPARE(q.value(1).toString(), QString("增加"));
    // The journal takes the staff picked in the bill, not the login's own.
    QCOMPARE(q.value(2).toString(), QString("YWY2"));
    QCOMPARE(q.value(3).toString(), CardKind2);
}

// Each row is a bill handed straight to Points::save with the refusal text it must return. Gift 0
// names no gift: the unknown gift 9 is the row that reports a missing gift.
void TestPoints::refusals_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("staff");
    QTest::addColumn<bool>("take");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("gift");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no member") << ""
                               << "YWY1" << false << "5" << 0 << "请选择客户";
    QTest::newRow("no staff") << "KH1"
                              << "" << false << "5" << 0 << "请选择经办人";
    QTest::newRow("negative points") << "KH1"
                                     << "YWY1" << false << "-5" << 0 << "积分不能为负数";
    QTest::newRow("negative to take") << "KH1"
                                      << "YWY1" << true << "-5" << 0 << "积分不能为负数";
    // Each of these texts gets the same refusal as any other input that is no number.
    for (const char* typed : {"nan", "1e308", "1,000", "12a", "inf"})
        QTest::newRow(qPrintable(QString("not a number: ") + typed))
            << "KH1"
            << "YWY1" << false << typed << 0 << "请输入正确的积分";
    // Gift 2 on an addition: a gift may only take points away.
    QTest::newRow("gift with 增加") << "KH1"
                                    << "YWY1" << false << "5" << 2 << "兑换赠品只能减少积分";
    // Gift 3 has 0 in stock and gift 4 has -1. Both get the same shortage refusal.
    QTest::newRow("gift out of stock")
        << "KH1"
        << "YWY1" << true << "20" << 3 << "可兑换积分商品数量不足，请添加兑换商品数量";
    QTest::newRow("gift below 0") << "KH1"
                                  << "YWY1" << true << "3" << 4
                                  << "可兑换积分商品数量不足，请添加兑换商品数量";
    QTest::newRow("gift gone") << "KH1"
                               << "YWY1" << true << "3" << 9 << "赠品已不存在";
    QTest::newRow("member gone") << "KH7"
                                 << "YWY1" << false << "3" << 0 << "会员（KH7）已不存在，请重新选择";
    QTest::newRow("staff gone") << "KH1"
                                << "YWY7" << false << "3" << 0 << "员工（YWY7）已不存在，请重新选择";
    // KH2 has 8 points and gift 1 costs 10, so 8 < 10 is refused.
    QTest::newRow("gift dearer than the points")
        << "KH2"
        << "YWY1" << true << "10" << 1 << "客户积分不足，不能进行减去积分操作";
    // Typed 0, but the bill charges the gift's own 10 points, so KH2's 8 is still short.
    QTest::newRow("a gift costs its own points, not the typed ones")
        << "KH2"
        << "YWY1" << true << "0" << 1 << "客户积分不足，不能进行减去积分操作";
}

void TestPoints::refusals() {
    QFETCH(QString, member);
    QFETCH(QString, staff);
    QFETCH(bool, take);
    QFETCH(QString, typed);
    QFETCH(int, gift);
    QFETCH(QString, refusal);
    TestHome home;
    shop();
    // Fills the bill directly, with no window. save returns the refusal text, or an empty string
    // when the bill was booked.
    Points::Bill b;
    b.member = member;
    b.staff = staff;
    b.subtract = take;
    b.pointsText = typed;
    b.day = Day;
    b.gift = gift;
    QCOMPARE(Points::save(b), refusal);
    QCOMPARE(rows("jfmx"), 0);
    QCOMPARE(points("KH1"), 30.0);
    QCOMPARE(points("KH2"), 8.0);
    // Stock total of the four gifts, 2 + 1 + 0 + (-1) = 2, shows that no refusal touched any gift.
    QCOMPARE(dm->Scalar("select sum(shuliang) from jfsp").toDouble(), 2.0);
    // No sale line either, so no refusal reached the goods path.
    QCOMPARE(rows("yewuc"), 0);
}

void TestPoints::giftWithoutGoods() {
    TestHome home;
    shop();
    // Stays -1 if the gift list never opened. Becomes 1 only when the empty gift was refused and
    // the list stayed open.
    int shownEmpty = -1;
    // The gift list: 雨伞 has none left and stays open; 水杯 is taken.
    home.prompts.onDialog("jifen_sp_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->locate("id", 3);
        User::key(grid, Qt::Key_Return);
        shownEmpty =
            home.prompts.lastText() == "可兑换积分商品数量不足，请添加兑换商品数量" && d->isVisible();
        grid->locate("id", 2);
        User::key(grid, Qt::Key_Return);
        // Picking gift 2 closed the list, so its own result is returned.
        return d->result();
    });
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        auto* w = static_cast<Tjf_xs_frm*>(d);
        findByCard(d, "C2");
        // The gift can only be set through the gift picker behind SpeedButton3, not typed.
        QVERIFY(w->jfsp->isReadOnly());
        User::click(d, "SpeedButton3");
        QCOMPARE(shownEmpty, 1);
        QCOMPARE(w->jfsp->text(), QString("水杯"));
        QCOMPARE(w->RzEdit1->text(), QString("5"));
        QVERIFY(w->RzEdit1->isReadOnly()); // the gift's points are what it costs
        QCOMPARE(w->RzEdit5->text(), QString("兑换商品"));
        // Choosing a gift switches the direction to 减少 (index 1) by itself.
        QCOMPARE(w->RzRadioGroup1->itemIndex(), 1);
        // Switching back to 增加 with a gift is refused.
        User::check(User::control(d, "RzRadioGroup1"), "Item0", true);
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("兑换赠品只能减少积分"));
        subtract(d);
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
    });
    // 8 - 5 = 3, the gift's points, with nothing typed.
    QCOMPARE(points("KH2"), 3.0);
    // Stock 1 - 1 = 0.
    QCOMPARE(giftStock(2), 0.0);
    QCOMPARE(dm->Scalar("select jfsp from jfmx").toString(), QString("水杯"));
    QCOMPARE(dm->Scalar("select shiyou from jfmx").toString(), QString("兑换商品"));
    // A gift without goods writes no sale line and creates no warehouse.
    QCOMPARE(rows("yewuc"), 0);
    QCOMPARE(rows("ck"), 0);
}

void TestPoints::goodsGiftMakesTheGiftWarehouseOnce() {
    TestHome home;
    shop();
    // An ordinary warehouse holding 4 of SP10, so the test can show that a redemption leaves
    // existing stock and warehouse lists alone.
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 4, 'CK1')");
    answerList(home, "jifen_sp_frm", "id", 1);
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        findByCard(d, "C1");
        User::click(d, "SpeedButton3");
        // Saved without typing points, because the picked gift already filled them.
        User::click(d, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
    });
    // coalesce turns a NULL contact into the text 'null'. Expecting '' below means the column is
    // stored as an empty string, not as NULL.
    QSqlQuery ck = dm->OpenSQL("select bianhao, zbianhao, pinyin, sfmr, coalesce(lianxiren, 'null') from ck "
                               "where mingcheng = '赠品仓库'");
    QVERIFY(ck.next());
    const QString gift = ck.value(0).toString();
    // The generated code is CK followed by digits, and the sale line must point at it.
    QVERIFY2(QRegularExpression("^CK\\d+$").match(gift).hasMatch(), qPrintable(gift));
    QCOMPARE(ck.value(1).toString(), QString("系统添加"));
    QCOMPARE(ck.value(2).toString(), QString("zpck"));
    QCOMPARE(ck.value(3).toString(), QString("否"));
    QCOMPARE(ck.value(4).toString(), QString(""));
    QVERIFY(!ck.next());
    // The sale line is priced 0 with discount 1 and amount 0. Its average price of 32 comes from
    // SP10, and the flag 积分兑换 marks it as a redemption.
    QSqlQuery line = dm->OpenSQL("select liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                                 "ywybianhao, khbianhao, avgprice, sfpf, xsrq, tcds from yewuc");
    QVERIFY(line.next());
    const QString first = line.value(0).toString();
    QVERIFY2(first.startsWith("ZS"), qPrintable(first));
    QCOMPARE(line.value(1).toString(), QString("SP10"));
    QCOMPARE(line.value(2).toString(), gift);
    QCOMPARE(line.value(3).toDouble(), 0.0);
    QCOMPARE(line.value(4).toDouble(), 1.0);
    QCOMPARE(line.value(5).toDouble(), 1.0);
    QCOMPARE(line.value(6).toDouble(), 0.0);
    QCOMPARE(line.value(7).toString(), QString("YWY1"));
    QCOMPARE(line.value(8).toString(), QString("KH1"));
    QCOMPARE(line.value(9).toDouble(), 32.0);
    QCOMPARE(line.value(10).toString(), QString("积分兑换"));
    QCOMPARE(line.value(11).toString(), QString("2024-06-12"));
    QCOMPARE(line.value(12).toDouble(), 0.0);
    QCOMPARE(rows("yewuzhu"), 0); // a line without a head

    // The second redemption reuses the warehouse; it costs the gift's 10 points
    // whatever was typed.
    Points::Bill b{"KH1", "YWY2", true, "0", "兑换商品", {}, Day, 1};
    QCOMPARE(Points::save(b), QString());
    // Still one gift warehouse: the second bill reuses it instead of creating another.
    QCOMPARE(rows("ck", "mingcheng = '赠品仓库'"), 1);
    QCOMPARE(rows("yewuc", "ckbianhao = ?", {gift}), 2);
    // Each redemption gets its own ZS serial number.
    QCOMPARE(dm->Scalar("select count(distinct liushuihao) from yewuc").toInt(), 2);
    // Stock 2 - 1 - 1 = 0 after two redemptions.
    QCOMPARE(giftStock(1), 0.0);
    // 30 - 10 - 10 = 10: the second bill charged the gift's 10 despite the typed 0.
    QCOMPARE(points("KH1"), 10.0);
    // Stock is not touched by a redemption.
    QCOMPARE(dm->Scalar("select sum(kcshuliang) from kc").toDouble(), 4.0);
    QCOMPARE(rows("kc"), 1);
    // A warehouse chooser still leaves the gift warehouse out.
    QStringList codes, names;
    dm->LoadWarehouseLists(codes, names);
    QCOMPARE(codes, QStringList{"CK1"});
}

void TestPoints::giftListRemovesOnlyEmptyGifts() {
    TestHome home;
    shop();
    int conversions = 0;
    // Counts openings of the dhkc_ck_frm window and closes each one unanswered. The session must
    // open it exactly once.
    home.prompts.onDialog("dhkc_ck_frm", [&](QDialog*) {
        ++conversions;
        return int(QDialog::Rejected);
    });
    inWindow(home, "jifen_sp_frm", [&](QDialog* d) {
        // The list shows every gift, including stock 0 and stock -1.
        QCOMPARE(gifts(d), (QStringList{"扇子|-1", "毛巾|2", "水杯|1", "雨伞|0"}));
        // Nothing is picked without a points bill to take it.
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->locate("id", 1);
        User::key(grid, Qt::Key_Return);
        QVERIFY(d->isVisible());
        // The search text 毛 narrows the list to the one gift whose name matches.
        User::paste(User::control(d, "RzEdit1"), "毛");
        User::click(d, "RzBitBtn1");
        QCOMPARE(gifts(d), QStringList{"毛巾|2"});
        User::click(d, "RzBitBtn2");
        // Asked first, No the default: No keeps every gift.
        home.prompts.answers << ScriptedPrompts::Enter;
        User::click(d, "RzToolButton5");
        QCOMPARE(gifts(d), (QStringList{"扇子|-1", "毛巾|2", "水杯|1", "雨伞|0"}));
        // With Yes, only the stock-0 row 雨伞 goes. 扇子 at -1 stays, so the check is for exactly
        // zero.
        home.prompts.answers << QMessageBox::Yes;
        User::click(d, "RzToolButton5");
        QCOMPARE(gifts(d), (QStringList{"扇子|-1", "毛巾|2", "水杯|1"}));
        User::click(d, "RzToolButton4");
    });
    QCOMPARE(conversions, 1);
    // 4 - 1 = 3 rows left after closing the list.
    QCOMPARE(rows("jfsp"), 3);
    const QString question = "确实要删除库存数量为0的赠品么?";
    QCOMPARE(home.prompts.texts(), (QStringList{question, question}));
    // No is the default button, which is why the Enter answer kept every gift.
    QCOMPARE(home.prompts.shown[0].defaultButton, QMessageBox::No);
}

// A login without the right 赠品信息 reaches the gift list through 兑换商品:
// it may pick a gift, but 去除零库存赠品 is not offered, and every gift stays.
void TestPoints::giftListFromTheBillKeepsItsRight() {
    TestHome home;
    shop();
    // A logpass row with enable 0 takes the right to the gift list's own form away from this
    // login.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, 0)",
                {dm->LoginId, dm->RightId("jifen_sp_frm")});
    // Starts true, so a handler that never ran cannot pass the check below.
    bool offered = true;
    home.prompts.onDialog("jifen_sp_frm", [&](QDialog* d) {
        offered = User::reachable(User::control(d, "RzToolButton5"));
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->locate("id", 2);
        User::key(grid, Qt::Key_Return);
        return d->result();
    });
    inWindow(home, "jf_xs_frm", [&](QDialog* d) {
        User::click(d, "SpeedButton3");
        QCOMPARE(static_cast<Tjf_xs_frm*>(d)->jfsp->text(), QString("水杯"));
    });
    QVERIFY(!offered);
    // All four rows remain and no question was asked: removing empty gifts was never reached.
    QCOMPARE(rows("jfsp"), 4);
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestPoints::pointsListOfAllOrOneMember() {
    TestHome home;
    shop();
    // Bill number and gift are left empty in every inserted journal row.
    const char* insert =
        "insert into jfmx (khbianhao, ywybianhao, rq, jf, shiyou, zj, djh, jfsp, cardno, cardkind) "
        "values (?, ?, ?, ?, ?, ?, '', '', ?, ?)";
    dm->ExecSQL(insert, {"KH1", "YWY1", "2024-06-01", 12.0, "销售", "增加", "C1", CardKind1});
    dm->ExecSQL(insert, {"KH1", "YWY2", "2024-06-10", -5.0, "兑换商品", "减少", "C1", CardKind1});
    dm->ExecSQL(insert, {"KH2", "YWY1", "2024-06-11", 3.0, "活动", "增加", "C2", CardKind2});
    // Older than one month before the fixed day, so only 全部 shows it.
    dm->ExecSQL(insert, {"KH2", "YWY1", "2024-01-02", 100.0, "旧账", "增加", "C2", CardKind2});
    // Rows as member name|points|staff name, kept in grid order so the newest-first order is
    // checked too.
    auto listed = [](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->fetchAll();
        QStringList out;
        for (int r = 0; r < grid->rowCountShown(); ++r)
            out << QStringList{grid->value(r, "khmc").toString(), grid->value(r, "jf").toString(),
                               grid->value(r, "ywymc").toString()}
                       .join('|');
        return out;
    };
    auto footer = [](QDialog* d, const QString& field) {
        return d->findChild<DataGrid*>("DBGridEh1")->footerText(field);
    };
    inWindow(home, "jf_ck_frm", [&](QDialog* d) {
        // One month back to today, newest first.
        QCOMPARE(listed(d), (QStringList{"乙|3|张三", "甲|-5|李四", "甲|12|张三"}));
        QCOMPARE(footer(d, "khmc"), QString("合计："));
        // Footer total of the shown rows: 3 - 5 + 12 = 10. The old 100 is outside the window.
        QCOMPARE(footer(d, "jf"), QString("10"));
        // The search 兑换 matches the reason 兑换商品 of KH1's single redemption row.
        User::paste(User::control(d, "RzEdit1"), "兑换");
        User::key(User::control(d, "RzEdit1"), Qt::Key_Return);
        QCOMPARE(listed(d), QStringList{"甲|-5|李四"});
        User::click(d, "RzBitBtn1"); // 全部: every date, no search
        QCOMPARE(listed(d).size(), 4);
        QVERIFY(static_cast<QLineEdit*>(User::control(d, "RzEdit1"))->text().isEmpty());
    });
    // From the member list: its current member only.
    bool ran = false;
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* list) {
        auto* grid = list->findChild<DataGrid*>("DBGridEh1");
        // Makes KH2 the member list's current row before the points view is asked for.
        grid->locate("bianhao", "KH2");
        // Registered inside the member list's handler, so it is in place when N15 opens the points
        // list from there.
        home.prompts.onDialog("jf_ck_frm", [&](QDialog* d) {
            ran = true;
            // Immediately called lambda, so a failed QCOMPARE leaves only the lambda and the
            // handler still returns an int.
            [&] {
                QCOMPARE(listed(d), QStringList{"乙|3|张三"});
                User::click(d, "RzBitBtn1");
                // 全部 adds KH2's old row of 100 but keeps the list limited to KH2.
                QCOMPARE(listed(d), (QStringList{"乙|3|张三", "乙|100|张三"}));
            }();
            return int(QDialog::Rejected);
        });
        User::trigger(list, "N15"); // 查看积分
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QVERIFY(ran);
    // No message box appeared in either path.
    QVERIFY(home.prompts.shown.isEmpty());
}

QTEST_MAIN(TestPoints)
#include "tst_points.moc"
