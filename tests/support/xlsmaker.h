#pragma once
// Makes .xls workbooks for the import tests with Debian's python3-xlwt, run by
// the system's python3. A cell is a QString (text), a double or int (number),
// a QDate (a date cell) or an invalid QVariant (empty); a number cell may
// hold inf or nan, as a workbook written by another program can.

#include <QList>
#include <QString>
#include <QVariant>

namespace XlsMaker {
// Writes one sheet; ends the test when the workbook cannot be made.
void write(const QString& path, const QList<QVariantList>& rows);
} // namespace XlsMaker
