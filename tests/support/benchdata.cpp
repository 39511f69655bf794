/*
 * Fills the shop database with benchmark data and times the program's own paths against the same
 * work done as bare SQL. Fill routines write shops, members, supplier history and a ten years'
 * sales history on the data module's main connection, mostly through insertMany. Bill builders
 * assemble documents from those rows, and timeSaveAndDelete saves and deletes them five times.
 * tenYears caches the generated history in a file and copies it into the test home, which is
 * stopped and restarted around the copy. statementsOf captures the SQL some work issues, so that
 * replay and readBare can time it bare, and target prints whether the program stayed within a time
 * or ratio of that bare time.
 */
#include "benchdata.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/sqlpagemodel.h"
#include "testhome.h"

#include <QDir>
#include <QFile>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

// Runs the work five times and returns the third of the sorted times, the median in whole
// milliseconds. For example, times 9, 4, 7, 30 and 5 sort to 4, 5, 7, 9, 30 and give 7, so one
// slow run does not move the result.
qint64 BenchData::median(const std::function<void()>& run) {
    QList<qint64> times;
    QElapsedTimer t;
    for (int i = 0; i < 5; ++i) {
        t.start();
        run();
        times << t.elapsed();
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// The ratio is printed as 0 when the bare time is 0, so a run too fast to measure does not divide
// by zero. For example, window 30 and bare 20 print 1.50.
void BenchData::report(const char* what, qint64 window, qint64 bare) {
    std::printf("%s: window %lld ms, bare SQL %lld ms, ratio %.2f (target: at most 2)\n", what, window, bare,
                bare > 0 ? double(window) / double(bare) : 0.0);
}

// Categories 1 to 20 are roots with a null parent, and category c above 20 hangs under S(c % 20 +
// 1), so S45 goes under S6. The modulus below is categories - 20, so categories must exceed 20.
void BenchData::goods(int goods, int categories) {
    Transaction tr(dm->ADOConnection1());
    for (int c = 1; c <= categories; ++c)
        dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values (?, ?, ?, 1)",
                    {QString("S%1").arg(c), c <= 20 ? QVariant() : QVariant(QString("S%1").arg(c % 20 + 1)),
                     QString("分类%1").arg(c)});
    for (int i = 1; i <= goods; ++i) {
        // Goods go only to the child categories 21 to categories. With 100 categories, goods 1
        // lands in S22 and goods 80 in S21.
        const int c = 21 + i % (categories - 20);
        dm->ExecSQL("insert into sp (bianhao, mingcheng, pinyin, tiaoxingma, spfl, leixing, jinjia, lsjia, "
                    "sfjkc, sfkb, cfptsp) values (?, ?, ?, ?, ?, ?, ?, ?, '是', '否', '否')",
                    {QString("SP%1").arg(i), QString("商品%1").arg(i), QString("SP%1").arg(i),
                     QString("69%1").arg(i, 11, 10, QChar('0')), QString("S%1").arg(c),
                     QString("分类%1").arg(c), 1.5 + i % 50, 2.5 + i % 80});
    }
    tr.commit();
}

QSqlDatabase BenchData::mainConnection() {
    return dm->ADOConnection1();
}

// Maps a zero-based index to a goods code, so index 0 gives SP1. This matches the SP1-based codes
// that goods() and supplierShop write.
QString BenchData::goodsCode(int i) {
    return "SP" + QString::number(i + 1);
}
// Writes the one warehouse, supplier and staff member that supplierBill names by code (CK1, GHS1,
// YWY1), then goods SP1 to SPgoods, each stocked in CK1.
void BenchData::supplierShop(int goods) {
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '主仓库', '是')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values "
                "('GHS1', '华联供货', 0, 0, 0)");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    insertMany("insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma) values "
               "(?, ?, ?, ?, '是', '否', ?)",
               goods, [](QSqlQuery& q, int i) {
                   q.addBindValue(goodsCode(i));
                   q.addBindValue("商品" + QString::number(i));
                   q.addBindValue(10.0 + i % 50);
                   q.addBindValue(10.0 + i % 50);
                   q.addBindValue(QString::number(6900000000000LL + i));
               });
    insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, 'CK1')", goods,
               [](QSqlQuery& q, int i) {
                   q.addBindValue(goodsCode(i));
                   // Stock cycles from 100 to 106 over the goods.
                   q.addBindValue(double(100 + i % 7));
               });
}

