// A sale of 50 lines paid partly by card, saved on a database holding 100,000
// goods, 10,000 members and 1,000,000 sales lines (20,000 sales of 50 lines,
// with their points journal and fund movements). Prints the time of each save.
// Build with `cmake --build build --target bench_sales`, run it headless.

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "sales/sale.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

using BenchData::insertMany;

namespace {
// Goods codes are 1-based (i = 0 gives SP1). The goods, stock and sales lines all use this one
// function, so their codes match.
QString goods(int i) {
    return "SP" + QString::number(i + 1);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    // Smaller databases for a quick look: bench_sales GOODS SALES
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    // The number of sales. Each gets 50 lines, so the default is 1,000,000 lines.
    const int heads = argc > 2 ? QString(argv[2]).toInt() : 20000;
    const int members = 10000;
    const int linesPerHead = 50;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        // The only store, CK1, which every stock, sale and line row below refers to.
        dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '主仓库', '是')");
        dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
        // Three djjf rows with bounds 0–1000, 1000–100000 and 100000 up.
        dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values ('普通', 0, 1000, 100), "
                    "('银卡', 1000, 100000, 100), ('金卡', 100000, -1, 100)");
        // Goods i has retail price 20 + i % 50, cost and average price 10 + i % 50, and barcode
        // 6900000000000 + i. For i = 3: SP4, 23, 13, 6900000000003.
        insertMany("insert into sp (bianhao, mingcheng, lsjia, jinjia, avgPrice, jifen, ygtc, sfjkc, sfkb, "
                   "tiaoxingma) values (?, ?, ?, ?, ?, 1, 1, '是', '否', ?)",
                   goodsCount, [](QSqlQuery& q, int i) {
                       q.addBindValue(goods(i));
                       q.addBindValue("商品" + QString::number(i));
                       q.addBindValue(20.0 + i % 50);
                       q.addBindValue(10.0 + i % 50);
                       q.addBindValue(10.0 + i % 50);
                       q.addBindValue(QString::number(6900000000000LL + i));
                   });
        // One stock row per goods in CK1, with a quantity of 100 to 106.
        insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, 'CK1')", goodsCount,
                   [](QSqlQuery& q, int i) {
                       q.addBindValue(goods(i));
                       q.addBindValue(double(100 + i % 7));
                   });
        BenchData::cardMembers(members);
        // Sale i is XSB i for member KH(i % members + 1), dated i / 20 days after 2020-01-01, so
        // 20 sales fall on each day. For i = 21: 2020-01-02 and number XS12001020002.
        insertMany(
            "insert into yewuzhu (liushuihao, khbianhao, ckbianhao, jbywybianhao, zjine, sfjine, yfjine, "
            "qkjine, zshuliang, riqi, djh, sfpf, jifen, zdyouhui, djzhuangtai) values "
            "(?, ?, 'CK1', 'YWY1', 1000, 1000, 1000, 0, 50, ?, ?, '销售', 50, 0, 1000)",
            heads, [&](QSqlQuery& q, int i) {
                q.addBindValue("XSB" + QString::number(i));
                q.addBindValue("KH" + QString::number(i % members + 1));
                q.addBindValue(Clock::dateText(QDate(2020, 1, 1).addDays(i / 20)));
                q.addBindValue("XS1" + QDate(2020, 1, 1).addDays(i / 20).toString("yyMMdd") +
                               QString::number(i % 20 + 1).rightJustified(4, '0'));
            });
        // Line i belongs to sale i / 50 and has the same member as that sale. The 64-bit product i
        // × 7919 spreads goods without overflow: 999,999 × 7919 is about 7.9e9, past the int
        // range.
        insertMany("insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                   "ywybianhao, khbianhao, avgprice, sfpf, xsrq, tcds) "
                   "values (?, ?, 'CK1', 20, 1, 1, 20, 'YWY1', ?, 10, '销售', '2020-01-01', 1)",
                   heads * linesPerHead, [&](QSqlQuery& q, int i) {
                       q.addBindValue("XSB" + QString::number(i / linesPerHead));
                       q.addBindValue(goods(int((i * 7919LL) % goodsCount)));
                       q.addBindValue("KH" + QString::number(i / linesPerHead % members + 1));
                   });
        // One points row per sale, worth 50 points, keyed by the sale's number.
        insertMany("insert into jfmx (khbianhao, ywybianhao, rq, jf, shiyou, bz, zj, djh) values "
                   "(?, 'YWY1', '2020-01-01', 50, '销售', '销售单据按商品积分积分', '增加', ?)",
                   heads, [&](QSqlQuery& q, int i) {
                       q.addBindValue("KH" + QString::number(i % members + 1));
                       q.addBindValue("XSB" + QString::number(i));
                   });
        // One fund movement of 1000 per sale, pointing back to yewuzhu by number.
        insertMany("insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', 1000, '销售', "
                   "'yewuzhu', ?, '2020-01-01')",
                   heads, [](QSqlQuery& q, int i) { q.addBindValue("XSB" + QString::number(i)); });
        tr.commit();
    }
    std::printf("data: %d goods, %d members, %d sales lines: %lld ms\n", goodsCount, members,
                heads * linesPerHead, t.restart());
    // Analyze runs once over the loaded tables, before any timing begins.
    dm->ExecSQL("analyze");
    dm->EnsureStationNo();
    dm->RzRegIniFile1.writeString("xtbl", "khjf", "sp");

    QList<qint64> saves;
    // Each round builds a new bill from the round number before the timer restarts, so only
    // Sale::save is timed.
    for (int round = 0; round < 5; ++round) {
        const Sale::Bill b = BenchData::cardSale(round, goodsCount, linesPerHead);
        t.restart();
        Sale::save(b);
        saves << t.elapsed();
        std::printf("round %d: save %lld ms\n", round + 1, saves.last());
    }
    // After sorting, index 2 of the five times is the median.
    std::sort(saves.begin(), saves.end());
    std::printf("median of 5: save %lld ms (target: well under 100 ms)\n", saves[2]);
    return 0;
}
