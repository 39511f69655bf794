// Printouts: templates, report variables, page layout to PDF, the preview, the
// designer and the layout of a grid when the template is missing.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/report/report.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportpreview.h"
#include "core/report/reporttemplate.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>

namespace {
// The text of each page of a PDF, as pdftotext reads it.
QStringList pdfPages(const QString& file) {
    // Runs pdftotext with -layout and "-" as the output, so the text comes back on standard output
    // instead of a file; -layout keeps the columns of a row on one line, which lets later checks
    // find a caption and its figure together.
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    // A run that has not finished within 60 s gives an empty list, so the page checks of the
    // caller fail instead of hanging.
    if (!p.waitForFinished(60000)) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    // pdftotext ends every page with a form feed, so splitting on it leaves a blank last piece;
    // dropping it makes the list size equal the page count that the "共 N 页" check compares
    // against.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Counts the pictures in a PDF from pdfimages -list, which prints two header lines (column names
// and a rule) and then one line per image; a timeout gives -1.
int pdfImageCount(const QString& file) {
    QProcess p;
    p.start("pdfimages", {"-list", file});
    if (!p.waitForFinished(60000)) return -1;
    // With empty lines skipped, a file with three images yields 5 lines, and 5 - 2 = 3.
    return int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2;
}

// Leaves exactly one company row holding the given name, then refreshes qrycompany so later reads
// through it see the new row.
void setCompany(const QString& name) {
    dm->ExecSQL("delete from company");
    dm->ExecSQL("insert into company (userunitname) values (?)", {name});
    dm->qrycompany.refresh();
}

// Lines of the member consumption report: amount 1.10 each, cost 0.50 (none on every tenth).
ReportDataset salesLines(int rows) {
    // Field names are the ones the consumption templates bind to; mltj is not stored but computed
    // per row below.
    ReportDataset ds({"ckmingcheng", "spmingcheng", "spguige", "spxinghao", "spyanse", "danjia", "shuliang",
                      "zhekou", "xjjine", "avgprice", "khmingcheng", "xsrq", "sfpf", "spdanwei"});
    // Odd rows go to 总仓库 and even rows to 分店. Rows 0, 10, 20 … get a null avgprice, so 20 rows
    // give 2 costless lines and 2000 rows give 200.
    for (int i = 0; i < rows; ++i)
        ds.appendRow({i % 2 ? "总仓库" : "分店", QString("矿泉水%1").arg(i), "500ml", "A", "蓝", 1.1, 1.0,
                      1.0, 1.1, i % 10 ? QVariant(0.5) : QVariant(), "王五", "2024-03-01 00:00:00", "销售",
                      "瓶"});
    // Gross profit per line goes through GrossProfit::line, which returns null when the cost is
    // null (see grossProfit), so a costless line shows no figure of its own.
    ds.setComputedField("mltj", [](const ReportDataset& d, int r) {
        return GrossProfit::line(d.value(r, "xjjine"), d.value(r, "avgprice"), d.value(r, "shuliang"));
    });
    return ds;
}
} // namespace

// QTEST_MAIN runs these slots in order; each _data slot feeds its rows to the slot of the same
// name.
class TestReport : public QObject {
    Q_OBJECT
  private slots:
    void templateNames_data();
    void templateNames();
    void variables();
    void grossProfit();
    void longReportRepeatsHeaderAndNumbersPages();
    void groupsShowSubtotalsWithCostlessLinesAtZeroCost();
    void picturesAndCharts();
    void chartBarsReadApart_data();
    void chartBarsReadApart();
    void shippedTemplatesRender();
    void missingTemplatePrintsGridRows();
    void designerSaveChangesNextPrint();
    void previewExportsPdf();
};

void TestReport::templateNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("as the windows name it") << "report\\进货单.fr3";
    QTest::newRow("forward slash") << "report/进货单.fr3";
    QTest::newRow("bare") << "进货单";
    QTest::newRow("own extension") << "report/进货单.html";
}

void TestReport::templateNames() {
    TestHome home;
    QFETCH(QString, name);
    Report r(name);
    // Absolute paths are compared so that a relative and an absolute form of the same file count
    // as equal.
    QCOMPARE(QFileInfo(r.templateFile()).absoluteFilePath(),
             QFileInfo(home.path("report/进货单.html")).absoluteFilePath());
    QVERIFY(r.templateExists());
}

