#pragma once
// Reading the first worksheet of an Excel 97-2003 workbook (.xls) through
// FreeXL. The user's file is only read, never changed. Every cell comes out as
// text: numbers with up to 15 significant digits and no exponent (6901234567890,
// 3.5, 12; one holding no finite number as "inf", "-inf" or "nan"), dates as
// yyyy-MM-dd, date-times as yyyy-MM-dd HH:mm:ss, empty cells as "".

#include <QList>
#include <QString>
#include <QStringList>

namespace Workbook {
struct Sheet {
    QList<QStringList> rows; // every row of the used range, each as wide as the widest
    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
};

// Reads the first worksheet; false with the reason in *error.
bool readFirstSheet(const QString& path, Sheet* sheet, QString* error);
// The text of a number cell as described above.
QString numberText(double value);
} // namespace Workbook
