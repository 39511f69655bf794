// The preview of a purchase bill as a user works it: find with the place marked
// on its page, the outline of the pages, and export to a workbook, a
// word-processor file and page pictures (the files opened and looked into).

#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/report/report.h"
#include "core/report/reportpreview.h"
#include "filereaders.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace FileReaders;

namespace {
// A purchase bill as the purchase window prints it: its head and `lines` goods
// lines of 2 x 13.00 each; goods names `name` + 1, 2, ...
Report purchaseBill(int lines, const QString& name = "毛巾") {
    Report r("report\\进货单.fr3");
    r.setVariable("公司名称", "好运来商店");
    r.setGoodsCaptions();
    // The head dataset holds one row, whose values below follow these column names in the same
    // order.
    ReportDataset head({"djh", "riqi", "czckmc", "czgy", "czywy", "zddanjuhao", "zjine", "yfjine", "sfjine",
                        "qkjine", "qita", "beizhu"});
    // Every figure of the bill follows from the line count, at 26.00 a line: three lines give
    // 78.00, which the workbook and word-processor checks later look for.
    const double total = lines * 26.0;
    // The head row puts the total in two columns, 10.0 in the next and total - 10 after it; for
    // three lines that is 78, 78, 10 and 68.
    head.appendRow({"JH-20240301-001", "2024-03-01 10:00:00", "总仓库", "华联供货", "张三", "Z7", total,
                    total, 10.0, total - 10, 0.0, "月初补货"});
    r.setDataset("frxDBDatasetz", head);
    // The amount in words is made from the same total, so it agrees with the figures of the head
    // row.
    r.setAmountInWords(Currency::fromDouble(total));
    ReportDataset goods({"spmingcheng", "sptiaoma", "spguige", "spxinghao", "spdanwei", "jinjia", "zhekou",
                         "shuliang", "xjjine"});
    // Counting from 1 up to and including `lines` gives names 毛巾1 to 毛巾150 and barcodes 69011,
    // 69012 and so on. The bare name hits every line, while 毛巾150 hits one. Each line is 13.0 by
    // 2.0 with 1.0 between them, and its 26.0 is that product, so three lines sum to 6 and 78.
    for (int i = 1; i <= lines; ++i)
        goods.appendRow(
            {name + QString::number(i), QString("6901%1").arg(i), "大号", "M", "条", 13.0, 1.0, 2.0, 26.0});
    r.setDataset("frxDBDatasetc", goods);
    return r;
}

// Pixels of the found-text mark (a strong yellow) in a picture.
int markedPixels(const QImage& img, const QRect& area = {}) {
    // A default QRect is null, so no area means the whole picture. A given area is cut to the
    // picture, so no pixel outside it is read, and an area wholly outside gives 0.
    const QRect a = area.isNull() ? img.rect() : area & img.rect();
    int n = 0;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Only yellowish pixels pass: white fails the blue test, and black or grey print fails
            // the red one, so an unmarked page counts 0.
            if (c.red() > 220 && c.green() > 180 && c.blue() < 80) ++n;
        }
    return n;
}

// Counts pixels whose grey value is under 100, the printed strokes. Unlike markedPixels, the area
// is used as given, so callers pass a rectangle inside the picture.
int darkPixels(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}

// Gives the index of the first row holding a text cell equal to `text`, or -1 if there is none.
// Numeric cells are passed over, so a figure is never taken for a caption.
int rowWith(const QList<QList<SheetCell>>& rows, const QString& text) {
    for (int r = 0; r < rows.size(); ++r)
        for (const SheetCell& c : rows[r])
            if (!c.number && c.text == text) return r;
    return -1;
}

