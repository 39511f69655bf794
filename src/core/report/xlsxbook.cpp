#include "core/report/xlsxbook.h"

#include "core/data/systemreason.h"
#include "core/data/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {
// The library writes its book to a file of its own, in the temporary folder.
const QString BookPattern = "shop-book-*.xlsx";
constexpr qint64 Piece = 64 * 1024; // read, inflated and deflated at a time
// A zip without its 64-bit extensions holds no more.
const QString TooLarge = "：工作簿超过4GB";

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

bool sameFile(int fd, const QByteArray& path) {
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// The library's book while it is made, locked for as long as it is in use: a
// book that no running copy of the program locks was left by a killed export.
class LockedBook {
  public:
    LockedBook() = default;
    LockedBook(const LockedBook&) = delete;
    LockedBook& operator=(const LockedBook&) = delete;
    ~LockedBook() {
        if (m_fd < 0) return;
        ::unlink(m_path.constData()); // still locked, so that no clean-up takes another file for it
        ::close(m_fd);
    }
    // False with errno when no file could be made.
    bool open() {
        const QByteArray pattern =
            QFile::encodeName(QDir::temp().filePath(QString(BookPattern).replace('*', "XXXXXX")));
        for (int tries = 0; tries < 10; ++tries) {
            m_path = pattern;
            m_fd = mkostemps(m_path.data(), 5, O_CLOEXEC);
            if (m_fd < 0) return false;
            // A start's clean-up may have taken it between its making and
            // its lock: then another.
            if (flock(m_fd, LOCK_EX | LOCK_NB) == 0 && sameFile(m_fd, m_path)) return true;
            ::close(m_fd);
            m_fd = -1;
        }
        errno = EAGAIN;
        return false;
    }
    const QByteArray& path() const { return m_path; }

  private:
    QByteArray m_path;
    int m_fd = -1;
};

// The number cells of a sheet (a value and no type), passed through in
// pieces, with their values in the shortest text; every other byte as it
// comes. Only the start of a cell not yet whole is held between pieces.
class ShortestNumbers {
  public:
    void feed(const char* data, qsizetype size, QByteArray* out) {
        m_held.append(data, size);
        qsizetype pos = 0;
        for (;;) {
            const qsizetype at = m_held.indexOf("<c ", pos);
            if (at < 0) {
                // The last bytes may begin the next cell.
                const qsizetype keep = qMin<qsizetype>(2, m_held.size() - pos);
                out->append(m_held.constData() + pos, m_held.size() - pos - keep);
                pos = m_held.size() - keep;
                break;
            }
            out->append(m_held.constData() + pos, at - pos);
            pos = at;
            const qsizetype close = m_held.indexOf('>', at);
            if (close < 0 || m_held.size() < close + 4) break; // the rest comes with the next piece
            const QByteArrayView attributes(m_held.constData() + at + 3, close - at - 3);
            const bool typed = attributes.startsWith("t=") || attributes.contains(" t=");
            const qsizetype valueAt = close + 4;
            const qsizetype end = m_held.indexOf("</v>", valueAt);
            if (typed || QByteArrayView(m_held).sliced(close + 1, 3) != "<v>" ||
                (end < 0 && m_held.size() - valueAt > 64)) {
                out->append(m_held.constData() + at, close + 1 - at);
                pos = close + 1;
                continue;
            }
            if (end < 0) break;
            out->append(m_held.constData() + at, valueAt - at);
            out->append(shortest(QByteArrayView(m_held).sliced(valueAt, end - valueAt)));
            pos = end;
        }
        m_held.remove(0, pos);
    }
    void finish(QByteArray* out) {
        out->append(m_held);
        m_held.clear();
    }

  private:
    static QByteArray shortest(QByteArrayView text) {
        double v = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), v);
        if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return text.toByteArray();
        char buffer[400];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, XlsxBook::figure(v), std::chars_format::fixed);
        if (written.ec != std::errc()) return text.toByteArray();
        return QByteArray(buffer, written.ptr - buffer);
    }
    QByteArray m_held;
};

