// The goods list over 100,000 goods: opening the window, a category click, a
// quick search and 全部. Prints the time of each step.
// Build with `cmake --build build --target bench_goods`, run it headless.

#include "benchdata.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dbtree.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "masterdata/sp_jiben.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fixes the work area at 1366 by 728, so the window opens at the same size whatever screen the
    // run has.
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    TestHome home;
    const int goods = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int categories = 200;

    QElapsedTimer t;
    t.start();
    // The goods are spread over 200 categories, so a category click below shows only part of the
    // list.
    BenchData::goods(goods, categories);
    std::printf("insert %d goods in %d categories: %lld ms\n", goods, categories, t.restart());

    // The timed steps run inside the handler for the sp_jiben_frm dialog, so they happen while
    // that dialog is up. Returning Rejected closes it and lets Windows::open below return.
    home.prompts.onDialog("sp_jiben_frm", [&](QDialog* d) {
        app.processEvents();
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // t.restart() returns the time since the last restart and starts again, so each printed
        // time covers only its own step. This first one covers the open and first paint.
        std::printf("open the list and first paint: %lld ms (rows fetched %d, footer count %s)\n",
                    t.restart(), grid->rowCountShown(), qPrintable(grid->footerText("mingcheng")));

        auto* tv = d->findChild<TqzvDBTreeView*>("tv");
        // S3 is a category key with goods under it, so the footer count shows the size of that
        // group.
        tv->setCurrentItem(tv->findKey("S3"));
        app.processEvents();
        std::printf("category click (a group): %lld ms, footer count %s\n", t.restart(),
                    qPrintable(grid->footerText("mingcheng")));
        // The first top-level item is the root, so this click times showing every goods row again.
        tv->setCurrentItem(tv->topLevelItem(0));
        app.processEvents();
        std::printf("root click: %lld ms\n", t.restart());

        d->findChild<QLineEdit*>("RzEdit1")->setText("商品99999");
        d->findChild<QPushButton*>("RzBitBtn1")->click();
        app.processEvents();
        std::printf("quick search: %lld ms, %d rows\n", t.restart(), grid->rowCountShown());
        // A second search, on a barcode-like text instead of a name.
        d->findChild<QLineEdit*>("RzEdit1")->setText("6900000012345");
        d->findChild<QPushButton*>("RzBitBtn1")->click();
        app.processEvents();
        std::printf("second quick search (barcode): %lld ms, %d rows\n", t.restart(), grid->rowCountShown());
        d->findChild<QPushButton*>("RzBitBtn2")->click();
        app.processEvents();
        std::printf("全部: %lld ms, footer count %s\n", t.restart(),
                    qPrintable(grid->footerText("mingcheng")));
        return int(QDialog::Rejected);
    });
    // Restarted here so the open time leaves out the handler setup and the insert print.
    t.restart();
    Windows::open("sp_jiben_frm");
    return 0;
}