// Writes members KH1 to KHmembers with card numbers from 80000000. Each member starts with 100 of
// stored value, which is the part cardSale pays from it.
void BenchData::cardMembers(int members) {
    insertMany("insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, zhuangtai, jifen, xuqiu, "
               "yucunje, jiesuanje) values (?, ?, ?, ?, '使用', '普通', 0, 0, 100, 0)",
               members, [](QSqlQuery& q, int i) {
                   q.addBindValue("KH" + QString::number(i + 1));
                   q.addBindValue(QString::number(80000000 + i));
                   q.addBindValue("会员" + QString::number(i));
                   q.addBindValue(CardKind1);
               });
}

// Builds a 50-line supplier bill that is not saved. Its number comes from NextDocNumber on the
// kind's head table, with the kind's prefix and this station's number.
SupplierDoc::Bill BenchData::supplierBill(const SupplierDoc::Kind& kind, int round, int goods,
                                          double quantity, Currency otherCosts) {
    SupplierDoc::Bill b;
    b.number = dm->NextDocNumber("djh", kind.head, kind.prefix + QString::number(StationNo));
    b.supplier = "GHS1";
    b.supplierName = "华联供货";
    b.warehouse = "CK1";
    b.staff = "YWY1";
    b.otherCosts = otherCosts;
    b.date = Clock::today();
    for (int i = 0; i < 50; ++i) {
        const Currency price = Currency::fromInt(12 + i % 9);
        b.lines.append({goodsCode((round * 1000 + i * 37) % goods),
                        price,
                        quantity,
                        0.95,
                        price * (quantity * 0.95),
                        {},
                        price});
    }
    // The amount paid is 10 below the total, so each bill leaves 10 owed to the supplier.
    b.due = SupplierDoc::total(b);
    b.paid = b.due - Currency::fromInt(10);
    return b;
}

// Builds an unsaved member sale for customer KH(round * 97 + 1); round 3 gives KH292. Each line is
// made from the goods row, picked the same way as in supplierBill.
Sale::Bill BenchData::cardSale(int round, int goods, int lines) {
    Sale::Bill b;
    b.number = dm->NextDocNumber("djh", "yewuzhu", "XS" + QString::number(StationNo));
    b.customer = "KH" + QString::number(round * 97 + 1);
    b.customerName = "会员";
    b.warehouse = "CK1";
    b.staff = "YWY1";
    b.date = Clock::today();
    b.cardMember = true;
    for (int i = 0; i < lines; ++i) {
        QSqlQuery g =
            dm->OpenSQL("select * from sp where bianhao = ?", {goodsCode((round * 1000 + i * 37) % goods)});
        g.next();
        b.lines.append(Sale::lineOf(g.record(), "CK1", 2, 0.95, false));
    }
    // The total is paid 100 from stored value and the rest in cash.
    b.due = b.received = Sale::total(b);
    b.storedValuePart = Currency::fromInt(100);
    b.cashPart = b.due - b.storedValuePart;
    return b;
}

// Runs five rounds, each saving one document and deleting it again by the serial the save
// returned. A delete that reports false stops the whole run through qFatal. Per-round times are
// printed, then the third of each sorted five, as in median.
void BenchData::timeSaveAndDelete(const std::function<QString(int)>& save,
                                  const std::function<bool(const QString&)>& remove) {
    QList<qint64> saves, deletes;
    QElapsedTimer t;
    for (int round = 0; round < 5; ++round) {
        t.restart();
        const QString serial = save(round);
        saves << t.elapsed();
        t.restart();
        if (!remove(serial)) qFatal("document not found");
        deletes << t.elapsed();
        std::printf("round %d: save %lld ms, delete %lld ms\n", round + 1, saves.last(), deletes.last());
    }
    std::sort(saves.begin(), saves.end());
    std::sort(deletes.begin(), deletes.end());
    std::printf("median of 5: save %lld ms, delete %lld ms (target: well under 100 ms each)\n", saves[2],
                deletes[2]);
}

