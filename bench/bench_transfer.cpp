// A transfer of 50 lines saved and deleted on a database holding 1,000,000
// transfer lines (20,000 transfers of 50 lines) and 300,000 stock rows
// (100,000 goods in 3 warehouses). Prints the time of each save and delete.
// Build with `cmake --build build --target bench_transfer`, run it headless.

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "stock/transfer.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

// Maps a zero-based index to a goods code, e.g. 0 → "SP1", so goods, stock rows and transfer lines
// share one numbering.
QString code(int i) {
    return "SP" + QString::number(i + 1);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    // Smaller databases for a quick look: bench_transfer GOODS TRANSFERS
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int heads = argc > 2 ? QString(argv[2]).toInt() : 20000;
    const int linesPerHead = 50;
    const QStringList warehouses = {"CK1", "CK2", "CK3"};
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓'), "
                    "('CK3', '三号仓')");
        dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
        BenchData::insertMany("insert into sp (bianhao, mingcheng, sfjkc, sfkb) values (?, ?, '是', '否')",
                              goodsCount, [](QSqlQuery& q, int i) {
                                  q.addBindValue(code(i));
                                  q.addBindValue("商品" + QString::number(i));
                              });
        // Three stock rows per goods: i / 3 picks the goods and i % 3 the warehouse. For example,
        // i = 7 gives SP3 in CK2 with quantity 50 + 7 % 11 = 57, so quantities run from 50 to 60.
        BenchData::insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, ?)",
                              goodsCount * 3, [&](QSqlQuery& q, int i) {
                                  q.addBindValue(code(i / 3));
                                  q.addBindValue(double(50 + i % 11));
                                  q.addBindValue(warehouses[i % 3]);
                              });
        // Twenty heads per day from 2020-01-01, e.g. head 45 is dated 2020-01-03; every head moves
        // 50 from CK1 to CK2.
        BenchData::insertMany(
            "insert into diaoboz (liushuihao, riqi, jbywybianhao, zshuliang, ckbianhao0, ckbianhao1) values "
            "(?, ?, 'YWY1', 50, 'CK1', 'CK2')",
            heads, [](QSqlQuery& q, int i) {
                q.addBindValue("DBB" + QString::number(i));
                q.addBindValue(Clock::dateText(QDate(2020, 1, 1).addDays(i / 20)));
            });
        // Fifty lines per head through i / linesPerHead, spread over the goods by (i * 7919) %
        // goodsCount. For example, i = 1 with 100,000 goods gives code(7919) = "SP7920". The
        // 7919LL keeps the product in 64 bits, since i reaches a million.
        BenchData::insertMany(
            "insert into diaoboc (liushuihao, spbianhao, ckbianhao0, shuliang, ywybianhao, ckbianhao1) "
            "values "
            "(?, ?, 'CK1', 1, 'YWY1', 'CK2')",
            heads * linesPerHead, [&](QSqlQuery& q, int i) {
                q.addBindValue("DBB" + QString::number(i / linesPerHead));
                q.addBindValue(code(int((i * 7919LL) % goodsCount)));
            });
        // All the inserts above run in one transaction and are committed together here.
        tr.commit();
    }
    // restart() returns the load time and restarts the clock for the rounds.
    std::printf("data: %d stock rows, %d transfer lines: %lld ms\n", goodsCount * 3, heads * linesPerHead,
                t.restart());
    // Refreshes the database's table statistics after the load, before any timed statement runs.
    dm->ExecSQL("analyze");

    QList<qint64> saves, deletes;
    for (int round = 0; round < 5; ++round) {
        Transfer::Bill b;
        b.date = Clock::today();
        b.staff = "YWY1";
        b.source = "CK1";
        // Odd rounds move into CK3, even rounds into CK2.
        b.target = round % 2 ? "CK3" : "CK2";
        for (int i = 0; i < linesPerHead; ++i)
            b.lines.append({code((round * 1000 + i * 37) % goodsCount), "CK1", double(1 + i % 4)});
        // One goods new to the target warehouse: its row is created.
        b.lines.last().goods = code(goodsCount - 1 - round);

        t.restart();
        // Each round saves the transfer and then deletes it, timing each step; a delete that finds
        // nothing stops the bench.
        const QString serial = Transfer::save(b);
        saves << t.elapsed();
        t.restart();
        if (!Transfer::remove(serial)) qFatal("transfer not found");
        deletes << t.elapsed();
        std::printf("round %d: save %lld ms, delete %lld ms\n", round + 1, saves.last(), deletes.last());
    }
    // With five sorted rounds, index 2 is the median.
    std::sort(saves.begin(), saves.end());
    std::sort(deletes.begin(), deletes.end());
    std::printf("median of 5: save %lld ms, delete %lld ms (target: well under 100 ms each)\n", saves[2],
                deletes[2]);
    return 0;
}
