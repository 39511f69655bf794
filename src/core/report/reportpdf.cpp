// PDF files of a report and its printing, on paper or into the print dialog's PDF file.

#include "core/data/systemreason.h"
#include "core/data/wholefile.h"
#include "core/report/report.h"
#include "core/report/reporttemplate.h"

#include <QBuffer>
#include <QDir>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>

using namespace ReportTemplate;

namespace {
// Qt writes a PDF's text layer with the lowest code point of each glyph, and the
// CJK fonts share the glyphs of the radicals (U+2E80..U+2FDF) with the
// ideographs: "页" would copy and search as "⻚". Maps each radical to the
// ideograph of the same glyph in the report font.
const QHash<char16_t, char16_t>& radicalFixes(const QFont& font) {
    static QHash<QString, QHash<char16_t, char16_t>> cache;
    auto it = cache.find(font.family());
    if (it != cache.end()) return *it;
    QHash<char16_t, char16_t> fixes;
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) {
        auto glyphsOf = [&](char16_t from, char16_t to) {
            QString chars;
            for (char16_t c = from; c <= to; ++c)
                chars += QChar(c);
            return raw.glyphIndexesForString(chars);
        };
        QHash<quint32, char16_t> ideograph;
        for (auto range : {std::pair<char16_t, char16_t>{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}}) {
            const QList<quint32> glyphs = glyphsOf(range.first, range.second);
            for (int i = 0; i < glyphs.size(); ++i)
                if (glyphs[i] && !ideograph.contains(glyphs[i]))
                    ideograph.insert(glyphs[i], char16_t(range.first + i));
        }
        const QList<quint32> radicals = glyphsOf(0x2E80, 0x2FDF);
        for (int i = 0; i < radicals.size(); ++i)
            if (radicals[i] && ideograph.contains(radicals[i]))
                fixes.insert(char16_t(0x2E80 + i), ideograph.value(radicals[i]));
    }
    return *cache.insert(font.family(), fixes);
}

// Rewrites the radicals in the ToUnicode maps of a PDF; each is four hex digits
// replaced by four, so no offset of the file moves.
void fixTextLayer(QByteArray& pdf, const QFont& font) {
    const QHash<char16_t, char16_t>& fixes = radicalFixes(font);
    if (fixes.isEmpty()) return;
    qsizetype pos = 0;
    while ((pos = pdf.indexOf("begincmap", pos)) >= 0) {
        const qsizetype end = pdf.indexOf("endcmap", pos);
        if (end < 0) break;
        for (qsizetype i = pos; i + 5 < end; ++i) {
            if (pdf[i] != '<' || pdf[i + 5] != '>') continue;
            bool ok = false;
            const uint code = pdf.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok || code < 0x2E80 || code > 0x2FDF) continue;
            const char16_t to = fixes.value(char16_t(code), 0);
            if (!to) continue;
            pdf.replace(i + 1, 4, QByteArray::number(uint(to), 16).toUpper().rightJustified(4, '0'));
        }
        pos = end;
    }
}

// The printer is set up to write a PDF file (and is not drawing a preview).
bool printsToPdfFile(const QPrinter* printer) {
    return printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty() &&
           printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Pdf;
}

QString noPageChosen(int pages) {
    return QString("所选的页不在报表中：报表共 %1 页").arg(pages);
}

// The pages of the range laid out on `page` into a PDF file. Made in memory
// and put in place whole, so that a failed write leaves no half file.
bool writePdf(const Report& report, const QString& file, const QPageLayout& page, const QPageRanges& pages,
              QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int painted = 0, count = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator("shop");
        writer.setPageLayout(page);
        const ReportPages laid(report, &writer);
        count = laid.count();
        painted = laid.paint(&writer, nullptr, pages);
    }
    if (!painted) {
        if (error) *error = noPageChosen(count);
        return false;
    }
    QByteArray pdf = buffer.data();
    fixTextLayer(pdf, reportFont());
    if (pdf.isEmpty()) {
        if (error) *error = SystemReason::cannotWrite(file);
        return false;
    }
    return WholeFile::write(file, pdf, error);
}

} // namespace

bool Report::exportPdf(const QString& file, QString* error) const {
    return writePdf(*this, file, pageLayout(), {}, error);
}

bool Report::print(QPrinter* printer, QString* error) const {
    // The dialog offers every page or a range (neither the current page nor a selection).
    const QPageRanges pages =
        printer->printRange() == QPrinter::PageRange ? printer->pageRanges() : QPageRanges();
    if (printsToPdfFile(printer))
        return writePdf(*this, printer->outputFileName(), printer->pageLayout(), pages, error);
    const ReportPages laid(*this, printer);
    if (laid.paint(printer, nullptr, pages)) return true;
    if (error) *error = noPageChosen(laid.count());
    return false;
}

bool Report::drawsPreview(const QPrinter* printer) {
    // While the preview draws its pages the printer paints into pictures, whatever its output.
    return printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
}