void TestReport::variables() {
    TestHome home;
    setCompany("好运来商店");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");

    Report r("统计天月销售");
    // The login code is set before setCompanyAndStaff because that call looks the staff name up by
    // it; YWY1 matches the row inserted above.
    dm->LoginStaffCode = "YWY1";
    r.setCompanyAndStaff();
    QCOMPARE(r.variable("公司名称").toString(), QString("好运来商店"));
    QCOMPARE(r.variable("业务员名称").toString(), QString("张三"));
    // A login without a linked staff member prints an empty name.
    dm->LoginStaffCode = "YWY9";
    r.setCompanyAndStaff();
    QCOMPARE(r.variable("业务员名称").toString(), QString());

    // A range prefixes both ends ("从：", "到："), while a single day prints bare and clears the end
    // date.
    r.setDateRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QCOMPARE(r.variable("开始日期").toString(), QString("从： 2024-03-01"));
    QCOMPARE(r.variable("结束日期").toString(), QString("到： 2024-03-31"));
    r.setSingleDay(QDate(2024, 3, 5));
    QCOMPARE(r.variable("开始日期").toString(), QString("2024-03-05"));
    QCOMPARE(r.variable("结束日期").toString(), QString());
    r.setAllDates();
    QCOMPARE(r.variable("开始日期").toString(), QString("全部日期"));

    // A caption written to the ini under sp/guige replaces 规格's text; 型号 has nothing written, so
    // it keeps the default 商品型号.
    dm->RzRegIniFile1.writeString("sp", "guige", "尺码");
    r.setGoodsCaptions();
    QCOMPARE(r.variable("规格").toString(), QString("尺码"));
    QCOMPARE(r.variable("型号").toString(), QString("商品型号"));
    r.setAmountInWords(Currency::parse("12.30"));
    // The expected words come from Tdm::MoneyToChinese itself, so the check is that the variable
    // is filled from that conversion, not a fixed wording.
    QCOMPARE(r.variable("兑付金额大写").toString(), Tdm::MoneyToChinese(Currency::parse("12.30")));
}

void TestReport::grossProfit() {
    // A line's profit is amount minus cost times quantity: 10 - 3 × 2 = 4. With no cost, line
    // gives null while value counts the cost as zero, giving 10.
    QCOMPARE(GrossProfit::line(10.0, 3.0, 2.0).toDouble(), 4.0);
    QVERIFY(GrossProfit::line(10.0, QVariant(), 2.0).isNull());
    QCOMPARE(GrossProfit::value(10.0, QVariant(), 2.0), Currency::fromInt(10));
    // A return line: negative quantity and amount.
    QCOMPARE(GrossProfit::value(-10.0, 3.0, -2.0), Currency::fromInt(-4));
    // A gift redemption: no amount, its cost as a loss.
    QCOMPARE(GrossProfit::value(0.0, 2.5, 2.0), Currency::fromInt(-5));
}

// 2000 rows force many pages; each page must repeat the column heads, carry "第 i 页 / 共 N 页" with
// the right numbers, and only the last holds the 合计 row.
void TestReport::longReportRepeatsHeaderAndNumbersPages() {
    TestHome home;
    setCompany("好运来商店");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    dm->LoginStaffCode = "YWY1";

    Report r("report\\统计天月销售.fr3");
    r.setDataset("frxDBDataset1", salesLines(2000));
    r.setCompanyAndStaff();
    r.setDateRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString file = home.path("long.pdf");
    QVERIFY(r.exportPdf(file));

    const QStringList pages = pdfPages(file);
    QVERIFY2(pages.size() > 20, qPrintable(QString::number(pages.size())));
    // "页" reads back as itself, not as the radical that shares its glyph.
    static const QRegularExpression pageNo(R"(第\s*(\d+)\s*页\s*/\s*共\s*(\d+)\s*页)");
    for (int i = 0; i < pages.size(); ++i) {
        const QString& t = pages[i];
        QVERIFY2(t.contains("商品名称") && t.contains("小计金额") && t.contains("毛利"),
                 qPrintable(QString("page %1").arg(i + 1)));
        const auto m = pageNo.match(t);
        QVERIFY2(m.hasMatch(), qPrintable(QString("page %1").arg(i + 1)));
        QCOMPARE(m.captured(1).toInt(), i + 1);
        QCOMPARE(m.captured(2).toInt(), int(pages.size()));
        // 合计： appears on a page exactly when it is the last one, so a total printed early or
        // repeated fails here.
        QCOMPARE(t.contains("合计："), i == pages.size() - 1);
    }
    QVERIFY(pages.first().contains("好运来商店"));
    QVERIFY(pages.first().contains("会员消费报表"));
    QVERIFY(pages.first().contains("从： 2024-03-01"));
    QVERIFY(pages.first().contains("张三"));
    QVERIFY(pages.first().contains("矿泉水0"));
    QVERIFY(pages.last().contains("矿泉水1999"));
    // Totals: amounts 2000 x 1.10; gross profit of the 1800 lines with a cost.
    QVERIFY(pages.last().contains("2200.00"));
    // 1800 lines × (1.10 - 0.50) = 1080.00.
    QVERIFY(pages.last().contains("1080.00"));
}