// 打印 in the preview, as a user prints into a PDF file: in the print dialog
// the last printer (the file) and its name, then `choose` (the pages), then
// 打印. False when the file's name could not be typed.
bool printToPdf(QDialog* preview, const QString& file,
                const std::function<void(QPrintDialog*)>& choose = {}) {
    // Stays false unless the file-name field was reachable once the file printer was chosen.
    bool typed = false;
    // The zero-delay timer fires when control next reaches an event loop. The print dialog opened
    // by the action below runs one, so the lambda is expected to find that dialog as the active
    // modal widget.
    QTimer::singleShot(0, preview, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // With no print dialog on top, nothing is chosen and nothing is accepted.
        if (!dialog) return;
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* name = dialog->findChild<QLineEdit*>("filename");
        if (printers && name) {
            // The last entry of the printer list is taken as the file. It is chosen before the
            // name is typed, so that the file-name field is usable.
            printers->setCurrentIndex(printers->count() - 1);
            typed = User::reachable(name);
            name->setText(file);
        }
        // `choose` runs after the printer and file name are set and before the dialog is accepted,
        // so its page choices apply to this print.
        if (choose) choose(dialog);
        dialog->accept();
    });
    // The action is looked up by its text, and only the first match is triggered; with no match
    // nothing is printed and false is returned.
    for (QAction* a : preview->findChildren<QAction*>())
        if (a->text() == "Print") {
            a->trigger();
            break;
        }
    return typed;
}

// In the print dialog: 选项 open, then the pages from `from` to `to`.
void choosePages(QPrintDialog* dialog, int from, int to) {
    // Every button whose text holds Options is clicked, which opens the part of the dialog that
    // holds the page range.
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text().contains("Options")) User::click(b);
    User::check(dialog, "printRange", true);
    User::type(dialog, "to", QString::number(to));
    User::type(dialog, "from", QString::number(from));
}

// A4 at `dpi`, in whole pixels.
QSize a4(int dpi) {
    // Millimetres over 25.4 give inches, and times dpi give pixels, rounded. At 100 dpi,
    // 210/25.4*100 = 826.8 and 297/25.4*100 = 1169.3, so the result is 827 x 1169. At 72 dpi it is
    // 595 x 842, and at 150 dpi 1240 x 1754.
    return QSize(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi));
}
} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class TestReportPreview : public QObject {
    Q_OBJECT
  private slots:
    void findMarksTheTotalOnItsPage();
    void foundPlacesCoverTheirText_data();
    void foundPlacesCoverTheirText();
    void findNextAndPreviousWalkThePages();
    void outlineJumpsToPages();
    void exportsFromThePreview();
    void workbookHoldsBandsAsRows();
    void picturesOneAPage_data();
    void picturesOneAPage();
    void failedExportLeavesNothing();
    void printedToFileReadsAsExported();
    void printsThePagesChosen_data();
    void printsThePagesChosen();
    void printsWithoutTheFoundMark();
};

void TestReportPreview::findMarksTheTotalOnItsPage() {
    // Each test makes its own TestHome, whose prompts answer and record the dialogs and messages
    // the report code shows.
    TestHome home;
    Report r = purchaseBill(3);
    int pages = 0, found = 0, foundPage = 0, current = 0, markedBefore = -1, markedAfter = 0;
    QString foundText;
    // The driver is registered before preview() opens the window and runs while the window is
    // shown. What it reads goes into locals, so the checks below run after the window is gone.
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        auto* preview = qobject_cast<TReportPreview*>(d);
        pages = preview->pageCount();
        // Grabbed before any search, so the yellow count of the untouched page is expected to be
        // 0.
        markedBefore = markedPixels(preview->previewWidget()->grab().toImage());
        User::paste(User::control(d, "FindEdit"), "合计");
        User::trigger(d, "FindNext");
        found = preview->foundCount();
        foundPage = preview->foundPage();
        foundText = preview->foundText();
        current = preview->currentPage();
        markedAfter = markedPixels(preview->previewWidget()->grab().toImage());
        // Returning Rejected ends the preview as a user closing it would.
        return int(QDialog::Rejected);
    });
    r.preview();
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
    QVERIFY(home.prompts.shown.isEmpty());
    // Three goods lines fit on one page, so the hit, its page and the page on screen are all page
    // 1.
    QCOMPARE(pages, 1);
    QCOMPARE(foundText, QString("合计"));
    QCOMPARE(found, 1);
    QCOMPARE(foundPage, 1);
    QCOMPARE(current, 1);
    // The page on screen shows the mark, which was not there before.
    QCOMPARE(markedBefore, 0);
    // The bar of 20 pixels keeps a stray yellowish pixel from passing, and the count is printed on
    // failure.
    QVERIFY2(markedAfter > 20, qPrintable(QString::number(markedAfter)));
}