// A sheet's text deflated as it comes, its check sum and sizes counted.
class Deflated {
  public:
    explicit Deflated(QIODevice* out) : m_out(out) {
        m_ok =
            deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflated() { deflateEnd(&m_z); }
    Deflated(const Deflated&) = delete;
    Deflated& operator=(const Deflated&) = delete;
    // False when a write failed.
    bool put(const QByteArray& text, bool last) {
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size()));
        m_size += text.size();
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
        m_z.avail_in = uInt(text.size());
        do {
            m_z.next_out = reinterpret_cast<Bytef*>(m_packedPiece.data());
            m_z.avail_out = uInt(m_packedPiece.size());
            if (!m_ok || deflate(&m_z, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR) return m_ok = false;
            const qint64 made = m_packedPiece.size() - qint64(m_z.avail_out);
            if (m_out->write(m_packedPiece.constData(), made) != made) return m_ok = false;
            m_packed += made;
        } while (m_z.avail_out == 0);
        return true;
    }
    quint32 crc() const { return quint32(m_crc); }
    qint64 size() const { return m_size; }
    qint64 packed() const { return m_packed; }

  private:
    QIODevice* m_out;
    QByteArray m_packedPiece{Piece, Qt::Uninitialized};
    z_stream m_z{};
    bool m_ok = false;
    uLong m_crc = crc32(0L, Z_NULL, 0);
    qint64 m_size = 0, m_packed = 0;
};

// An entry of the book: the fields its header and its central record share.
struct Entry {
    quint32 needed, method, time, date, crc, packed, size;
    QByteArray name;
};

