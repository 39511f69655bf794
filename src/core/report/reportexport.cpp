// Writing a report to files: spreadsheet, word-processor text, page pictures,
// and asking the user for the file. Plain functions of the report, so that the
// preview and the list windows write the same files.

#include "core/data/notice.h"
#include "core/data/systemreason.h"
#include "core/data/wholefile.h"
#include "core/platform/app.h"
#include "core/report/report.h"
#include "core/report/reportfields.h"
#include "core/report/reportflow.h"
#include "core/report/xlsxbook.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cerrno>
#include <xlsxwriter.h>

namespace {
// The same bounds are checked in exportImages and quoted in the exportAsked prompt.
constexpr int MinDpi = 72, MaxDpi = 600;

// Selected text marks paragraph breaks with U+2029. These become newlines, and image placeholders
// are dropped so a cell holds only its text.
QString cellText(QString s) {
    s.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    s.remove(QChar::ObjectReplacementCharacter);
    return s.trimmed();
}

// Bold is decided by the first fragment with visible text, so leading spaces do not count. An
// empty block falls back to the block's own character format.
bool boldAt(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid() && !it.fragment().text().trimmed().isEmpty())
            return it.fragment().charFormat().fontWeight() > QFont::Normal;
    return block.charFormat().fontWeight() > QFont::Normal;
}

// A table cell of HTML text whose whole text is one figure the report filled in.
bool figureCell(const QTextTableCell& cell) {
    // True only when exactly one non-blank fragment exists and it carries the figure mark as its
    // tooltip, which is where the title attribute of htmlOf's span ends up. A second figure, or
    // any other text, makes it false.
    bool figure = false;
    for (auto frame = cell.begin(); !frame.atEnd(); ++frame) {
        const QTextBlock block = frame.currentBlock();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.text().trimmed().isEmpty()) continue;
            if (figure || f.charFormat().toolTip() != QLatin1String(ReportTemplate::FigureMark)) return false;
            figure = true;
        }
    }
    return figure;
}

// The text of an HTML part as rows: a paragraph a row, a table row a row; a
// cell that holds one figure keeps it as a number.
void htmlRows(const QTextFrame* frame, QVector<ReportFlow::Row>& rows) {
    // Frames that are not tables are walked recursively. Each table row becomes one row of cells,
    // and each non-empty paragraph becomes a row of one cell.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) {
                htmlRows(child, rows);
                continue;
            }
            for (int r = 0; r < table->rows(); ++r) {
                ReportFlow::Row row;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c) continue; // covered by a span
                    QTextCursor cur = cell.firstCursorPosition();
                    // Selects from the cell's first to its last position so the whole cell text is
                    // taken, including several paragraphs.
                    cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    ReportFlow::Cell out;
                    out.text = cellText(cur.selectedText());
                    out.span = cell.columnSpan();
                    out.bold = boldAt(cell.firstCursorPosition().block());
                    out.align = cell.firstCursorPosition().block().blockFormat().alignment();
                    if (figureCell(cell)) ReportFlow::takeFigure(out);
                    row << out;
                }
                rows << row;
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QString text = cellText(block.text());
        if (text.isEmpty()) continue;
        ReportFlow::Cell out;
        out.text = text;
        out.bold = boldAt(block);
        out.align = block.blockFormat().alignment();
        rows << ReportFlow::Row{out};
    }
}

// Columns wide enough for their texts; a row of one cell (a title, a
// paragraph) runs over the empty cells beside it and does not count.
QVector<int> columnWidths(const QVector<ReportFlow::Row>& rows) {
    // Widths are counted in character places. Spanned cells add nothing but still move the column
    // on. Example: cells "单价" and "12.50" give columns of 4 and 5.
    QVector<int> widths;
    for (const ReportFlow::Row& row : rows) {
        if (row.size() < 2) continue;
        int col = 0;
        for (const ReportFlow::Cell& cell : row) {
            if (cell.span == 1) {
                int longest = 0;
                for (const QString& line : cell.text.split('\n')) {
                    int w = 0;
                    for (QChar ch : line)
                        w += ch.unicode() >= 0x2E80 ? 2 : 1; // CJK characters take two places
                    longest = qMax(longest, w);
                }
                if (widths.size() <= col) widths.resize(col + 1);
                widths[col] = qMax(widths[col], longest);
            }
            col += cell.span;
        }
    }
    return widths;
}

