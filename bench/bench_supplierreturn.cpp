// A return to supplier of 50 lines saved and deleted on a database holding
// 100,000 goods and 1,000,000 return lines (20,000 returns of 50 lines, with
// their fund movements and ledger rows). Prints the time of each save and delete.
// Build with `cmake --build build --target bench_supplierreturn`, run it headless.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "stock/supplierreturn.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {
// Runs one prepared statement for every row `bind` fills.
template <class F> void insertMany(const QString& sql, int rows, F bind) {
    QSqlQuery q(dm->ADOConnection1());
    q.prepare(sql);
    for (int i = 0; i < rows; ++i) {
        bind(q, i);
        if (!q.exec()) qFatal("insert failed");
    }
}

QString goods(int i) {
    return "SP" + QString::number(i + 1);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    // Smaller databases for a quick look: bench_supplierreturn GOODS RETURNS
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
        insertMany("insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma) values "
                   "(?, ?, ?, ?, '是', '否', ?)",
                   goodsCount, [](QSqlQuery& q, int i) {
                       q.addBindValue(goods(i));
                       q.addBindValue("商品" + QString::number(i));
                       q.addBindValue(10.0 + i % 50);
                       q.addBindValue(10.0 + i % 50);
                       q.addBindValue(QString::number(6900000000000LL + i));
                   });
        insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, 'CK1')", goodsCount,
                   [](QSqlQuery& q, int i) {
                       q.addBindValue(goods(i));
                       q.addBindValue(double(100 + i % 7));
                   });
        insertMany(
            "insert into gsth (liushuihao, khbianhao, ckbianhao, jbywybianhao, zjine, sfjine, yfjine, "
            "qkjine, zshuliang, riqi, djh) values (?, 'GHS1', 'CK1', 'YWY1', 500, 495, 500, 5, 50, ?, ?)",
            heads, [](QSqlQuery& q, int i) {
                q.addBindValue("GSTHB" + QString::number(i));
                q.addBindValue(Clock::dateText(QDate(2020, 1, 1).addDays(i / 20)));
                q.addBindValue("GSTH1" + QDate(2020, 1, 1).addDays(i / 20).toString("yyMMdd") +
                               QString::number(i % 20 + 1).rightJustified(4, '0'));
            });
        insertMany("insert into gsthc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                   "avgprice, rq) values (?, ?, 'CK1', 10, 1, 1, 10, 10, '2020-01-01')",
                   heads * linesPerHead, [&](QSqlQuery& q, int i) {
                       q.addBindValue("GSTHB" + QString::number(i / 50));
                       q.addBindValue(goods(int((i * 7919LL) % goodsCount)));
                   });
        insertMany(
            "insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', 495, '供货商欠款退货', "
            "'gsth', ?, '2020-01-01')",
            heads, [](QSqlQuery& q, int i) { q.addBindValue("GSTHB" + QString::number(i)); });
        insertMany("insert into gyhk (riqi, khbianhao, leixing, jine, caozuo, beizhu) values ('2020-01-01', "
                   "'GHS1', '加欠款，减应付', 5, ?, '公司退货')",
                   heads, [](QSqlQuery& q, int i) { q.addBindValue("GSTHB" + QString::number(i)); });
        tr.commit();
    }
    std::printf("data: %d goods, %d return lines: %lld ms\n", goodsCount, heads * linesPerHead, t.restart());
    dm->ExecSQL("analyze");
    dm->EnsureStationNo();

    QList<qint64> saves, deletes;
    for (int round = 0; round < 5; ++round) {
        SupplierReturn::Bill b;
        b.number = dm->NextDocNumber("djh", "gsth", "GSTH" + QString::number(StationNo));
        b.supplier = "GHS1";
        b.supplierName = "华联供货";
        b.warehouse = "CK1";
        b.staff = "YWY1";
        b.otherCosts = Currency::fromInt(5);
        b.date = Clock::today();
        for (int i = 0; i < 50; ++i) {
            const Currency price = Currency::fromInt(12 + i % 9);
            b.lines.append(
                {goods((round * 1000 + i * 37) % goodsCount), price, 2, 0.95, price * (2 * 0.95), {}, price});
        }
        b.due = SupplierReturn::total(b);
        b.paid = b.due - Currency::fromInt(10);

        t.restart();
        const QString serial = SupplierReturn::save(b);
        saves << t.elapsed();
        t.restart();
        if (!SupplierReturn::remove(serial)) qFatal("return not found");
        deletes << t.elapsed();
        std::printf("round %d: save %lld ms, delete %lld ms\n", round + 1, saves.last(), deletes.last());
    }
    std::sort(saves.begin(), saves.end());
    std::sort(deletes.begin(), deletes.end());
    std::printf("median of 5: save %lld ms, delete %lld ms (target: well under 100 ms each)\n", saves[2],
                deletes[2]);
    return 0;
}