void TestReportPreview::foundPlacesCoverTheirText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Each row names a part of the bill where the text is printed, and how many places hold it.
    QTest::newRow("totals row of the band") << "合计" << 1;
    QTest::newRow("title above the band") << "进货单" << 1;
    QTest::newRow("goods lines") << "毛巾" << 3;
    QTest::newRow("head table") << "华联供货" << 1;
    QTest::newRow("paragraph at the end") << "签收" << 1;
    QTest::newRow("page footer") << "第 1 页" << 1;
    // Lower-case text is searched against the upper-case bill number, so a hit shows that matching
    // ignores case.
    QTest::newRow("without regard to case") << "jh-20240301" << 1;
    // With no hit, the loop below never runs and only the count is checked.
    QTest::newRow("absent") << "口罩" << 0;
}

void TestReportPreview::foundPlacesCoverTheirText() {
    TestHome home;
    QFETCH(QString, text);
    QFETCH(int, count);
    const Report r = purchaseBill(3);
    // The same dpi sets both the page's paint rectangle and the picture's resolution, so places
    // found in the layout map onto the picture's pixels.
    const int dpi = 100;
    const QPageLayout page = r.pageLayout();
    const QRect body = page.paintRectPixels(dpi);
    QImage metrics(body.size(), QImage::Format_RGB32);
    // 100 dpi is 100 / 0.0254, or about 3937 dots per metre. The layout measures text against this
    // image, so fonts are sized at the same resolution as the paint rectangle.
    metrics.setDotsPerMeterX(qRound(dpi / 0.0254));
    metrics.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The pages are laid out once, against `metrics` and the body size, and serve both the search
    // and every painting below.
    const ReportPages pages(r, &metrics, body.size());
    const QList<ReportHit> hits = pages.find(text);
    QCOMPARE(hits.size(), count);
    for (const ReportHit& hit : hits) {
        // Three lines make one page. Hit pages count from 0 here, while the preview's foundPage
        // counts from 1.
        QCOMPARE(hit.page, 0);
        // Each call copies the metrics image and fills it white, so the plain and marked paintings
        // start alike and never share pixels. A null mark paints the page without a highlight.
        auto paint = [&](const ReportHit* mark) {
            QImage img = metrics.copy();
            img.fill(Qt::white);
            QPainter p(&img);
            pages.paintPage(p, 0, mark);
            return img;
        };
        // The text is drawn inside the place found; marked, the place turns yellow around it.
        const QRect area = hit.rect.toAlignedRect();
        const QImage plain = paint(nullptr), marked = paint(&hit);
        QVERIFY2(darkPixels(plain, area) > 5, qPrintable(text));
        QCOMPARE(markedPixels(plain, area), 0);
        // The mark must cover more than a third of the place, for example more than 400 pixels of
        // a 60 x 20 area, and the text must still show through it.
        QVERIFY2(markedPixels(marked, area) > area.width() * area.height() / 3, qPrintable(text));
        QVERIFY(darkPixels(marked, area) > 5);
    }
}

