#include "benchdata.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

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

void BenchData::report(const char* what, qint64 window, qint64 bare) {
    std::printf("%s: window %lld ms, bare SQL %lld ms, ratio %.2f (target: at most 2)\n", what, window, bare,
                bare > 0 ? double(window) / double(bare) : 0.0);
}

void BenchData::goods(int goods, int categories) {
    Transaction tr(dm->ADOConnection1());
    for (int c = 1; c <= categories; ++c)
        dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values (?, ?, ?, 1)",
                    {QString("S%1").arg(c), c <= 20 ? QVariant() : QVariant(QString("S%1").arg(c % 20 + 1)),
                     QString("分类%1").arg(c)});
    for (int i = 1; i <= goods; ++i) {
        const int c = 21 + i % (categories - 20);
        dm->ExecSQL("insert into sp (bianhao, mingcheng, pinyin, tiaoxingma, spfl, leixing, jinjia, lsjia, "
                    "sfjkc, sfkb, cfptsp) values (?, ?, ?, ?, ?, ?, ?, ?, '是', '否', '否')",
                    {QString("SP%1").arg(i), QString("商品%1").arg(i), QString("SP%1").arg(i),
                     QString("69%1").arg(i, 11, 10, QChar('0')), QString("S%1").arg(c),
                     QString("分类%1").arg(c), 1.5 + i % 50, 2.5 + i % 80});
    }
    tr.commit();
}
