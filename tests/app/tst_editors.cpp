// Every editor writes what its user changed there and nothing else: a stored
// value its controls cannot show exactly (empty, a date in another spelling,
// fractions of a fen, a code its list no longer offers) stays byte for byte
// as stored when 确定 is pressed with nothing touched; a field changed here is
// written while another PC's change of another field survives, and a refusal
// keeps what the user typed.

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/keptwork.h"
#include "core/ui/logpass.h"
#include "core/ui/permission.h"
#include "core/ui/windows.h"
#include "masterdata/spcz_caozuo.h"
#include "masterdata/spfl.h"
#include "otherpc.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

class TestEditors : public QObject {
    Q_OBJECT
  private slots:
    void unchangedSaveKeepsTheRow_data();
    void unchangedSaveKeepsTheRow();
    void memberPhoneBesideALostCard();
    void memberWithAPackageNoLongerListed();
    void refusalKeepsTheTyping_data();
    void refusalKeepsTheTyping();
    void fieldCheckedWhenTouched_data();
    void fieldCheckedWhenTouched();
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

// The editor `form` opened on the row `rowid` of its table (KH1, YWY1, GHS1,
// CK1, SP1 for the master lists), as the program opens it.
void openEditor(TestHome& home, const QString& form, qint64 rowid) {
    if (form == "khcz_caozuo_frm") openFromList(home, "kh_jiben_frm", "KH1");
    if (form == "ywycz_caozuo_frm") openFromList(home, "ywy_jiben_frm", "YWY1");
    if (form == "ghs_caozuo_frm") openFromList(home, "ghs_jiben_frm", "GHS1");
    if (form == "ckcz_caozuo_frm") openFromList(home, "ck_jiben_frm", "CK1");
    if (form == "spcz_caozuo_frm")
        Windows::open(form, nullptr, [](QDialog* d) {
            auto* e = static_cast<Tspcz_caozuo_frm*>(d);
            e->EditMode = 1;
            e->GoodsCode = "SP1";
        });
    if (form == "logpass_modf_frm")
        Windows::open(form, nullptr,
                      [rowid](QDialog* d) { static_cast<Tlogpass_modf_frm*>(d)->LoadLogin(int(rowid)); });
    if (form == "permission_modf_frm")
        Windows::open(form, nullptr,
                      [rowid](QDialog* d) { static_cast<Tpermission_modf_frm*>(d)->LoadRight(int(rowid)); });
    if (form == "Company_frm") Windows::open(form);
}

// Brings the page of a control to the front, as a user clicks its tab (the
// outer tabs first).
void bringForward(QWidget* root, QWidget* control) {
    QList<std::pair<QTabWidget*, int>> tabs;
    for (QWidget* page = control; page && page != root; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        auto* pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (pages && qobject_cast<QStackedWidget*>(stack) && pages->indexOf(page) >= 0)
            tabs.prepend({pages, pages->indexOf(page)});
    }
    for (const auto& [pages, i] : tabs)
        if (pages->currentIndex() != i) User::chooseTab(root, pages->objectName(), pages->tabText(i));
}

// Does what "name=value" says: picks the item of a list, types into any other field.
void act(QWidget* root, const QString& action) {
    const QString name = action.section('=', 0, 0), value = action.section('=', 1);
    QWidget* control = User::control(root, name);
    bringForward(root, control);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo && !combo->isEditable())
        User::choose(root, name, value);
    else
        User::type(root, name, value);
}

// "name=value" of each named control as it shows.
QStringList shownIn(QWidget* root, const QStringList& names) {
    QStringList out;
    for (const QString& name : names) {
        QWidget* c = User::control(root, name);
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(c)) text = e->text();
        if (auto* combo = qobject_cast<QComboBox*>(c)) text = combo->currentText();
        if (auto* d = qobject_cast<QDateEdit*>(c)) text = d->text().trimmed();
        out << name + "=" + text;
    }
    return out;
}

// "column=value" of each named column of the row, as stored (Null as empty).
QStringList storedIn(const QString& table, qint64 rowid, const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        out << c + "=" +
                   dm->Scalar(QString("select %1 from %2 where rowid = ?").arg(c, table), {rowid}).toString();
    return out;
}

QStringList names(const QStringList& pairs) {
    QStringList out;
    for (const QString& p : pairs)
        out << p.section('=', 0, 0);
    return out;
}