void TestReport::groupsShowSubtotalsWithCostlessLinesAtZeroCost() {
    TestHome home;
    Report r("report\\统计天月销售(仓库).fr3");
    r.setDataset("frxDBDataset1", salesLines(20));
    const QString file = home.path("group.pdf");
    QVERIFY(r.exportPdf(file));
    const QString text = pdfPages(file).join('\n');
    // Groups in order of appearance, each under its own heading.
    const int first = text.indexOf("仓库：分店"), second = text.indexOf("仓库：总仓库");
    QVERIFY(first >= 0 && second > first);
    // 分店 holds the even lines, of which 0 and 10 have no cost: 10 x 1.10 - 8 x 0.50.
    QVERIFY(text.indexOf("7.00") > first && text.indexOf("7.00") < second);
    // 总仓库: 10 x 1.10 - 10 x 0.50; the whole report 22.00 - 9.00.
    QVERIFY(text.contains("6.00"));
    // 6.00 + 7.00 = 13.00, the profit of the whole report.
    QVERIFY(text.contains("13.00"));
    QVERIFY(text.contains("22.00"));
}

void TestReport::picturesAndCharts() {
    TestHome home;
    // A 120×60 red PNG kept in memory serves both as a report variable and as one row's picture;
    // the second row has a null picture, which is why three images are expected, not four.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");

    ReportDataset goods({"mingcheng", "金额", "picture"});
    goods.appendRow({"矿泉水", 120.0, png});
    goods.appendRow({"面包", 80.0, QVariant()});
    Report r("chart-test");
    r.setVariable("logo", png);
    r.setDataset("frxDBDataset0", goods);
    r.setText("<report paper=\"A5\"><p><img src=\"{{logo|image}}\" width=\"80\"> 图表</p>"
              "<table rows=\"frxDBDataset0\"><thead><tr><th>商品名称</th><th>图片</th></tr></thead>"
              "<tr><td>{{mingcheng}}</td><td>{{picture|image}}</td></tr></table>"
              "<chart rows=\"frxDBDataset0\" label=\"mingcheng\" value=\"金额\" title=\"金额排行\" "
              "height=\"60mm\"></chart>"
              "</report>");
    const QString file = home.path("pictures.pdf");
    QVERIFY(r.exportPdf(file));
    QVERIFY(pdfPages(file).join("").contains("面包"));
    // The logo, the goods picture of the first row and the chart.
    QCOMPARE(pdfImageCount(file), 3);

    // The word-processor file carries the same three pictures.
    const QString odt = home.path("pictures.odt");
    QVERIFY(r.exportOdt(odt));
    QProcess unzip;
    // unzip -Z1 lists only the entry names of the archive, one per line, so the Pictures/ entries
    // can be counted.
    unzip.start("unzip", {"-Z1", odt});
    QVERIFY(unzip.waitForFinished(30000));
    const QStringList entries =
        QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(entries.filter(QRegularExpression("^Pictures/.+")).size(), 3);
    // The workbook leaves the pictures out and still writes.
    QVERIFY(r.exportXlsx(home.path("pictures.xlsx")));
}

// Label fields that differ only in later columns, repeat a name, or are all empty; in each case
// the two rows must still draw as two separate bars.
void TestReport::chartBarsReadApart_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("names"); // two rows: name, model, colour
    QTest::newRow("colours of one goods")
        << "mingcheng,xinghao,yanse" << QStringList{"T恤", "XL", "红", "T恤", "XL", "蓝"};
    QTest::newRow("one name twice") << "mingcheng" << QStringList{"张三", "", "", "张三", "", ""};
    QTest::newRow("no names") << "mingcheng" << QStringList{"", "", "", "", "", ""};
}

