// The query plans of what the program really runs: every statement of the
// document saves and deletes, the member look-ups, the lists' openings and
// the statistics is caught by the database layer's statement log and read
// with EXPLAIN QUERY PLAN. None may read a table that grows with the business
// whole, except the table a list's 全部 asks for whole; and a dropped index
// shows as such a scan. Every list read by position states its order.

#include "app/mainformhy.h"
#include "app/memberpanel.h"
#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/listorder.h"
#include "core/data/steppedread.h"
#include "core/ui/datagrid.h"
#include "core/ui/radiogroup.h"
#include "core/ui/windows.h"
#include "finance/othermoney.h"
#include "finance/suppliersettlement.h"
#include "masterdata/ck_jiben.h"
#include "masterdata/ghs_jiben.h"
#include "masterdata/sp_jiben.h"
#include "masterdata/ywy_jiben.h"
#include "members/cardmoney.h"
#include "members/member.h"
#include "members/points.h"
#include "sales/sale.h"
#include "sales/savedsales.h"
#include "stock/purchase.h"
#include "stock/stockquery.h"
#include "stock/supplierreturn.h"
#include "stock/transfer.h"
#include "testhome.h"
#include "user.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// Tables that grow with the business: documents and their lines, members,
// goods and stock, movements and journals.
const QSet<QString> Growing{"yewuzhu",   "yewuc",
                            "th",        "thc",
                            "jh",        "jhc",
                            "gsth",      "gsthc",
                            "diaoboz",   "diaoboc",
                            "khinfo",    "sp",
                            "kc",        "gsccmx",
                            "gyhk",      "jfmx",
                            "hycz",      "jchycz",
                            "numcounxs", "changehymoney",
                            "cardstate", "introducemember",
                            "gsqtsr",    "gsqtzc",
                            "kcpd",      "dhkc",
                            "myole"};

// The growing table behind each name a plan may use for it (the table's own
// name or its alias in the statement).
QHash<QString, QString> growingNames(const QString& sql) {
    static const QRegularExpression from(
        R"re(\b(?:from|join|update|into)\s+(?:main\.)?"?(\w+)"?(?:\s+(?:as\s+)?(\w+))?)re",
        QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> keywords{"where",   "on",    "left",  "inner",  "join",
                                        "order",   "group", "limit", "union",  "cross",
                                        "natural", "using", "set",   "values", "having"};
    QHash<QString, QString> names;
    for (auto it = from.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1).toLower();
        if (!Growing.contains(table)) continue;
        names.insert(table, table);
        const QString alias = m.captured(2).toLower();
        if (!alias.isEmpty() && !keywords.contains(alias)) names.insert(alias, table);
    }
    return names;
}

// The steps of the statement's plan that read a growing table whole: a scan
// without an index (or along one, outside a page read), or an index SQLite
// builds for the statement. Tables in `whole` may be read whole.
QStringList wholeReads(const QString& sql, const QSet<QString>& whole) {
    static const QRegularExpression step(R"(^(SCAN|SEARCH) (\S+)(?: USING (.*))?$)");
    const QHash<QString, QString> names = growingNames(sql);
    const bool pageRead =
        sql.contains(QRegularExpression(R"(\bLIMIT\s+\d+)", QRegularExpression::CaseInsensitiveOption));
    QStringList out;
    for (const QString& s : Db::queryPlan(dm->ADOConnection1(), sql)) {
        const auto m = step.match(s);
        if (!m.hasMatch()) continue;
        const QString table = names.value(m.captured(2).toLower());
        if (table.isEmpty() || whole.contains(table)) continue;
        const QString using_ = m.captured(3);
        const bool scan = m.captured(1) == "SCAN";
        if (using_.contains("AUTOMATIC") || (scan && (using_.isEmpty() || !pageRead))) out << s;
    }
    return out;
}

