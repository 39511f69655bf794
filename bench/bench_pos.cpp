// A scan at the point of sale: the barcode's Enter until the line is on the
// bill, on a database of 100,000 goods with their stock and 10,000 members.
// Four bills of 50 scans each (a new goods each time, then the same goods
// again); prints the median and the slowest scan, and the window's start-up
// (created and shown, ready for the first scan).
// Build with `cmake --build build --target bench_pos`, run it headless.

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/linemodel.h"
#include "core/ui/windows.h"
#include "sales/pos/xs_xspos.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    // A smaller database for a quick look: bench_pos GOODS
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int members = 10000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        BenchData::supplierShop(goodsCount);
        dm->ExecSQL("update sp set lsjia = jinjia * 1.5, mc = 'A类', jifen = 1");
        dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values ('A类', '普通', 0.9)");
        BenchData::cardMembers(members);
        tr.commit();
    }
    std::printf("data: %d goods with stock, %d members: %lld ms\n", goodsCount, members, t.restart());
    dm->ExecSQL("analyze");
    dm->LoginStaffCode = "YWY1";

    t.restart();
    Windows::Slot<Txs_xspos_frm> slot(xs_xspos_frm, new Txs_xspos_frm);
    Txs_xspos_frm* w = xs_xspos_frm;
    w->show();
    w->FormShow();
    app.processEvents();
    const double startup = t.nsecsElapsed() / 1e6;

    QList<qint64> scans; // microseconds
    for (int bill = 0; bill < 4; ++bill) {
        for (int i = 0; i < 50; ++i) {
            // New goods for the first 40 scans, then the last ones again (the line rises).
            const int goods = (bill * 7919 + (i < 40 ? i : i - 10) * 1999) % goodsCount;
            User::typeKeys(w->tiaoxingma, QString::number(6900000000000LL + goods));
            t.restart();
            User::key(w->tiaoxingma, Qt::Key_Return);
            scans << t.nsecsElapsed() / 1000;
        }
        std::printf("bill %d: %d lines\n", bill + 1, w->ADOQc->count());
        User::typeKeys(w->tiaoxingma, "c"); // clears the bill
    }
    std::sort(scans.begin(), scans.end());
    const double median = scans[scans.size() / 2] / 1000.0;
    std::printf("scan to line, %lld scans: median %.2f ms, slowest %.2f ms (target: at most 1 ms): %s\n",
                qint64(scans.size()), median, scans.last() / 1000.0, median <= 1 ? "met" : "NOT MET");
    std::printf("start-up of the window: %.0f ms (target: at most 200 ms): %s\n", startup,
                startup <= 200 ? "met" : "NOT MET");
    return 0;
}