void TestReport::chartBarsReadApart() {
    // Each row its own bar, the bars filling the picture, whatever their labels.
    QFETCH(QString, label);
    QFETCH(QStringList, names);
    TestHome home;
    ReportDataset rows({"mingcheng", "xinghao", "yanse", "金额"});
    rows.appendRow({names[0], names[1], names[2], 30.0});
    rows.appendRow({names[3], names[4], names[5], 60.0});
    Report r;
    r.setDataset("frxDBDataset2", rows);
    ReportTemplate::ChartSpec spec;
    spec.dataset = "frxDBDataset2";
    spec.label = label;
    spec.value = "金额";
    spec.type = "bar";
    // The chart is drawn straight to a 945×400 image, with no PDF in between, so its pixels can be
    // counted.
    const QImage img = ReportTemplate::chartImage(r, spec, QSize(945, 400), ReportTemplate::reportFont(),
                                                  ReportTemplate::reportFont());
    QCOMPARE(img.size(), QSize(945, 400));
    // The bars: blue runs across a line near the foot of the plot, and their area.
    int bars = 0, area = 0;
    // For every pixel row, counts the separate runs of blue; the largest count over all rows is
    // the number of bars standing apart, and the blue total is their area.
    for (int y = 0; y < img.height(); ++y) {
        int runs = 0;
        bool inBar = false;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Blue means a strong blue channel with little red, which leaves out text and axes in
            // other colours.
            const bool blue = qBlue(p) > 150 && qRed(p) < 120;
            area += blue;
            runs += blue && !inBar;
            inBar = blue;
        }
        bars = qMax(bars, runs);
    }
    QCOMPARE(bars, 2);
    // 40000 of the 378000 pixels is about 10.6 %, so bars shrunk to slivers fail even when there
    // are two of them.
    QVERIFY2(area > 40000, qPrintable(QString::number(area)));
}

void TestReport::shippedTemplatesRender() {
    // Every shipped template lays out with no rows, and no placeholder is left unread.
    TestHome home;
    // Only the .html templates in report/ are checked; fewer than 40 means the copy into the test
    // home went wrong.
    const QStringList files = QDir(home.path("report")).entryList({"*.html"}, QDir::Files);
    QVERIFY(files.size() >= 40);
    for (const QString& f : files) {
        Report r("report/" + f);
        r.setCompanyAndStaff();
        // One PDF path is overwritten on each pass, so each check reads the template just
        // rendered.
        const QString pdf = home.path("shipped.pdf");
        QVERIFY2(r.exportPdf(pdf), qPrintable(f));
        const QString text = pdfPages(pdf).join("");
        // A leftover "{{" or "<" means a placeholder or tag printed as text instead of being read.
        QVERIFY2(!text.trimmed().isEmpty() && !text.contains("{{") && !text.contains("<"), qPrintable(f));
    }
}

void TestReport::missingTemplatePrintsGridRows() {
    TestHome home;
    setCompany("好运来商店");
    // Removing the template makes the report fall back to laying out the grid; QVERIFY also proves
    // the file was there.
    QVERIFY(QFile::remove(home.path("report/库存.html")));

    QStandardItemModel model(3, 4);
    const QStringList names = {"矿泉水", "面包", "牛奶"};
    for (int r = 0; r < 3; ++r) {
        model.setData(model.index(r, 0), names[r]);
        model.setData(model.index(r, 1), QString("隐藏%1").arg(r));
        model.setData(model.index(r, 2), r + 1.0);
        // Amounts 10.50, 11.50 and 12.50 sum to 34.50, and quantities 1 + 2 + 3 = 6, matching the
        // footer passed to setGrid.
        model.setData(model.index(r, 3), QString("%1.50").arg(r + 10));
    }
    Report r("report\\库存.fr3");
    r.setDataset("frxDBDataset1",
                 ReportDataset::fromModel(&model, {"spmingcheng", "x", "kcshuliang", "kcjine"}));
    r.setGrid(&model, {0, 2, 3}, {"商品名称", "库存数量", "库存金额"}, {"合计：", "6", "34.50"}, "库存");
    const QString file = home.path("grid.pdf");
    QVERIFY(r.exportPdf(file));
    const QString text = pdfPages(file).join("");
    for (const char* s : {"好运来商店", "商品名称", "库存数量", "库存金额", "矿泉水", "面包", "牛奶", "12.50",
                          "合计：", "34.50"})
        QVERIFY2(text.contains(s), qPrintable(s));
    QVERIFY(!text.contains("隐藏"));
    // Captions stand above their rows.
    QVERIFY(text.indexOf("商品名称") < text.indexOf("矿泉水"));

    // Without a grid either, the datasets still print.
    Report plain("report\\库存.fr3");
    plain.setDataset("frxDBDataset1",
                     ReportDataset::fromModel(&model, {"spmingcheng", "x", "kcshuliang", "kcjine"}));
    QVERIFY(plain.exportPdf(file));
    QVERIFY(pdfPages(file).join("").contains("牛奶"));
}

