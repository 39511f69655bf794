#pragma once
// Reading the first worksheet of an Excel 97-2003 workbook (.xls): the cell
// records of its workbook stream, read by our own code from the compound file
// that libgsf opens. The user's file is only read, never changed. Every cell
// comes out as the text the spreadsheet shows:
// - numbers with up to 15 significant digits and no exponent (6901234567890,
//   3.5, 12; one holding no finite number as "inf", "-inf" or "nan");
// - a number under a date format as yyyy-MM-dd, under a date-and-time format
//   as yyyy-MM-dd HH:mm:ss, under a time format as HH:mm:ss;
// - texts whole (up to the format's 32,767 characters), an empty text as "";
// - truth values as "1" and "0";
// - a formula cell as the result the spreadsheet stored with it (a number, a
//   text, a truth value, an empty text);
// - an error (a formula's #DIV/0!, #NUM!, ..., or one typed so) as the error's
//   text, the cell marked as an error (Sheet::isError);
// - empty cells as "".

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Workbook {
struct Sheet {
    QList<QStringList> rows;      // every row of the used range, each as wide as the widest
    QSet<QPair<int, int>> errors; // (row, column) of the cells holding an error
    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    bool isError(int row, int column) const { return errors.contains({row, column}); }
};

// Reads the first worksheet; false with the reason in *error.
bool readFirstSheet(const QString& path, Sheet* sheet, QString* error);
// The text of a number cell as described above.
QString numberText(double value);
} // namespace Workbook
