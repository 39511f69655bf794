// What the files of a printout hold when other programs read them: the text
// layer of a PDF (pdftotext), the sheet of a workbook (its XML), and how a
// bill's columns share the page.

#include "core/data/dm.h"
#include "core/report/report.h"
#include "core/report/reportpreview.h"
#include "filereaders.h"
#include "testhome.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace FileReaders;

namespace {
// A sales bill as the sale window prints it (report/提货单), numbered
// XS12403090001: the head, then one line of each of `lines`
// (name, barcode, price, quantity, amount); 规格 and 型号 left empty.
struct Line {
    QString name, barcode;
    double price, quantity, amount;
};
Report salesBill(const QList<Line>& lines) {
    Report r("report/提货单");
    r.setVariable("公司名称", "好运来商店");
    r.setGoodsCaptions();
    ReportDataset head({"djh", "riqi", "czckmc", "czkhmc", "czywymc", "zjine", "yfjine", "sfjine", "qita"});
    double total = 0;
    for (const Line& l : lines)
        total += l.amount;
    head.appendRow(
        {"XS12403090001", "2024-03-09 10:00:00", "总仓库", "王五", "张三", total, total, total, 0.0});
    r.setDataset("frxDBDatasetz", head);
    ReportDataset goods({"spmingcheng", "sptiaoma", "spguige", "spxinghao", "spdanwei", "danjia", "zhekou",
                         "shuliang", "xjjine"});
    for (const Line& l : lines)
        goods.appendRow(
            {l.name, l.barcode, QVariant(), QVariant(), "个", l.price, 1.0, l.quantity, l.amount});
    r.setDataset("frxDBDatasetc", goods);
    return r;
}

void setCompany(const QString& name) {
    dm->ExecSQL("delete from company");
    dm->ExecSQL("insert into company (userunitname) values (?)", {name});
    dm->qrycompany.refresh();
}
} // namespace

class TestReportFiles : public QObject {
    Q_OBJECT
  private slots:
    void pdfTextIsWhatThePageShows_data();
    void pdfTextIsWhatThePageShows();
    void billColumnsShareTheWidth();
    void workbookOfABill();
    void billHeadAmountsAreNumbers_data();
    void billHeadAmountsAreNumbers();
    void previewNamesTheDocument();
    void transferListNamesCompanyAndTitleOnce();
};

void TestReportFiles::pdfTextIsWhatThePageShows_data() {
    QTest::addColumn<QString>("templateName");
    QTest::newRow("transfer") << "report/调拨单";
    QTest::newRow("supplier return") << "report/进货退货单";
    QTest::newRow("sales return") << "report/退货提货单";
}

void TestReportFiles::pdfTextIsWhatThePageShows() {
    // Digits right after letters are where the text layer lost them: "DB900" read "DB".
    QFETCH(QString, templateName);
    TestHome home;
    Report r(templateName);
    r.setVariable("公司名称", "好运来商店");
    ReportDataset head({"liushuihao", "djh", "zddanjuhao", "riqi", "beizhu"});
    head.appendRow({"DB900", "DB900", "DB900", "2024-03-09", "DB900"});
    r.setDataset("frxDBDatasetz", head);
    ReportDataset lines({"spmingcheng", "sptiaoma", "zbianhao", "spxinghao", "shuliang", "danjia", "xjjine"});
    lines.appendRow({"毛巾", "DB900", "DB900", "XL2", 3.0, 2.5, 7.5});
    r.setDataset("frxDBDatasetc", lines);
    const QString pdf = home.path("bill.pdf");
    QVERIFY(r.exportPdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.count("DB900") >= 2, qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression("DB(?!900)")), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression("XL(?!2)")), qPrintable(text));
}

