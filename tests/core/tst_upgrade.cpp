// The database upgrade: an old database reaches a new one's tables, columns
// and indexes with its rows kept, a second run adds nothing, tables that
// lack their key are rebuilt whole, and a failing statement stops the run
// until the next press goes on.

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/upgrade.h"
#include "core/ui/windows.h"
#include "olddatabase.h"
#include "sales/sale.h"
#include "sales/savedsales.h"
#include "testhome.h"
#include "user.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {
// The tables the upgrade's first step makes.
const QStringList firstStepTables{"kcpd",
                                  "jfmx",
                                  "temp_baobiao",
                                  "spfl",
                                  "Pos_Setting",
                                  "myole",
                                  "tceshi",
                                  "khjiehuo",
                                  "jiehuo",
                                  "shby",
                                  "shbx",
                                  "jfsp",
                                  "hycz",
                                  "jchycz",
                                  "cardstate",
                                  "changehymoney",
                                  "numcountrule",
                                  "numcounxs",
                                  "introducemember",
                                  "introducemembertemp",
                                  "introducemembertemp2",
                                  "ohterhytixing",
                                  "dhkc",
                                  "indication"};

QString line(const QString& text) {
    return "***********" + text + "*************";
}

// Tables with their columns (type, not-null, default, key) and indexes.
QStringList schemaOf(const QSqlDatabase& db) {
    QStringList out;
    QStringList tables;
    QSqlQuery q = Db::query(db, "select name, sql from sqlite_master where type='table' and name not like "
                                "'sqlite%' order by lower(name)");
    while (q.next()) {
        tables << q.value(0).toString();
        out << "table " + q.value(0).toString() +
                   (q.value(1).toString().contains("AUTOINCREMENT") ? " autonumber" : "");
    }
    for (const QString& t : tables) {
        QSqlQuery c = Db::query(db, QString("PRAGMA table_info(\"%1\")").arg(t));
        while (c.next())
            out << QString("  %1.%2 %3 %4 %5 %6")
                       .arg(t, c.value("name").toString(), c.value("type").toString(),
                            c.value("notnull").toString(), c.value("dflt_value").toString(),
                            c.value("pk").toString());
    }
    QSqlQuery i = Db::query(db, "select name, tbl_name, sql from sqlite_master where type='index' and sql is "
                                "not null order by lower(name)");
    while (i.next())
        out << "index " + i.value(0).toString() + " " + i.value(1).toString() + " " + i.value(2).toString();
    return out;
}

QStringList schemaOfNewDatabase(const TestHome& home) {
    const QString path = home.path("new.mdb");
    QFile::remove(path);
    QString error;
    if (!Db::createDatabase(path, DbFile::Main, &error)) qFatal("%s", qPrintable(error));
    QStringList out;
    if (!Db::open("newdb", path, &error)) qFatal("%s", qPrintable(error));
    out = schemaOf(QSqlDatabase::database("newdb", false));
    Db::close("newdb");
    return out;
}

QMap<QString, int> rowCounts() {
    QMap<QString, int> out;
    QSqlQuery q =
        dm->OpenSQL("select name from sqlite_master where type='table' and name not like 'sqlite%'");
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const QString& t : tables)
        out[t] = dm->Scalar(QString("select count(*) from \"%1\"").arg(t)).toInt();
    return out;
}

// Starts the program on an old database made in the test folder.
void startOn(TestHome& home, const QStringList& withoutTables, const QStringList& withoutColumns) {
    OldDatabase::make(home.path("txl.mdb"), withoutTables, withoutColumns);
    if (!home.start())
        qFatal("no start on the old database: %s", qPrintable(home.prompts.texts().join("; ")));
}

QStringList runUpgrade() {
    QStringList log;
    Upgrade::run([&log](const QString& l) { log << l; });
    return log;
}

