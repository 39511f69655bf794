// The member panel of the main window over 1,000,000 members: a whole card
// number typed (or read) and Enter until the member is chosen, and a part of
// a name until the first page of matches shows; each beside the bare
// statements the panel ran. Prints the medians of five runs.
// Build with `cmake --build build --target bench_members`, run it headless;
// `bench_members MEMBERS` for another member count.

#include "app/mainformhy.h"
#include "app/memberpanel.h"
#include "benchdata.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/kh_frame.h"
#include "core/ui/workwindow.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestHome home;
    const int members = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        BenchData::cardMembers(members);
        tr.commit();
    }
    std::printf("%d members: %lld ms\n", members, t.elapsed());
    dm->LoginId = 2;

    TMainFormhy_frm w;
    w.show();
    TMemberPanel* p = w.memberPanel;
    auto find = [&](const QString& what, const QString& text, double maxMs) {
        QList<double> program, bare;
        for (int run = 0; run < 5; ++run) {
            User::type(p, "RzEdit1", text);
            const QStringList sql = BenchData::statementsOf([&] {
                t.restart();
                User::key(p->RzEdit1, Qt::Key_Return);
                app.processEvents();
                program << t.nsecsElapsed() / 1e6;
            });
            bare << BenchData::replay(sql) / 1000.0;
            User::click(p, "RzBitBtn3"); // 清除会员
        }
        std::sort(program.begin(), program.end());
        std::sort(bare.begin(), bare.end());
        BenchData::target(what, program[2], bare[2], maxMs);
    };
    find(QString("a whole card number, %1 members").arg(members), QString::number(80000000 + members / 2), 5);
    find(QString("a name part, first page (common), %1 members").arg(members), "会员1", 100);
    find(QString("a name part, first page (rare), %1 members").arg(members),
         "会员" + QString::number(members - 7), 100);
    return 0;
}
