#include "core/ui/datagrid.h"

#include "core/ui/datagridproxy.h"
#include "core/ui/datagridvalues.h"
#include "core/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTextStream>
#include <xlsxwriter.h>

using namespace DataGridValues;

// --- export ---------------------------------------------------------------

QStringList DataGrid::exportFields() const {
    QStringList out;
    for (const QString& f : fields())
        if (isFieldVisible(f)) out << f;
    return out;
}

QList<QStringList> DataGrid::exportRows(const QStringList& cols) {
    fetchAll();
    QList<QStringList> rows;
    const int n = m_proxy->rowCount();
    rows.reserve(n);
    QList<int> sc;
    for (const QString& f : cols)
        sc << sourceColumn(f);
    for (int r = 0; r < n; ++r) {
        QStringList row;
        for (int i = 0; i < cols.size(); ++i)
            row << displayText(cols[i], rawValue(r, sc[i]));
        rows << row;
    }
    return rows;
}

bool DataGrid::exportTo(const QString& path, ExportFormat format, QString* error) {
    const QStringList cols = exportFields();
    QStringList titles;
    QStringList footer;
    for (const QString& f : cols) {
        titles << caption(f);
        footer << footerText(f);
    }
    const bool withFooter = hasFooter();

    if (format == ExportFormat::Xlsx) {
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        if (!wb) {
            if (error) *error = "不能创建文件 " + path;
            return false;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int c = 0; c < titles.size(); ++c)
            worksheet_write_string(ws, 0, c, titles[c].toUtf8().constData(), nullptr);
        fetchAll();
        const int n = m_proxy->rowCount();
        QList<int> sc;
        for (const QString& f : cols)
            sc << sourceColumn(f);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < cols.size(); ++c) {
                const QVariant v = rawValue(r, sc[c]);
                if (v.isNull()) continue;
                if (isNumber(v))
                    worksheet_write_number(ws, r + 1, c, v.toDouble(), nullptr);
                else
                    worksheet_write_string(ws, r + 1, c, displayText(cols[c], v).toUtf8().constData(),
                                           nullptr);
            }
        }
        if (withFooter)
            for (int c = 0; c < footer.size(); ++c)
                if (!footer[c].isEmpty())
                    worksheet_write_string(ws, n + 1, c, footer[c].toUtf8().constData(), nullptr);
        const lxw_error rc = workbook_close(wb);
        if (rc != LXW_NO_ERROR) {
            if (error) *error = QString::fromUtf8(lxw_strerror(rc));
            return false;
        }
        return true;
    }

    const QList<QStringList> rows = exportRows(cols);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    if (format == ExportFormat::Text) {
        auto line = [&out](QStringList cells) {
            for (QString& c : cells)
                c.replace('\t', ' ').replace('\n', ' ').remove('\r');
            out << cells.join('\t') << "\r\n";
        };
        line(titles);
        for (const QStringList& r : rows)
            line(r);
        if (withFooter) line(footer);
    } else {
        auto row = [&out](const QStringList& cells, const char* tag) {
            out << "<tr>";
            for (const QString& c : cells)
                out << '<' << tag << '>' << c.toHtmlEscaped() << "</" << tag << '>';
            out << "</tr>\n";
        };
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n";
        row(titles, "th");
        for (const QStringList& r : rows)
            row(r, "td");
        if (withFooter) row(footer, "td");
        out << "</table>\n</body></html>\n";
    }
    out.flush();
    file.close();
    if (file.error() != QFile::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool DataGrid::exportToFile(const QString& path, QString* writtenPath, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString target = path;
    ExportFormat format = ExportFormat::Xlsx;
    if (suffix == "txt")
        format = ExportFormat::Text;
    else if (suffix == "htm" || suffix == "html")
        format = ExportFormat::Html;
    else if (suffix == "xls")
        target = path + "x";
    else if (suffix != "xlsx")
        target = path + ".xlsx";
    if (writtenPath) *writtenPath = target;
    return exportTo(target, format, error);
}

void GridExport::ask(DataGrid* grid) {
    // The chosen filter decides the format, whatever the name typed ends in.
    static const DataGrid::ExportFormat formats[] = {
        DataGrid::ExportFormat::Xlsx, DataGrid::ExportFormat::Text, DataGrid::ExportFormat::Html};
    int chosen = 0;
    const QString file = Prompt::saveFileAs("导出", QDir::homePath(),
                                            "xls (*.xlsx);;txt (*.txt);;html (*.htm *.html)", &chosen);
    if (file.isEmpty()) return;
    QString error;
    if (!grid->exportTo(file, formats[qBound(0, chosen, 2)], &error)) Prompt::error("导出失败：" + error);
}