// Presses 确定 (or btnOK) of an editor.
void confirm(QWidget* d) {
    User::click(d, d->findChild<QWidget*>("btnOK") ? "btnOK" : "RzBitBtn1");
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
    if (editor == "spfl_frm") {
        QString name;
        QVERIFY(Tspfl_frm::edit(nullptr, "S9", name));
    }
    if (editor == "spzk_frm") saveRulePage(home, "会员折扣", editor, rowid);
    if (editor == "numcount_frm") saveRulePage(home, "计次卡设置", editor, rowid);
    if (editor == "djjf_frm") saveRulePage(home, "会员等级", editor, rowid);
    openEditor(home, editor, rowid);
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

void TestEditors::refusalKeepsTheTyping_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row");          // the insert of the row edited
    QTest::addColumn<QString>("other");        // what another PC saves while the editor is open
    QTest::addColumn<QStringList>("typed");    // "control=value", before the first 确定
    QTest::addColumn<QString>("refusal");      // the refusal's lead (empty: changed at another PC)
    QTest::addColumn<QStringList>("named");    // the fields the message names
    QTest::addColumn<QStringList>("shown");    // "control=value" after the refusal
    QTest::addColumn<QStringList>("again");    // typed before the second 确定
    QTest::addColumn<QStringList>("stored");   // "column=value" at the end
    QTest::addColumn<QStringList>("saidThen"); // the messages of the second 确定
    const QString today = Clock::today().toString("yyyy-MM-dd");
    QTest::newRow("member: a gender chosen where none was stored, the phone changed at both PCs")
        << "khcz_caozuo_frm"
        << "khinfo"
        << "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, dianhua) values ('KH1', 'C1', '甲', "
           "'折扣卡', '111')"
        << "update khinfo set dianhua = '222' where bianhao = 'KH1'"
        << QStringList{"xingbie=女", "dianhua=333", "dizhi=北街1号"} << QString() << QStringList{"电话"}
        << QStringList{"xingbie=女", "dianhua=222", "dizhi=北街1号"} << QStringList{"dianhua=444"}
        << QStringList{"xingbie=女", "dianhua=444", "dizhi=北街1号"} << QStringList{};
    QTest::newRow("staff: the defaults chosen where nothing was stored, the mobile changed at both PCs")
        << "ywycz_caozuo_frm"
        << "yewuyuan"
        << "insert into yewuyuan (bianhao, mingcheng, yiewufw) values ('YWY1', '李四', '前台')"
        << "update yewuyuan set shouji = '222', dianhua = '555' where bianhao = 'YWY1'"
        << QStringList{"xingbie=男", "sfzaigang=是", "ruzhiriqi=" + today, "shouji=333"} << QString()
        << QStringList{"手机", "电话"}
        << QStringList{"xingbie=男", "sfzaigang=是", "ruzhiriqi=" + today, "shouji=222", "dianhua=555"}
        << QStringList{"shouji=444"}
        << QStringList{"xingbie=男", "sfzaigang=是", "ruzhiriqi=" + today, "shouji=444", "dianhua=555"}
        << QStringList{};
    QTest::newRow("supplier: opening payable refused once documents run it, the rest kept")
        << "ghs_caozuo_frm"
        << "gy"
        << "insert into gy (bianhao, mingcheng, yucunje) values ('GHS1', '甲', 0)"
        << "insert into jh (liushuihao, khbianhao) values ('JH1', 'GHS1')"
        << QStringList{"sfmr=否", "dianhua=333", "yucunje=80"}
        << "此供货商已有往来单据，期初应付、期初应收不能再修改，您的修改没有保存。"
           "现在应付金额：0.00，应收金额：0.00。"
        << QStringList{} << QStringList{"sfmr=否", "dianhua=333", "yucunje=0.00"} << QStringList{}
        << QStringList{"sfmr=否", "dianhua=333", "yucunje=0"} << QStringList{};
    QTest::newRow("warehouse: the default flag's first item chosen where none was stored")
        << "ckcz_caozuo_frm"
        << "ck"
        << "insert into ck (bianhao, mingcheng) values ('CK1', '北区')"
        << "update ck set dianhua = '222' where bianhao = 'CK1'" << QStringList{"sfmr=否", "dianhua=333"}
        << QString() << QStringList{"电话"} << QStringList{"sfmr=否", "dianhua=222"}
        << QStringList{"dianhua=444"} << QStringList{"sfmr=否", "dianhua=444"} << QStringList{};
    QTest::newRow("login: the name typed here, the note changed there")
        << "logpass_modf_frm"
        << "log"
        << "insert into log (name, memo) values ('clerk', '早班')"
        << "update log set memo = '夜班' where name = 'clerk'" << QStringList{"pname=收银", "beizhu=中班"}
        << QString() << QStringList{"备注"} << QStringList{"pname=收银", "beizhu=夜班"}
        << QStringList{"beizhu=午班"} << QStringList{"name=收银", "memo=午班"} << QStringList{"修改成功"};
    QTest::newRow("right: the name typed here, the note changed there")
        << "permission_modf_frm"
        << "pass"
        << "insert into pass (pid, name, beizhu) values (1, '旧权限', '甲')"
        << "update pass set beizhu = '乙' where name = '旧权限'" << QStringList{"pname=新权限", "beizhu=丙"}
        << QString() << QStringList{"备注"} << QStringList{"pname=新权限", "beizhu=乙"}
        << QStringList{"beizhu=丁"} << QStringList{"name=新权限", "beizhu=丁"} << QStringList{};
    QTest::newRow("company: the contact typed here, the phone changed there")
        << "Company_frm"
        << "company"
        << "insert into company (userunitname, Phone) values ('本店', '111')"
        << "update company set Phone = '222'" << QStringList{"edtContact=张三", "edtTel=333"} << QString()
        << QStringList{"电话"} << QStringList{"edtContact=张三", "edtTel=222"} << QStringList{"edtTel=444"}
        << QStringList{"Contact=张三", "Phone=444"} << QStringList{};
}

