// The member business without windows: the editor's save and checks, the
// adviser's referral, delete guards, the card state machine, password and
// card changes, transfers, points clearing and how a member shows in the
// sales windows.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "memberfixture.h"
#include "members/member.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QTest>

// Qt Test runs every private slot as a test function, and a slot ending in _data supplies the rows
// that the slot of the same name without the suffix runs once per row. Every test builds its own
// TestHome, so the khinfo table starts with only the walk-in customer.
class TestMembers : public QObject {
    Q_OBJECT
  private slots:
    void numericColumnsStartAtZero();
    void editorChecks_data();
    void editorChecks();
    void adviserReferral_data();
    void adviserReferral();
    void editKeepsCardAndBalances();
    void deleteGuards_data();
    void deleteGuards();
    void walkInCustomerIsKept();
    void stateMachine_data();
    void stateMachine();
    void passwordChangeKeepsMemberEditable();
    void cardChange();
    void transfer_data();
    void transfer();
    void transferToOwnCard();
    void clearingPoints();
    void presentation_data();
    void presentation();
};

using namespace TestData;

namespace {
// Builds a record that any check accepts unless the caller's values break a rule: name in
// mingcheng, kind in shuihao, card in zbianhao, kehuly set to 使用 and jdrq fixed to 1990-05-01. The
// card defaults to empty for members without a card.
MemberRecord person(const QString& name, const QString& kind, const QString& card = {}) {
    MemberRecord r;
    r.mingcheng = name;
    r.shuihao = kind;
    r.zbianhao = card;
    r.kehuly = "使用";
    r.jdrq = QDate(1990, 5, 1);
    return r;
}

// Saves through Members::save the way the editor does. Id 0 means a new member. Any other id reads
// that khinfo row first, and that row is handed to save as the stored state. On success it returns
// the member code that save wrote into code. On failure it returns the refusal with a "refused: "
// prefix, so one QCOMPARE checks either outcome. For example, a refusal X comes back as "refused:
// X".
QString saved(const MemberRecord& r, int id = 0) {
    QString code;
    // A new member has no stored row, so an empty QSqlRecord stands in for it.
    const QSqlRecord read = id == 0 ? QSqlRecord() : RecordEdit::read("khinfo", "id", id);
    const QString refusal = Members::save(r, id, read, &code);
    return refusal.isEmpty() ? code : "refused: " + refusal;
}

} // namespace

// A raw insert that names only bianhao and mingcheng must leave each listed numeric column
// non-null and equal to zero. QVERIFY2 names the failing column in the message.
void TestMembers::numericColumnsStartAtZero() {
    TestHome home;
    dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values ('KH1', '甲')");
    for (const char* column : {"xuqiu", "yucunje", "qiankuanje", "jifen", "jiesuanje", "kaihuhang"}) {
        const QVariant v = memberValue("KH1", column);
        QVERIFY2(!v.isNull(), column);
        QCOMPARE(v.toDouble(), 0.0);
    }
}

void TestMembers::editorChecks_data() {
    // The kind is an index from 1 to 3 into CardKind1..CardKind3, read through kinds[kind - 1] in
    // editorChecks.
    QTest::addColumn<int>("kind"); // 1..3
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("refusal");
    // A name of blanks only is refused as no name, so the name is trimmed before the check.
    QTest::newRow("no name") << 3 << " "
                             << ""
                             << ""
                             << ""
                             << ""
                             << "会员姓名为必填项";
    QTest::newRow("count card without package") << 2 << "乙"
                                                << "C9"
                                                << ""
                                                << ""
                                                << ""
                                                << "计次卡客户，计次类型必须填写";
    // A card number of blanks only counts as no number for a card kind.
    QTest::newRow("card kind without number") << 1 << "乙"
                                              << " "
                                              << ""
                                              << ""
                                              << ""
                                              << "有卡客户，必须输入卡号";
    QTest::newRow("passwords differ") << 1 << "乙"
                                      << "C9"
                                      << ""
                                      << "12"
                                      << "13"
                                      << "两次输入密码不相同，请重新输入";
    // "12 " and " 12" are equal once trimmed, so there is no refusal, and both are stored without
    // their blanks.
    QTest::newRow("blanks around the password") << 1 << "乙"
                                                << "C9"
                                                << ""
                                                << "12 "
                                                << " 12"
                                                << "";
    // C1 belongs to KHA, which editorChecks adds before it saves.
    QTest::newRow("card held by another") << 1 << "乙"
                                          << "C1"
                                          << ""
                                          << ""
                                          << ""
                                          << "卡号不能重复，请重新填写";
    // The duplicate check still runs for a count card that has its package filled in.
    QTest::newRow("count card held by another") << 2 << "乙"
                                                << "C1"
                                                << "十次"
                                                << ""
                                                << ""
                                                << "卡号不能重复，请重新填写";
    // KHB already has an empty card number, yet a second member without a card is accepted. Empty
    // numbers are never compared for duplicates.
    QTest::newRow("second member without a card") << 3 << "乙"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "";
}