QStringList column(const QString& sql) {
    QStringList out;
    QSqlQuery q = dm->OpenSQL(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The advice page shows; 下一步--> turns to the log page and becomes 关闭(&C).
void turnPage(QDialog* d) {
    QVERIFY(d->findChild<QWidget*>("Memo1")->isVisible());
    QVERIFY(!User::reachable(User::control(d, "Button1")));
    User::click(d, "btnNext");
    QCOMPARE(d->findChild<QPushButton*>("btnNext")->text(), QString("关闭(&C)"));
}

// Opens the wizard, turns to the log page and runs `steps` there; then closes it.
void inWizard(TestHome& home, const std::function<void(QDialog*)>& steps) {
    home.prompts.onDialog("updata_frm", [&steps](QDialog* d) {
        turnPage(d);
        if (!QTest::currentTestFailed()) steps(d);
        User::click(d, "btnNext");
        return d->result();
    });
    QCOMPARE(Windows::open("updata_frm"), int(QDialog::Accepted));
}

QStringList logOf(QDialog* d) {
    return d->findChild<QPlainTextEdit*>("mmLog")->toPlainText().split('\n');
}
} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
  private slots:
    void oldDatabaseReachesNewSchema();
    void currentDatabaseRunsOnlyTheFills();
    void tablesWithoutKeyAreRebuiltWhole();
    void missingDeclaredPartsAreMadeAndLogged();
    void lookupIndexesAreAdded();
    void lineDateIndexReplaced();
    void rightsAndReceiptLayout();
    void failingStatementStopsTheRun();
    void walkInCustomerComesFirst_data();
    void walkInCustomerComesFirst();
    void upgradedDatabaseNumbersOn();
};

void TestUpgrade::oldDatabaseReachesNewSchema() {
    TestHome home(false);
    QStringList without = firstStepTables;
    without.removeAll("Pos_Setting");
    startOn(home, without, {"sp.pfjia2", "sp.pfjia3", "sp.pfjia4", "sp.spfl", "sp.id"});
    dm->ExecSQL("delete from Pos_Setting");
    dm->ExecSQL("delete from pass where compass = 'jf_xs_frm'");
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, leixing, lsjia, jinjia) values "
        "('SP7', '可乐', '饮料', 3, 2.1), ('SP3', '雪碧', '饮料', 3.5, 2.2), ('SP5', '薯片', '零食', 6, 4)");
    dm->ExecSQL("insert into yewuzhu (liushuihao, djzhuangtai) values ('XS1', null)");
    const QStringList goodsColumns{"bianhao", "mingcheng", "leixing", "lsjia", "jinjia", "cfptsp"};
    QList<QStringList> goodsBefore;
    for (const QString& c : goodsColumns)
        goodsBefore << column("select " + c + " from sp order by rowid");

    QStringList log;
    inWizard(home, [&](QDialog* d) {
        User::click(d, "Button1");
        log = logOf(d);
    });
    QVERIFY(home.prompts.shown.isEmpty());

    QStringList expected{line("开始升级")};
    expected << "添加库存盘点表090307"
             << "添加积分明细表090327"
             << "报表090330"
             << "分类表090402"
             << "图片表090602"
             << "编号表090609"
             << "借货表090622"
             << "客户借货数量表090609"
             << "客户表维护次数表090609"
             << "客户维修表090609"
             << "商品兑换仓库"
             << "会员充值表"
             << "计次卡充值表"
             << "卡相关操作表"
             << "会员卡金额转账"
             << "会员卡规则"
             << "计次卡消费"
             << "介绍会员会员充值提成"
             << "介绍会员会员充值提成查询表"
             << "介绍会员会员充值提成查询表2"
             << "其它提醒"
             << "赠品转换记录"
             << "客户端标示" << line("sp,pfjia2,090307") << line("sp,pfjia3,090307")
             << line("sp,pfjia4,090307") << line("sp,spfl,090402") << "商品分类升级成功" << line("升级完成");
    QCOMPARE(log, expected);
    QCOMPARE(schemaOf(dm->ADOConnection1()), schemaOfNewDatabase(home));

    // The goods keep their rows and values, numbered in their order.
    QCOMPARE(column("select id from sp order by id"), (QStringList{"1", "2", "3"}));
    for (int i = 0; i < goodsColumns.size(); ++i)
        QCOMPARE(column("select " + goodsColumns[i] + " from sp order by id"), goodsBefore[i]);
    // Each old category is a top-level category the goods point to.
    QCOMPARE(column("select CataName from spfl order by CataName"), (QStringList{"零食", "饮料"}));
    for (const QString& key : column("select keyid from spfl"))
        QVERIFY2(QRegularExpression("^S[0-9]+$").match(key).hasMatch(), qPrintable(key));
    QCOMPARE(column("select count(*) from spfl where parentid = '' and spzk = 1"), QStringList{"2"});
    QCOMPARE(
        column("select count(*) from sp join spfl on sp.spfl = spfl.keyid and sp.leixing = spfl.CataName"),
        QStringList{"3"});
    QCOMPARE(column("select count(*) from Pos_Setting"), QStringList{"5"});
    QCOMPARE(column("select djzhuangtai from yewuzhu"), QStringList{"0"});
    QCOMPARE(column("select pid from pass where compass = 'jf_xs_frm'"), QStringList{"35"});
    QCOMPARE(dm->RzRegIniFile1.readString("sp", "pfjia4"), QString("批发价4"));
    QCOMPARE(dm->RzRegIniFile1.readString("sjk", "zhengjianlx"), QString("证件类型"));
    QVERIFY(dm->RzRegIniFile1.readBool("othertreeview", "tree2"));

    // A second press adds no table, column or row.
    const QStringList schema = schemaOf(dm->ADOConnection1());
    const QMap<QString, int> rows = rowCounts();
    inWizard(home, [&](QDialog* d) {
        User::click(d, "Button1");
        QCOMPARE(logOf(d), (QStringList{line("开始升级"), line("升级完成")}));
    });
    QCOMPARE(schemaOf(dm->ADOConnection1()), schema);
    QCOMPARE(rowCounts(), rows);
}

