// The goods import of a 10,000-row sheet into a database of 100,000 goods:
// reading the workbook, then the import itself. Prints the time of each step.
// Build with `cmake --build build --target bench_import`, run it headless.

#include "benchdata.h"
#include "core/data/dm.h"
#include "masterdata/sp_dr.h"
#include "testhome.h"
#include "xlsmaker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    const int goods = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int sheetRows = argc > 2 ? QString(argv[2]).toInt() : 10000;
    BenchData::goods(goods);

    QList<QVariantList> rows = {{"名称", "条码", "零售价", "进价", "单位"}};
    for (int i = 0; i < sheetRows; ++i)
        rows << QVariantList{QString("导入商品%1").arg(i), QString("68%1").arg(i, 11, 10, QChar('0')),
                             2.5 + i % 70, 1.25 + i % 40, "瓶"};
    const QString file = home.path("bench.xls");
    XlsMaker::write(file, rows);

    Tsp_dr_frm w;
    w.CategoryKey = "S21";
    w.CategoryName = "分类21";
    QElapsedTimer t;
    t.start();
    w.RzButtonEdit1->setText(file);
    w.RzBitBtn8Click();
    std::printf("read and preview %d rows: %lld ms\n", sheetRows, t.restart());
    w.RzBitBtn1Click();
    const QStringList fields = {"mingcheng", "tiaoxingma", "lsjia", "jinjia", "danwei"};
    for (int c = 0; c < fields.size(); ++c) {
        const int f = int(w.FieldNames.indexOf(fields[c]));
        w.VE->item(c, 1)->setData(Qt::DisplayRole, w.FieldCaptions[f]);
        w.VE->item(c, 1)->setData(Qt::UserRole, f);
    }
    w.RzBitBtn2Click();
    t.restart();
    w.RzBitBtn7Click();
    std::printf("import: %lld ms, %s, %d goods now\n", t.restart(), qPrintable(home.prompts.lastText()),
                dm->Scalar("select count(*) from sp").toInt());
    return 0;
}