// For each row, the pure check and the save must give the same refusal. Then the row count and the
// stored password fields are checked.
void TestMembers::editorChecks() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, card);
    QFETCH(QString, package);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, refusal);
    TestHome home;
    // Codes a new member never gets.
    addMember({"KHA", "C1", "甲", CardKind1});
    addMember({"KHB", "", "丙", CardKind3});
    const QString kinds[] = {CardKind1, CardKind2, CardKind3};
    MemberRecord r = person(name, kinds[kind - 1], card);
    r.numcountkind = package;
    r.yinyangzh = password;
    r.zhulxr = confirmation;
    // Members::check alone must return exactly the text that the save refuses with.
    QCOMPARE(Members::check(r), refusal);
    const QString result = saved(r);
    // Example of the count: the walk-in customer plus KHA and KHB make 3 rows, and an accepted new
    // member makes 4.
    QCOMPARE(rows("khinfo"), refusal.isEmpty() ? 4 : 3); // with the walk-in customer
    if (!refusal.isEmpty()) {
        QCOMPARE(result, "refused: " + refusal);
        return;
    }
    // Stored trimmed, so every later comparison agrees.
    QCOMPARE(memberValue(result, "yinyangzh").toString(), password.trimmed());
    QCOMPARE(memberValue(result, "zhulxr").toString(), confirmation.trimmed());
}

// A referral is recorded only for a member with a card (kinds 1 and 2) who also has an adviser. A
// member without a card, or without an adviser, gets none.
void TestMembers::adviserReferral_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("adviser");
    QTest::addColumn<int>("referrals");
    QTest::newRow("stored-value card") << 1 << "YWY7" << 1;
    QTest::newRow("count card") << 2 << "YWY7" << 1;
    QTest::newRow("no card") << 3 << "YWY7" << 0;
    QTest::newRow("no adviser") << 1 << "" << 0;
}

void TestMembers::adviserReferral() {
    QFETCH(int, kind);
    QFETCH(QString, adviser);
    QFETCH(int, referrals);
    TestHome home;
    // The clock is fixed so the riqi column can be compared with 2024-06-03.
    Clock::setFixed(QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
    // The value 5 written under ywytc/introduce comes back as ncount 5.0 in the referral row.
    dm->RzRegIniFile1.writeString("ywytc", "introduce", "5");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '小王')");
    // Kind 2 needs an existing package, so 十次 must be in numcountrule before the save.
    dm->ExecSQL("insert into numcountrule (rulemc, fjine, ocount) values ('十次', 100, 10)");
    const QString kinds[] = {CardKind1, CardKind2, CardKind3};
    MemberRecord r = person("甲", kinds[kind - 1], "C1");
    // Every kind gets the package, but only the count card needs one to pass the check.
    r.numcountkind = "十次";
    r.jbywyxm = adviser;
    const QString code = saved(r);
    // New codes start with KH, and the save succeeds in every row, including the rows where no
    // referral is written.
    QVERIFY(code.startsWith("KH"));
    QCOMPARE(rows("introducemember"), referrals);
    if (referrals == 0) return;
    QSqlQuery q =
        dm->OpenSQL("select hymc, hycard, hykind, riqi, ncount, ywy, kind, contmoney from introducemember");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("甲"));
    QCOMPARE(q.value(1).toString(), QString("C1"));
    QCOMPARE(q.value(2).toString(), kinds[kind - 1]);
    QCOMPARE(q.value(3).toString(), QString("2024-06-03"));
    // ncount is the configured 5 from the ini file, not a count of members.
    QCOMPARE(q.value(4).toDouble(), 5.0);
    QCOMPARE(q.value(5).toString(), QString("YWY7"));
    QCOMPARE(q.value(6).toString(), QString("业务员介绍客户"));
    // No money is booked with a referral: contmoney stays 0.
    QCOMPARE(q.value(7).toDouble(), 0.0);
}

