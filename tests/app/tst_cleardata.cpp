// Clearing data from the main window's menu: 清除所有数据 and 保留基本数据
// with its options dialog, the right they test, and what each keeps.

#include "app/mainformhy.h"
#include "core/data/cleardata.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QTest>

using namespace TestData;

namespace {
// A little of everything: master data with balances, documents, journals,
// a second login with a password and one refusal.
void someData() {
    const QStringList sql = {
        "insert into company (userunitname) values ('小店')",
        "insert into ck (bianhao, mingcheng) values ('CK1', '北区仓库')",
        "insert into sp (bianhao, mingcheng) values ('SP1', '可乐')",
        "insert into kc (spbianhao, ckbianhao, kcshuliang) values ('SP1', 'CK1', 5)",
        "insert into gy (bianhao, mingcheng, qiankuanje, yucunje, jiesuanje) values ('GHS1', '甲', 1, 2, 3)",
        "insert into khinfo (bianhao, mingcheng, qiankuanje, yucunje, jiesuanje) values ('KH1', '张', 4, 5, "
        "6)",
        "insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '李')",
        "insert into jh (djh) values ('JH1')",
        "insert into jhc (spbianhao) values ('SP1')",
        "insert into spxh (xinghao) values ('M')",
        "insert into log (id, name, password, qx) values (3, 'boss', 'x', 'a')",
        "insert into log (id, name, password) values (4, 'clerk', 'y')",
        "insert into logpass (logid, passid, enable) values (4, 1, 0)",
        "insert into indication (pcid, myid) values ('PC', 1)",
    };
    for (const QString& s : sql)
        dm->ExecSQL(s);
}

void refuseClearing(int login) {
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, 0)",
                {login, dm->RightId("MainForm_frm_N7")});
}
} // namespace

class TestClearData : public QObject {
    Q_OBJECT
  private slots:
    void everyTableIsListedOrKept();
    void keepBasicData();
    void keepBasicDataRefused();
    void clearAll();
    void clearAllRollsBack();
};

// A table a later change declares is either on a list or kept knowingly.
void TestClearData::everyTableIsListedOrKept() {
    // The rights catalogue, counters, receipt layout and two journals stay; the
    // report scratch tables are refilled by every report.
    const QStringList kept = {"pass",        "tceshi",        "indication",          "Pos_Setting",
                              "dhkc",        "ohterhytixing", "introducemembertemp", "introducemembertemp2",
                              "temp_baobiao"};
    const QStringList all = ClearData::allTables();
    for (const QString& t : ClearData::businessTables())
        QVERIFY2(all.contains(t), qPrintable(t));
    for (const TableDecl& t : Schema::tables(DbFile::Main))
        QVERIFY2(all.contains(t.name, Qt::CaseInsensitive) || kept.contains(t.name, Qt::CaseInsensitive),
                 qPrintable(t.name + " is neither cleared nor kept"));
}