void TestReportFiles::billColumnsShareTheWidth() {
    TestHome home;
    // 规格 and 型号 are empty: their room goes to the name, and a barcode is never broken.
    const QString name = "特大号加厚纯棉吸水毛巾礼盒装";
    const Report r =
        salesBill({{name, "6901234567892", 67.93, 1, 67.93}, {"牙刷", "6901234567908", 5, 2, 10}});
    const QString pdf = home.path("bill.pdf");
    QVERIFY(r.exportPdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString& whole : {name, QString("6901234567892"), QString("6901234567908")})
        QVERIFY2(text.contains(whole), qPrintable(whole + " in\n" + text));

    // On the page: the barcode stands on one line, the name too.
    QImage metrics(10, 10, QImage::Format_RGB32);
    metrics.setDotsPerMeterX(11811);
    metrics.setDotsPerMeterY(11811);
    const ReportPages pages(r, &metrics, QSizeF(2197, 3225)); // A4 less 12 mm margins at 300 dpi
    const QList<ReportHit> barcode = pages.find("6901234567892"), shortName = pages.find("牙刷"),
                           longName = pages.find(name);
    QCOMPARE(barcode.size(), 1);
    QCOMPARE(longName.size(), 1);
    QCOMPARE(shortName.size(), 1);
    QVERIFY(longName[0].rect.height() < 1.5 * shortName[0].rect.height());
    QVERIFY(barcode[0].rect.height() < 1.5 * shortName[0].rect.height());
}

void TestReportFiles::workbookOfABill() {
    TestHome home;
    // 0.1 + 0.2 and 67.93 are figures a double does not hold exactly; -0 is no figure to show.
    const Report r = salesBill({{"毛巾", "6901234567892", 67.93, 1, 67.93},
                                {"牙刷", "6901234567908", 0.1, 3, 0.1 * 3},
                                {"赠品", "", 0, -0.0, -0.0}});
    const QString xlsx = home.path("bill.xlsx"), pdf = home.path("bill.pdf");
    QString error;
    QVERIFY2(r.exportXlsx(xlsx, &error), qPrintable(error));
    QVERIFY(r.exportPdf(pdf));

    QCOMPARE(sheetNames(xlsx), QStringList{"销售单 XS12403090001"});
    const auto rows = sheetRows(xlsx);
    auto rowOf = [&](const QString& first) {
        for (const auto& row : rows)
            if (!row.isEmpty() && !row[0].number && row[0].text == first) return row;
        return QList<SheetCell>();
    };
    // A line: the barcode as text, price, quantity and amount as numbers exactly as printed.
    const QList<SheetCell> towel = rowOf("毛巾");
    QCOMPARE(towel[1].text, QString("6901234567892"));
    QVERIFY(!towel[1].number);
    QStringList figures;
    for (const SheetCell& c : towel)
        if (c.number) figures << c.text;
    QCOMPARE(figures, QStringList({"67.93", "1", "1", "67.93"}));
    // The totals are numbers as well; no cell holds a figure as 67.93000000000001 or -0.
    QStringList totals;
    for (const SheetCell& c : rowOf("合计："))
        if (c.number) totals << c.text;
    QCOMPARE(totals, QStringList({"4", "68.23"}));
    const QByteArray sheet = zipEntry(xlsx, "xl/worksheets/sheet1.xml");
    QVERIFY(!sheet.contains("<v>-0</v>"));
    QVERIFY(!sheet.contains("0000000"));
    for (const auto& row : rows)
        for (const SheetCell& c : row)
            QVERIFY2(!c.number || !c.text.startsWith("-0"), qPrintable(c.ref + " " + c.text));

    // Others may read it, as they may the PDF.
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QCOMPARE(QFileInfo(xlsx).permissions() & readable, readable);
    QCOMPARE(QFileInfo(xlsx).permissions(), QFileInfo(pdf).permissions());

    // A figure that rounds to nought reads 0.00 on paper and 0 in the sheet, never -0.
    Report nought;
    nought.setText("<report><table rows=\"t\"><tr><td>{{a|number:2}}</td></tr></table></report>");
    ReportDataset t({"a"});
    t.appendRow({-0.001});
    nought.setDataset("t", t);
    QVERIFY(nought.exportPdf(pdf) && nought.exportXlsx(xlsx));
    const QString printed = pdfText(pdf);
    QVERIFY2(printed.contains("0.00") && !printed.contains("-0"), qPrintable(printed));
    QCOMPARE(sheetRows(xlsx).value(0).value(0).text, QString("0"));
}