// Writes heads supplier documents with serials prefix + "B" + index, 20 to a day from 2020-01-01.
// For example, head 45 falls on 2020-01-03 with document number prefix + "1" + "200103" + "0006".
void BenchData::supplierHistory(const SupplierDoc::Kind& kind, int heads, int linesPerHead, int goods) {
    const QString serial = kind.prefix + "B";
    // A return is received 5 short; its money comes in, a purchase's goes out.
    const int paid = kind.isReturn ? 495 : 500;
    insertMany("insert into " + kind.head +
                   " (liushuihao, khbianhao, ckbianhao, jbywybianhao, zjine, sfjine, yfjine, qkjine, "
                   "zshuliang, riqi, djh) values (?, 'GHS1', 'CK1', 'YWY1', 500, ?, 500, ?, 50, ?, ?)",
               heads, [&](QSqlQuery& q, int i) {
                   const QDate day = QDate(2020, 1, 1).addDays(i / 20);
                   q.addBindValue(serial + QString::number(i));
                   q.addBindValue(paid);
                   q.addBindValue(500 - paid);
                   q.addBindValue(Clock::dateText(day));
                   q.addBindValue(kind.prefix + "1" + day.toString("yyMMdd") +
                                  QString::number(i % 20 + 1).rightJustified(4, '0'));
               });
    const QString lineColumns = kind.isReturn ? "avgprice, rq" : "jhrq";
    const QString lineValues = kind.isReturn ? "10, '2020-01-01'" : "'2020-01-01'";
    insertMany("insert into " + kind.lines + " (liushuihao, spbianhao, ckbianhao, " + kind.price +
                   ", shuliang, zhekou, xjjine, " + lineColumns + ") values (?, ?, 'CK1', 10, 1, 1, 10, " +
                   lineValues + ")",
               heads * linesPerHead, [&](QSqlQuery& q, int i) {
                   // Each run of 50 consecutive lines belongs to one head. This agrees with the 50
                   // lines per head that supplierDocBench passes.
                   q.addBindValue(serial + QString::number(i / 50));
                   // Multiplying by 7919 in 64 bits scatters lines over the goods without int
                   // overflow.
                   q.addBindValue(goodsCode(int((i * 7919LL) % goods)));
               });
    insertMany(
        "insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', ?, ?, ?, ?, '2020-01-01')",
        heads, [&](QSqlQuery& q, int i) {
            // In the cash ledger a purchase's payment is negative and a return's is positive.
            q.addBindValue(kind.isReturn ? paid : -paid);
            q.addBindValue(kind.isReturn ? "供货商欠款退货" : "进货");
            q.addBindValue(kind.source);
            q.addBindValue(serial + QString::number(i));
        });
    insertMany("insert into gyhk (riqi, khbianhao, leixing, jine, caozuo, beizhu) values ('2020-01-01', "
               "'GHS1', ?, 5, ?, ?)",
               heads, [&](QSqlQuery& q, int i) {
                   q.addBindValue(kind.isReturn ? "加欠款，减应付" : "加应付，减欠款");
                   q.addBindValue(serial + QString::number(i));
                   q.addBindValue(kind.isReturn ? "公司退货" : "进货");
               });
}

// argv[1] sets the goods count (default 100000) and argv[2] the head count (default 20000).
// Line-buffering stdout makes each progress line appear as soon as it is printed.
int BenchData::supplierDocBench(int argc, char** argv, const SupplierDoc::Kind& kind, double quantity,
                                Currency otherCosts,
                                const std::function<QString(const SupplierDoc::Bill&)>& save,
                                const std::function<bool(const QString& serial)>& remove) {
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int heads = argc > 2 ? QString(argv[2]).toInt() : 20000;
    const int linesPerHead = 50;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        supplierShop(goodsCount);
        supplierHistory(kind, heads, linesPerHead, goodsCount);
        tr.commit();
    }
    std::printf("data: %d goods, %d %s lines: %lld ms\n", goodsCount, heads * linesPerHead,
                kind.isReturn ? "return" : "purchase", t.restart());
    // Refreshes the planner statistics after the bulk load, before any document is timed.
    dm->ExecSQL("analyze");
    // The station number is settled before the bills are built, because their numbers include
    // StationNo.
    dm->EnsureStationNo();

    timeSaveAndDelete(
        [&](int round) { return save(supplierBill(kind, round, goodsCount, quantity, otherCosts)); }, remove);
    return 0;
}

