// A return to supplier of 50 lines saved and deleted on a database holding
// 100,000 goods and 1,000,000 return lines (20,000 returns of 50 lines, with
// their fund movements and ledger rows). Prints the time of each save and delete.
// Build with `cmake --build build --target bench_supplierreturn`, run it headless.

#include "benchdata.h"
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

using BenchData::goodsCode;
using BenchData::insertMany;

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
        BenchData::supplierShop(goodsCount);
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
                       q.addBindValue(goodsCode(int((i * 7919LL) % goodsCount)));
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

    BenchData::timeSaveAndDelete(
        [&](int round) {
            return SupplierReturn::save(
                BenchData::supplierBill(SupplierDoc::ReturnKind, round, goodsCount, 2, Currency::fromInt(5)));
        },
        SupplierReturn::remove);
    return 0;
}
