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

// Workbooks written record by record, for what a spreadsheet program writes
// and xlwt does not: formula results, shared strings going on in CONTINUE
// records, several numbers in one record, damaged streams.
namespace XlsMaker {
// The fields of a record, little-endian.
struct Bytes {
    QByteArray data;
    Bytes& u8(int v);
    Bytes& u16(int v);
    Bytes& u32(quint32 v);
    Bytes& f64(double v);
    Bytes& raw(const QByteArray& bytes);
    // Characters alone: one byte each (the high byte zero), or two.
    Bytes& chars(const QString& s, bool wide);
    // A string: its character count, its flag byte, its characters.
    Bytes& string(const QString& s, bool wide);
    operator QByteArray() const { return data; }
};
struct Record {
    quint16 type;
    QByteArray body;
};
// The workbook stream of one worksheet: a BOF, the records `globals`, a
// BOUNDSHEET pointing at the sheet and an EOF; then the sheet's BOF, the
// records `sheet` and an EOF.
QByteArray workbookStream(const QList<Record>& globals, const QList<Record>& sheet);
// Writes a compound file holding `stream` under the name `streamName`; ends
// the test when it cannot.
void writeCompoundFile(const QString& path, const QByteArray& stream, const char* streamName = "Workbook");
// Writes the workbook of workbookStream(globals, sheet).
void writeRecords(const QString& path, const QList<Record>& globals, const QList<Record>& sheet);

// The shared strings `strings`, in one record.
Record sst(const QStringList& strings);
// A text cell: the shared string `index`.
Record labelSst(int row, int column, int index);
// Writes one sheet of texts as spreadsheet programs keep them, in the shared
// strings: an empty text too, which xlwt writes as an empty cell.
void writeTexts(const QString& path, const QList<QStringList>& rows);
} // namespace XlsMaker