void TestReportPreview::findNextAndPreviousWalkThePages() {
    TestHome home;
    // 150 goods lines spread over several pages, so wrapping past both ends of the hits moves
    // between pages.
    Report r = purchaseBill(150);
    QList<int> pagesSeen, pagesShown, indexes;
    int pages = 0, countOfOne = 0, notFoundPage = -1;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        auto* preview = qobject_cast<TReportPreview*>(d);
        pages = preview->pageCount();
        auto seen = [&] {
            pagesShown << preview->currentPage();
            pagesSeen << preview->foundPage();
        };
        User::paste(User::control(d, "FindEdit"), "毛巾");
        // The first FindNext lands on the first hit, on page 1. FindPrevious from there wraps to
        // the last hit, index 149 of 150 counting from 0, on the last page. FindNext then wraps
        // back to hit 0 on page 1, and the next FindNext moves to index 1.
        User::trigger(d, "FindNext"); // the first
        seen();
        User::trigger(d, "FindPrevious"); // round to the last
        seen();
        indexes << preview->foundIndex();
        User::trigger(d, "FindNext"); // round to the first again
        seen();
        User::trigger(d, "FindNext");
        indexes << preview->foundIndex();
        // A new text starts over; Enter in the box finds too.
        User::paste(User::control(d, "FindEdit"), "毛巾150");
        User::key(User::control(d, "FindEdit"), Qt::Key_Return);
        seen();
        countOfOne = preview->foundCount();
        User::paste(User::control(d, "FindEdit"), "口罩");
        // An absent text leaves foundPage at 0 and brings the not-found message checked below.
        User::trigger(d, "FindNext");
        notFoundPage = preview->foundPage();
        // After a blank is typed, FindNext asks for text instead of searching; that is the second
        // message checked below.
        User::type(d, "FindEdit", " ");
        User::trigger(d, "FindNext");
        return int(QDialog::Rejected);
    });
    r.preview();
    QVERIFY(pages >= 3);
    // The pages seen are the first, the last after wrapping back, the first after wrapping
    // forward, and the one-hit page, which is the last.
    QCOMPARE(pagesSeen, QList<int>({1, pages, 1, pages}));
    // Each find also turns the preview to the page found.
    QCOMPARE(pagesShown, pagesSeen);
    QCOMPARE(indexes, QList<int>({149, 1}));
    QCOMPARE(countOfOne, 1);
    QCOMPARE(notFoundPage, 0);
    QCOMPARE(home.prompts.texts(), QStringList({"没有找到“口罩”", "请输入要查找的内容"}));
}

void TestReportPreview::outlineJumpsToPages() {
    TestHome home;
    Report r = purchaseBill(150);
    QStringList entries;
    QList<int> visited;
    bool hiddenFirst = false, hiddenAgain = false;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        auto* preview = qobject_cast<TReportPreview*>(d);
        auto* tree = d->findChild<QTreeWidget*>("OutlineTree");
        // The outline starts out of reach. The Outline action shows it here and hides it again at
        // the end.
        hiddenFirst = !User::reachable(tree);
        User::trigger(d, "Outline");
        // One entry per page, read by its text.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            entries << tree->topLevelItem(i)->text(0);
        // End, Up and Home move the outline's current entry, and the preview follows: with n pages
        // it shows n, then n - 1, then 1.
        User::key(tree, Qt::Key_End);
        visited << preview->currentPage();
        User::key(tree, Qt::Key_Up);
        visited << preview->currentPage();
        User::key(tree, Qt::Key_Home);
        visited << preview->currentPage();
        // Paging in the preview moves the outline along.
        preview->previewWidget()->setCurrentPage(2);
        visited << tree->currentIndex().row() + 1;
        User::trigger(d, "Outline");
        hiddenAgain = !User::reachable(tree);
        return int(QDialog::Rejected);
    });
    r.preview();
    QVERIFY(hiddenFirst && hiddenAgain);
    QVERIFY(entries.size() >= 3);
    QCOMPARE(entries.first(), QString("第 1 页"));
    // The last entry carries the number equal to the entry count.
    QCOMPARE(entries.last(), QString("第 %1 页").arg(entries.size()));
    const int n = int(entries.size());
    QCOMPARE(visited, QList<int>({n, n - 1, 1, 2}));
}