void TestUpgrade::currentDatabaseRunsOnlyTheFills() {
    TestHome home;
    const QMap<QString, int> rows = rowCounts();
    QCOMPARE(runUpgrade(), (QStringList{line("开始升级"), line("升级完成")}));
    QCOMPARE(schemaOf(dm->ADOConnection1()), schemaOfNewDatabase(home));
    QCOMPARE(rowCounts(), rows);
}

// A table without its key keeps every row and column, also one the
// declarations do not know, and its own indexes; the rows are numbered in order.
void TestUpgrade::tablesWithoutKeyAreRebuiltWhole() {
    TestHome home(false);
    startOn(home, {}, {"yewuc.id", "jh.id", "jh.djh", "yewuc.tcds"});
    dm->ExecSQL("alter table yewuc add column oldnote TEXT");
    dm->ExecSQL("create index yewuc_old on yewuc (spbianhao)");
    dm->ExecSQL("insert into yewuc (liushuihao, spbianhao, shuliang, danjia, oldnote) values "
                "('XS9', 'SP2', 2, 1.5, 'a'), ('XS1', 'SP1', 1, 2.5, null), ('XS5', 'SP9', 4, 0.25, 'c')");
    dm->ExecSQL("delete from yewuc where liushuihao = 'XS1'");
    dm->ExecSQL("insert into yewuc (liushuihao, spbianhao, shuliang) values ('XS2', 'SP4', 7)");
    dm->ExecSQL("insert into jh (liushuihao, zjine) values ('JH1', 12.5)");

    const QStringList log = runUpgrade();
    QVERIFY(log.contains(line("yewuc,tcds,090331 员工提成点数")));
    QCOMPARE(
        column(
            "select id || ' ' || liushuihao || ' ' || spbianhao || ' ' || shuliang || ' ' || "
            "coalesce(danjia, '-') || ' ' || coalesce(oldnote, '-') || ' ' || tcds from yewuc order by id"),
        (QStringList{"1 XS9 SP2 2.0 1.5 a 0.0", "2 XS5 SP9 4.0 0.25 c 0.0", "3 XS2 SP4 7.0 - - 0.0"}));
    // Its own index stays, beside the declared ones.
    QStringList indexes = column("select name from sqlite_master where type='index' and tbl_name='yewuc'");
    QVERIFY(indexes.removeAll("yewuc_old") == 1);
    QCOMPARE(indexes.size(), Schema::find("yewuc")->indexes.size());
    QCOMPARE(column("select id || ' ' || liushuihao || ' ' || zjine || ' ' || coalesce(djh, '-') from jh"),
             QStringList{"1 JH1 12.5 -"});
    QCOMPARE(column("select count(*) from sqlite_master where type='index' and tbl_name='jh'"),
             QStringList{"3"});
    // The next new line goes on after the copied ones.
    dm->ExecSQL("insert into yewuc (liushuihao) values ('XS3')");
    QCOMPARE(dm->Scalar("select max(id) from yewuc").toInt(), 4);
}