// A statement a list reads by position whose ORDER BY is missing or names
// no column of its rows (so a search or sort could not keep it); else empty.
QString pageReadWithoutOrder(const QString& sql) {
    static const QRegularExpression page(R"(^SELECT \* FROM \((.*)\) AS t LIMIT \d+ OFFSET \d+$)",
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = page.match(sql);
    if (!m.hasMatch()) return {};
    const QString list = m.captured(1);
    QSqlQuery q = Db::query(dm->ADOConnection1(), "SELECT * FROM (" + list + ") AS t LIMIT 0");
    QStringList fields;
    for (int c = 0; c < q.record().count(); ++c)
        fields << q.record().fieldName(c);
    q.finish();
    return ListOrder::overRows(list, fields).isEmpty() ? list : QString();
}

// Catches the statements of the main connection while it lives.
class StatementCatcher {
  public:
    StatementCatcher() {
        Db::setStatementLog(dm->ADOConnection1(), [this](const QString& sql) {
            const QString s = sql.trimmed();
            if (s.startsWith("select", Qt::CaseInsensitive) || s.startsWith("insert", Qt::CaseInsensitive) ||
                s.startsWith("update", Qt::CaseInsensitive) || s.startsWith("delete", Qt::CaseInsensitive) ||
                s.startsWith("with", Qt::CaseInsensitive))
                if (!m_seen.contains(s)) {
                    m_seen.insert(s);
                    statements << s;
                }
        });
    }
    ~StatementCatcher() { Db::setStatementLog(dm->ADOConnection1(), {}); }
    QStringList statements;

  private:
    QSet<QString> m_seen;
};

// Runs `work`, then reads the plan of every statement it ran; the test
// fails naming each statement that reads a growing table whole.
void checkPlans(const char* what, const std::function<void()>& work, const QSet<QString>& whole = {}) {
    QStringList caught;
    {
        StatementCatcher catcher;
        work();
        caught = catcher.statements;
    }
    QVERIFY2(!caught.isEmpty(), what);
    QStringList faults;
    // A work table filled from a statement: the statement's plan is what
    // counts (the table may be gone with its grid).
    static const QRegularExpression fill(R"(^INSERT INTO temp\.\w+ (SELECT .*)$)",
                                         QRegularExpression::DotMatchesEverythingOption);
    for (QString sql : caught) {
        if (const auto m = fill.match(sql); m.hasMatch())
            sql = m.captured(1);
        else if (sql.contains(QRegularExpression(R"(\btemp\.\w+)")))
            continue;                                                       // reads a work table alone
        if (sql.contains(QRegularExpression(R"(\b1\s*=\s*2\b)"))) continue; // reads no row
        const QStringList bad = wholeReads(sql, whole);
        if (!bad.isEmpty()) faults << bad.join(", ") + "\n    in: " + sql.left(600);
        if (const QString unordered = pageReadWithoutOrder(sql); !unordered.isEmpty())
            faults << "read by position without an order over its rows\n    in: " + unordered.left(600);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString(what) + ":\n" + faults.join("\n")));
}

// A small shop with something in every table the windows read.
void shop() {
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    Transaction tr(dm->ADOConnection1());
    BenchData::supplierShop(20);
    BenchData::cardMembers(20);
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK2', '门店', '否')");
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('普通', 0, 1000, 1)");
    tr.commit();
    dm->EnsureStationNo();
    dm->LoginId = 2;
}

// A card sale of three lines.
Sale::Bill saleBill() {
    return BenchData::cardSale(0, 20, 3);
}

// Opens a window by form name and hands it to `drive` while it shows.
void withWindow(TestHome& home, const QString& form, const std::function<void(QDialog*)>& drive) {
    bool shown = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        shown = true;
        drive(d);
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QVERIFY2(shown, qPrintable(form));
}

// The statistics windows and their "统计方式：" groupings.
const QStringList StatsForms{"tj_fl_frm", "tj_jhfl_frm"};
// Lists with 查询 (RzBitBtn3) and 全部 (RzBitBtn1), with the table 全部 reads
// whole (none: the list has no 全部).
const QList<QPair<QString, QString>> DocumentLists{{"xs_ck_frm", "yewuzhu"},
                                                   {"jinhuo_ck_frm", "jh"},
                                                   {"gsth_ck_frm", "gsth"},
                                                   {"diaoboz_ck_frm", "diaoboz"},
                                                   {"jf_ck_frm", "jfmx"},
                                                   {"ncountxs_ck_frm", "numcounxs"},
                                                   {"change_cardmoney_frm", "changehymoney"},
                                                   {"dhkc_ck_frm", ""}};
