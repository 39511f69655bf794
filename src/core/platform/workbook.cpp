#include "core/platform/workbook.h"

#include <QFile>
#include <cmath>
#include <freexl.h>

QString Workbook::numberText(double value) {
    // Told as such, so that no field takes it for a number or for empty.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    // 15 significant digits, written out in full: digits before the point
    // leave the rest for the decimals.
    const int before = value == 0 ? 1 : int(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = std::clamp(15 - before, 0, 30);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text;
}

namespace {
QString cellText(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return Workbook::numberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default:
        return {};
    }
}

// Closes the workbook however the reading ends.
struct Handle {
    const void* h = nullptr;
    ~Handle() {
        if (h) freexl_close(h);
    }
};
} // namespace

bool Workbook::readFirstSheet(const QString& path, Sheet* sheet, QString* error) {
    sheet->rows.clear();
    if (!QFile::exists(path)) {
        *error = "文件不存在";
        return false;
    }
    Handle wb;
    if (freexl_open(QFile::encodeName(path).constData(), &wb.h) != FREEXL_OK) {
        *error = "无法读取Excel文件：" + path;
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(wb.h, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(wb.h, &rows, &columns) != FREEXL_OK) {
        *error = "无法读取Excel文件的第一个工作表：" + path;
        return false;
    }
    sheet->rows.reserve(int(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            row << (freexl_get_cell_value(wb.h, r, c, &v) == FREEXL_OK ? cellText(v) : QString());
        }
        sheet->rows << row;
    }
    return true;
}