// The record asks for a new kind, card, stored value, xuqiu, jifen and level. The saved row keeps
// all of these from the stored member (150, 30, 80, 金卡), while name, password, kehuly and shouji
// come from the record.
void TestMembers::editKeepsCardAndBalances() {
    TestHome home;
    // In order, these are stored value 150, uses 0, xuqiu 30, jifen 80 and level 金卡, as the
    // compares below read them back.
    addMember({"KH1", "C1", "甲", CardKind1, "挂失", "9", 150, 0, 30, 80, "金卡"});
    dm->ExecSQL("insert into numcountrule (rulemc, fjine, ocount) values ('十次', 100, 10)");
    const int id = dm->Scalar("select id from khinfo where bianhao = 'KH1'").toInt();
    MemberRecord r = person("甲乙", CardKind2, "C7");
    r.numcountkind = "十次";
    r.yucunje = Currency::fromInt(999);
    r.xuqiu = r.jifen = 999;
    r.zhuangtai = "银卡";
    // The padded password is stored trimmed as 77.
    r.yinyangzh = r.zhulxr = " 77 ";
    r.kehuly = "使用";
    r.shouji = "1390";
    // Saving an existing id returns that member's own code. No new code is drawn.
    QCOMPARE(saved(r, id), QString("KH1"));
    QSqlQuery q =
        dm->OpenSQL("select mingcheng, shuihao, zbianhao, yucunje, xuqiu, jifen, zhuangtai, yinyangzh, "
                    "kehuly, shouji from khinfo where bianhao = 'KH1'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("甲乙"));
    // The kind stays CardKind1 although the record asks for CardKind2, and the card stays C1
    // instead of C7.
    QCOMPARE(q.value(1).toString(), CardKind1);
    QCOMPARE(q.value(2).toString(), QString("C1"));
    QCOMPARE(q.value(3).toDouble(), 150.0);
    QCOMPARE(q.value(4).toDouble(), 30.0);
    QCOMPARE(q.value(5).toDouble(), 80.0);
    QCOMPARE(q.value(6).toString(), QString("金卡"));
    QCOMPARE(q.value(7).toString(), QString("77"));
    // kehuly is taken from the record: the stored 挂失 becomes 使用.
    QCOMPARE(q.value(8).toString(), QString("使用"));
    QCOMPARE(q.value(9).toString(), QString("1390"));
}

// use is an extra SQL statement run before the delete. balance and uses are put on KH1's card.
void TestMembers::deleteGuards_data() {
    QTest::addColumn<QString>("use");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("uses");
    QTest::addColumn<QString>("refusal");
    // A yewuc row whose khbianhao is KH1 counts as a link and blocks the delete.
    QTest::newRow("sales line") << "insert into yewuc (liushuihao, khbianhao) values ('XS1', 'KH1')" << 0.0
                                << 0.0 << "此客户有相关连接，不能删除";
    // Even 0.5 left on the card refuses the delete, and so does any count of uses left.
    QTest::newRow("stored value left") << "" << 0.5 << 0.0 << "该会员卡内还有余额或次数，请先退卡";
    QTest::newRow("uses left") << "" << 0.0 << 2.0 << "该会员卡内还有余额或次数，请先退卡";
    // A hycz row alone does not block the delete once the card holds nothing.
    QTest::newRow("only history, empty card")
        << "insert into hycz (mingcheng, hycard, sfmoney) values ('KH1', 'C1', 100)" << 0.0 << 0.0 << "";
}

// The refusal is checked twice: through Members::deleteRefusal, and through RecordEdit::remove
// with Members::deletion, which throws RecordEdit::Refused and leaves the row in place.
void TestMembers::deleteGuards() {
    QFETCH(QString, use);
    QFETCH(double, balance);
    QFETCH(double, uses);
    QFETCH(QString, refusal);
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", balance, uses});
    if (!use.isEmpty()) dm->ExecSQL(use);
    QCOMPARE(Members::deleteRefusal("KH1"), refusal);
    const int id = dm->Scalar("select id from khinfo where bianhao = 'KH1'").toInt();
    if (refusal.isEmpty()) {
        RecordEdit::remove(Members::deletion(), id);
        QCOMPARE(rows("khinfo", "bianhao = 'KH1'"), 0);
    } else {
        // The guard is enforced at the RecordEdit layer, not only in the list window.
        QVERIFY_THROWS_EXCEPTION(RecordEdit::Refused, RecordEdit::remove(Members::deletion(), id));
        QCOMPARE(rows("khinfo", "bianhao = 'KH1'"), 1);
    }
}

// The default customer's code points at the row named 散客. Its delete button in the list shows the
// refusal, and RecordEdit::remove also refuses it.
void TestMembers::walkInCustomerIsKept() {
    TestHome home;
    const QString walkIn = Members::defaultCustomer();
    QCOMPARE(dm->Scalar("select mingcheng from khinfo where bianhao = ?", {walkIn}).toString(),
             QString("散客"));
    bool located = false;
    // The handler runs while the list is open. It selects the walk-in customer, presses delete,
    // then closes the list with Rejected.
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        located = d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", walkIn);
        User::click(d, "RzToolButton2");
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QVERIFY(located);
    QCOMPARE(home.prompts.texts(), QStringList{"pos销售以此客户为默认客户，不能删除"});
    // The walk-in customer is the only row in a fresh TestHome, so one row left means nothing was
    // deleted.
    QCOMPARE(rows("khinfo"), 1);
    const int id = dm->Scalar("select id from khinfo").toInt();
    QVERIFY_THROWS_EXCEPTION(RecordEdit::Refused, RecordEdit::remove(Members::deletion(), id));
    QCOMPARE(rows("khinfo"), 1);
}

// Each row gives an operation, a kind index, the state before, the expected refusal and the kehuly
// expected after. On a refusal, after equals the state before.
void TestMembers::stateMachine_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("after");
    using Op = Members::CardOp;
    struct Row {
        const char* name;
        Op op;
        int kind;
        const char* state;
        QString refusal;
        const char* after;
    };
    // Read down the table: a member without a card is refused for every operation; a stopped card
    // refuses stop, lose and release; a lost card must be released instead of enabled; and an
    // empty state is enabled like a stopped one.
    const Row table[] = {
        {"stop in use", Op::Stop, 1, "使用", "", "停用"},
        {"stop lost", Op::Stop, 2, "挂失", "", "停用"},
        {"stop stopped", Op::Stop, 1, "停用", "该会员卡已停用", "停用"},
        {"stop no card", Op::Stop, 3, "使用", "无卡客户不能进行会员卡的停用操作", "使用"},
        {"enable stopped", Op::Enable, 1, "停用", "", "使用"},
        {"enable lost", Op::Enable, 1, "挂失", "该会员卡已挂失，应进行解除挂失操作", "挂失"},
        {"enable in use", Op::Enable, 2, "使用", "该会员卡已启用", "使用"},
        {"enable empty state", Op::Enable, 1, "", "", "使用"},
        {"enable no card", Op::Enable, 3, "使用", "无卡客户不能进行会员卡的启用操作", "使用"},
        {"lose in use", Op::Lose, 1, "使用", "", "挂失"},
        {"lose stopped", Op::Lose, 1, "停用", "该会员卡已停用", "停用"},
        {"lose lost", Op::Lose, 2, "挂失", "该会员卡已挂失", "挂失"},
        {"lose no card", Op::Lose, 3, "使用", "无卡客户不能进行挂失", "使用"},
        {"release lost", Op::Release, 1, "挂失", "", "使用"},
        {"release stopped", Op::Release, 1, "停用", "该会员卡已停用", "停用"},
        {"release in use", Op::Release, 2, "使用", "该会员卡已解除挂失", "使用"},
        {"release no card", Op::Release, 3, "使用", "无卡客户不能进行挂失", "使用"},
    };
    // QTest columns hold int, so each CardOp is cast to int here and cast back in stateMachine.
    for (const Row& r : table)
        QTest::newRow(r.name) << int(r.op) << r.kind << r.state << r.refusal << r.after;
}