// Windows whose opening alone runs their statements (reports over a date
// range), with the tables their opening reads whole: the trees of the sales
// analysis, the purchase detail and the fund analysis list every member (or
// supplier) and every movement kind to choose from; the member and goods
// lists open on every member and goods, the stock list and the stock alarm
// on every stock row.
const QList<QPair<QString, QSet<QString>>> Reports{
    {"tj_frm", {}},           {"tj_mx_frm", {"khinfo"}},     {"tj_jhmx_frm", {}},
    {"tj_jh_frm", {}},        {"tj_yybb_frm", {}},           {"tj_cwtj_frm", {"khinfo", "gsccmx"}},
    {"gsccmx_frm", {}},       {"ywy_tcck_frm", {}},          {"chongzhi_ck_frm", {}},
    {"gsqtsrlb_frm", {}},     {"kh_jiben_frm", {"khinfo"}},  {"sp_jiben_frm", {"sp"}},
    {"kc_frm", {"kc", "sp"}}, {"warning_frm", {"kc", "sp"}}, {"gsqtzclb_frm", {}}};
} // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT
  private slots:
    // The plans of the statements themselves: each read at once, however
    // busy the machine, rather than in steps over copies of its tables.
    void initTestCase() { SteppedRead::setStepMs(60000); }
    void documentSavesAndDeletes();
    void masterDeletesAndMovements();
    void memberLookups();
    void listsOpening();
    void statistics();
    void droppedIndexShows_data();
    void droppedIndexShows();
};

void TestQueryPlans::documentSavesAndDeletes() {
    TestHome home;
    shop();
    checkPlans("sale save and delete", [] {
        const QString serial = Sale::save(saleBill());
        QVERIFY(SavedSales::remove(serial));
    });
    SupplierDoc::Bill bill = BenchData::supplierBill(SupplierDoc::PurchaseKind, 0, 20, 2, Currency());
    checkPlans("purchase save and delete", [&] {
        const QString serial = Purchase::save(bill);
        QVERIFY(Purchase::remove(serial));
    });
    checkPlans("supplier return save and delete", [] {
        const QString serial =
            SupplierReturn::save(BenchData::supplierBill(SupplierDoc::ReturnKind, 1, 20, 1, Currency()));
        QVERIFY(SupplierReturn::remove(serial));
    });
    checkPlans("transfer save and delete", [] {
        Transfer::Bill t;
        t.date = Clock::today();
        t.staff = "YWY1";
        t.source = "CK1";
        t.target = "CK2";
        t.lines = {{BenchData::goodsCode(1), "CK1", 2}, {BenchData::goodsCode(2), "CK1", 1}};
        const QString serial = Transfer::save(t);
        QVERIFY(Transfer::remove(serial));
    });
    checkPlans("other income save and delete", [] {
        const OtherMoney::Result r =
            OtherMoney::save(OtherMoney::Income(), {"本店", "房租", "100", "", "YWY1", Clock::today()});
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(OtherMoney::remove(OtherMoney::Income(), r.id), QString());
    });
    checkPlans("points bill, card recharge and refunds", [] {
        QCOMPARE(Points::save({"KH2", "YWY1", false, "5", "奖励", "", Clock::today(), 0}), QString());
        QCOMPARE(CardMoney::recharge("KH3", "100", "YWY1", "", Clock::today()), QString());
        QCOMPARE(CardMoney::refund("KH3", "0", "YWY1", "", Clock::today()), QString());
        QCOMPARE(CardMoney::countRefund("KH4", "0", "YWY1", "", Clock::today()), QString());
    });
    // Their serials pass over those their tables hold, by index.
    dm->ExecSQL("update khinfo set qiankuanje = 5, xuqiu = 50 where bianhao = 'KH5'");
    dm->ExecSQL("insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('赠品', 3, 10, ?)",
                {BenchData::goodsCode(0)});
    const int gift = dm->Scalar("select max(id) from jfsp").toInt();
    checkPlans("count-card use and gift redemption", [&] {
        QCOMPARE(CardMoney::use({"KH5", "1", "", "", "YWY1", Clock::today()}), QString());
        QCOMPARE(Points::save({"KH5", "YWY1", true, "", "兑换", "", Clock::today(), gift}), QString());
    });
}

