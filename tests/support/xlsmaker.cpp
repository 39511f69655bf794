/*
 * Builds .xls workbooks for tests in two ways. write turns each row into JSON pairs of kind and
 * value and pipes them to an embedded Python script that writes the cells with xlwt. The record
 * path builds the bytes itself: Bytes packs little-endian fields, append frames records,
 * workbookStream places them around a BOUNDSHEET whose offset it computes, and writeCompoundFile
 * stores the stream in a compound file through libgsf.
 */
#include "xlsmaker.h"

// libgsf's headers come before Qt's object headers: GLib names struct members
// "signals", which Qt defines as a word of its own.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// Reads the cells from standard input and the path from its first argument; a null cell is skipped
// and stays empty, and a number comes as a JSON number or as the text inf or nan, which float()
// accepts.
const char* const Script = R"(
import json, sys, datetime, xlwt
rows = json.loads(sys.stdin.read())
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
for r, row in enumerate(rows):
    for c, cell in enumerate(row):
        if cell is None:
            continue
        kind, value = cell
        if kind == 'date':
            ws.write(r, c, datetime.datetime.strptime(value, '%Y-%m-%d'), date)
        elif kind == 'number':
            ws.write(r, c, float(value))
        else:
            ws.write(r, c, value)
wb.save(sys.argv[1])
)";
}

void XlsMaker::write(const QString& path, const QList<QVariantList>& rows) {
    QJsonArray sheet;
    for (const QVariantList& row : rows) {
        QJsonArray r;
        for (const QVariant& v : row) {
            if (!v.isValid())
                r.append(QJsonValue());
            else if (v.typeId() == QMetaType::QDate)
                r.append(QJsonArray{"date", v.toDate().toString("yyyy-MM-dd")});
            else if (v.typeId() == QMetaType::QString)
                r.append(QJsonArray{"text", v.toString()});
            else if (!std::isfinite(v.toDouble())) // JSON has no inf or nan; Python reads them as text
                r.append(QJsonArray{"number", QString::number(v.toDouble()).toLower()});
            else
                r.append(QJsonArray{"number", v.toDouble()});
        }
        sheet.append(r);
    }
    QProcess p;
    // The script comes after -c and the path follows it, so the path lands in sys.argv[1]; closing
    // the write channel gives the script its end of input.
    p.start("/usr/bin/python3", {"-c", Script, path});
    p.write(QJsonDocument(sheet).toJson());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("cannot make the workbook %s: %s", qPrintable(path), p.readAllStandardError().constData());
}

// Keeps only the low byte; the wider writers put the low byte first, so u16(0x1234) appends 0x34
// then 0x12.
XlsMaker::Bytes& XlsMaker::Bytes::u8(int v) {
    data.append(char(v & 0xFF));
    return *this;
}

XlsMaker::Bytes& XlsMaker::Bytes::u16(int v) {
    return u8(v).u8(v >> 8);
}

XlsMaker::Bytes& XlsMaker::Bytes::u32(quint32 v) {
    return u16(int(v & 0xFFFF)).u16(int(v >> 16));
}

// Copies the double's bits unchanged and writes the low 32 bits first, giving the value's eight
// little-endian bytes.
XlsMaker::Bytes& XlsMaker::Bytes::f64(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(quint32(bits)).u32(quint32(bits >> 32));
}

XlsMaker::Bytes& XlsMaker::Bytes::raw(const QByteArray& bytes) {
    data.append(bytes);
    return *this;
}

// With wide false, u8 drops each character's high byte; with wide true, each character takes two
// bytes, low first.
XlsMaker::Bytes& XlsMaker::Bytes::chars(const QString& s, bool wide) {
    for (QChar c : s)
        wide ? u16(c.unicode()) : u8(c.unicode());
    return *this;
}

XlsMaker::Bytes& XlsMaker::Bytes::string(const QString& s, bool wide) {
    return u16(int(s.size())).u8(wide ? 1 : 0).chars(s, wide);
}

namespace {
void append(QByteArray* stream, quint16 type, const QByteArray& body) {
    *stream += XlsMaker::Bytes().u16(type).u16(int(body.size())).raw(body).data;
}

QByteArray bof(int kind) {
    return XlsMaker::Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(1997).u32(0).u32(6);
}

// Lets unique_ptr release libgsf objects with g_object_unref; they are destroyed in reverse order:
// child, then ole, then file.
struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
} // namespace

QByteArray XlsMaker::workbookStream(const QList<Record>& globals, const QList<Record>& sheet) {
    QByteArray stream;
    append(&stream, 0x0809, bof(0x0005));
    for (const Record& r : globals)
        append(&stream, r.type, r.body);
    const QByteArray name = "Sheet1";
    // BOUNDSHEET: where the sheet begins, visible, a worksheet, its name.
    const qsizetype sheetAt = stream.size() + 4 + 8 + name.size() + 4;
    append(&stream, 0x0085, Bytes().u32(quint32(sheetAt)).u8(0).u8(0).u8(int(name.size())).u8(0).raw(name));
    append(&stream, 0x000A, {});
    Q_ASSERT(stream.size() == sheetAt);
    append(&stream, 0x0809, bof(0x0010));
    for (const Record& r : sheet)
        append(&stream, r.type, r.body);
    append(&stream, 0x000A, {});
    return stream;
}

void XlsMaker::writeCompoundFile(const QString& path, const QByteArray& stream, const char* streamName) {
    GError* err = nullptr;
    std::unique_ptr<GsfOutput, GObjectUnref> file(
        gsf_output_stdio_new(QFile::encodeName(path).constData(), &err));
    if (!file) qFatal("cannot write %s: %s", qPrintable(path), err ? err->message : "");
    std::unique_ptr<GsfOutfile, GObjectUnref> ole(gsf_outfile_msole_new(file.get()));
    std::unique_ptr<GsfOutput, GObjectUnref> child(gsf_outfile_new_child(ole.get(), streamName, false));
    // The child is closed before the compound file that holds it; the chain stops at the first
    // failing step.
    if (!gsf_output_write(child.get(), stream.size(), reinterpret_cast<const guint8*>(stream.constData())) ||
        !gsf_output_close(child.get()) || !gsf_output_close(GSF_OUTPUT(ole.get()))) // closes the file too
        qFatal("cannot write %s", qPrintable(path));
}

void XlsMaker::writeRecords(const QString& path, const QList<Record>& globals, const QList<Record>& sheet) {
    writeCompoundFile(path, workbookStream(globals, sheet));
}

XlsMaker::Record XlsMaker::sst(const QStringList& strings) {
    Bytes b;
    // The same count is written twice and equal strings are not merged, so each cell owns one
    // entry.
    b.u32(quint32(strings.size())).u32(quint32(strings.size()));
    for (const QString& s : strings)
        b.string(s, true);
    return {0x00FC, b};
}

XlsMaker::Record XlsMaker::labelSst(int row, int column, int index) {
    return {0x00FD, Bytes().u16(row).u16(column).u16(15).u32(quint32(index))};
}

void XlsMaker::writeTexts(const QString& path, const QList<QStringList>& rows) {
    QStringList strings;
    QList<Record> cells;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            // The index is taken before the append, so rows {{"a","b"},{"c"}} give indices 0, 1,
            // 2, and a repeated text gets a new entry each time.
            cells << labelSst(r, c, int(strings.size()));
            strings << rows[r][c];
        }
    writeRecords(path, {sst(strings)}, cells);
}