void TestReportFiles::billHeadAmountsAreNumbers_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("labels"); // of the head amounts: 1224.08, 1200, 1000.5, 24.08
    QTest::newRow("purchase") << "report/进货单"
                              << QStringList{"总金额：", "应付金额：", "实付金额：", "其它费用："};
    QTest::newRow("supplier return") << "report/进货退货单"
                                     << QStringList{"总金额：", "应收金额：", "实收金额：", "其它费用："};
    QTest::newRow("sale") << "report/提货单" << QStringList{"总金额：", "应收金额：", "实收金额：", "找零："};
    QTest::newRow("sales return") << "report/退货提货单"
                                  << QStringList{"总金额：", "应收金额：", "实收金额：", "找零："};
}

void TestReportFiles::billHeadAmountsAreNumbers() {
    QFETCH(QString, templateName);
    QFETCH(QStringList, labels);
    TestHome home;
    Report r(templateName);
    ReportDataset head({"djh", "riqi", "zddanjuhao", "czgy", "zjine", "yfjine", "sfjine", "qkjine", "qita"});
    head.appendRow({"0012", "2024-03-09", "0012", "华联供货", 1224.08, 1200.0, 1000.5, 199.5, 24.08});
    r.setDataset("frxDBDatasetz", head);
    ReportDataset lines({"spmingcheng", "shuliang", "xjjine"});
    lines.appendRow({"毛巾", 1.0, 1224.08});
    r.setDataset("frxDBDatasetc", lines);
    const QString xlsx = home.path("bill.xlsx");
    QString error;
    QVERIFY2(r.exportXlsx(xlsx, &error), qPrintable(error));

    // The cell after each label: the amount as a number; a number of digits stays text.
    QHash<QString, SheetCell> after;
    for (const auto& row : sheetRows(xlsx))
        for (int i = 0; i + 1 < row.size(); ++i)
            if (!row[i].number) after.insert(row[i].text, row[i + 1]);
    const QStringList amounts{"1224.08", "1200", "1000.5", "24.08"};
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY2(after.contains(labels[i]), qPrintable(labels[i]));
        QVERIFY2(after[labels[i]].number, qPrintable(labels[i] + " " + after[labels[i]].text));
        QCOMPARE(after[labels[i]].text, amounts[i]);
    }
    QCOMPARE(after.value("单据号：").text, QString("0012"));
    QVERIFY(!after.value("单据号：").number);
    // Printed as before: places kept, no mark of the sheet.
    const QString pdf = home.path("bill.pdf"), odt = home.path("bill.odt");
    QVERIFY(r.exportPdf(pdf) && r.exportOdt(odt));
    QVERIFY2(pdfText(pdf).contains("1000.50"), qPrintable(pdfText(pdf)));
    const QString content = QString::fromUtf8(zipEntry(odt, "content.xml"));
    QVERIFY(content.contains("1000.50"));
    QVERIFY(!content.contains("report-figure"));
}

void TestReportFiles::previewNamesTheDocument() {
    TestHome home;
    Report r = salesBill({{"毛巾", "6901234567892", 5, 1, 5}});
    QString title;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        title = d->windowTitle();
        return int(QDialog::Rejected);
    });
    r.preview();
    QCOMPARE(title, QString("打印预览 - 销售单 XS12403090001"));
    QCOMPARE(r.title(), QString("销售单 XS12403090001"));
    // A report without a title of its own goes by its heading.
    QCOMPARE(Report("report/销售统计qry0").title(), QString("会员消费统计（按客户）"));
}

void TestReportFiles::transferListNamesCompanyAndTitleOnce() {
    TestHome home;
    setCompany("好运来商店");
    ReportDataset rows({"liushuihao", "ckmingcheng0", "ckmingcheng1", "zshuliang", "ywymingcheng", "riqi"});
    rows.appendRow({"DB900", "一号仓", "二号仓", 3.0, "张三", "2024-03-09"});
    const Report r = Report::listing("report/调拨单列表列表", rows, true, {}, {});
    const QString pdf = home.path("list.pdf");
    QVERIFY(r.exportPdf(pdf));
    const QString text = pdfText(pdf);
    QCOMPARE(text.count("好运来商店"), 1);
    QCOMPARE(text.count("调拨单列表"), 1);
    QVERIFY(text.contains("DB900"));
}

QTEST_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