// The pure check and changeState must agree. Only an accepted change writes one cardstate row: lx
// and other2 hold the operation text, other1 the old state, jine 0, and beizhu the last argument.
void TestMembers::stateMachine() {
    QFETCH(int, op);
    QFETCH(int, kind);
    QFETCH(QString, state);
    QFETCH(QString, refusal);
    QFETCH(QString, after);
    TestHome home;
    const QString kinds[] = {CardKind1, CardKind2, CardKind3};
    // A member without a card (kind 3) is stored with no card number.
    addMember({"KH1", kind == 3 ? "" : "C1", "甲", kinds[kind - 1], state});
    const auto cardOp = Members::CardOp(op);
    QCOMPARE(Members::stateRefusal(cardOp, kinds[kind - 1], state), refusal);
    QCOMPARE(Members::changeState("KH1", cardOp, QDate(2024, 6, 3), ""), refusal);
    QCOMPARE(memberValue("KH1", "kehuly").toString(), after);
    // A refused operation writes no journal row, and an accepted one writes exactly one.
    QCOMPARE(rows("cardstate"), refusal.isEmpty() ? 1 : 0);
    if (!refusal.isEmpty()) return;
    QSqlQuery q =
        dm->OpenSQL("select lx, hycard, other1, other2, jine, khbh, riqi, beizhu, cardkind from cardstate");
    QVERIFY(q.next());
    const QString text = Members::operationText(cardOp);
    QCOMPARE(q.value(0).toString(), text);
    QCOMPARE(q.value(1).toString(), QString("C1"));
    QCOMPARE(q.value(2).toString(), state);
    QCOMPARE(q.value(3).toString(), text);
    QCOMPARE(q.value(4).toDouble(), 0.0);
    QCOMPARE(q.value(5).toString(), QString("KH1"));
    QCOMPARE(q.value(6).toString(), QString("2024-06-03"));
    // beizhu is the empty fourth argument passed to changeState.
    QCOMPARE(q.value(7).toString(), QString());
    QCOMPARE(q.value(8).toString(), kinds[kind - 1]);
}