// The delete guards of the master records read the lines by their indexes;
// stocktaking and the supplier settlement write by code.
void TestQueryPlans::masterDeletesAndMovements() {
    TestHome home;
    shop();
    Sale::save(saleBill());
    checkPlans("delete guards", [] {
        QVERIFY(!Members::deleteRefusal("KH1").isEmpty());
        QVERIFY(GoodsList::inUse(BenchData::goodsCode(0)));
        QVERIFY(!Warehouses::deleteRefusal("CK1").isEmpty());
        QVERIFY(!Staff::deleteRefusal("YWY1").isEmpty());
        (void)Suppliers::deleteRefusal("GHS1");
        (void)Categories::deleteRefusal("S1");
    });
    dm->ExecSQL("update khinfo set yucunje = 0 where bianhao = 'KH20'");
    checkPlans("member delete", [] {
        QCOMPARE(Members::deleteRefusal("KH20"), QString());
        RecordEdit::remove(Members::deletion(), dm->Scalar("select id from khinfo where bianhao = 'KH20'"));
    });
    checkPlans("stocktaking", [] {
        Stocktaking::save({"CK1", BenchData::goodsCode(3), 103, 100, Currency::fromInt(10), Clock::today()});
    });
    checkPlans("supplier payment", [] {
        SupplierSettlement::Payment pay;
        pay.supplier = "GHS1";
        pay.account = SupplierSettlement::defaultAccount().code;
        pay.amountText = "10";
        pay.staff = "YWY1";
        pay.date = Clock::today();
        const SupplierSettlement::Result r = SupplierSettlement::pay(pay);
        QVERIFY2(r.ok(), qPrintable(r.error));
    });
}

// The member panel finds a member by a whole card number and by part of a name.
void TestQueryPlans::memberLookups() {
    TestHome home;
    shop();
    TMainFormhy_frm w;
    w.show();
    TMemberPanel* p = w.memberPanel;
    checkPlans("card number", [&] {
        User::type(p, "RzEdit1", "80000005");
        User::key(p->RzEdit1, Qt::Key_Return);
        QCOMPARE(p->memberCode(), QString("KH6"));
    });
    // A part of a name may stand anywhere in it: only its first page is read.
    checkPlans("name part",
               [&] {
                   User::type(p, "RzEdit1", "会员1");
                   User::key(p->RzEdit1, Qt::Key_Return);
               },
               {"khinfo"});
}

void TestQueryPlans::listsOpening() {
    TestHome home;
    shop();
    Sale::save(saleBill());
    for (const auto& [form, head] : DocumentLists) {
        const QSet<QString> whole{head};
        withWindow(home, form, [&](QDialog* d) {
            checkPlans(qPrintable(form + " 查询"), [&] { User::click(d, "RzBitBtn3"); });
            if (!head.isEmpty())
                checkPlans(
                    qPrintable(form + " 全部"), [&] { User::click(d, "RzBitBtn1"); }, whole);
        });
    }
    for (const auto& [form, whole] : Reports)
        checkPlans(
            qPrintable(form), [&] { withWindow(home, form, [](QDialog*) {}); }, whole);
}

void TestQueryPlans::statistics() {
    TestHome home;
    shop();
    Sale::save(saleBill());
    for (const QString& form : StatsForms)
        withWindow(home, form, [&](QDialog* d) {
            auto* groupings = d->findChild<RadioGroup*>("RzRadioGroup1");
            for (int g = 0; g < 5; ++g)
                checkPlans(qPrintable(form + " " + QString::number(g)), [&] {
                    groupings->setItemIndex(g);
                    User::click(d, "RzBitBtn2");
                });
        });
}

// Without one of its indexes, deleting a sale reads that table whole.
void TestQueryPlans::droppedIndexShows_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("scan");
    QTest::newRow("member code") << "khinfo_bianhao"
                                 << "SCAN khinfo";
    QTest::newRow("sales serial") << "yewuzhu_liushuihao"
                                  << "SCAN yewuzhu";
    QTest::newRow("lines serial") << "yewuc_liushuihao"
                                  << "SCAN yewuc";
    QTest::newRow("points journal document") << "jfmx_djh"
                                             << "SCAN jfmx";
}

void TestQueryPlans::droppedIndexShows() {
    QFETCH(QString, index);
    QFETCH(QString, scan);
    TestHome home;
    shop();
    const QString serial = Sale::save(saleBill());
    dm->ExecSQL("drop index " + index);
    QStringList caught;
    {
        StatementCatcher catcher;
        QVERIFY(SavedSales::remove(serial));
        caught = catcher.statements;
    }
    QStringList faults;
    for (const QString& sql : caught)
        faults << wholeReads(sql, {});
    QVERIFY2(faults.contains(scan), qPrintable(faults.join("; ")));
}

QTEST_MAIN(TestQueryPlans)
#include "tst_queryplans.moc"
