// The goods list over 100,000 goods: opening the window, a category click, a
// quick search and 全部. Prints the time of each step.
// Build with `cmake --build build --target bench_goods`, run it headless.

#include "core/ui/datagrid.h"
#include "core/data/db.h"
#include "core/ui/dbtree.h"
#include "core/data/dm.h"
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
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    TestHome home;
    const int goods = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int categories = 200;

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        for (int c = 1; c <= categories; ++c)
            dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values (?, ?, ?, 1)",
                        {QString("S%1").arg(c),
                         c <= 20 ? QVariant() : QVariant(QString("S%1").arg(c % 20 + 1)),
                         QString("分类%1").arg(c)});
        for (int i = 1; i <= goods; ++i) {
            const int c = 21 + i % (categories - 20);
            dm->ExecSQL(
                "insert into sp (bianhao, mingcheng, pinyin, tiaoxingma, spfl, leixing, jinjia, lsjia, "
                "sfjkc, sfkb, cfptsp) values (?, ?, ?, ?, ?, ?, ?, ?, '是', '否', '否')",
                {QString("SP%1").arg(i), QString("商品%1").arg(i), QString("SP%1").arg(i),
                 QString("69%1").arg(i, 11, 10, QChar('0')), QString("S%1").arg(c), QString("分类%1").arg(c),
                 1.5 + i % 50, 2.5 + i % 80});
        }
        tr.commit();
    }
    std::printf("insert %d goods in %d categories: %lld ms\n", goods, categories, t.restart());

    home.prompts.onDialog("sp_jiben_frm", [&](QDialog* d) {
        app.processEvents();
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        std::printf("open the list and first paint: %lld ms (rows fetched %d, footer count %s)\n",
                    t.restart(), grid->rowCountShown(), qPrintable(grid->footerText("mingcheng")));

        auto* tv = d->findChild<TqzvDBTreeView*>("tv");
        tv->setCurrentItem(tv->findKey("S3"));
        app.processEvents();
        std::printf("category click (a group): %lld ms, footer count %s\n", t.restart(),
                    qPrintable(grid->footerText("mingcheng")));
        tv->setCurrentItem(tv->topLevelItem(0));
        app.processEvents();
        std::printf("root click: %lld ms\n", t.restart());

        d->findChild<QLineEdit*>("RzEdit1")->setText("商品99999");
        d->findChild<QPushButton*>("RzBitBtn1")->click();
        app.processEvents();
        std::printf("quick search: %lld ms, %d rows\n", t.restart(), grid->rowCountShown());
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
    t.restart();
    Windows::open("sp_jiben_frm");
    return 0;
}