QString htmlOf(const ReportFlow::Part& part) {
    // Only the span wrappers are removed; the figure text stays, captured as \1.
    if (!part.isBand()) {
        // The figures' marks serve the spreadsheet alone.
        static const QRegularExpression figure(
            QString("<span title=\"%1\">([^<]*)</span>").arg(QLatin1String(ReportTemplate::FigureMark)));
        return QString(part.html).replace(figure, "\\1");
    }
    // Fractions become percentages; a part width of 0.5 gives width="50%".
    QString t = QString("<table border=\"%1\" cellspacing=\"0\" cellpadding=\"3\" width=\"%2%\">\n")
                    .arg(part.border ? 1 : 0)
                    .arg(qRound(part.width * 100));
    for (const ReportFlow::Row& row : part.rows) {
        t += "<tr>";
        int col = 0;
        for (const ReportFlow::Cell& cell : row) {
            t += "<td";
            if (cell.span > 1) t += QString(" colspan=\"%1\"").arg(cell.span);
            // Only single cells get a width, and only when their column has one; spanned cells
            // take the sum of what they cover.
            if (cell.span == 1 && col < part.widths.size())
                t += QString(" width=\"%1%\"").arg(qRound(part.widths[col] * 100));
            if (cell.align & Qt::AlignRight)
                t += " align=\"right\"";
            else if (cell.align & Qt::AlignHCenter)
                t += " align=\"center\"";
            t += ">";
            // An image cell shows its image in place of its text. exportOdt registers the flow's
            // images as document resources under their keys, so that is where such a src can be
            // resolved.
            QString text = cell.image.isEmpty() ? cell.text.toHtmlEscaped().replace('\n', "<br>")
                                                : QString("<img src=\"%1\" height=\"60\">").arg(cell.image);
            t += cell.bold ? "<b>" + text + "</b>" : text;
            t += "</td>";
            col += cell.span;
        }
        t += "</tr>\n";
    }
    return t + "</table>\n";
}

// The name of page `page` (from 0) of `pages` pictures: "bill.png" alone,
// else "bill_1.png", numbered to the same width so that they sort.
QString pageFile(const QString& file, int page, int pages) {
    // Example: 12 pages give "bill_01.png" up to "bill_12.png".
    if (pages <= 1) return file;
    const QFileInfo fi(file);
    const QString number = QString::number(page + 1).rightJustified(int(QString::number(pages).size()), '0');
    return fi.dir().filePath(fi.completeBaseName() + "_" + number + "." + fi.suffix());
}

// Expects a lowercased suffix, as both callers pass.
bool imageSuffix(const QString& suffix) {
    return suffix == "png" || suffix == "jpg" || suffix == "jpeg";
}
} // namespace