// changePassword writes the trimmed new password into both yinyangzh and zhulxr. Because the
// editor refuses two passwords that differ, keeping them equal lets the member be saved in the
// editor later.
void TestMembers::passwordChangeKeepsMemberEditable() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "old"});
    QCOMPARE(Members::changePassword("KH1", "old", " new ", QDate(2024, 6, 3)), QString());
    QCOMPARE(memberValue("KH1", "yinyangzh").toString(), QString("new"));
    QCOMPARE(memberValue("KH1", "zhulxr").toString(), QString("new"));
    // The journal keeps the old password in other1 and the new one in other2.
    QSqlQuery q = dm->OpenSQL("select lx, other1, other2 from cardstate");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("修改会员卡密码"));
    QCOMPARE(q.value(1).toString(), QString("old"));
    QCOMPARE(q.value(2).toString(), QString("new"));
    // passwordMatches accepts "new " against the stored "new", so input is compared trimmed.
    QVERIFY(Members::passwordMatches(memberValue("KH1", "yinyangzh").toString(), "new "));
    addMember({"KH2", "", "乙", CardKind3});
    // A member without a card is refused a password change.
    QCOMPARE(Members::changePassword("KH2", "", "1", QDate(2024, 6, 3)), QString("无卡客户不能进修改密码"));
}