// Beyond the listed steps: a table, a column, a key or an index the
// declarations hold is made and logged.
void TestUpgrade::missingDeclaredPartsAreMadeAndLogged() {
    TestHome home(false);
    startOn(home, {"gyhk", "gscc"}, {"djjf.id", "spdz.dzbl", "kc.ckbianhao"});
    dm->ExecSQL(
        "insert into djjf (hydj, jfxx, jfsx, czfs) values ('金卡', 100, 200, 1), ('银卡', 0, 100, 1)");
    dm->ExecSQL("insert into spdz (mc, hydj) values ('会员折扣', '金卡')");
    dm->ExecSQL("drop index jh_djh");
    QStringList log = runUpgrade();
    QCOMPARE(log.takeFirst(), line("开始升级"));
    QCOMPARE(log.takeLast(), line("升级完成"));
    log.sort();
    QCOMPARE(log, (QStringList{line("djjf,id"), line("gscc"), line("gyhk"), line("jh,jh_djh"),
                               line("kc,ckbianhao"), line("kc,kc_ckbianhao"), line("kc,kc_goods_warehouse"),
                               line("spdz,dzbl")}));
    QCOMPARE(schemaOf(dm->ADOConnection1()), schemaOfNewDatabase(home));
    QCOMPARE(column("select id || hydj from djjf order by id"), (QStringList{"1金卡", "2银卡"}));
    QCOMPARE(column("select mc || coalesce(dzbl, '-') from spdz"), QStringList{"会员折扣-"});
    // A table made now starts as in a new database.
    QVERIFY(dm->Exists("select 1 from gscc where bianhao = 'FD000001KH000000'"));
}

// A database from before the look-up indexes gets them, with its rows.
void TestUpgrade::lookupIndexesAreAdded() {
    TestHome home(false);
    startOn(home, {}, {});
    dm->ExecSQL("insert into khinfo (bianhao, zbianhao, mingcheng) values ('KH1', '8001', '张三')");
    const QStringList added{"jfmx_djh",         "khinfo_bianhao",     "khinfo_zbianhao",
                            "yewuc_liushuihao", "yewuzhu_liushuihao", "yewuzhu_riqi"};
    for (const QString& index : added)
        dm->ExecSQL("drop index " + index);
    const QStringList log = runUpgrade();
    for (const QString& index : added) {
        QVERIFY2(log.contains(line(index.section('_', 0, 0) + "," + index)), qPrintable(index));
        QVERIFY(dm->Exists("select 1 from sqlite_master where type = 'index' and name = ?", {index}));
    }
    QCOMPARE(schemaOf(dm->ADOConnection1()), schemaOfNewDatabase(home));
    QCOMPARE(column("select mingcheng from khinfo where zbianhao = '8001'"), QStringList{"张三"});
}