void TestReport::designerSaveChangesNextPrint() {
    TestHome home;
    ReportDataset stock({"spmingcheng", "kcshuliang"});
    stock.appendRow({"矿泉水", 5.0});
    Report r("report\\库存.fr3");
    r.setDataset("frxDBDataset1", stock);

    // An edit closed without saving, answered No, leaves the file as it was.
    const QString before = r.text();
    // The queued No answers the save prompt raised by closing an edited template.
    home.prompts.answers.enqueue(QMessageBox::No);
    home.prompts.onDialog("ReportDesigner", [](QDialog* d) {
        auto* edit = d->findChild<QPlainTextEdit*>("TemplateEdit");
        edit->setPlainText(edit->toPlainText().replace("库存列表", "草稿"));
        User::click(d, "CloseButton");
        return d->result();
    });
    r.design();
    QCOMPARE(home.prompts.lastText(), QString("模板已修改，是否保存？"));
    QCOMPARE(r.text(), before);

    int previewPages = 0;
    bool inVariable = false, showsFile = false;
    // The second run saves and then closes; while the dialog is open, the global ReportDesigner
    // must point at it, and its editor must show the file's text.
    home.prompts.onDialog("ReportDesigner", [&](QDialog* d) {
        inVariable = ReportDesigner == qobject_cast<TReportDesigner*>(d);
        auto* edit = d->findChild<QPlainTextEdit*>("TemplateEdit");
        showsFile = edit->toPlainText().contains("库存列表");
        edit->setPlainText(edit->toPlainText().replace("库存列表", "月末盘点清单"));
        User::click(d, "SaveButton");
        // The page count is read after saving, so it reflects the saved template with the one
        // stock row.
        previewPages = d->findChild<QPrintPreviewWidget*>("PreviewWidget")->pageCount();
        User::click(d, "CloseButton");
        return d->result();
    });
    // Clearing the prompts makes the empty shown list below prove that closing after a save asks
    // nothing.
    home.prompts.clear();
    r.design();
    QVERIFY(home.prompts.shown.isEmpty());
    QVERIFY(inVariable && showsFile);
    // After design() returns, the global pointer is reset to null.
    QVERIFY(ReportDesigner == nullptr);
    QCOMPARE(previewPages, 1);

    // A fresh Report reads the template file again, so the new title must come from what the
    // designer saved.
    Report next("report\\库存.fr3");
    next.setDataset("frxDBDataset1", stock);
    const QString file = home.path("designed.pdf");
    QVERIFY(next.exportPdf(file));
    const QString text = pdfPages(file).join("");
    QVERIFY(text.contains("月末盘点清单"));
    QVERIFY(!text.contains("库存列表"));
    QVERIFY(text.contains("矿泉水"));
}

void TestReport::previewExportsPdf() {
    TestHome home;
    Report r("report\\销售统计qry1.fr3");
    ReportDataset ds({"mingcheng", "数量", "金额", "毛利"});
    ds.appendRow({"总仓库", 3.0, 30.0, 12.0});
    r.setDataset("frxDBDataset1", ds);
    const QString file = home.path("exported.pdf");
    // The queued path answers the file dialog that ExportPdf opens.
    home.prompts.files.enqueue(file);
    int pages = 0;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        auto* preview = qobject_cast<TReportPreview*>(d);
        pages = preview->pageCount();
        User::trigger(d, "ExportPdf");
        // Returning Rejected closes the preview once the export has run.
        return int(QDialog::Rejected);
    });
    r.preview();
    QCOMPARE(pages, 1);
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    const QString text = pdfPages(file).join("");
    QVERIFY(text.contains("总仓库"));
    QVERIFY(text.contains("30.00"));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
