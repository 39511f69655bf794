// The data grid over 100,000 rows: opening, footer, scrolling through every
// row, a quick search and a sort on a title. Prints the time of each step.
// Build with `cmake --build build --target bench_grid`, run it headless.

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/quickfilter.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    // toInt gives 0 for text that is not a number, so a bad argument means no rows at all.
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;

    QElapsedTimer t;
    t.start();
    {
        // A single transaction around every insert, committed once at the end.
        Transaction tr(dm->ADOConnection1());
        // Each row is built from its index. For i = 142, bianhao is G000142, dianhua is 994,
        // yucunje is 0.42 and qiankuanje is 2.
        for (int i = 1; i <= rows; ++i)
            dm->ExecSQL(
                "insert into gy (bianhao, mingcheng, dianhua, yucunje, qiankuanje) values (?, ?, ?, ?, ?)",
                {QString("G%1").arg(i, 6, 10, QChar('0')), QString("供货商%1").arg(i), QString::number(i * 7),
                 0.01 * (i % 100), double(i % 10)});
        tr.commit();
    }
    std::printf("insert %d rows: %lld ms\n", rows, t.restart());

    DataGrid grid;
    grid.resize(1000, 600);
    grid.show();
    grid.setQuery("select * from gy");
    grid.setColumns({"bianhao", "mingcheng", "dianhua", "yucunje", "qiankuanje"});
    grid.setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    grid.setFooter("mingcheng", DataGrid::FooterKind::Count);
    grid.setFooter("yucunje", DataGrid::FooterKind::Sum);
    grid.setFooter("qiankuanje", DataGrid::FooterKind::Sum);
    // Lets the grid paint and do its first fetch before the time is read. rowCountShown then tells
    // how many rows that fetch brought in.
    app.processEvents();
    std::printf("open and first paint: %lld ms (rows fetched %d)\n", t.restart(), grid.rowCountShown());

    std::printf("footer: count %d, yucunje %s, qiankuanje %s: %lld ms\n", grid.footerCount(),
                qPrintable(grid.footerText("yucunje")), qPrintable(grid.footerText("qiankuanje")),
                t.restart());

    // Scroll page by page as a user dragging to the end would, fetching on the way.
    qint64 worst = 0;
    int steps = 0;
    QElapsedTimer step;
    QScrollBar* bar = grid.verticalScrollBar();
    // Each jump to the maximum lets events fetch more rows, which raises the maximum again. The
    // loop stops only when the bar is at its end and nothing is left to fetch. The 10000-step cap
    // ends it if neither happens.
    while (bar->value() < bar->maximum() || grid.filterModel()->canFetchMore({})) {
        step.start();
        bar->setValue(bar->maximum());
        app.processEvents();
        worst = qMax(worst, step.elapsed());
        if (++steps > 10000) break;
    }
    std::printf("scroll to the last row: %lld ms in %d steps, slowest step %lld ms (rows %d)\n", t.restart(),
                steps, worst, grid.rowCountShown());

    // 供货商9999 also matches longer names that begin with it, such as 供货商99990, so more than one row
    // can remain.
    ApplyQuickFilter(grid.filterModel(), "供货商9999");
    app.processEvents();
    std::printf("quick search: %lld ms, %d rows, footer count %d\n", t.restart(), grid.rowCountShown(),
                grid.footerCount());
    // An empty search text drops the filter, as 全部 does.
    grid.filterModel()->setSearchText({});
    app.processEvents();
    std::printf("全部: %lld ms, footer count %d\n", t.restart(), grid.footerCount());

    // qiankuanje is i % 10, so the top value is 9. The bianhao printed is the first row holding
    // that value.
    grid.sortByField("qiankuanje", Qt::DescendingOrder);
    app.processEvents();
    std::printf("sort on a title: %lld ms, first row %s\n", t.restart(),
                qPrintable(grid.value(0, "bianhao").toString()));
    return 0;
}
