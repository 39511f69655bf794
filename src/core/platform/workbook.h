#pragma once
// Reading the first worksheet of an Excel 97-2003 workbook (.xls): the cell
// records of its workbook stream, read by our own code from the compound file
// that libgsf opens. The user's file is only read, never changed. Every cell
// comes out as the text the spreadsheet shows:
// - numbers with up to 15 significant digits and no exponent, as a sheet shows
//   them (6901234567890, 3.5, 12, 1234567890123460000; one holding no finite
//   number as "inf", "-inf" or "nan");
// - a number under a date format as yyyy-MM-dd, under a date-and-time format
//   as yyyy-MM-dd HH:mm:ss, under a time format as HH:mm:ss;
// - texts whole (up to the format's 32,767 characters), an empty text as "";
// - truth values as "1" and "0";
// - a formula cell as the result the spreadsheet stored with it (a number, a
//   text, a truth value, an empty text), marked as a formula's result;
// - an error (a formula's #DIV/0!, #NUM!, ..., or one typed so) as the error's
//   text, the cell marked as an error (Sheet::isError);
// - empty cells as "".
// The sheet is as large as the cells holding values: formatted empty cells
// make no rows or columns.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Workbook {
// What a cell holds, besides its text.
enum class Kind : quint8 {
    Empty,  // no cell
    Text,   // a text, a truth value, or a number shown as a date or a time
    Number, // a number shown as a number: its text holds its 15 significant digits
    Error,
};

struct Sheet {
    QList<QStringList> rows; // every row of the used range, each as wide as the widest
    // For each cell, row by row: its Kind, plus FormulaMark for a formula's result.
    QByteArray kinds;
    static constexpr quint8 FormulaMark = 0x80;

    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    Kind kind(int row, int column) const { return Kind(mark(row, column) & ~FormulaMark); }
    bool isError(int row, int column) const { return kind(row, column) == Kind::Error; }
    // Whether the cell holds a formula's stored result rather than what was typed.
    bool isFormula(int row, int column) const { return mark(row, column) & FormulaMark; }

  private:
    quint8 mark(int row, int column) const {
        const qsizetype at = qsizetype(row) * columnCount() + column;
        return row >= 0 && column >= 0 && column < columnCount() && at < kinds.size() ? quint8(kinds[at]) : 0;
    }
};

// The most cells (rows times columns) read; a larger sheet is refused before
// its cells are read.
constexpr qint64 MaxCells = 1 << 22;

// Reads the first worksheet; false with the reason in *error.
bool readFirstSheet(const QString& path, Sheet* sheet, QString* error);
// The text of a number cell as described above.
QString numberText(double value);
} // namespace Workbook
