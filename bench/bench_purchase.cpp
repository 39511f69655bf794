// A purchase of 50 lines saved and deleted on a database holding 100,000
// goods and 1,000,000 purchase lines (20,000 purchases of 50 lines, with their
// fund movements and ledger rows). Prints the time of each save and delete.
// Build with `cmake --build build --target bench_purchase`, run it headless.

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "stock/purchase.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

using BenchData::insertMany;

namespace {
QString goods(int i) {
    return "SP" + QString::number(i + 1);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    // Smaller databases for a quick look: bench_purchase GOODS PURCHASES
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int heads = argc > 2 ? QString(argv[2]).toInt() : 20000;
    const int linesPerHead = 50;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '主仓库', '是')");
        dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values "
                    "('GHS1', '华联供货', 0, 0, 0)");
        dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
        BenchData::insertMany(
            "insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma) values "
            "(?, ?, ?, ?, '是', '否', ?)",
            goodsCount, [](QSqlQuery& q, int i) {
                q.addBindValue(goods(i));
                q.addBindValue("商品" + QString::number(i));
                q.addBindValue(10.0 + i % 50);
                q.addBindValue(10.0 + i % 50);
                q.addBindValue(QString::number(6900000000000LL + i));
            });
        BenchData::insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, 'CK1')",
                              goodsCount, [](QSqlQuery& q, int i) {
                                  q.addBindValue(goods(i));
                                  q.addBindValue(double(100 + i % 7));
                              });
        BenchData::insertMany(
            "insert into jh (liushuihao, khbianhao, ckbianhao, jbywybianhao, zjine, sfjine, yfjine, qkjine, "
            "zshuliang, riqi, djh) values (?, 'GHS1', 'CK1', 'YWY1', 500, 500, 500, 0, 50, ?, ?)",
            heads, [](QSqlQuery& q, int i) {
                q.addBindValue("JHB" + QString::number(i));
                q.addBindValue(Clock::dateText(QDate(2020, 1, 1).addDays(i / 20)));
                q.addBindValue("JH1" + QDate(2020, 1, 1).addDays(i / 20).toString("yyMMdd") +
                               QString::number(i % 20 + 1).rightJustified(4, '0'));
            });
        BenchData::insertMany(
            "insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, jhrq) "
            "values (?, ?, 'CK1', 10, 1, 1, 10, '2020-01-01')",
            heads * linesPerHead, [&](QSqlQuery& q, int i) {
                q.addBindValue("JHB" + QString::number(i / 50));
                q.addBindValue(goods(int((i * 7919LL) % goodsCount)));
            });
        BenchData::insertMany(
            "insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', -500, '进货', 'jh', ?, "
            "'2020-01-01')",
            heads, [](QSqlQuery& q, int i) { q.addBindValue("JHB" + QString::number(i)); });
        BenchData::insertMany(
            "insert into gyhk (riqi, khbianhao, leixing, jine, caozuo, beizhu) values ('2020-01-01', "
            "'GHS1', '加应付，减欠款', 5, ?, '进货')",
            heads, [](QSqlQuery& q, int i) { q.addBindValue("JHB" + QString::number(i)); });
        tr.commit();
    }
    std::printf("data: %d goods, %d purchase lines: %lld ms\n", goodsCount, heads * linesPerHead,
                t.restart());
    dm->ExecSQL("analyze");
    dm->EnsureStationNo();

    QList<qint64> saves, deletes;
    for (int round = 0; round < 5; ++round) {
        Purchase::Bill b;
        b.number = dm->NextDocNumber("djh", "jh", "JH" + QString::number(StationNo));
        b.supplier = "GHS1";
        b.supplierName = "华联供货";
        b.warehouse = "CK1";
        b.staff = "YWY1";
        b.otherCosts = Currency::fromInt(25);
        b.date = Clock::today();
        for (int i = 0; i < 50; ++i) {
            const Currency price = Currency::fromInt(12 + i % 9);
            b.lines.append(
                {goods((round * 1000 + i * 37) % goodsCount), price, 3, 0.95, price * (3 * 0.95), {}});
        }
        b.due = Purchase::total(b);
        b.paid = b.due - Currency::fromInt(10);

        t.restart();
        const QString serial = Purchase::save(b);
        saves << t.elapsed();
        t.restart();
        if (!Purchase::remove(serial)) qFatal("purchase not found");
        deletes << t.elapsed();
        std::printf("round %d: save %lld ms, delete %lld ms\n", round + 1, saves.last(), deletes.last());
    }
    std::sort(saves.begin(), saves.end());
    std::sort(deletes.begin(), deletes.end());
    std::printf("median of 5: save %lld ms, delete %lld ms (target: well under 100 ms each)\n", saves[2],
                deletes[2]);
    return 0;
}