void TestClearData::keepBasicData() {
    TestHome home;
    someData();
    TMainFormhy_frm w;
    int ticked = 0;
    home.prompts.onDialog("jiben_qc_frm", [&ticked](QDialog* d) {
        for (int i = 1; i <= 7; ++i)
            ticked += User::control(d, QString("RzCheckBox%1").arg(i))->property("checked").toBool();
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    User::trigger(&w, "N8");
    QCOMPARE(ticked, 0); // every box starts unticked
    QCOMPARE(home.prompts.texts(), (QStringList{"是否清除业务数据", "清除完成"}));
    for (const QString& t : ClearData::businessTables())
        if (Db::tableExists(dm->ADOConnection1(), t)) QVERIFY2(rows(t) == 0, qPrintable(t));
    QCOMPARE(dm->Scalar("select kcshuliang from kc where spbianhao = 'SP1'").toDouble(), 0.0);
    QCOMPARE(dm->Scalar("select qiankuanje + yucunje + jiesuanje from gy").toDouble(), 6.0);
    QCOMPARE(
        dm->Scalar("select qiankuanje + yucunje + jiesuanje from khinfo where bianhao = 'KH1'").toDouble(),
        15.0);
    for (const char* t : {"sp", "ck", "gy", "yewuyuan", "company"})
        QVERIFY2(rows(t) == 1, t);
    QCOMPARE(rows("khinfo"), 2); // the member and the walk-in customer
    QCOMPARE(rows("khinfo", "mingcheng = '散客'"), 1);
    QCOMPARE(rows("log"), 3);
    QVERIFY(dm->HasRight(4, 1)); // no refusals left: every login holds every right

    // With boxes ticked: the stock rows go and the ticked balances are 0.
    home.prompts.onDialog("jiben_qc_frm", [](QDialog* d) {
        User::check(d, "RzCheckBox1", true);
        User::check(d, "RzCheckBox3", true);
        User::check(d, "RzCheckBox5", true);
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    User::trigger(&w, "N8");
    QCOMPARE(rows("kc"), 0);
    QCOMPARE(dm->Scalar("select yucunje from gy").toDouble(), 0.0);
    QCOMPARE(dm->Scalar("select qiankuanje from gy").toDouble(), 1.0);
    QCOMPARE(dm->Scalar("select qiankuanje from khinfo where bianhao = 'KH1'").toDouble(), 0.0);
    QCOMPARE(dm->Scalar("select yucunje from khinfo where bianhao = 'KH1'").toDouble(), 5.0);
    QCOMPARE(rows("khinfo", "mingcheng = '散客'"), 1);
}

// The dialog comes first, then the refusal; nothing is cleared.
void TestClearData::keepBasicDataRefused() {
    TestHome home;
    someData();
    refuseClearing(2);
    dm->LoginId = 2;
    TMainFormhy_frm w;
    bool dialogShown = false;
    home.prompts.onDialog("jiben_qc_frm", [&](QDialog* d) {
        dialogShown = true;
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    User::trigger(&w, "N8");
    QVERIFY(dialogShown);
    QCOMPARE(home.prompts.lastText(), QString("您没有权限"));
    QCOMPARE(rows("jh"), 1);
    QCOMPARE(dm->Scalar("select kcshuliang from kc").toDouble(), 5.0);

    // No at the question: no dialog either.
    dialogShown = false;
    home.prompts.answers.enqueue(QMessageBox::No);
    User::trigger(&w, "N8");
    QVERIFY(!dialogShown);
}

void TestClearData::clearAll() {
    TestHome home;
    someData();
    dm->ExecSQL("update khinfo set jiesuanje = 80 where mingcheng = '散客'"); // walk-in sales
    const QMap<QString, int> keptBefore = {{"pass", rows("pass")},
                                           {"tceshi", rows("tceshi")},
                                           {"indication", rows("indication")},
                                           {"Pos_Setting", rows("Pos_Setting")}};
    TMainFormhy_frm w;
    User::trigger(&w, "N7");
    QCOMPARE(home.prompts.texts(), (QStringList{"是否清除所有数据", "清除完成"}));
    for (const QString& t : ClearData::allTables())
        if (t != "log" && t != "gscc" && t != "khinfo" && Db::tableExists(dm->ADOConnection1(), t))
            QVERIFY2(rows(t) == 0, qPrintable(t));
    // Only the protected logins stay, all without a password.
    QCOMPARE(rows("log", "qx is null"), 0);
    QVERIFY(rows("log") >= 1);
    QCOMPARE(rows("log", "coalesce(password, '') <> ''"), 0);
    for (auto it = keptBefore.begin(); it != keptBefore.end(); ++it)
        QCOMPARE(rows(it.key()), it.value());
    QCOMPARE(rows("gscc", "bianhao = 'FD000001KH000000'"), 1);
    // The point of sale's walk-in customer stays, alone and with nothing spent.
    QCOMPARE(rows("khinfo"), 1);
    QCOMPARE(rows("khinfo", "mingcheng = '散客' and shuihao = '无卡客户' and kehuly = '使用' and "
                            "zbianhao = '' and yucunje = 0 and jifen = 0 and jiesuanje = 0"),
             1);
    QCOMPARE(rows("company"), 0); // the next start asks for the company name
}

// An error part-way leaves every table as it was.
void TestClearData::clearAllRollsBack() {
    TestHome home;
    someData();
    dm->ExecSQL(
        "create trigger keep_yewuyuan before delete on yewuyuan begin select raise(abort, '不能删除'); end");
    TMainFormhy_frm w;
    User::trigger(&w, "N7");
    QVERIFY(home.prompts.lastText().startsWith("清除失败："));
    QCOMPARE(rows("jh"), 1);
    QCOMPARE(rows("sp"), 1);
    QCOMPARE(rows("log"), 3);
}

QTEST_MAIN(TestClearData)
#include "tst_cleardata.moc"
