// Every editor writes what its user changed there and nothing else: a stored
// value its controls cannot show exactly (empty behind a combo with a
// default, a date in another spelling, fractions of a fen, a code its list no
// longer offers) stays byte for byte as stored when 确定 is pressed with
// nothing touched; a field changed here is written while another PC's change
// of another field survives.

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/logpass.h"
#include "core/ui/permission.h"
#include "core/ui/windows.h"
#include "masterdata/spcz_caozuo.h"
#include "masterdata/spfl.h"
#include "otherpc.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QTest>

class TestEditors : public QObject {
    Q_OBJECT
  private slots:
    void unchangedSaveKeepsTheRow_data();
    void unchangedSaveKeepsTheRow();
    void memberPhoneBesideALostCard();
    void memberWithAPackageNoLongerListed();
};

namespace {
// The row as the database holds it, each column quoted with its type (Null,
// text and numbers tell apart: NULL, '', 0, 0.0, '0').
QStringList storedRow(const QString& table, qint64 rowid) {
    QStringList columns;
    QSqlQuery info = dm->OpenSQL(QString("pragma table_info(%1)").arg(table));
    while (info.next())
        columns << QString("quote(%1)").arg(info.value(1).toString());
    QSqlQuery q =
        dm->OpenSQL(QString("select %1 from %2 where rowid = ?").arg(columns.join(", "), table), {rowid});
    QStringList out;
    if (q.next())
        for (int i = 0; i < columns.size(); ++i)
            out << q.value(i).toString();
    return out;
}

// Presses 确定 in the editor `form` when it opens, touching nothing; a
// dialog still open afterwards is closed.
void confirmWhenOpen(TestHome& home, const QString& form) {
    home.prompts.onDialog(form, [](QDialog* d) {
        User::click(d, d->findChild<QWidget*>("btnOK") ? "btnOK" : "RzBitBtn1");
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
}

// A master list opened as the program opens it, its row of `code` edited with 修改.
void openFromList(TestHome& home, const QString& list, const QString& code) {
    home.prompts.onDialog(list, [code](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", code);
        User::click(d, "RzToolButton3"); // 修改
        return int(QDialog::Rejected);
    });
    Windows::open(list);
}

// A card rule page of 会员卡设置: its row taken with 修改 and saved with the button 修改.
void saveRulePage(TestHome& home, const QString& tab, const QString& page, qint64 id) {
    home.prompts.onDialog("hycard_frm", [&](QDialog* d) {
        User::chooseTab(d, "RzTabControl1", tab);
        QWidget* p = User::control(d, page);
        p->findChild<DataGrid*>("DBGridEh1")->locate("id", id);
        User::trigger(p, "N2");
        User::click(p, "RzBitBtn3");
        return int(QDialog::Rejected);
    });
    Windows::open("hycard_frm");
}
} // namespace

void TestEditors::unchangedSaveKeepsTheRow_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row"); // the insert of the row edited
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    QTest::newRow("member: no gender, no card state, birthday 1990-1-5")
        << "khcz_caozuo_frm"
        << "khinfo"
        << "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, jdrq) values ('KH1', 'C1', '甲', "
           "'折扣卡', "
           "'1990-1-5')"
        << none;
    QTest::newRow(
        "member: birthday with its time, level not listed, adviser gone, money in fractions of a fen")
        << "khcz_caozuo_frm"
        << "khinfo"
        << "insert into khinfo (bianhao, zbianhao, mingcheng, pinyin, shuihao, kehuly, jdrq, zhuangtai, "
           "jbywyxm, "
           "yucunje, jiesuanje, xuqiu) values ('KH1', 'C1', '甲', 'x', '折扣卡', '使用', '1990-01-05 "
           "08:30:00', "
           "'钻石', 'YWY99', 50.005, 12.3456, 0.57)"
        << none;
    QTest::newRow("member: count card of a package no longer listed, password without confirmation")
        << "khcz_caozuo_frm"
        << "khinfo"
        << "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, numcountkind, yinyangzh, "
           "qiankuanje) values ('KH1', 'C1', '甲', '计次卡', '挂失', '旧套餐', '123', 7)"
        << none;
    QTest::newRow("member: imported without a card kind")
        << "khcz_caozuo_frm"
        << "khinfo"
        << "insert into khinfo (bianhao, zbianhao, mingcheng, yinyangzh, xingbie) values ('KH1', 'C5', '甲', "
           "'9', '')"
        << none;
    QTest::newRow("staff: no start date, gender or on-duty flag")
        << "ywycz_caozuo_frm"
        << "yewuyuan"
        << "insert into yewuyuan (bianhao, mingcheng, yiewufw) values ('YWY1', '李四', '前台')" << none;
    QTest::newRow("staff: start date in another spelling, wage in fractions of a fen")
        << "ywycz_caozuo_frm"
        << "yewuyuan"
        << "insert into yewuyuan (bianhao, mingcheng, pinyin, yiewufw, ruzhiriqi, jbgongzi, sfzaigang) "
           "values "
           "('YWY1', '李四', '', '前台', '2020-3-1', 3000.005, '离职')"
        << none;
    QTest::newRow("supplier: empty creation date, opening balance 50.005, staff gone")
        << "ghs_caozuo_frm"
        << "gy"
        << "insert into gy (bianhao, mingcheng, jdrq, yucunje, jbywyxm) values ('GHS1', '甲', '', 50.005, "
           "'YWY99')"
        << none;
    QTest::newRow("warehouse: no default flag or search code")
        << "ckcz_caozuo_frm"
        << "ck"
        << "insert into ck (bianhao, mingcheng) values ('CK1', '北区')" << none;
    QTest::newRow("warehouse: a name kept for the system")
        << "ckcz_caozuo_frm"
        << "ck"
        << "insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '赠品库存', '是')" << none;
    QTest::newRow("goods: no upper limit, cost or stock flag; price beyond four decimals")
        << "spcz_caozuo_frm"
        << "sp"
        << "insert into sp (bianhao, mingcheng, leixing, spfl, jinjia, lsjia, mc) values ('SP1', '杯子', "
           "'旧类', "
           "'S99', 3.14159, 5.005, 'VIP')"
        << none;
    QTest::newRow("login: staff member gone, a name an older login shares")
        << "logpass_modf_frm"
        << "log"
        << "insert into log (name, memo, ywybianhao) values ('clerk', null, 'YWY99'); "
           "insert into log (name) values ('clerk')"
        << QStringList{"修改成功"};
    QTest::newRow("right: no code, no note") << "permission_modf_frm"
                                             << "pass"
                                             << "insert into pass (pid, name) values (1, '旧权限')" << none;
    QTest::newRow("category: no discount")
        << "spfl_frm"
        << "spfl"
        << "insert into spfl (keyid, parentid, CataName, spzk) values ('S9', null, '饮料', null)" << none;
    // Longer than its edit takes (50 characters).
    const QString longName = QString(30, QChar(0x597D)) + QString(30, QChar(0x5E97));
    QTest::newRow("company: a name longer than its edit, no contact")
        << "Company_frm"
        << "company"
        << "insert into company (userunitname) values ('" + longName + "')" << none;
    QTest::newRow("level discount of a level no longer listed")
        << "spzk_frm"
        << "spdz"
        << "insert into spdz (mc, hydj, dzbl) values ('A', '钻石', 0.85)" << none;
    QTest::newRow("package of a price with a fraction")
        << "numcount_frm"
        << "numcountrule"
        << "insert into numcountrule (rulemc, fjine, ocount) values ('洗车', 99.5, 10)" << none;
    QTest::newRow("level without a recharge ratio")
        << "djjf_frm"
        << "djjf"
        << "insert into djjf (hydj, jfxx, jfsx) values ('白金', 5000, 6000)" << none;
}

void TestEditors::unchangedSaveKeepsTheRow() {
    QFETCH(QString, editor);
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(QStringList, messages);
    TestHome home;
    // The first row inserted is the one edited.
    const QStringList statements = row.split("; ");
    dm->ExecSQL(statements.first());
    const qint64 rowid = dm->Scalar(QString("select max(rowid) from %1").arg(table)).toLongLong();
    for (const QString& statement : statements.mid(1))
        dm->ExecSQL(statement);
    const QStringList before = storedRow(table, rowid);
    QVERIFY(!before.isEmpty());
    confirmWhenOpen(home, editor);
    if (editor == "khcz_caozuo_frm") openFromList(home, "kh_jiben_frm", "KH1");
    if (editor == "ywycz_caozuo_frm") openFromList(home, "ywy_jiben_frm", "YWY1");
    if (editor == "ghs_caozuo_frm") openFromList(home, "ghs_jiben_frm", "GHS1");
    if (editor == "ckcz_caozuo_frm") openFromList(home, "ck_jiben_frm", "CK1");
    if (editor == "spcz_caozuo_frm")
        Windows::open(editor, nullptr, [](QDialog* d) {
            auto* e = static_cast<Tspcz_caozuo_frm*>(d);
            e->EditMode = 1;
            e->GoodsCode = "SP1";
        });
    if (editor == "logpass_modf_frm")
        Windows::open(editor, nullptr,
                      [rowid](QDialog* d) { static_cast<Tlogpass_modf_frm*>(d)->LoadLogin(int(rowid)); });
    if (editor == "permission_modf_frm")
        Windows::open(editor, nullptr,
                      [rowid](QDialog* d) { static_cast<Tpermission_modf_frm*>(d)->LoadRight(int(rowid)); });
    if (editor == "spfl_frm") {
        QString name;
        QVERIFY(Tspfl_frm::edit(nullptr, "S9", name));
    }
    if (editor == "Company_frm") Windows::open(editor);
    if (editor == "spzk_frm") saveRulePage(home, "会员折扣", editor, rowid);
    if (editor == "numcount_frm") saveRulePage(home, "计次卡设置", editor, rowid);
    if (editor == "djjf_frm") saveRulePage(home, "会员等级", editor, rowid);
    QCOMPARE(home.prompts.texts(), messages);
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    QCOMPARE(storedRow(table, rowid), before);
}

namespace {
void addLooseMember() {
    // Written by an import or an older version: no gender, no card state, a
    // birthday in another spelling.
    dm->ExecSQL(
        "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, jdrq, shouji) values ('KH1', 'C1', "
        "'甲', '折扣卡', '1990-1-5', '13900000000')");
}

QStringList member(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        out << dm->Scalar(QString("select quote(%1) from khinfo where bianhao = 'KH1'").arg(c)).toString();
    return out;
}
} // namespace

// The phone changed here while another PC reports the card lost: the new
// phone is saved, the card stays lost, and nothing is refused.
void TestEditors::memberPhoneBesideALostCard() {
    TestHome home;
    addLooseMember();
    home.prompts.onDialog("khcz_caozuo_frm", [](QDialog* d) {
        OtherPc::exec("update khinfo set kehuly = '挂失' where bianhao = 'KH1'");
        User::chooseTab(d, "RzPageControl1", "联系信息");
        User::type(d, "shouji", "13911112222");
        User::click(d, "RzBitBtn1");
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    openFromList(home, "kh_jiben_frm", "KH1");
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(member({"shouji", "kehuly", "xingbie", "jdrq"}),
             (QStringList{"'13911112222'", "'挂失'", "NULL", "'1990-1-5'"}));
}

// A count-card member whose package is no longer offered keeps it through a
// change of the phone; choosing no package for a new count card is refused.
void TestEditors::memberWithAPackageNoLongerListed() {
    TestHome home;
    dm->ExecSQL("insert into numcountrule (rulemc, fjine, ocount) values ('十次', 100, 10)");
    dm->ExecSQL(
        "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, numcountkind) values ('KH1', "
        "'C1', '甲', '计次卡', '使用', '旧套餐')");
    QString shown;
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog* d) {
        shown = d->findChild<QComboBox*>("numcountkind")->currentText();
        User::chooseTab(d, "RzPageControl1", "联系信息");
        User::type(d, "dianhua", "88886666");
        User::click(d, "RzBitBtn1");
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    openFromList(home, "kh_jiben_frm", "KH1");
    QCOMPARE(shown, QString()); // the list cannot show it
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(member({"dianhua", "numcountkind"}), (QStringList{"'88886666'", "'旧套餐'"}));

    // A new count-card member still needs a package.
    home.prompts.onDialog("khcz_caozuo_frm", [](QDialog* d) {
        User::paste(User::control(d, "mingcheng"), "乙");
        User::choose(d, "shuihao", "计次卡");
        User::type(d, "zbianhao", "C2");
        User::click(d, "RzBitBtn1");
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton1"); // 添加
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
    QCOMPARE(home.prompts.texts(), QStringList{"计次卡客户，计次类型必须填写"});
    QCOMPARE(dm->Scalar("select count(*) from khinfo where zbianhao = 'C2'").toInt(), 0);
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