// A database whose sale lines have the date index of older versions gets the
// index that orders them by date and document instead.
void TestUpgrade::lineDateIndexReplaced() {
    TestHome home(false);
    startOn(home, {}, {});
    dm->ExecSQL("drop index yewuc_xsrq_liushuihao");
    dm->ExecSQL("create index yewuc_xsrq on yewuc (xsrq)");
    const QStringList log = runUpgrade();
    QVERIFY(log.contains(line("yewuc,yewuc_xsrq_liushuihao")));
    QCOMPARE(schemaOf(dm->ADOConnection1()), schemaOfNewDatabase(home));
}

void TestUpgrade::rightsAndReceiptLayout() {
    TestHome home;
    // A layout of the shop's own is kept as it is.
    dm->ExecSQL("delete from Pos_Setting where ColIndex > 0");
    // The second group is found by name: a renamed right is added again.
    dm->ExecSQL("update pass set name = '库存金额' where compass = 'kcjine'");
    // The first group is found by code.
    dm->ExecSQL("update pass set name = '营业' where compass = 'tj_yybb_frm'");
    dm->ExecSQL("delete from pass where compass = 'jf_ck_frm'");
    runUpgrade();
    QCOMPARE(column("select count(*) from Pos_Setting"), QStringList{"1"});
    QCOMPARE(column("select name from pass where compass = 'kcjine' order by id"),
             (QStringList{"库存金额", "不显示库存金额"}));
    QCOMPARE(column("select name from pass where compass = 'tj_yybb_frm'"), QStringList{"营业"});
    QCOMPARE(column("select pid || name || beizhu from pass where compass = 'jf_ck_frm'"),
             QStringList{"35积分查看jf_ck_frm"});
}

// Stock rows twice for one goods and warehouse keep their unique index from
// being made: the run stops with the database's message, the log shows how
// far it came, and once the rows are set right the next press goes on.
void TestUpgrade::failingStatementStopsTheRun() {
    TestHome home;
    dm->ExecSQL("drop index kc_goods_warehouse");
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 1, 'CK1'), ('SP1', 2, 'CK1')");
    inWizard(home, [&](QDialog* d) {
        User::click(d, "Button1");
        QCOMPARE(home.prompts.shown.size(), 1);
        QVERIFY(home.prompts.lastText().contains("UNIQUE"));
        QCOMPARE(logOf(d), QStringList{line("开始升级")});
        dm->ExecSQL("delete from kc where kcshuliang = 2");
        User::click(d, "Button1");
        QCOMPARE(logOf(d), (QStringList{line("开始升级"), line("开始升级"), line("kc,kc_goods_warehouse"),
                                        line("升级完成")}));
    });
    QCOMPARE(home.prompts.shown.size(), 1);
}

// A database from before the walk-in customer: its first member took every
// anonymous sale. Members are given as "code card name kind" (kind 1, 2, 3).
void TestUpgrade::walkInCustomerComesFirst_data() {
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("after"); // "id code" in key order
    QTest::addColumn<bool>("added");
    QTest::newRow("a card member first")
        << QStringList{"KH1 8001 张三 1", "KH2 - 李四 3"} << QStringList{"2 KH0", "3 KH1", "4 KH2"} << true;
    QTest::newRow("a count-card member first")
        << QStringList{"KH1 8002 赵六 2"} << QStringList{"2 KH0", "3 KH1"} << true;
    QTest::newRow("no member") << QStringList{} << QStringList{"2 KH0"} << true;
    QTest::newRow("the walk-in behind a member")
        << QStringList{"KH1 8001 张三 1", "KH0 - 散客 3"} << QStringList{"2 KH0", "3 KH1"} << true;
    QTest::newRow("a customer without a card first")
        << QStringList{"KH1 - 零售 3", "KH2 8001 张三 1"} << QStringList{"2 KH1", "3 KH2"} << false;
}

