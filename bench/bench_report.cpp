// Time to lay out a 10,000-row line report and write it as PDF.

#include "core/report/report.h"
#include "testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    // An existing QT_QPA_PLATFORM is written back unchanged. When it is unset, offscreen is used,
    // so no display is needed. It must be set before QApplication is built.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    TestHome home;
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 10000;

    // Each appendRow below gives 15 values in the order of these 15 columns.
    ReportDataset ds({"ckmingcheng", "spmingcheng", "spguige", "spxinghao", "spyanse", "danjia", "shuliang",
                      "zhekou", "xjjine", "mltj", "khmingcheng", "xsrq", "sfpf", "spdanwei", "avgprice"});
    for (int i = 0; i < rows; ++i)
        ds.appendRow({"总仓库", QString("商品%1").arg(i), "500ml", "X-1", "红", 12.5, 2.0, 1.0, 25.0, 5.0,
                      QString("会员%1").arg(i % 97), "2024-03-01", "销售", "瓶", 10.0});
    Report report("report\\统计天月销售.fr3");
    report.setDataset("frxDBDataset1", ds);
    report.setCompanyAndStaff();
    report.setDateRange(QDate(2024, 3, 1), QDate(2024, 3, 31));

    QElapsedTimer t;
    t.start();
    // The BENCH_PDF environment variable overrides the output path, which otherwise lies in the
    // test home.
    const QString file = qEnvironmentVariable("BENCH_PDF", home.path("bench.pdf"));
    report.exportPdf(file);
    // The file size is divided by 1024 in whole numbers, so 2047 bytes print as 1 KiB.
    QTextStream(stdout) << rows << " rows: " << t.elapsed() << " ms, " << QFileInfo(file).size() / 1024
                        << " KiB\n";
    return 0;
}