bool Report::exportXlsx(const QString& file, QString* error) const {
    // Every part is flattened into one list of rows. HTML parts are parsed with the flow's font
    // and style so that bold and alignment read the same as in print.
    const ReportFlow f = flow();
    QVector<ReportFlow::Row> rows;
    QVector<bool> bordered;
    for (const ReportFlow::Part& part : f.parts) {
        if (part.isBand()) {
            rows += part.rows;
        } else {
            QTextDocument doc;
            doc.setDefaultFont(f.font);
            doc.setDefaultStyleSheet(f.style);
            doc.setHtml(part.html);
            htmlRows(doc.rootFrame(), rows);
        }
        // Resizing fills only the rows just added, so each row carries the border flag of the part
        // it came from; HTML rows are never bordered.
        bordered.resize(rows.size(), part.isBand() && part.border);
    }

    return XlsxBook::write(
        file,
        [&](lxw_workbook* wb, QString*) {
            const QByteArray name = XlsxBook::sheetName(f.title).toUtf8();
            // A null name lets the library choose its default sheet name.
            lxw_worksheet* ws = workbook_add_worksheet(wb, name.isEmpty() ? nullptr : name.constData());

            QHash<QString, lxw_format*> formats;
            // Cells with the same bold, alignment, decimals, border and wrapping share one
            // workbook format through the cache key, instead of adding a format per cell.
            auto formatOf = [&](const ReportFlow::Cell& cell, bool border) {
                const QString key = QString("%1/%2/%3/%4/%5")
                                        .arg(cell.bold)
                                        .arg(int(cell.align & Qt::AlignHorizontal_Mask))
                                        .arg(cell.number.isValid() ? cell.decimals : -1)
                                        .arg(border)
                                        .arg(cell.text.contains('\n'));
                lxw_format*& fmt = formats[key];
                if (fmt) return fmt;
                fmt = workbook_add_format(wb);
                if (cell.bold) format_set_bold(fmt);
                if (cell.align & Qt::AlignRight)
                    format_set_align(fmt, LXW_ALIGN_RIGHT);
                else if (cell.align & Qt::AlignHCenter)
                    format_set_align(fmt, LXW_ALIGN_CENTER);
                if (cell.number.isValid()) {
                    // Example: 2 decimals give "0.00" and 0 give "0".
                    const QByteArray num = cell.decimals > 0 ? "0." + QByteArray(cell.decimals, '0') : "0";
                    format_set_num_format(fmt, num.constData());
                }
                if (border) format_set_border(fmt, LXW_BORDER_THIN);
                if (cell.text.contains('\n')) format_set_text_wrap(fmt);
                return fmt;
            };

            for (int r = 0; r < rows.size(); ++r) {
                int col = 0;
                for (const ReportFlow::Cell& cell : rows[r]) {
                    lxw_format* fmt = formatOf(cell, bordered[r]);
                    const QByteArray text = cell.text.toUtf8();
                    // A merged range takes a string; for a figure it is given an empty one, and
                    // the number is then written into its top-left cell below.
                    if (cell.span > 1)
                        worksheet_merge_range(ws, lxw_row_t(r), lxw_col_t(col), lxw_row_t(r),
                                              lxw_col_t(col + cell.span - 1),
                                              cell.number.isValid() ? "" : text.constData(), fmt);
                    if (cell.number.isValid())
                        worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(col),
                                               XlsxBook::figure(cell.number.toDouble()), fmt);
                    else if (cell.span == 1 && (!text.isEmpty() || bordered[r]))
                        worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(col), text.constData(), fmt);
                    // Moving on by the span keeps later cells to the right of a merged range.
                    col += cell.span;
                }
            }
            const QVector<int> widths = columnWidths(rows);
            for (int c = 0; c < widths.size(); ++c)
                worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qBound(6, widths[c] + 2, 60), nullptr);
            return true;
        },
        error);
}