void TestReportPreview::exportsFromThePreview() {
    TestHome home;
    Report r = purchaseBill(3);
    // Names without an extension get the format's own.
    home.prompts.files << home.path("bill") << home.path("bill") << home.path("bill.jpg")
                       << home.path("page");
    // The queued names go in order to the save dialogs: bill to the workbook, bill to the
    // word-processor file, then bill.jpg and page to the first two picture exports. The third
    // picture export finds none left. The two typed resolutions go to the first two picture
    // exports: 100 is taken and abc is refused.
    home.prompts.inputs << "100"
                        << "abc";
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        User::trigger(d, "ExportXlsx");
        User::trigger(d, "ExportOdt");
        User::trigger(d, "ExportImages");
        User::trigger(d, "ExportImages"); // a resolution that is no number
        User::trigger(d, "ExportImages"); // the file dialog cancelled
        return int(QDialog::Rejected);
    });
    r.preview();
    // Two resolution questions are shown, then the refusal of abc, and nothing else, so the
    // exports that succeed say nothing.
    QCOMPARE(home.prompts.texts(),
             QStringList({"图片分辨率（每英寸点数，72 到 600）：", "图片分辨率（每英寸点数，72 到 600）：",
                          "分辨率应是 72 到 600 之间的整数"}));

    // The workbook: a zip with its one sheet holding the bill's text.
    const QString xlsx = home.path("bill.xlsx");
    // zipEntries lists the parts of the zip. A first sheet part and no second one show that the
    // bill went onto a single sheet.
    const QStringList parts = zipEntries(xlsx);
    QVERIFY2(parts.contains("xl/worksheets/sheet1.xml"), qPrintable(parts.join(' ')));
    QVERIFY(!parts.contains("xl/worksheets/sheet2.xml"));
    // The sheet name joins the title with the bill number from the head row.
    QCOMPARE(sheetNames(xlsx), QStringList{"进货单 JH-20240301-001"}); // named after the bill
    const QString strings = QString::fromUtf8(zipEntry(xlsx, "xl/sharedStrings.xml"));
    for (const char* text : {"好运来商店", "进货单", "华联供货", "毛巾1", "毛巾3", "合计：", "签收："})
        QVERIFY2(strings.contains(text), text);

    // The word-processor file: a zip of OpenDocument text.
    const QString odt = home.path("bill.odt");
    QCOMPARE(zipEntry(odt, "mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
    const QString content = QString::fromUtf8(zipEntry(odt, "content.xml"));
    // 78.00 is the total of three lines, 3 x 26.00.
    for (const char* text : {"好运来商店", "华联供货", "毛巾2", "合计：", "78.00"})
        QVERIFY2(content.contains(text), text);

    // The picture: the whole A4 page at the resolution typed.
    QImageReader reader(home.path("bill.jpg"));
    // A name that already has an extension is kept and sets the format, so bill.jpg is read back
    // as JPEG.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage page = reader.read();
    // At 100 dpi the picture is the full page, a4(100) = 827 x 1169, not just the printable body.
    QCOMPARE(page.size(), a4(100));
    // The refused resolution wrote nothing, neither under the format's extension nor under the
    // bare name.
    QVERIFY(!QFile::exists(home.path("page.png")));
    QVERIFY(!QFile::exists(home.path("page")));
}

void TestReportPreview::workbookHoldsBandsAsRows() {
    TestHome home;
    const Report r = purchaseBill(3);
    const QString xlsx = home.path("bill.xlsx");
    QString error;
    // The export is called directly here, without the preview, and reports its failure through
    // `error`.
    QVERIFY2(r.exportXlsx(xlsx, &error), qPrintable(error));
    const auto rows = sheetRows(xlsx);
    // Title, head, the band's head once, one row a line, its totals, the footing.
    const int title = rowWith(rows, "进货单"), head = rowWith(rows, "数量"), first = rowWith(rows, "毛巾1"),
              last = rowWith(rows, "毛巾3"), total = rowWith(rows, "合计："),
              after = rowWith(rows, "总金额：");
    // Rows are found by the text they hold, so the checks do not depend on how many rows the title
    // and head take.
    QVERIFY(title >= 0 && title < head);
    // The lines follow the band's column captions directly, one row each, and the totals row comes
    // right after them.
    QCOMPARE(first, head + 1);
    QCOMPARE(last, head + 3);
    QCOMPARE(total, head + 4);
    QVERIFY(after > total);
    // A line: its texts as text (the barcode too), its figures as numbers.
    const QList<SheetCell>& line = rows[first];
    // Nine cells, one for each goods column, in the order purchaseBill gives them.
    QCOMPARE(line.size(), 9);
    // The barcode 69011 stays text although it is all digits.
    QCOMPARE(line[1].text, QString("69011"));
    QVERIFY(!line[1].number);
    QVERIFY(line[5].number && line[5].text.toDouble() == 13.0);
    QVERIFY(line[7].number && line[7].text.toDouble() == 2.0);
    QVERIFY(line[8].number && line[8].text.toDouble() == 26.0);
    // The totals: quantity and amount summed, as numbers.
    QList<double> totals;
    for (const SheetCell& c : rows[total])
        if (c.number) totals << c.text.toDouble();
    // Three lines of 2 and 26 sum to 6 and 78. The row's numeric cells are read in order, and no
    // other number may stand on that row.
    QCOMPARE(totals, QList<double>({6.0, 78.0}));
    // No file matching ~report-*, hidden ones included, is left in the home folder after the
    // export.
    QVERIFY(!QDir(home.dir()).entryList({"~report-*"}, QDir::Files | QDir::Hidden).size());
}

void TestReportPreview::picturesOneAPage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png at 72 dpi") << "bill.png" << 72 << QByteArray("png");
    QTest::newRow("jpg at 150 dpi") << "bill.jpg" << 150 << QByteArray("jpeg");
}