namespace {
// Spreads sales evenly over 3652 days from 2016-01-01. For example, with an even sales count, the
// middle sale lands on day 1826, 2020-12-31. The product is taken in 64 bits so it cannot
// overflow.
QDate tenYearsDay(int sale) {
    return QDate(2016, 1, 1).addDays(qint64(sale) * 3652 / BenchData::TenYearsSales);
}

// Writes the whole ten years' history in one transaction: two warehouses, 10 staff, 50 suppliers,
// three member levels, 1000 goods with stock, the members, sales with their lines, points and
// cash, and purchases with their lines.
void fillTenYears(int members) {
    using BenchData::insertMany;
    Transaction tr(dm->ADOConnection1());
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '主仓库', '是'), ('CK2', '门店', '否')");
    insertMany("insert into yewuyuan (bianhao, mingcheng) values (?, ?)", 10, [](QSqlQuery& q, int i) {
        q.addBindValue("YWY" + QString::number(i + 1));
        q.addBindValue("员工" + QString::number(i + 1));
    });
    insertMany("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values (?, ?, 0, 0, 0)",
               50, [](QSqlQuery& q, int i) {
                   q.addBindValue("GHS" + QString::number(i + 1));
                   q.addBindValue("供货商" + QString::number(i + 1));
               });
    dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('普通', 0, 1000, 100), "
                "('银卡', 1000, 100000, 100), ('金卡', 100000, -1, 100)");
    const QStringList colours{"红", "蓝"}, models{"S", "M"};
    const int goods = 1000;
    insertMany(
        "insert into sp (bianhao, mingcheng, pinyin, yanse, xinghao, guige, danwei, tiaoxingma, lsjia, "
        "jinjia, avgPrice, jifen, ygtc, sfjkc, sfkb, cfptsp) values (?, ?, ?, ?, ?, '标准', '件', ?, ?, "
        "?, ?, 1, 1, '是', '否', '否')",
        goods, [&](QSqlQuery& q, int i) {
            q.addBindValue(BenchData::goodsCode(i));
            // Goods come in groups of four that share a name. The colour alternates on each goods
            // and the model on every second one, so each group holds every colour and model pair
            // once.
            q.addBindValue("T恤" + QString::number(i / 4));
            q.addBindValue("TX" + QString::number(i / 4));
            q.addBindValue(colours[i % 2]);
            q.addBindValue(models[i / 2 % 2]);
            q.addBindValue(QString::number(6900000000000LL + i));
            q.addBindValue(20.0 + i % 50);
            q.addBindValue(10.0 + i % 50);
            q.addBindValue(10.0 + i % 50);
        });
    insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, 100000, 'CK1')", goods,
               [](QSqlQuery& q, int i) { q.addBindValue(BenchData::goodsCode(i)); });
    insertMany(
        "insert into khinfo (bianhao, zbianhao, mingcheng, pinyin, shuihao, kehuly, zhuangtai, jifen, "
        "xuqiu, yucunje, qiankuanje, jiesuanje, jdrq) values (?, ?, ?, ?, ?, '使用', '普通', 0, 0, 1000, "
        "0, 0, '2016-01-01')",
        members, [](QSqlQuery& q, int i) {
            q.addBindValue("KH" + QString::number(i + 1));
            q.addBindValue(QString::number(80000000 + i));
            q.addBindValue("会员" + QString::number(i + 1));
            q.addBindValue("HY" + QString::number(i + 1));
            q.addBindValue(CardKind1);
        });
    const int sales = BenchData::TenYearsSales, per = BenchData::TenYearsLinesPerSale;
    // Scatters sales over members by multiplying by 7919 in 64 bits; sale 1 with 1000 members goes
    // to KH920.
    auto member = [&](int sale) { return "KH" + QString::number(qint64(sale) * 7919 % members + 1); };
    // Sales 19, 39, 59 and so on, one in every twenty, are returns. They are written with their
    // amounts, quantities and points negated.
    auto isReturn = [](int sale) { return sale % 20 == 19; };
    insertMany(
        "insert into yewuzhu (liushuihao, khbianhao, ckbianhao, jbywybianhao, zjine, sfjine, yfjine, "
        "qkjine, zshuliang, qita, riqi, djh, sfpf, jifen, zdyouhui, djzhuangtai, zhekou, chae, beizhu, "
        "sfshangchuan) values (?, ?, 'CK1', ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, 0, ?, 1, '', '', '')",
        sales, [&](QSqlQuery& q, int i) {
            const double sign = isReturn(i) ? -1 : 1;
            q.addBindValue("XSB" + QString::number(i));
            q.addBindValue(member(i));
            q.addBindValue("YWY" + QString::number(i % 10 + 1));
            // The total, received and due amounts are the same 1500, so nothing is left owed.
            for (int k = 0; k < 3; ++k)
                q.addBindValue(sign * 1500);
            q.addBindValue(sign * per);
            q.addBindValue(Clock::dateText(tenYearsDay(i)));
            q.addBindValue("XS1" + tenYearsDay(i).toString("yyMMdd") +
                           QString::number(i % 1000 + 1).rightJustified(4, '0'));
            q.addBindValue(isReturn(i) ? "退货" : "销售");
            q.addBindValue(sign * per);
            q.addBindValue(sign * 1500);
        });
    insertMany(
        "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
        "ywybianhao, khbianhao, avgprice, sfpf, xsrq, tcds) values (?, ?, 'CK1', 30, ?, 1, ?, ?, ?, 18, "
        "?, ?, 1)",
        sales * per, [&](QSqlQuery& q, int i) {
            // Each sale owns per consecutive lines; every line is one unit at 30, or minus one
            // unit on a return.
            const int sale = i / per;
            const double sign = isReturn(sale) ? -1 : 1;
            q.addBindValue("XSB" + QString::number(sale));
            q.addBindValue(BenchData::goodsCode(int(qint64(i) * 37 % goods)));
            q.addBindValue(sign);
            q.addBindValue(sign * 30);
            q.addBindValue("YWY" + QString::number(sale % 10 + 1));
            q.addBindValue(member(sale));
            q.addBindValue(isReturn(sale) ? "退货" : "销售");
            q.addBindValue(Clock::dateText(tenYearsDay(sale)));
        });
    insertMany(
        "insert into jfmx (khbianhao, ywybianhao, rq, jf, shiyou, bz, zj, djh) values (?, ?, ?, ?, '销售', "
        "'销售单据按商品积分积分', '增加', ?)",
        sales, [&](QSqlQuery& q, int i) {
            q.addBindValue(member(i));
            q.addBindValue("YWY" + QString::number(i % 10 + 1));
            q.addBindValue(Clock::dateText(tenYearsDay(i)));
            q.addBindValue(isReturn(i) ? -50.0 : 50.0);
            q.addBindValue("XSB" + QString::number(i));
        });
    insertMany(
        "insert into gsccmx (kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq) values ('现金流', ?, '销售', ?, "
        "?, 'yewuzhu', ?, ?)",
        sales, [&](QSqlQuery& q, int i) {
            q.addBindValue(isReturn(i) ? -1500.0 : 1500.0);
            q.addBindValue("YWY" + QString::number(i % 10 + 1));
            q.addBindValue("会员");
            q.addBindValue("XSB" + QString::number(i));
            q.addBindValue(Clock::dateText(tenYearsDay(i)));
        });
    const int purchases = 2000;
    // Purchase p is dated like sale p * (sales / purchases), which spreads the 2000 purchases over
    // the same ten years.
    auto purchaseDay = [&](int p) { return tenYearsDay(p * (sales / purchases)); };
    insertMany(
        "insert into jh (liushuihao, khbianhao, ckbianhao, jbywybianhao, zjine, yfjine, sfjine, qkjine, "
        "zshuliang, riqi, djh, qita) values (?, ?, 'CK1', 'YWY1', 15000, 15000, 15000, 0, 1000, ?, ?, 0)",
        purchases, [&](QSqlQuery& q, int i) {
            q.addBindValue("JHB" + QString::number(i));
            q.addBindValue("GHS" + QString::number(i % 50 + 1));
            q.addBindValue(Clock::dateText(purchaseDay(i)));
            q.addBindValue("JH1" + purchaseDay(i).toString("yyMMdd") +
                           QString::number(i % 1000 + 1).rightJustified(4, '0'));
        });
    insertMany(
        "insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, ywybianhao, "
        "khbianhao, jhrq) values (?, ?, 'CK1', 15, 20, 1, 300, 'YWY1', ?, ?)",
        purchases * per, [&](QSqlQuery& q, int i) {
            const int p = i / per;
            q.addBindValue("JHB" + QString::number(p));
            q.addBindValue(BenchData::goodsCode(i % goods));
            q.addBindValue("GHS" + QString::number(p % 50 + 1));
            q.addBindValue(Clock::dateText(purchaseDay(p)));
        });
    tr.commit();
}

} // namespace