// All parts are joined into one HTML document, with band parts turned into tables by htmlOf and
// with the same font, style and images.
bool Report::exportOdt(const QString& file, QString* error) const {
    const ReportFlow f = flow();
    QString html;
    for (const ReportFlow::Part& part : f.parts)
        html += htmlOf(part);
    QTextDocument doc;
    doc.setDefaultFont(f.font);
    doc.setDefaultStyleSheet(f.style);
    for (auto it = f.images.constBegin(); it != f.images.constEnd(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    doc.setHtml(html);

    // Made in memory first: the document writer closes the device it writes to.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    const bool made = writer.write(&doc);
    if (!made) {
        if (error) *error = SystemReason::cannotWrite(file);
        return false;
    }
    return WholeFile::write(file, buffer.data(), error);
}

bool Report::exportImages(const QString& file, int dpi, QStringList* written, QString* error) const {
    // The range is checked here too, since exportTo can be called without the prompt in
    // exportAsked.
    if (dpi < MinDpi || dpi > MaxDpi) {
        if (error) *error = QString("分辨率应是 %1 到 %2 之间的整数").arg(MinDpi).arg(MaxDpi);
        return false;
    }
    const QString suffix = QFileInfo(file).suffix().toLower();
    // Only jpg or jpeg writes JPEG; any other suffix writes PNG.
    const char* kind = suffix == "jpg" || suffix == "jpeg" ? "JPG" : "PNG";
    const QPageLayout page = pageLayout();
    // From millimetres, rounded: A4 at 100 dpi is 827 pixels wide, not the 826 of its size in points.
    auto pixels = [dpi](const QRectF& mm) {
        auto px = [dpi](double v) { return qRound(v / 25.4 * dpi); };
        // Both corners are rounded separately. Taking 1 off the far corner gives the width between
        // them, because QRect counts both ends. Example: 210 mm at 100 dpi ends at 827, giving a
        // rectangle 827 pixels wide.
        return QRect(QPoint(px(mm.left()), px(mm.top())), QPoint(px(mm.right()) - 1, px(mm.bottom()) - 1));
    };
    const QRect full = pixels(page.fullRect(QPageLayout::Millimeter)),
                body = pixels(page.paintRect(QPageLayout::Millimeter));
    // Example: 150 dpi gives 5906 dots per metre. The images carry that value, so a viewer can
    // read the resolution.
    const int dpm = qRound(dpi / 0.0254);
    auto blank = [&] {
        QImage img(full.size(), QImage::Format_RGB32);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        img.fill(Qt::white);
        return img;
    };
    // Pages are laid out against an image of the same size and resolution as the ones painted, so
    // the measurements match the output.
    QImage metrics = blank();
    const ReportPages pages(*this, &metrics, body.size());

    QStringList done;
    for (int i = 0; i < pages.count(); ++i) {
        QImage img = blank();
        {
            QPainter p(&img);
            // Painting starts at the body's corner, so the margins stay white.
            p.translate(body.topLeft());
            pages.paintPage(p, i);
        }
        const QString name = pageFile(file, i, pages.count());
        QSaveFile out(name);
        // errno is cleared before the attempt and read at once, before the removals below can
        // change it.
        errno = 0;
        if (!out.open(QIODevice::WriteOnly) || !img.save(&out, kind, 90) || !out.commit()) {
            const int failure = errno;
            // No half set: the pages written so far go again.
            for (const QString& f : done)
                QFile::remove(f);
            if (error) *error = SystemReason::cannotWrite(name, failure);
            return false;
        }
        done << name;
    }
    if (written) *written = done;
    return true;
}

// dpi matters only for the two image formats. An out-of-range format matches no case and returns
// false.
bool Report::exportTo(const QString& file, Format format, int dpi, QString* error) const {
    switch (format) {
    case Format::Pdf:
        return exportPdf(file, error);
    case Format::Xlsx:
        return exportXlsx(file, error);
    case Format::Odt:
        return exportOdt(file, error);
    case Format::Png:
    case Format::Jpg:
        return exportImages(file, dpi, nullptr, error);
    }
    return false;
}

bool Report::exportAsked(Format format) const {
    struct Kind {
        const char* caption;
        const char* filter;
        const char* suffix;
    };
    // Indexed by int(format), so the rows must follow the order of Format's values.
    static const Kind kinds[] = {
        {"导出PDF", "PDF 文件 (*.pdf)", "pdf"},
        {"导出Excel", "Excel 工作簿 (*.xlsx)", "xlsx"},
        {"导出Word", "ODF 文本文档 (*.odt)", "odt"},
        {"导出图片", "PNG 图片 (*.png);;JPEG 图片 (*.jpg *.jpeg)", "png"},
        {"导出图片", "JPEG 图片 (*.jpg *.jpeg);;PNG 图片 (*.png)", "jpg"},
    };
    const Kind& k = kinds[int(format)];
    const QString caption = QString::fromUtf8(k.caption);
    QString file = Notice::saveFile(caption, App::home(), QString::fromUtf8(k.filter));
    // An empty name means the user cancelled; nothing is reported.
    if (file.isEmpty()) return false;
    const QString suffix = QFileInfo(file).suffix().toLower();
    const bool image = format == Format::Png || format == Format::Jpg;
    if (format == Format::Xlsx)
        file = XlsxBook::fileName(file); // as the lists name theirs
    else if (image ? !imageSuffix(suffix) : suffix != QLatin1String(k.suffix))
        file += "." + QLatin1String(k.suffix);

    // 150 is shown as the starting answer. Bad input is warned about and the export is dropped,
    // not asked again.
    int dpi = 150;
    if (image) {
        QString value = QString::number(dpi);
        if (!Notice::input(caption, QString("图片分辨率（每英寸点数，%1 到 %2）：").arg(MinDpi).arg(MaxDpi),
                           value))
            return false;
        bool ok = false;
        dpi = value.trimmed().toInt(&ok);
        if (!ok || dpi < MinDpi || dpi > MaxDpi) {
            Notice::warning(QString("分辨率应是 %1 到 %2 之间的整数").arg(MinDpi).arg(MaxDpi));
            return false;
        }
    }
    QString error;
    // Any failure is shown to the user here, so callers need only the returned flag.
    if (!exportTo(file, format, dpi, &error)) {
        Notice::error(error);
        return false;
    }
    return true;
}