void TestUpgrade::walkInCustomerComesFirst() {
    QFETCH(QStringList, members);
    QFETCH(QStringList, after);
    QFETCH(bool, added);
    TestHome home(false);
    startOn(home, {}, {});
    dm->ExecSQL("delete from khinfo");
    for (const QString& m : members) {
        const QStringList f = m.split(' ');
        const QString kind = f[3] == "1" ? CardKind1 : f[3] == "2" ? CardKind2 : CardKind3;
        dm->ExecSQL(
            "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly) values (?, ?, ?, ?, '使用')",
            {f[0], f[1] == "-" ? QString("") : f[1], f[2], kind});
    }
    const QStringList log = runUpgrade();
    QCOMPARE(log.contains(line("khinfo,散客")), added);
    QCOMPARE(column("select id || ' ' || bianhao from khinfo order by id"), after);
    if (added)
        QCOMPARE(
            column("select zbianhao || ' ' || mingcheng || ' ' || shuihao || ' ' || kehuly || ' ' || yucunje "
                   "|| ' ' || qiankuanje || ' ' || jifen || ' ' || xuqiu || ' ' || jiesuanje || ' ' || "
                   "kaihuhang from khinfo where bianhao = 'KH0'"),
            QStringList{" 散客 无卡客户 使用 0.0 0.0 0.0 0.0 0.0 0.0"});
    // A second run changes nothing; a new member comes last.
    QCOMPARE(runUpgrade(), (QStringList{line("开始升级"), line("升级完成")}));
    QCOMPARE(column("select id || ' ' || bianhao from khinfo order by id"), after);
    dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values ('KH9', '新会员')");
    QCOMPARE(column("select bianhao from khinfo order by id desc limit 1"), QStringList{"KH9"});
}

// A database from before the shared counter holds sale XS1 of a member: the
// counter the upgrade makes starts above its codes and serials (KH3 the
// highest), so the next sale at the counter is a document of its own, and
// deleting it leaves XS1, its goods and its member as they were.
void TestUpgrade::upgradedDatabaseNumbersOn() {
    TestHome home(false);
    startOn(home, {"tceshi"}, {});
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '门店', '是')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '李四')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, lsjia, sfjkc) values ('SP2', '可乐', 40, '是')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP2', 5, 'CK1')");
    dm->ExecSQL("insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, jiesuanje) "
                "values ('KH3', '8001', '张三', ?, '使用', 40)",
                {CardKind1});
    dm->ExecSQL("insert into yewuzhu (liushuihao, khbianhao, ckbianhao, zjine, yfjine, sfjine, riqi, sfpf) "
                "values ('XS1', 'KH3', 'CK1', 40, 40, 40, '2024-03-01', '销售')");
    dm->ExecSQL(
        "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, xjjine, khbianhao, sfpf) "
        "values ('XS1', 'SP2', 'CK1', 40, 1, 40, 'KH3', '销售')");
    inWizard(home, [](QDialog* d) { User::click(d, "Button1"); });

    Sale::Bill walkIn;
    walkIn.customer = "KH0";
    walkIn.warehouse = "CK1";
    walkIn.staff = "YWY1";
    walkIn.date = QDate(2024, 3, 9);
    Sale::Line line;
    line.goods = "SP2";
    line.warehouse = "CK1";
    line.price = line.amount = Currency::fromInt(40);
    line.quantity = 1;
    walkIn.lines = {line};
    walkIn.due = walkIn.received = walkIn.cashPart = Currency::fromInt(40);
    const QString serial = Sale::save(walkIn);
    QCOMPARE(serial, QString("XS4"));
    QCOMPARE(column("select liushuihao || ' ' || spbianhao from yewuc order by id"),
             (QStringList{"XS1 SP2", "XS4 SP2"}));
    QCOMPARE(column("select kcshuliang from kc where spbianhao = 'SP2'"), QStringList{"4"});

    QVERIFY(SavedSales::remove(serial));
    QCOMPARE(column("select liushuihao || ' ' || khbianhao from yewuzhu"), QStringList{"XS1 KH3"});
    QCOMPARE(column("select liushuihao || ' ' || spbianhao from yewuc"), QStringList{"XS1 SP2"});
    QCOMPARE(column("select kcshuliang from kc where spbianhao = 'SP2'"), QStringList{"5"});
    QCOMPARE(column("select jiesuanje from khinfo where bianhao = 'KH3'"), QStringList{"40"});
}

QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