// A save refused because of another PC's save shows anew what that PC
// changed, naming it, and keeps everything else the user typed or chose,
// which the next 确定 saves; a choice made where nothing was stored is a
// change, the control's first item or today included.
void TestEditors::refusalKeepsTheTyping() {
    QFETCH(QString, editor);
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(QString, other);
    QFETCH(QStringList, typed);
    QFETCH(QString, refusal);
    QFETCH(QStringList, named);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, again);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, saidThen);
    TestHome home;
    if (table == "company") dm->ExecSQL("delete from company");
    dm->ExecSQL(row);
    const qint64 rowid = dm->Scalar(QString("select max(rowid) from %1").arg(table)).toLongLong();
    QStringList shownAfter;
    QStringList messagesAfter;
    home.prompts.onDialog(editor, [&](QDialog* d) {
        OtherPc::exec(other);
        for (const QString& a : typed)
            act(d, a);
        confirm(d);
        messagesAfter = home.prompts.texts();
        shownAfter = shownIn(d, names(shown));
        for (const QString& a : again)
            act(d, a);
        confirm(d);
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    openEditor(home, editor, rowid);
    QCOMPARE(messagesAfter,
             QStringList{KeptWork::message(refusal.isEmpty() ? RecordEdit::ChangedText : refusal, named)});
    QCOMPARE(shownAfter, shown);
    QCOMPARE(home.prompts.texts().mid(1), saidThen); // the second 确定 saves
    QCOMPARE(storedIn(table, rowid, names(stored)), stored);
}

void TestEditors::fieldCheckedWhenTouched_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("stored");
    const QStringList none;
    QTest::newRow("staff without a department: the phone changed")
        << "ywycz_caozuo_frm"
        << "yewuyuan"
        << "insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '李四')" << QStringList{"shouji=139"}
        << none << QStringList{"shouji=139", "yiewufw="};
    QTest::newRow("staff: the department emptied")
        << "ywycz_caozuo_frm"
        << "yewuyuan"
        << "insert into yewuyuan (bianhao, mingcheng, yiewufw) values ('YWY1', '李四', '前台')"
        << QStringList{"yiewufw=", "shouji=139"} << QStringList{"业务范围为必填项"}
        << QStringList{"shouji=", "yiewufw=前台"};
    QTest::newRow("goods without a category name: the price changed")
        << "spcz_caozuo_frm"
        << "sp"
        << "insert into sp (bianhao, mingcheng, lsjia) values ('SP1', '杯子', 5)" << QStringList{"lsjia=6.5"}
        << none << QStringList{"lsjia=6.5", "leixing="};
    QTest::newRow("goods: the name emptied")
        << "spcz_caozuo_frm"
        << "sp"
        << "insert into sp (bianhao, mingcheng, leixing, lsjia) values ('SP1', '杯子', '杯', 5)"
        << QStringList{"mingcheng=", "lsjia=6.5"} << QStringList{"产品名称为必填项"}
        << QStringList{"lsjia=5", "mingcheng=杯子"};
    QTest::newRow("supplier without a name: the phone changed")
        << "ghs_caozuo_frm"
        << "gy"
        << "insert into gy (bianhao) values ('GHS1')" << QStringList{"dianhua=123"} << none
        << QStringList{"dianhua=123"};
    QTest::newRow("warehouse without a name: the phone changed")
        << "ckcz_caozuo_frm"
        << "ck"
        << "insert into ck (bianhao) values ('CK1')" << QStringList{"dianhua=123"} << none
        << QStringList{"dianhua=123"};
    QTest::newRow("member without a name: the phone changed")
        << "khcz_caozuo_frm"
        << "khinfo"
        << "insert into khinfo (bianhao, zbianhao, shuihao) values ('KH1', 'C1', '折扣卡')"
        << QStringList{"dianhua=123"} << none << QStringList{"dianhua=123"};
}

// A required field or a format is checked when the field is changed (or the
// record is new), never on a stored value the user left alone: rows of an
// older file save the fields changed beside them.
void TestEditors::fieldCheckedWhenTouched() {
    QFETCH(QString, editor);
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, stored);
    TestHome home;
    dm->ExecSQL(row);
    const qint64 rowid = dm->Scalar(QString("select max(rowid) from %1").arg(table)).toLongLong();
    home.prompts.onDialog(editor, [&](QDialog* d) {
        for (const QString& a : typed)
            act(d, a);
        confirm(d);
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    openEditor(home, editor, rowid);
    QCOMPARE(home.prompts.texts(), messages);
    QCOMPARE(storedIn(table, rowid, names(stored)), stored);
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
