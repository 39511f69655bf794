/*
 * Writes what the grid shows (its visible fields in their current order, every row, the footer and
 * a note) to a workbook, tab-separated text or an HTML table. GridExport::ask gets a file name,
 * exportToFile picks the format from its suffix, and exportTo does the writing. exportTo first
 * reads every row with fetchAll, then takes titles, footer texts and source columns once, and
 * writes row by row through rawValue and displayText. Masks and fixed places therefore show in the
 * file as on screen.
 */
#include "core/ui/datagrid.h"

#include "core/data/db.h"
#include "core/data/steppedread.h"
#include "core/data/wholefile.h"
#include "core/report/xlsxbook.h"
#include "core/ui/datagridproxy.h"
#include "core/ui/datagridvalues.h"
#include "core/ui/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTextStream>
#include <xlsxwriter.h>

using namespace DataGridValues;

// --- export ---------------------------------------------------------------

QStringList DataGrid::exportFields() const {
    // Hidden fields are skipped, so the file holds the same columns the user sees, in their
    // current visual order.
    QStringList out;
    for (const QString& f : fields())
        if (isFieldVisible(f)) out << f;
    return out;
}

// `cols` and `sourceCols` run in step, entry i of each naming the same field; each cell is
// displayText's output, so masks and places apply.
QStringList DataGrid::exportRow(int viewRow, const QStringList& cols, const QList<int>& sourceCols) const {
    QStringList row;
    for (int i = 0; i < cols.size(); ++i)
        row << displayText(cols[i], rawValue(viewRow, sourceCols[i]));
    return row;
}

