// The stock alarm and the stock view opened on 100,000 goods, 300,000 stock
// rows and 1,000,000 purchase lines, each beside the bare SQL it needs (totals
// per goods, the latest supplier per goods), measured in the same run.
// Build with `cmake --build build --target bench_stock`, run it headless:
// bench_stock [GOODS [PURCHASE LINES]]

#include "benchdata.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "stock/kc2.h"
#include "stock/warning.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {
using BenchData::insertMany;
using BenchData::median;
using BenchData::report;

// Reads every row of the statement; returns the rows read.
int readAll(const QString& sql) {
    QSqlQuery q = dm->OpenSQL(sql);
    int n = 0;
    while (q.next())
        ++n;
    return n;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int lines = argc > 2 ? QString(argv[2]).toInt() : 1000000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QElapsedTimer t;
    t.start();
    BenchData::goods(goodsCount);
    {
        Transaction tr(dm->ADOConnection1());
        // Every other goods below its lower limit, every tenth above its upper one.
        dm->ExecSQL(
            "update sp set avgPrice = 10, xianxian = case when cast(substr(bianhao, 3) as integer) % 2 = 0 "
            "then 1000 else 0 end, shangxian = case when cast(substr(bianhao, 3) as integer) % 10 = 0 "
            "then 10 else 10000 end");
        for (const char* ck : {"('CK1', '一号仓')", "('CK2', '二号仓')", "('CK3', '三号仓')"})
            dm->ExecSQL(QString("insert into ck (bianhao, mingcheng) values %1").arg(ck));
        insertMany("insert into gy (bianhao, mingcheng) values (?, ?)", 200, [](QSqlQuery& q, int i) {
            q.addBindValue("GHS" + QString::number(i + 1));
            q.addBindValue("供货商" + QString::number(i + 1));
        });
        insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, ?)", goodsCount * 3,
                   [](QSqlQuery& q, int i) {
                       q.addBindValue("SP" + QString::number(i / 3 + 1));
                       q.addBindValue(double(5 + i % 17));
                       q.addBindValue("CK" + QString::number(i % 3 + 1));
                   });
        insertMany("insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('赠品', 2, 10, ?)",
                   goodsCount / 20,
                   [](QSqlQuery& q, int i) { q.addBindValue("SP" + QString::number(i * 20 + 1)); });
        insertMany("insert into jhc (liushuihao, spbianhao, ckbianhao, shuliang, khbianhao, jhrq) values "
                   "(?, ?, 'CK1', 1, ?, ?)",
                   lines, [goodsCount](QSqlQuery& q, int i) {
                       q.addBindValue("JH" + QString::number(i / 50));
                       q.addBindValue("SP" + QString::number(int((i * 7919LL) % goodsCount) + 1));
                       q.addBindValue("GHS" + QString::number(i % 200 + 1));
                       q.addBindValue(QDate(2020, 1, 1).addDays(i % 1500).toString("yyyy-MM-dd"));
                   });
        tr.commit();
    }
    dm->ExecSQL("analyze");
    std::printf("data: %d goods, %d stock rows, %d purchase lines: %lld ms\n", goodsCount, goodsCount * 3,
                lines, t.elapsed());

    // The alarm: refill of the totals and every alarmed row with its supplier.
    int alarmed = 0;
    const qint64 alarmWindow = median([&] {
        Twarning_frm w;
        w.DBGridEh1->fetchAll();
        alarmed = w.DBGridEh1->rowCountShown();
    });
    const qint64 alarmBare = median([] {
        readAll("select spbianhao, sum(kcshuliang) from kc group by spbianhao");
        readAll("select sp.bianhao, (select gy.mingcheng from jhc left join gy on gy.bianhao = jhc.khbianhao "
                "where jhc.spbianhao = sp.bianhao order by jhc.jhrq desc limit 1) from sp");
    });
    std::printf("stock alarm lists %d goods\n", alarmed);
    report("stock alarm", alarmWindow, alarmBare);

    // The stock view: what opening shows (the first rows and the footer over all).
    QString shownTotal;
    const qint64 viewWindow = median([&] {
        Tkc2_frm w;
        shownTotal = w.DBGridEh1->footerText("zkc");
        w.DBGridEh1->value(0, "zkc");
    });
    const qint64 viewBare =
        median([] { readAll("select spbianhao, sum(kcshuliang) from kc group by spbianhao"); });
    std::printf("stock view total %s\n", qPrintable(shownTotal));
    report("stock view", viewWindow, viewBare);
    return 0;
}
