#include "core/report/xlsxbook.h"

#include "core/data/systemreason.h"
#include "core/data/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {
quint32 readLe(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

void appendLe(QByteArray& b, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Raw deflate in and out, as a zip entry holds it.
bool inflateRaw(const QByteArray& in, qsizetype size, QByteArray* out) {
    out->resize(size);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out->data());
    z.avail_out = uInt(out->size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END && z.total_out == uLong(size);
}

QByteArray deflateRaw(const QByteArray& in) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(in.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return {};
    out.resize(qsizetype(z.total_out));
    return out;
}

// The number cells of a sheet (a value and no type) with their values in
// the shortest text; shared-string indexes and other cells stay as they are.
QByteArray shortestNumbers(const QByteArray& xml) {
    static const QRegularExpression cell(R"(<c ([^>]*)><v>([^<]*)</v>)");
    const QString text = QString::fromUtf8(xml);
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (auto it = cell.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).contains(QLatin1String(" t=")) || m.captured(1).startsWith(QLatin1String("t=")))
            continue;
        bool ok = false;
        const double v = m.captured(2).toDouble(&ok);
        if (!ok) continue;
        out += QStringView(text).mid(pos, m.capturedStart(2) - pos);
        out += QString::number(XlsxBook::figure(v), 'f', QLocale::FloatingPointShortest);
        pos = m.capturedEnd(2);
    }
    out += QStringView(text).mid(pos);
    return out.toUtf8();
}

// A workbook (a zip) with the numbers of its sheets in the shortest text; the
// other entries copied as they are. Empty when the file is not as written.
QByteArray withShortestNumbers(const QByteArray& zip) {
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > zip.size()) return {};
    const int entries = int(readLe(zip, eocd + 10, 2));
    qsizetype cd = readLe(zip, eocd + 16, 4);
    static const QRegularExpression sheet(R"(^xl/worksheets/sheet\d+\.xml$)");

    QByteArray body, central;
    for (int i = 0; i < entries; ++i) {
        if (cd + 46 > zip.size() || readLe(zip, cd, 4) != 0x02014b50) return {};
        const quint32 made = readLe(zip, cd + 4, 2), needed = readLe(zip, cd + 6, 2);
        quint32 method = readLe(zip, cd + 10, 2);
        const quint32 time = readLe(zip, cd + 12, 2), date = readLe(zip, cd + 14, 2);
        quint32 crc = readLe(zip, cd + 16, 4), packed = readLe(zip, cd + 20, 4),
                size = readLe(zip, cd + 24, 4);
        const int nameLen = int(readLe(zip, cd + 28, 2)), extraLen = int(readLe(zip, cd + 30, 2)),
                  commentLen = int(readLe(zip, cd + 32, 2));
        const quint32 external = readLe(zip, cd + 38, 4);
        const qsizetype local = readLe(zip, cd + 42, 4);
        const QByteArray name = zip.mid(cd + 46, nameLen);
        cd += 46 + nameLen + extraLen + commentLen;
        if (local + 30 > zip.size() || readLe(zip, local, 4) != 0x04034b50) return {};
        const qsizetype dataAt = local + 30 + readLe(zip, local + 26, 2) + readLe(zip, local + 28, 2);
        QByteArray data = zip.mid(dataAt, packed);
        if (data.size() != qsizetype(packed)) return {};

        if (sheet.match(QString::fromUtf8(name)).hasMatch() && (method == 0 || method == Z_DEFLATED)) {
            QByteArray xml = data;
            if (method == Z_DEFLATED && !inflateRaw(data, size, &xml)) return {};
            xml = shortestNumbers(xml);
            data = deflateRaw(xml);
            if (data.isEmpty()) return {};
            method = Z_DEFLATED;
            crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(xml.constData()), uInt(xml.size())));
            packed = quint32(data.size());
            size = quint32(xml.size());
        }
        // The fields the entry's header and its central record share.
        auto fields = [&](QByteArray& b) {
            appendLe(b, needed, 2);
            appendLe(b, 0, 2); // sizes in the header, no descriptor after the data
            appendLe(b, method, 2);
            appendLe(b, time, 2);
            appendLe(b, date, 2);
            appendLe(b, crc, 4);
            appendLe(b, packed, 4);
            appendLe(b, size, 4);
            appendLe(b, quint32(name.size()), 2);
            appendLe(b, 0, 2); // no extra field
        };
        const quint32 offset = quint32(body.size());
        appendLe(body, 0x04034b50, 4);
        fields(body);
        body += name;
        body += data;

        appendLe(central, 0x02014b50, 4);
        appendLe(central, made, 2);
        fields(central);
        appendLe(central, 0, 2); // comment
        appendLe(central, 0, 2); // disk
        appendLe(central, 0, 2); // internal attributes
        appendLe(central, external, 4);
        appendLe(central, offset, 4);
        central += name;
    }
    QByteArray out = body + central;
    appendLe(out, 0x06054b50, 4);
    appendLe(out, 0, 2);
    appendLe(out, 0, 2);
    appendLe(out, quint32(entries), 2);
    appendLe(out, quint32(entries), 2);
    appendLe(out, quint32(central.size()), 4);
    appendLe(out, quint32(body.size()), 4);
    appendLe(out, 0, 2);
    return out;
}
} // namespace

bool XlsxBook::write(const QString& file, const std::function<bool(lxw_workbook*, QString*)>& fill,
                     QString* error, bool inRowOrder) {
    // Made in a temporary file first: the library writes to a file name.
    QTemporaryFile tmp(QDir::temp().filePath("book-XXXXXX.xlsx"));
    errno = 0;
    if (!tmp.open()) {
        if (error) *error = SystemReason::cannotWrite(file, errno);
        return false;
    }
    tmp.close();
    // Rows written in order go to the file as they come, however many they are.
    lxw_workbook_options options{};
    options.constant_memory = inRowOrder ? LXW_TRUE : LXW_FALSE;
    errno = 0;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(tmp.fileName()).constData(), &options);
    if (!wb) {
        if (error) *error = SystemReason::cannotWrite(file, errno);
        return false;
    }
    QString why;
    const bool filled = fill(wb, &why);
    errno = 0;
    const lxw_error rc = workbook_close(wb);
    const int closeFailure = errno;
    if (!filled) {
        if (error) *error = why;
        return false;
    }
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = closeFailure != 0
                         ? SystemReason::cannotWrite(file, closeFailure)
                         : SystemReason::cannotWrite(file) + "：" + QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    QFile made(tmp.fileName());
    const QByteArray book =
        made.open(QIODevice::ReadOnly) ? withShortestNumbers(made.readAll()) : QByteArray();
    if (book.isEmpty()) {
        if (error) *error = SystemReason::cannotWrite(file);
        return false;
    }
    // Put in place as the other exports are, with the same permissions.
    return WholeFile::write(file, book, error);
}

QString XlsxBook::fileName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "xlsx") return path;
    if (suffix == "xls") return path + "x";
    return path + ".xlsx";
}

QString XlsxBook::sheetName(QString title) {
    static const QString forbidden = "[]:*?/\\";
    for (QChar c : forbidden)
        title.remove(c);
    title.replace('\n', ' ');
    // A sheet name may not begin or end with an apostrophe.
    while (title.startsWith('\'') || title.endsWith('\''))
        title = title.startsWith('\'') ? title.mid(1) : title.chopped(1);
    return title.left(31).trimmed();
}