// SHOP_BENCH_DB, when set, names the file outright. Otherwise the name carries the member count,
// so each count keeps its own cached database in the temp directory.
QString BenchData::tenYearsFile(int members) {
    const QString named = qEnvironmentVariable("SHOP_BENCH_DB");
    if (!named.isEmpty()) return named;
    return QDir(QDir::tempPath()).filePath(QString("shop-bench-tenyears-%1.mdb").arg(members));
}

void BenchData::tenYears(TestHome& home, int members) {
    const QString file = tenYearsFile(members);
    QElapsedTimer t;
    t.start();
    // The history is built only when no cached file exists; later runs just copy the file in.
    if (!QFile::exists(file)) {
        std::printf("building the ten years' database %s ...\n", qPrintable(file));
        std::fflush(stdout);
        fillTenYears(members);
        QString error;
        // The copy is written under a .part name and renamed only when complete. A build broken
        // off midway therefore never leaves a file under the final name for the exists check above
        // to take as finished.
        if (!Db::copyDatabase(dm->ADOConnection1(), file + ".part", &error) ||
            !QFile::rename(file + ".part", file))
            qFatal("cannot keep the database: %s", qPrintable(error));
        std::printf("built in %lld ms\n", t.restart());
    }
    // The data module is stopped before its database file is replaced and is started again on the
    // copy.
    home.stop();
    QFile::remove(home.path("txl.mdb"));
    if (!QFile::copy(file, home.path("txl.mdb"))) qFatal("cannot copy %s", qPrintable(file));
    // The copy is made owner read-write so the program can write to it.
    QFile(home.path("txl.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!home.start()) qFatal("the data module did not start on the ten years' database");
    // Fixes the clock at 2025-12-31 10:00, the end of the ten years, so that views counted back
    // from today find the history recent.
    Clock::setFixed(QDateTime(QDate(2025, 12, 31), QTime(10, 0)));
    std::printf("ten years' database: %d sales, %d lines, %d members (%lld ms to copy in)\n", TenYearsSales,
                TenYearsSales * TenYearsLinesPerSale, members, t.elapsed());
    std::fflush(stdout);
}

QStringList BenchData::statementsOf(const std::function<void()>& work) {
    QStringList out;
    Db::setStatementLog(dm->ADOConnection1(), [&out](const QString& sql) {
        static const QStringList kinds{"select", "insert", "update", "delete", "with"};
        // A grid's work table: bare, the statement it is filled from; its
        // other reads are the grid's own.
        static const QRegularExpression fill(R"(^INSERT INTO temp\.\w+ SELECT \* FROM \((.*)\) AS t$)",
                                             QRegularExpression::DotMatchesEverythingOption);
        QString s = sql.trimmed();
        // A grid fill such as "INSERT INTO temp.g SELECT * FROM (select * from sp) AS t" is
        // reduced to "select * from sp". Any other statement on a temp table is skipped.
        if (const auto m = fill.match(s); m.hasMatch())
            s = m.captured(1);
        else if (s.contains(QRegularExpression(R"(\btemp\.\w+)")))
            return;
        for (const QString& k : kinds)
            if (s.startsWith(k, Qt::CaseInsensitive)) {
                out << s;
                return;
            }
    });
    work();
    Db::setStatementLog(dm->ADOConnection1(), {});
    return out;
}

// Runs the statements in one transaction, reads every column of every row, and returns
// microseconds. The sink check keeps that reading from being dropped as unused.
qint64 BenchData::replay(const QStringList& statements, bool commit) {
    const QSqlDatabase db = dm->ADOConnection1();
    QElapsedTimer t;
    t.start();
    // A committing replay takes the write lock at BEGIN IMMEDIATE, and its COMMIT is inside the
    // timed span.
    Db::exec(db, commit ? "BEGIN IMMEDIATE" : "BEGIN");
    double sink = 0;
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) qFatal("bare statement failed: %s", qPrintable(sql));
        const int n = q.record().count();
        while (q.next())
            for (int c = 0; c < n; ++c)
                sink += q.value(c).isNull() ? 0 : 1;
    }
    if (commit) Db::exec(db, "COMMIT");
    const qint64 us = t.nsecsElapsed() / 1000;
    // A read-only replay is rolled back only after the clock is read. This leaves the database
    // unchanged without timing the rollback.
    if (!commit) Db::exec(db, "ROLLBACK");
    if (sink < 0) std::printf(" ");
    return us;
}