void TestReportPreview::picturesOneAPage() {
    TestHome home;
    QFETCH(QString, name);
    QFETCH(int, dpi);
    QFETCH(QByteArray, format);
    // 150 lines make at least three pages, and a picture is written for each page.
    const Report r = purchaseBill(150);
    QStringList written;
    QString error;
    // `written` receives the paths of the files made, in page order.
    QVERIFY2(r.exportImages(home.path(name), dpi, &written, &error), qPrintable(error));
    QVERIFY(written.size() >= 3);
    const QString suffix = QFileInfo(name).suffix();
    for (int i = 0; i < written.size(); ++i) {
        // Each file is the given name with an underscore and the page number counted from 1 before
        // the extension: bill_1.png, bill_2.png and so on.
        QCOMPARE(QFileInfo(written[i]).fileName(), QString("bill_%1.%2").arg(i + 1).arg(suffix));
        QImageReader reader(written[i]);
        QCOMPARE(reader.format(), format);
        const QImage page = reader.read();
        QCOMPARE(page.size(), a4(dpi));
        // Something printed on every page, the last carries the totals row.
        QVERIFY(darkPixels(page, page.rect()) > 100);
    }
    // With several pages, no file is written under the name as given; only the numbered files
    // exist.
    QVERIFY(!QFile::exists(home.path(name)));
}

void TestReportPreview::failedExportLeavesNothing() {
    TestHome home;
    Report r = purchaseBill(3);
    // The folder does not exist, so each of the four exports below is given a path it cannot
    // write.
    const QString missing = home.path("no-such-folder/bill");
    home.prompts.files << missing << missing << missing << missing;
    // The one resolution, for the picture export.
    home.prompts.inputs << "150";
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        User::trigger(d, "ExportPdf");
        User::trigger(d, "ExportXlsx");
        User::trigger(d, "ExportOdt");
        User::trigger(d, "ExportImages");
        return int(QDialog::Rejected);
    });
    r.preview();
    // Five prompts are shown. Only those not of Question kind are checked, and each must be a
    // write error naming the path and the reason.
    QCOMPARE(home.prompts.shown.size(), 5);
    for (const auto& s : home.prompts.shown)
        if (s.kind != Prompt::Kind::Question)
            QVERIFY2(s.text.startsWith("不能写入文件 " + missing) && s.text.endsWith("（文件或文件夹不存在）"),
                     qPrintable(s.text));
    // A failing export creates no folder and leaves neither the workbook nor a ~report-* file
    // behind.
    QVERIFY(!QDir(home.path("no-such-folder")).exists());
    QVERIFY(!QFile::exists(home.path("bill.xlsx")));
    QVERIFY(QDir(home.dir()).entryList({"~report-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

void TestReportPreview::printedToFileReadsAsExported() {
    // 日 水 人 金 页 share their glyphs with radicals; a PDF made by either road
    // must be found by the ideographs a user types.
    TestHome home;
    // 矿泉水 puts 水 into the goods names.
    Report r = purchaseBill(2, "矿泉水");
    const QString printed = home.path("printed.pdf"), exported = home.path("exported.pdf");
    bool chosePdf = false;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        // printToPdf drives the print dialog while the preview is open; its result tells whether
        // the file name could be typed.
        chosePdf = printToPdf(d, printed);
        return int(QDialog::Rejected);
    });
    r.preview();
    QVERIFY(chosePdf);
    // The same report exported straight to PDF gives the second file to compare.
    QVERIFY(r.exportPdf(exported));
    const QString fromPrint = pdfText(printed), fromExport = pdfText(exported);
    for (const char* words : {"日期", "总金额", "矿泉水1", "经办人", "月初", "欠款", "费用", "页"})
        QVERIFY2(fromPrint.contains(QString::fromUtf8(words)), qPrintable(words + ("\n" + fromPrint)));
    // U+2E80 to U+2FDF spans the CJK Radicals Supplement and Kangxi Radicals blocks. No character
    // from them may come out of the printed PDF's text.
    QVERIFY2(!fromPrint.contains(QRegularExpression("[\\x{2E80}-\\x{2FDF}]")), qPrintable(fromPrint));
    // Printing and exporting must give identical text.
    QCOMPARE(fromPrint, fromExport);
}

void TestReportPreview::printsThePagesChosen_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // 0: every page
    QTest::addColumn<QList<int>>("printed");
    // With 150 lines the report has four pages.
    QTest::newRow("every page") << 0 << 0 << QList<int>{1, 2, 3, 4};
    QTest::newRow("pages 2 to 3") << 2 << 3 << QList<int>{2, 3};
    QTest::newRow("the last alone") << 4 << 4 << QList<int>{4};
    // A range running past the last page is cut to the pages that exist.
    QTest::newRow("past the last") << 3 << 9 << QList<int>{3, 4};
    QTest::newRow("beyond the last") << 5 << 6 << QList<int>{}; // said so, nothing printed
}