// Three refusals come first and write nothing. Then an accepted change moves KH1 to card C9 and
// writes two cardstate rows.
void TestMembers::cardChange() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind2, "使用", "old"});
    addMember({"KH2", "C2", "乙", CardKind1});
    addMember({"KH3", "", "丙", CardKind3});
    const QDate day(2024, 6, 3);
    // Blanks only count as no card number.
    QCOMPARE(Members::changeCard("KH1", "old", "  ", "p", day), QString("有卡客户，必须输入卡号"));
    // C2 already belongs to KH2.
    QCOMPARE(Members::changeCard("KH1", "old", "C2", "p", day), QString("卡号不能重复，请重新填写"));
    QCOMPARE(Members::changeCard("KH3", "", "C9", "p", day), QString("该客户为无卡客户不能换卡"));
    QCOMPARE(rows("cardstate"), 0);
    // The new password " p " is stored trimmed, in both password columns.
    QCOMPARE(Members::changeCard("KH1", "old", "C9", " p ", day), QString());
    QCOMPARE(memberValue("KH1", "zbianhao").toString(), QString("C9"));
    QCOMPARE(memberValue("KH1", "yinyangzh").toString(), QString("p"));
    QCOMPARE(memberValue("KH1", "zhulxr").toString(), QString("p"));
    QSqlQuery q =
        dm->OpenSQL("select lx, hycard, other1, other2, beizhu, cardkind, riqi from cardstate order by id");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("会员换卡"));
    // hycard keeps the old number C1, and beizhu carries the new number C9.
    QCOMPARE(q.value(1).toString(), QString("C1"));
    QCOMPARE(q.value(2).toString(), QString("old"));
    QCOMPARE(q.value(3).toString(), QString("p"));
    QCOMPARE(q.value(4).toString(), QString("C9"));
    QCOMPARE(q.value(5).toString(), CardKind2);
    QCOMPARE(q.value(6).toString(), QString("2024-06-03"));
    QVERIFY(q.next()); // the second row holds only the text and the old number
    QCOMPARE(q.value(0).toString(), QString("会员换卡"));
    QCOMPARE(q.value(1).toString(), QString("C1"));
    // The second row leaves other1, beizhu and riqi null.
    QVERIFY(q.value(2).isNull() && q.value(4).isNull() && q.value(6).isNull());
    QVERIFY(!q.next());
}

// In transfer, KH1 holds 150 and KH2 holds 20, and YWY1 exists as staff.
void TestMembers::transfer_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("part") << "100"
                          << "YWY1"
                          << "";
    // An amount equal to the whole balance is accepted.
    QTest::newRow("all") << "150"
                         << "YWY1"
                         << "";
    // 200 is more than KH1's 150, so it is refused.
    QTest::newRow("more than the balance") << "200"
                                           << "YWY1"
                                           << "会员卡内金额不足，不能进行相应的转入";
    QTest::newRow("zero") << "0"
                          << "YWY1"
                          << "转账金额必须是大于0的数字";
    QTest::newRow("negative") << "-5"
                              << "YWY1"
                              << "转账金额必须是大于0的数字";
    // Text that is no number gets the same refusal as zero or a negative amount.
    QTest::newRow("not a number") << "abc"
                                  << "YWY1"
                                  << "转账金额必须是大于0的数字";
    QTest::newRow("no person in charge") << "100"
                                         << ""
                                         << "请填写经办人";
    // Deleted at another PC after it was chosen: named, nothing moves.
    QTest::newRow("person in charge gone") << "100"
                                           << "YWY9"
                                           << "员工（YWY9）已不存在，请重新选择";
}

// On acceptance the amount leaves KH1, reaches KH2, and writes one changehymoney row. On refusal
// the balances stay 150 and 20 and no row is written.
void TestMembers::transfer() {
    QFETCH(QString, amount);
    QFETCH(QString, staff);
    QFETCH(QString, refusal);
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 150});
    addMember({"KH2", "C2", "乙", CardKind1, "使用", "", 20});
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    QCOMPARE(Members::transfer("KH1", "", "KH2", amount, staff, QDate(2024, 6, 3)), refusal);
    // Example: for amount 100, KH1 ends at 50 and KH2 at 120.
    const double moved = refusal.isEmpty() ? amount.toDouble() : 0;
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 150 - moved);
    QCOMPARE(memberValue("KH2", "yucunje").toDouble(), 20 + moved);
    QCOMPARE(rows("changehymoney"), refusal.isEmpty() ? 1 : 0);
    if (!refusal.isEmpty()) return;
    QSqlQuery q = dm->OpenSQL(
        "select fkhmc, fcardno, fjine, tkhmc, tcardno, tjine, jine, ywybh, riqi from changehymoney");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("KH1"));
    QCOMPARE(q.value(1).toString(), QString("C1"));
    // fjine and tjine record the balances before the transfer (150 and 20) in every accepted row,
    // whatever the amount moved.
    QCOMPARE(q.value(2).toDouble(), 150.0);
    QCOMPARE(q.value(3).toString(), QString("KH2"));
    QCOMPARE(q.value(4).toString(), QString("C2"));
    QCOMPARE(q.value(5).toDouble(), 20.0);
    QCOMPARE(q.value(6).toDouble(), moved);
    QCOMPARE(q.value(7).toString(), QString("YWY1"));
    QCOMPARE(q.value(8).toString(), QString("2024-06-03"));
}

