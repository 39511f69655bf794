// The database upgrade on an old database of 100,000 goods, 100,000 sales
// heads and 1,000,000 sales lines whose tables lack their key columns (and
// without categories, so the old categories are converted too), then
// 保留基本数据 on the upgraded database. Target: each well under 30 s.
// Build with `cmake --build build --target bench_upgrade`, run it headless:
// bench_upgrade [GOODS [SALES LINES]]

#include "benchdata.h"
#include "core/data/cleardata.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/upgrade.h"
#include "olddatabase.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using BenchData::insertMany;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int lines = argc > 2 ? QString(argv[2]).toInt() : 1000000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    TestHome home(false);
    // Writes the old database file named in the header, made without the spfl table and the listed
    // table.column entries, so the upgrade must add them.
    OldDatabase::make(home.path("txl.mdb"), {"spfl"},
                      {"sp.spfl", "sp.id", "yewuzhu.id", "yewuzhu.djh", "yewuc.id", "yewuc.tcds"});
    // The old database has to open before dm is used below; otherwise the bench stops.
    if (!home.start()) qFatal("no start on the old database");

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        // Each goods carries its old category as text in leixing, with 60 values from 分类0 to 分类59;
        // the upgrade has to turn these into spfl values.
        insertMany("insert into sp (bianhao, mingcheng, leixing, lsjia, jinjia) values (?, ?, ?, 5, 3)",
                   goodsCount, [](QSqlQuery& q, int i) {
                       q.addBindValue("SP" + QString::number(i + 1));
                       q.addBindValue("商品" + QString::number(i + 1));
                       q.addBindValue("分类" + QString::number(i % 60));
                   });
        // One head per ten lines. djzhuangtai is NULL for even i and 0 for odd i, so both forms of
        // the status are present.
        insertMany(
            "insert into yewuzhu (liushuihao, riqi, zjine, djzhuangtai) values (?, '2024-01-01', 50, ?)",
            lines / 10, [](QSqlQuery& q, int i) {
                q.addBindValue("XS" + QString::number(i));
                q.addBindValue(i % 2 ? QVariant(0) : QVariant());
            });
        insertMany(
            "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, xjjine, xsrq) values "
            "(?, ?, 'CK1', 5, 1, 5, '2024-01-01')",
            lines, [goodsCount](QSqlQuery& q, int i) {
                q.addBindValue("XS" + QString::number(i / 10));
                q.addBindValue("SP" + QString::number(int((i * 7919LL) % goodsCount) + 1));
            });
        insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, 10, 'CK1')", goodsCount,
                   [](QSqlQuery& q, int i) { q.addBindValue("SP" + QString::number(i + 1)); });
        tr.commit();
    }
    std::printf("made the old database: %lld ms\n", t.elapsed());

    t.start();
    int logLines = 0;
    // The log callback only counts lines; their text is dropped.
    Upgrade::run([&logLines](const QString&) { ++logLines; });
    const qint64 upgrade = t.elapsed();
    // Two checks after the upgrade: max(id) of yewuc must equal the number of lines inserted, and
    // no goods may be left without spfl.
    if (dm->Scalar("select max(id) from yewuc").toInt() != lines ||
        dm->Scalar("select count(*) from sp where spfl is null").toInt() != 0)
        qFatal("the upgrade lost rows or categories");
    std::printf("upgrade (%d goods, %d sales lines, %d log lines): %lld ms (target: well under 30000)\n",
                goodsCount, lines, logLines, upgrade);

    t.start();
    // Runs 保留基本数据 with default options; afterwards yewuc must hold no rows.
    ClearData::keepBasic(ClearData::KeepOptions{});
    const qint64 clearing = t.elapsed();
    if (dm->Scalar("select count(*) from yewuc").toInt() != 0) qFatal("保留基本数据 left sales lines");
    std::printf("保留基本数据: %lld ms (target: well under 30000)\n", clearing);
    return 0;
}