// Copies the sheet text of the entry's bytes of `in` (deflated or stored) to
// `out` through ShortestNumbers, deflated; sets the entry's method, sums and
// sizes. False with *why set when the book is not as written, with none when
// a write failed.
bool copySheet(QFile& in, Entry& e, QIODevice* out, QString* why, const QString& file) {
    const bool deflated = e.method == Z_DEFLATED;
    z_stream from{};
    if (deflated && inflateInit2(&from, -MAX_WBITS) != Z_OK) return false;
    const auto endInflate = qScopeGuard([&] {
        if (deflated) inflateEnd(&from);
    });
    ShortestNumbers numbers;
    Deflated to(out);
    QByteArray packed(Piece, Qt::Uninitialized), plain(Piece, Qt::Uninitialized), text;
    // The library does not tell a failed write of its own files (a full
    // disk): a sheet cut short by one lacks its end.
    QByteArray tail;
    const auto pass = [&](const char* data, qsizetype size) {
        text.clear();
        numbers.feed(data, size, &text);
        tail = (tail + text).right(32);
        return to.put(text, false);
    };
    qint64 left = e.packed;
    bool ended = false;
    while (!ended) {
        if (!deflated || from.avail_in == 0) {
            const qint64 read = left > 0 ? in.read(packed.data(), qMin(left, Piece)) : 0;
            if (read <= 0) break;
            left -= read;
            if (!deflated) {
                if (!pass(packed.constData(), read)) return false;
                ended = left == 0;
                continue;
            }
            from.next_in = reinterpret_cast<Bytef*>(packed.data());
            from.avail_in = uInt(read);
        }
        from.next_out = reinterpret_cast<Bytef*>(plain.data());
        from.avail_out = uInt(plain.size());
        const int rc = inflate(&from, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
        ended = rc == Z_STREAM_END;
        if (!pass(plain.constData(), plain.size() - qsizetype(from.avail_out))) return false;
    }
    if (!ended || (deflated && from.total_out != uLong(e.size))) {
        *why = SystemReason::cannotWrite(file);
        return false;
    }
    text.clear();
    numbers.finish(&text);
    if (!(tail + text).trimmed().endsWith("</worksheet>")) {
        *why = SystemReason::cannotWrite(file);
        return false;
    }
    if (!to.put(text, true)) return false;
    if (to.size() > 0xFFFFFFFFLL || to.packed() > 0xFFFFFFFFLL) {
        *why = SystemReason::cannotWrite(file) + TooLarge;
        return false;
    }
    e.method = Z_DEFLATED;
    e.crc = to.crc();
    e.size = quint32(to.size());
    e.packed = quint32(to.packed());
    return true;
}

// The fields of an entry that its header and its central record share.
void appendFields(QByteArray& b, const Entry& e) {
    appendLe(b, e.needed, 2);
    appendLe(b, 0, 2); // sizes in the header, no descriptor after the data
    appendLe(b, e.method, 2);
    appendLe(b, e.time, 2);
    appendLe(b, e.date, 2);
    appendLe(b, e.crc, 4);
    appendLe(b, e.packed, 4);
    appendLe(b, e.size, 4);
    appendLe(b, quint32(e.name.size()), 2);
    appendLe(b, 0, 2); // no extra field
}

// The book (a zip) the library made, copied to `out` piece by piece with the
// numbers of its sheets in the shortest text; the other entries as they are.
// False with *why set when the book is not as written, with none when a
// write failed.
bool copyWithShortestNumbers(const QByteArray& book, QIODevice* out, QString* why, const QString& file) {
    QFile in(QFile::decodeName(book));
    const auto broken = [&] {
        *why = SystemReason::cannotWrite(file);
        return false;
    };
    if (!in.open(QIODevice::ReadOnly)) return broken();
    const qint64 tailAt = qMax<qint64>(0, in.size() - (22 + 0xFFFF));
    if (!in.seek(tailAt)) return broken();
    const QByteArray tail = in.read(in.size() - tailAt);
    const qsizetype eocd = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > tail.size()) return broken();
    const int entries = int(readLe(tail, eocd + 10, 2));
    const qint64 cdSize = readLe(tail, eocd + 12, 4), cdAt = readLe(tail, eocd + 16, 4);
    if (!in.seek(cdAt)) return broken();
    const QByteArray cd = in.read(cdSize);
    if (cd.size() != cdSize) return broken();

    QByteArray central;
    qsizetype at = 0;
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > cd.size() || readLe(cd, at, 4) != 0x02014b50) return broken();
        Entry e{
            readLe(cd, at + 6, 2),  readLe(cd, at + 10, 2), readLe(cd, at + 12, 2), readLe(cd, at + 14, 2),
            readLe(cd, at + 16, 4), readLe(cd, at + 20, 4), readLe(cd, at + 24, 4), {}};
        const quint32 made = readLe(cd, at + 4, 2), external = readLe(cd, at + 38, 4);
        const int nameLen = int(readLe(cd, at + 28, 2)), extraLen = int(readLe(cd, at + 30, 2)),
                  commentLen = int(readLe(cd, at + 32, 2));
        const qint64 local = readLe(cd, at + 42, 4);
        e.name = cd.mid(at + 46, nameLen);
        at += 46 + nameLen + extraLen + commentLen;

        if (!in.seek(local)) return broken();
        const QByteArray header = in.read(30);
        if (header.size() != 30 || readLe(header, 0, 4) != 0x04034b50) return broken();
        if (!in.seek(local + 30 + readLe(header, 26, 2) + readLe(header, 28, 2))) return broken();

        const qint64 offset = out->pos();
        if (offset > 0xFFFFFFFFLL) {
            *why = SystemReason::cannotWrite(file) + TooLarge;
            return false;
        }
        const bool sheet = e.name.startsWith("xl/worksheets/sheet") && e.name.endsWith(".xml") &&
                           !e.name.mid(14).contains('/') && (e.method == 0 || e.method == Z_DEFLATED);
        QByteArray head;
        appendLe(head, 0x04034b50, 4);
        appendFields(head, e);
        head += e.name;
        if (out->write(head) != head.size()) return false;
        if (sheet) {
            if (!copySheet(in, e, out, why, file)) return false;
            // Its sums and sizes, known now, into its header.
            QByteArray sums;
            appendLe(sums, e.method, 2);
            const qint64 end = out->pos();
            QByteArray known;
            appendLe(known, e.crc, 4);
            appendLe(known, e.packed, 4);
            appendLe(known, e.size, 4);
            if (!out->seek(offset + 8) || out->write(sums) != sums.size() || !out->seek(offset + 14) ||
                out->write(known) != known.size() || !out->seek(end))
                return false;
        } else {
            QByteArray piece;
            for (qint64 left = e.packed; left > 0; left -= piece.size()) {
                piece = in.read(qMin(left, Piece));
                if (piece.isEmpty()) return broken();
                if (out->write(piece) != piece.size()) return false;
            }
        }
        appendLe(central, 0x02014b50, 4);
        appendLe(central, made, 2);
        appendFields(central, e);
        appendLe(central, 0, 2); // comment
        appendLe(central, 0, 2); // disk
        appendLe(central, 0, 2); // internal attributes
        appendLe(central, external, 4);
        appendLe(central, quint32(offset), 4);
        central += e.name;
    }
    const qint64 centralAt = out->pos();
    if (centralAt > 0xFFFFFFFFLL) {
        *why = SystemReason::cannotWrite(file) + TooLarge;
        return false;
    }
    QByteArray end = central;
    appendLe(end, 0x06054b50, 4);
    appendLe(end, 0, 2);
    appendLe(end, 0, 2);
    appendLe(end, quint32(entries), 2);
    appendLe(end, quint32(entries), 2);
    appendLe(end, quint32(central.size()), 4);
    appendLe(end, quint32(centralAt), 4);
    appendLe(end, 0, 2);
    return out->write(end) == end.size();
}
} // namespace

