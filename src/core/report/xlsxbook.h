#pragma once
// Every spreadsheet the program writes (a report's, a grid's) is written the
// same way: beside the file and put in its place only when complete, readable
// by others like the other exports, and each figure held as the shortest text
// that reads back as the same number (67.93, never 67.93000000000001 or -0).

#include <QString>
#include <functional>

struct lxw_workbook;

namespace XlsxBook {
// `fill` writes the sheets of the workbook; when it returns false (with
// *error set) nothing is written. A `fill` that writes its one sheet's rows
// in order may say so (`inRowOrder`): they then go to the file as they come,
// so a sheet of a million rows needs no more memory than one of ten.
bool write(const QString& file, const std::function<bool(lxw_workbook* workbook, QString* error)>& fill,
           QString* error = nullptr, bool inRowOrder = false);
// The name a workbook typed as `path` is written under: an .xlsx name as it
// is; an old workbook's name (.xls) as the .xlsx it becomes, once
// ("list.xls" is "list.xlsx", never "list.xls.xlsx"); any other with .xlsx added.
QString fileName(const QString& path);
// A sheet's name for a title: without the characters a sheet name refuses, at
// most 31 long; empty when nothing is left (the sheet keeps its default name).
QString sheetName(QString title);
// A figure as a cell holds it: -0 as 0.
inline double figure(double v) {
    return v == 0 ? 0.0 : v;
}
// Removes the books of the temporary folder that exports killed while they
// made them left behind; a book a running export is making stays. Run at the
// program's start.
void removeLeftovers();
// The temporary folder's books being made or left behind.
QStringList booksBeingMade();
} // namespace XlsxBook