// A transfer from KH1 to KH1 is accepted, writes a journal row and leaves the balance at 150. A
// count card is refused as the source and as the target, each with its own text.
void TestMembers::transferToOwnCard() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 150});
    addMember({"KH2", "C2", "乙", CardKind2, "使用", "", 0, 5});
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    QCOMPARE(Members::transfer("KH1", "", "KH1", "40", "YWY1", QDate(2024, 6, 3)), QString());
    QCOMPARE(memberValue("KH1", "yucunje").toDouble(), 150.0);
    QCOMPARE(rows("changehymoney"), 1);
    // Count cards take no part in transfers, either way.
    QCOMPARE(Members::transfer("KH2", "", "KH1", "1", "YWY1", QDate(2024, 6, 3)),
             QString("不是折扣卡客户不能进行转账"));
    // With a count card as the target, the refusal names the kind the target lacks.
    QCOMPARE(Members::transfer("KH1", "", "KH2", "1", "YWY1", QDate(2024, 6, 3)),
             QString("会员卡类型不是 折扣卡，不能进行转账操作"));
    QCOMPARE(rows("changehymoney"), 1);
}

// clearPoints zeroes xuqiu for one member only, and clearAllPoints zeroes it for everyone. jifen
// and the level zhuangtai are never touched.
void TestMembers::clearingPoints() {
    TestHome home;
    addMember({"KH1", "C1", "甲", CardKind1, "使用", "", 0, 0, 30, 80, "金卡"});
    addMember({"KH2", "C2", "乙", CardKind1, "使用", "", 0, 0, 12, 40, "银卡"});
    Members::clearPoints("KH2");
    QCOMPARE(memberValue("KH1", "xuqiu").toDouble(), 30.0);
    QCOMPARE(memberValue("KH2", "xuqiu").toDouble(), 0.0);
    Members::clearAllPoints();
    QCOMPARE(memberValue("KH1", "xuqiu").toDouble(), 0.0);
    QCOMPARE(memberValue("KH1", "jifen").toDouble(), 80.0);
    QCOMPARE(memberValue("KH1", "zhuangtai").toString(), QString("金卡"));
}

// tag is 1 for the value card, 2 for the count card and 0 otherwise. The pay button shows only for
// a value card in use. cardMember holds for a value card in use or lost, but not when stopped.
void TestMembers::presentation_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("payButton");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("cardMember");
    QTest::newRow("value card in use") << "折扣卡"
                                       << "使用" << true << "客户等级为：金卡" << true << 1 << true;
    QTest::newRow("value card lost") << "折扣卡"
                                     << "挂失" << true << "客户等级为：金卡现在为挂失状态" << false << 1
                                     << true;
    QTest::newRow("value card stopped") << "折扣卡"
                                        << "停用" << true << "会员卡已经停用" << false << 1 << false;
    QTest::newRow("count card") << "计次卡"
                                << "使用" << true << "计次卡客户，在此消费会当做无卡客户" << false << 2
                                << false;
    QTest::newRow("no card") << "无卡客户"
                             << "使用" << true << "无卡客户" << false << 0 << false;
    // An unknown kind is not known and gets an empty caption.
    QTest::newRow("unknown kind") << "其它"
                                  << "使用" << false << "" << false << 0 << false;
}

// The level 金卡 passed in appears in the captions for the value card.
void TestMembers::presentation() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(bool, known);
    QFETCH(QString, caption);
    QFETCH(bool, payButton);
    QFETCH(int, tag);
    QFETCH(bool, cardMember);
    TestHome home;
    const Members::CardPresentation p = Members::presentation(kind, state, "金卡");
    QCOMPARE(p.known, known);
    QCOMPARE(p.caption, caption);
    QCOMPARE(p.payButton, payButton);
    QCOMPARE(p.tag, tag);
    QCOMPARE(p.cardMember, cardMember);
}

// QTEST_MAIN supplies main, which creates the application and runs every test slot.
QTEST_MAIN(TestMembers)
#include "tst_members.moc"