// The pages chosen in the print dialog are the pages printed, as they stand in the full printout.
void TestReportPreview::printsThePagesChosen() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, printed);
    TestHome home;
    Report r = purchaseBill(150);
    const QString file = home.path("printed.pdf"), whole = home.path("whole.pdf");
    int pages = 0;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        pages = qobject_cast<TReportPreview*>(d)->pageCount();
        // With `to` at 0 nothing is chosen, and the dialog is accepted as it opened, printing
        // every page.
        printToPdf(d, file, [&](QPrintDialog* dialog) {
            if (to) choosePages(dialog, from, to);
        });
        return int(QDialog::Rejected);
    });
    r.preview();
    QCOMPARE(pages, 4);
    // The beyond-the-last row ends here, with a message giving the page count and no file.
    if (printed.isEmpty()) {
        QCOMPARE(home.prompts.texts(), QStringList{"所选的页不在报表中：报表共 4 页"});
        QVERIFY(!QFile::exists(file));
        return;
    }
    QVERIFY(home.prompts.shown.isEmpty());
    // The whole report exported to PDF is the reference. Its page texts are picked by the chosen
    // page numbers, counted from 1, so rows 2 to 3 pick all[1] and all[2], and the result must
    // equal the printed file's pages.
    QVERIFY(r.exportPdf(whole));
    const QStringList all = pdfPageTexts(whole);
    QCOMPARE(all.size(), 4);
    QStringList expected;
    for (int page : printed)
        expected << all[page - 1];
    QCOMPARE(pdfPageTexts(file), expected);
}

// A place found in the preview is marked on the screen, never on paper.
void TestReportPreview::printsWithoutTheFoundMark() {
    TestHome home;
    Report r = purchaseBill(150);
    const QString file = home.path("printed.pdf");
    int marked = 0, foundPage = 0;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        auto* preview = qobject_cast<TReportPreview*>(d);
        // 毛巾100 stands on a page after the first, so the page printed is not simply page 1.
        User::paste(User::control(d, "FindEdit"), "毛巾100");
        User::trigger(d, "FindNext");
        foundPage = preview->foundPage();
        // The screen shows the mark before printing.
        marked = markedPixels(preview->previewWidget()->grab().toImage());
        // Only the page with the hit is printed, so the PDF should hold exactly that page.
        printToPdf(d, file, [&](QPrintDialog* dialog) { choosePages(dialog, foundPage, foundPage); });
        return int(QDialog::Rejected);
    });
    r.preview();
    QVERIFY(foundPage > 1);
    QVERIFY2(marked > 20, qPrintable(QString::number(marked)));
    // The printed page holds the found text, yet its picture has no yellow pixel.
    QVERIFY(pdfText(file).contains("毛巾100"));
    const QList<QImage> paper = pdfPageImages(file);
    QCOMPARE(paper.size(), 1);
    QCOMPARE(markedPixels(paper.first()), 0);
}

// QTEST_MAIN creates the application object that the windows need and runs every test slot. The
// moc include supplies the meta-object code of the class declared in this .cpp file.
QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