double BenchData::peakMemoryMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss comes in kilobytes on Linux, so dividing by 1024 gives megabytes.
    return u.ru_maxrss / 1024.0;
}

// A goal of zero or below is switched off, and a zero bare time gives a ratio of 0, which passes
// the ratio goal. For example, program 120, bare 100 and maxRatio 1.5 give ratio 1.20, which is
// met.
void BenchData::target(const QString& what, double programMs, double bareMs, double maxMs, double maxRatio) {
    const double ratio = bareMs > 0 ? programMs / bareMs : 0;
    const bool met = (maxMs <= 0 || programMs <= maxMs) && (maxRatio <= 0 || ratio <= maxRatio);
    QStringList goals;
    if (maxMs > 0) goals << QString("<= %1 ms").arg(maxMs);
    if (maxRatio > 0) goals << QString("<= %1x bare").arg(maxRatio);
    const QString goal = goals.join(", ");
    std::printf("%-44s program %8.1f ms   bare SQL %8.1f ms   ratio %5.2f   target %s: %s\n",
                qPrintable(what), programMs, bareMs, ratio, qPrintable(goal), met ? "met" : "NOT MET");
    std::fflush(stdout);
}

// Returns the milliseconds taken to read every cell of the grid's model page by page. The slowest
// page after the first is written to slowestPageMs; the first page is left out of it.
double BenchData::readToEnd(DataGrid* grid, double* slowestPageMs) {
    QAbstractItemModel* m = grid->model();
    const int cols = m->columnCount();
    const int page = SqlPageModel::FirstPage;
    double sink = 0;
    *slowestPageMs = 0;
    QElapsedTimer all;
    all.start();
    // Every row read as the program reads them whole (an export): a long list
    // is worked out once into the work table, not read past its start again
    // for each page.
    grid->fetchAll();
    for (int first = 0;; first += page) {
        QElapsedTimer t;
        t.start();
        // Asks the model for more rows until this page's first row is loaded or nothing more can
        // be fetched. A page start that is still past the last row ends the loop.
        while (first >= m->rowCount() && m->canFetchMore({}))
            m->fetchMore({});
        if (first >= m->rowCount()) break;
        const int last = qMin(first + page, m->rowCount());
        for (int r = first; r < last; ++r)
            for (int c = 0; c < cols; ++c)
                sink += m->index(r, c).data(Qt::EditRole).toDouble();
        if (first > 0) *slowestPageMs = qMax(*slowestPageMs, t.nsecsElapsed() / 1e6);
    }
    if (sink == 0.5) std::printf(" ");
    return all.nsecsElapsed() / 1e6;
}

