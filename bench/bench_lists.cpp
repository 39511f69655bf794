// The quick search (查找) of a master list over 100,000 rows: the supplier list
// opened, a search that finds one row, one that finds none (all rows show
// again) and 全部. Prints the time of each step, the best of three runs (the
// machine may be busy with other work).
// Build with `cmake --build build --target bench_lists`, run it headless.

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fixes the work area the windows are laid out in at 1366 by 728, whatever screen the run has.
    WorkArea::setSource([] { return QRect(0, 0, 1366, 728); });
    TestHome home;
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;

    QElapsedTimer t;
    t.start();
    {
        // The 20 staff and all suppliers go in one transaction, committed once after the last
        // insert, and the time printed after the block covers all of it.
        Transaction tr(dm->ADOConnection1());
        for (int i = 1; i <= 20; ++i)
            dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values (?, ?)",
                        {QString("YWY%1").arg(i), QString("业务员%1").arg(i)});
        // Supplier i gets a zero-padded code and the same code unpadded as its pinyin. For i = 42:
        // GHS000042, GHS42, phone 13900000042, staff YWY3 (42 % 20 + 1), 0.42 prepaid and 2 owed.
        // The staff codes run YWY1 to YWY20, the ones inserted just above.
        for (int i = 1; i <= rows; ++i)
            dm->ExecSQL("insert into gy (bianhao, mingcheng, pinyin, dianhua, dizhi, jbywyxm, yucunje, "
                        "qiankuanje) values (?, ?, ?, ?, ?, ?, ?, ?)",
                        {QString("GHS%1").arg(i, 6, 10, QChar('0')), QString("供货商%1").arg(i),
                         QString("GHS%1").arg(i), QString::number(13900000000LL + i),
                         QString("北京路%1号").arg(i), QString("YWY%1").arg(i % 20 + 1), 0.01 * (i % 100),
                         double(i % 10)});
        tr.commit();
    }
    std::printf("insert %d suppliers: %lld ms\n", rows, t.restart());

    // The handler runs once the supplier list dialog opens. Everything is measured from inside it,
    // and its return value closes the dialog.
    home.prompts.onDialog("ghs_jiben_frm", [&](QDialog* d) {
        app.processEvents();
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        auto* edit = d->findChild<QLineEdit*>("RzEdit1");
        std::printf("open the list and first paint: %lld ms (rows read %d, footer count %s)\n", t.restart(),
                    grid->rowCountShown(), qPrintable(grid->footerText("mingcheng")));
        // Each run first clicks RzBitBtn2, the button the 全部 step below uses, so every search
        // starts from the full list. Only the text, the search click, the event processing and the
        // footer are timed, and the fastest of three runs is kept.
        auto search = [&](const char* what, const QString& text) {
            qint64 best = -1;
            for (int run = 0; run < 3; ++run) {
                d->findChild<QPushButton*>("RzBitBtn2")->click();
                app.processEvents();
                t.restart();
                edit->setText(text);
                d->findChild<QPushButton*>("RzBitBtn1")->click();
                app.processEvents();
                // The footer is read inside the timed span, so its count is part of the search
                // time.
                grid->footerText("mingcheng");
                const qint64 ms = t.restart();
                // The value -1 marks that no run has finished yet, so the first run's time is
                // taken as it is.
                best = best < 0 ? ms : qMin(best, ms);
            }
            std::printf("%s: %lld ms, %d rows shown, footer count %s\n", what, best, grid->rowCountShown(),
                        qPrintable(grid->footerText("mingcheng")));
        };
        search("quick search, one row", "供货商99999");
        // This is supplier 12345's phone number, 13900000000 + 12345.
        search("quick search, a phone number", "13900012345");
        search("quick search, a staff name", "业务员7");
        search("quick search, letters", "ghs0123");
        search("quick search, nothing found", "没有这个");
        t.restart();
        d->findChild<QPushButton*>("RzBitBtn2")->click();
        app.processEvents();
        std::printf("全部: %lld ms, footer count %s\n", t.restart(),
                    qPrintable(grid->footerText("mingcheng")));
        // Rejecting the dialog ends it, so Windows::open below returns and main exits.
        return int(QDialog::Rejected);
    });
    t.restart();
    Windows::open("ghs_jiben_frm");
    return 0;
}