bool DataGrid::exportTo(const QString& path, ExportFormat format, QString* error) {
    // Rows, footer and note of one whole read, the read a printout makes: the
    // rows are not read again after the footer, so that they add up to it,
    // or the note below them says that they could not be of one moment.
    QString why;
    // fetchAll must succeed first, because the row count below is taken from the proxy afterwards.
    // If the user stops the read, the reason passed on is SteppedRead::Stopped, which ask does not
    // show.
    if (!fetchAll(&why)) {
        if (error) *error = why;
        return false;
    }
    const QStringList cols = exportFields();
    QStringList titles;
    QStringList footer;
    for (const QString& f : cols) {
        titles << caption(f);
        footer << footerText(f);
    }
    // Said of the rows held now, which the footer was summed from.
    const QString note = rowsChangedWhileRead() ? SteppedRead::ChangedNote : QString();
    const bool withFooter = hasFooter();
    const int n = m_proxy->rowCount();
    // One source column per exported field, found once and not per row.
    QList<int> sc;
    for (const QString& f : cols)
        sc << sourceColumn(f);

    if (format == ExportFormat::Xlsx) {
        return XlsxBook::write(
            path,
            [&](lxw_workbook* wb, QString*) {
                // The sheet is named after the window the grid shows in.
                const QByteArray name = XlsxBook::sheetName(window()->windowTitle()).toUtf8();
                // An empty name passes nullptr, so libxlsxwriter gives the sheet its default name.
                lxw_worksheet* ws = workbook_add_worksheet(wb, name.isEmpty() ? nullptr : name.constData());
                for (int c = 0; c < titles.size(); ++c)
                    worksheet_write_string(ws, 0, c, titles[c].toUtf8().constData(), nullptr);
                // A field shown with fixed places keeps them in the sheet.
                QHash<int, lxw_format*> places;
                auto formatOf = [&](const QString& field) -> lxw_format* {
                    // No entry or zero places means no number format; each place count gets one
                    // workbook format, cached in `places` (for example 2 places gives "0.00").
                    const int decimals = m_decimals.value(key(field), -1);
                    if (decimals <= 0) return nullptr;
                    lxw_format*& fmt = places[decimals];
                    if (!fmt) {
                        fmt = workbook_add_format(wb);
                        format_set_num_format(fmt, ("0." + QByteArray(decimals, '0')).constData());
                    }
                    return fmt;
                };
                // Sheet row 0 holds the titles, so data row r goes to sheet row r + 1, the footer
                // to n + 1 and the note to n + 2.
                for (int r = 0; r < n; ++r) {
                    for (int c = 0; c < cols.size(); ++c) {
                        const QVariant v = rawValue(r, sc[c]);
                        // A null value leaves its cell empty.
                        if (v.isNull()) continue;
                        // A figure as the grid shows it: the places shown, nothing more.
                        const QString shown = displayText(cols[c], v);
                        bool figure = false;
                        // A cell is written as a number only when the value is numeric and its
                        // shown text parses; a mask such as "***" fails to parse and is written as
                        // text. A value shown as "12.50" is written as 12.5 with the "0.00"
                        // format.
                        const double number = Db::isNumber(v) ? shown.toDouble(&figure) : 0;
                        if (figure)
                            worksheet_write_number(ws, r + 1, c, XlsxBook::figure(number), formatOf(cols[c]));
                        else
                            worksheet_write_string(ws, r + 1, c, shown.toUtf8().constData(), nullptr);
                    }
                }
                // Sums and counts are figures; a footer's own text stays text.
                auto footerFigure = [this](const QString& field) {
                    // Footers are matched to fields without regard to case. Sum and Count footers
                    // count as figures; a Text footer, or a field with no footer, does not.
                    for (const Footer& f : m_footers)
                        if (f.field.compare(field, Qt::CaseInsensitive) == 0)
                            return f.kind != FooterKind::Text;
                    return false;
                };
                if (withFooter)
                    for (int c = 0; c < footer.size(); ++c) {
                        if (footer[c].isEmpty()) continue;
                        bool figure = false;
                        // A Text footer stays a string even when it looks like a number.
                        const double number = footerFigure(cols[c]) ? footer[c].toDouble(&figure) : 0;
                        if (figure)
                            worksheet_write_number(ws, n + 1, c, XlsxBook::figure(number), formatOf(cols[c]));
                        else
                            worksheet_write_string(ws, n + 1, c, footer[c].toUtf8().constData(), nullptr);
                    }
                if (!note.isEmpty()) worksheet_write_string(ws, n + 2, 0, note.toUtf8().constData(), nullptr);
                return true;
            },
            error, true);
    }

    // Rows written as they are read: a long list is never held whole.
    return WholeFile::write(
        path,
        [&](QIODevice* file, QString*) {
            QTextStream out(file);
            // The output is written as UTF-8, whatever the system's locale.
            out.setEncoding(QStringConverter::Utf8);
            if (format == ExportFormat::Text) {
                // Tabs and newlines inside a cell become spaces and carriage returns are dropped,
                // so each row stays one CRLF-ended line with one cell per column.
                auto line = [&out](QStringList cells) {
                    for (QString& c : cells)
                        c.replace('\t', ' ').replace('\n', ' ').remove('\r');
                    out << cells.join('\t') << "\r\n";
                };
                line(titles);
                for (int r = 0; r < n; ++r)
                    line(exportRow(r, cols, sc));
                if (withFooter) line(footer);
                // The note goes on a line of its own, as a single cell.
                if (!note.isEmpty()) line({note});
            } else {
                // Every cell is HTML-escaped, so "<" or "&" in the data shows as text and does not
                // become markup.
                auto row = [&out](const QStringList& cells, const char* tag) {
                    out << "<tr>";
                    for (const QString& c : cells)
                        out << '<' << tag << '>' << c.toHtmlEscaped() << "</" << tag << '>';
                    out << "</tr>\n";
                };
                out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table "
                       "border=\"1\">\n";
                row(titles, "th");
                for (int r = 0; r < n; ++r)
                    row(exportRow(r, cols, sc), "td");
                if (withFooter) row(footer, "td");
                out << "</table>\n";
                if (!note.isEmpty()) out << "<p>" << note.toHtmlEscaped() << "</p>\n";
                out << "</body></html>\n";
            }
            out.flush();
            // A stream error (a full disk, say) makes the write return false.
            return out.status() == QTextStream::Ok;
        },
        error);
}

bool DataGrid::exportToFile(const QString& path, QString* writtenPath, QString* error) {
    // The suffix is compared in lower case, so "LIST.TXT" is written as text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString target = path;
    ExportFormat format = ExportFormat::Xlsx;
    if (suffix == "txt")
        format = ExportFormat::Text;
    else if (suffix == "htm" || suffix == "html")
        format = ExportFormat::Html;
    else
        target = XlsxBook::fileName(path);
    // The target is reported even when the export then fails.
    if (writtenPath) *writtenPath = target;
    return exportTo(target, format, error);
}

void GridExport::ask(DataGrid* grid) {
    // The name typed decides the format, or else the chosen filter: an old
    // workbook's name (.xls) is written as the workbook (.xlsx) it becomes.
    int chosen = 0;
    const QString file = Prompt::saveFileAs("导出", QDir::homePath(),
                                            "xls (*.xlsx *.xls);;txt (*.txt);;html (*.htm *.html)", &chosen);
    // An empty name means the user cancelled the dialog.
    if (file.isEmpty()) return;
    QString error;
    // A read the user stopped returns SteppedRead::Stopped; it is not shown as an error.
    if (!grid->exportToFile(file, nullptr, &error) && error != SteppedRead::Stopped)
        Prompt::error("导出失败：" + error);
}