double BenchData::readBare(const QString& sql, const QVariantList& params) {
    QElapsedTimer t;
    t.start();
    // Times the prepare, execute and full read of the statement with its parameters bound in
    // order, reading every column as a number.
    QSqlQuery q(mainConnection());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) qFatal("bare statement failed");
    const int cols = q.record().count();
    double sink = 0;
    while (q.next())
        for (int c = 0; c < cols; ++c)
            sink += q.value(c).toDouble();
    if (sink == 0.5) std::printf(" ");
    return t.nsecsElapsed() / 1e6;
}

// Times the grid's own statement and parameters bare, as the comparison for reading that grid.
double BenchData::readOnce(const DataGrid* grid) {
    return readBare(grid->sql(), grid->params());
}

// The program time is the opening time plus the read to the end, and it must stay within 1.5 times
// the bare time. A negative bareMs means the bare time is measured here with readOnce. The slowest
// page must take at most 100 ms.
void BenchData::readToEndTargets(const QString& what, DataGrid* grid, double openMs, double bareMs) {
    double slowest = 0;
    const double program = openMs + readToEnd(grid, &slowest);
    const auto* rows = qobject_cast<const SqlPageModel*>(grid->sourceModel());
    // The kept-rows count prints as -1 when the grid's source model is not a SqlPageModel.
    std::printf("  (%d rows read, %d kept in memory)\n", grid->rowCountShown(), rows ? rows->rowsKept() : -1);
    target(what + ", opened and read to the end", program, bareMs < 0 ? readOnce(grid) : bareMs, 0, 1.5);
    target(what + ", slowest page after the first", slowest, 0, 100);
}