bool XlsxBook::write(const QString& file, const std::function<bool(lxw_workbook*, QString*)>& fill,
                     QString* error, bool inRowOrder) {
    // Put in place as the other exports are, with the same permissions: the
    // file beside the target is opened first, so that a folder that cannot
    // take it is told before the rows are read.
    return WholeFile::write(
        file,
        [&](QIODevice* out, QString* why) {
            LockedBook book;
            errno = 0;
            if (!book.open()) {
                *why = SystemReason::cannotWrite(file, errno);
                return false;
            }
            // Rows written in order go to the library's files as they come,
            // however many they are; its own files go to the same folder.
            const QByteArray folder = QFile::encodeName(QDir::tempPath());
            lxw_workbook_options options{};
            options.constant_memory = inRowOrder ? LXW_TRUE : LXW_FALSE;
            options.tmpdir = const_cast<char*>(folder.constData());
            errno = 0;
            lxw_workbook* wb = workbook_new_opt(book.path().constData(), &options);
            if (!wb) {
                *why = SystemReason::cannotWrite(file, errno);
                return false;
            }
            const bool filled = fill(wb, why);
            errno = 0;
            const lxw_error rc = workbook_close(wb);
            const int closeFailure = errno;
            if (!filled) {
                if (why->isEmpty()) *why = SystemReason::cannotWrite(file);
                return false;
            }
            if (rc != LXW_NO_ERROR) {
                *why = closeFailure != 0
                           ? SystemReason::cannotWrite(file, closeFailure)
                           : SystemReason::cannotWrite(file) + "：" + QString::fromUtf8(lxw_strerror(rc));
                return false;
            }
            // The library writes each number with sixteen digits (9.2 as
            // 9.199999999999999): its sheets pass through once more, a piece
            // at a time, with every number in its shortest text.
            return copyWithShortestNumbers(book.path(), out, why, file);
        },
        error);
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

QStringList XlsxBook::booksBeingMade() {
    QStringList out;
    const QDir folder = QDir::temp();
    for (const QString& name : folder.entryList({BookPattern}, QDir::Files | QDir::Hidden))
        out << folder.filePath(name);
    return out;
}

void XlsxBook::removeLeftovers() {
    for (const QString& book : booksBeingMade()) {
        const QByteArray path = QFile::encodeName(book);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // An export making it holds its lock; a killed one holds none.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) ::unlink(path.constData());
        ::close(fd);
    }
}
