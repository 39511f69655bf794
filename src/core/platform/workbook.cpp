#include "core/platform/workbook.h"

// libgsf's headers come before Qt's object headers: GLib names struct members
// "signals", which Qt defines as a word of its own.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <QByteArrayView>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

QString Workbook::numberText(double value) {
    // Told as such, so that no field takes it for a number or for empty.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0) return "0";
    // 15 significant digits, as a sheet shows the number, written out in
    // full: a longer number gets zeros, never digits the sheet does not show.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    QString digits = QString::fromLatin1(buf, 1) + QString::fromLatin1(buf + 2, 14);
    const int exponent = std::atoi(buf + 17); // after "d.dddddddddddddde"
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    const int whole = exponent + 1; // digits before the point
    QString text;
    if (whole >= digits.size())
        text = digits + QString(whole - digits.size(), '0');
    else if (whole > 0)
        text = digits.left(whole) + '.' + digits.mid(whole);
    else
        text = "0." + QString(-whole, '0') + digits;
    return value < 0 ? '-' + text : text;
}

namespace {
// The workbook stream breaks off, or a record points outside what it holds.
struct Damaged {};
// The workbook is encrypted with a password.
struct Encrypted {};
// The workbook was saved by Excel 95 or older, in a format before Excel 97's.
struct OldFormat {};
// The sheet's values span more cells than are read.
struct TooLarge {
    int rows, columns;
};

// The record types read; every other record is passed over.
namespace Rec {
constexpr quint16 Bof = 0x0809, Eof = 0x000A, Continue = 0x003C, FilePass = 0x002F, DateMode = 0x0022,
                  Format = 0x041E, Xf = 0x00E0, Sst = 0x00FC, BoundSheet = 0x0085, Number = 0x0203,
                  Rk = 0x027E, MulRk = 0x00BD, LabelSst = 0x00FD, Label = 0x0204, RString = 0x00D6,
                  BoolErr = 0x0205, Formula = 0x0006, String = 0x0207, Blank = 0x0201, MulBlank = 0x00BE;
}
constexpr quint16 Biff8 = 0x0600; // the version in a BOF record of Excel 97-2003
constexpr quint16 Biff5 = 0x0500; // of Excel 5 and Excel 95
constexpr int MaxColumn = 255;    // the format's last column

// One record with the CONTINUE records after it, in which a long record goes on.
struct Record {
    quint16 type = 0;
    QList<QByteArrayView> parts;
    qsizetype size() const { return parts.first().size(); } // of the record itself
};

// The records of the workbook stream from an offset on.
class Records {
  public:
    Records(QByteArrayView stream, qsizetype offset) : m_stream(stream), m_pos(offset) {
        if (offset < 0 || offset > stream.size()) throw Damaged();
    }
    // The next record; the stream ending inside one, or before the end of
    // what is read, is damage.
    Record next() {
        Record r;
        r.parts << body(&r.type);
        quint16 type = 0;
        while (peekType() == Rec::Continue)
            r.parts << body(&type);
        return r;
    }

  private:
    std::optional<quint16> peekType() const {
        if (m_pos + 4 > m_stream.size()) return std::nullopt;
        return quint16(quint8(m_stream[m_pos]) | quint8(m_stream[m_pos + 1]) << 8);
    }
    QByteArrayView body(quint16* type) {
        if (m_pos + 4 > m_stream.size()) throw Damaged();
        const auto byte = [this](qsizetype i) { return quint16(quint8(m_stream[m_pos + i])); };
        *type = quint16(byte(0) | byte(1) << 8);
        const qsizetype size = byte(2) | byte(3) << 8;
        if (m_pos + 4 + size > m_stream.size()) throw Damaged();
        const QByteArrayView b = m_stream.sliced(m_pos + 4, size);
        m_pos += 4 + size;
        return b;
    }
    QByteArrayView m_stream;
    qsizetype m_pos;
};

// Reading a record's fields in order across its CONTINUE parts; reading past
// its end is damage.
class Cursor {
  public:
    explicit Cursor(const Record& r) : m_parts(r.parts) {}
    quint8 u8() {
        while (m_at >= m_parts[m_part].size())
            nextPart();
        return quint8(m_parts[m_part][m_at++]);
    }
    quint16 u16() {
        const quint16 low = u8();
        return quint16(low | u8() << 8);
    }
    quint32 u32() {
        const quint32 low = u16();
        return low | quint32(u16()) << 16;
    }
    double f64() {
        const quint64 low = u32();
        const quint64 bits = low | quint64(u32()) << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool atEnd() const {
        for (qsizetype p = m_part; p < m_parts.size(); ++p)
            if (m_parts[p].size() > (p == m_part ? m_at : 0)) return false;
        return true;
    }
    void skip(qint64 n) {
        while (n > 0) {
            if (m_at >= m_parts[m_part].size()) nextPart();
            const qint64 step = std::min<qint64>(n, m_parts[m_part].size() - m_at);
            m_at += step;
            n -= step;
        }
    }
    // A string: its character count, its flags, then (in the shared strings)
    // the counts of its formatting runs and phonetic data, its characters and
    // those runs and data, which are passed over.
    QString string(bool extended) {
        const int count = u16();
        const quint8 flags = u8();
        const qint64 runs = extended && (flags & 0x08) ? u16() : 0;
        const qint64 phonetic = extended && (flags & 0x04) ? u32() : 0;
        QString s = characters(count, flags & 0x01);
        skip(4 * runs + phonetic);
        return s;
    }

  private:
    void nextPart() {
        if (m_part + 1 >= m_parts.size()) throw Damaged();
        ++m_part;
        m_at = 0;
    }
    // Characters of one byte (the high byte zero) or of two. Where they go on
    // in the next CONTINUE part, that part begins with a flag byte of its own
    // saying which.
    QString characters(int count, bool wide) {
        QString s;
        s.reserve(count);
        while (s.size() < count) {
            const QByteArrayView part = m_parts[m_part];
            const qsizetype width = wide ? 2 : 1;
            const qsizetype n = std::min<qsizetype>((part.size() - m_at) / width, count - s.size());
            if (n == 0) {
                nextPart();
                wide = m_parts[m_part].isEmpty() ? wide : (u8() & 0x01);
                continue;
            }
            for (qsizetype i = 0; i < n; ++i, m_at += width)
                s += QChar(wide ? char16_t(quint8(part[m_at]) | quint8(part[m_at + 1]) << 8)
                                : char16_t(quint8(part[m_at])));
        }
        return s;
    }
    const QList<QByteArrayView>& m_parts;
    qsizetype m_part = 0;
    qsizetype m_at = 0;
};

// How a number format shows a number.
enum class Shown { Number, Date, DateTime, Time };

// A format shows dates and times when its codes hold year and month, or month
// and day (with hours: date and time), or hours and minutes, or minutes and
// seconds. Quoted text, an escaped character and bracketed codes other than
// elapsed time ([h], [mm], [ss]) show no date: "0.00 \"md\"" is a number.
Shown shownByCode(const QString& code) {
    int counts[5] = {}; // of y, m, d, h and s
    const auto count = [&counts](QChar c) {
        const qsizetype i = QStringView(u"ymdhs").indexOf(c.toLower());
        if (i >= 0) ++counts[i];
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == '"') {
            const qsizetype end = code.indexOf('"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // the character after it is shown as it is
        } else if (c == '[') {
            qsizetype end = code.indexOf(']', i + 1);
            if (end < 0) end = code.size();
            const QString inner = code.mid(i + 1, end - i - 1);
            if (!inner.isEmpty() && std::all_of(inner.begin(), inner.end(),
                                                [](QChar x) { return QStringLiteral("hHmMsS").contains(x); }))
                for (QChar x : inner)
                    count(x);
            i = end;
        } else {
            count(c);
        }
    }
    const auto [y, m, d, h, s] = counts;
    if (y && m && d && h) return Shown::DateTime;
    if ((y && m) || (m && d)) return Shown::Date;
    if ((h && m) || (m && s)) return Shown::Time;
    return Shown::Number;
}

// The text of a day counted as the workbook counts: from 1900-01-01 as day 1,
// with the 29th of February 1900 that spreadsheets count, or from 1904-01-01
// as day 0. None for a day before or after the calendar's range.
std::optional<QString> dayText(qint64 day, bool from1904) {
    QDate date;
    if (from1904)
        date = QDate(1904, 1, 1).addDays(day);
    else if (day == 60)
        return QString("1900-02-29");
    else if (day >= 1)
        date = QDate(1899, 12, day < 60 ? 31 : 30).addDays(day);
    if (!date.isValid() || date.year() < (from1904 ? 1904 : 1900) || date.year() > 9999) return std::nullopt;
    return date.toString("yyyy-MM-dd");
}

QString timeText(qint64 seconds) {
    return QTime(0, 0).addSecs(int(seconds % 86400)).toString("HH:mm:ss");
}

QString errorText(quint8 code) {
    static const QHash<quint8, QString> texts = {{0x00, "#NULL!"}, {0x07, "#DIV/0!"},      {0x0F, "#VALUE!"},
                                                 {0x17, "#REF!"},  {0x1D, "#NAME?"},       {0x24, "#NUM!"},
                                                 {0x2A, "#N/A"},   {0x2B, "#GETTING_DATA"}};
    return texts.value(code, "#N/A");
}

// A number packed into 30 bits: an integer or the high bits of a double,
// either of them possibly a hundredth.
double rkValue(quint32 rk) {
    double v;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 0x01 ? v / 100 : v;
}

// What the workbook's first part says about all sheets.
struct Globals {
    bool from1904 = false;
    QList<quint16> xfFormats;          // the number format of each cell format, in order
    QHash<quint16, Shown> formatShown; // the number formats the workbook defines
    QStringList sharedStrings;
    qsizetype firstSheet = -1; // where the first worksheet's records begin

    Shown shown(quint16 xf) const {
        const quint16 f = xf < xfFormats.size() ? xfFormats[xf] : 0;
        // The built-in date and time formats, whatever the workbook calls them.
        if (f >= 14 && f <= 17) return Shown::Date;
        if (f == 22) return Shown::DateTime;
        if ((f >= 18 && f <= 21) || (f >= 45 && f <= 47)) return Shown::Time;
        return formatShown.value(f, Shown::Number);
    }
    // The text of a number cell and whether it shows as a number.
    QString cellText(double v, quint16 xf, Workbook::Kind* kind) const {
        const Shown how = shown(xf);
        *kind = Workbook::Kind::Text;
        // Only a date within the calendar shows as one; any other number
        // shows as a number.
        if (how != Shown::Number && std::isfinite(v) && v >= 0 && v < 3e6) {
            const qint64 seconds = std::llround(v * 86400);
            if (how == Shown::Time) return timeText(std::llround((v - std::floor(v)) * 86400));
            if (how == Shown::Date) {
                if (const auto day = dayText(qint64(std::floor(v)), from1904)) return *day;
            } else if (const auto day = dayText(seconds / 86400, from1904)) {
                return *day + ' ' + timeText(seconds);
            }
        }
        *kind = Workbook::Kind::Number;
        return Workbook::numberText(v);
    }
};

Globals readGlobals(QByteArrayView stream) {
    Records records(stream, 0);
    Record bof = records.next();
    if (bof.type != Rec::Bof) throw Damaged();
    const quint16 version = Cursor(bof).u16();
    if (version == Biff5) throw OldFormat();
    if (version != Biff8) throw Damaged();
    Globals g;
    for (;;) {
        const Record r = records.next();
        Cursor c(r);
        switch (r.type) {
        case Rec::Eof:
            return g;
        case Rec::FilePass:
            throw Encrypted();
        case Rec::DateMode:
            g.from1904 = c.u16() == 1;
            break;
        case Rec::Format: {
            const quint16 index = c.u16();
            g.formatShown.insert(index, shownByCode(c.string(false)));
            break;
        }
        case Rec::Xf:
            c.skip(2);
            g.xfFormats << c.u16();
            break;
        case Rec::Sst: {
            c.skip(4);
            const quint32 count = c.u32();
            // Read while the record holds strings, so that a damaged count
            // allocates nothing.
            while (quint32(g.sharedStrings.size()) < count && !c.atEnd())
                g.sharedStrings << c.string(true);
            break;
        }
        case Rec::BoundSheet: {
            const quint32 offset = c.u32();
            c.skip(1);
            if (c.u8() == 0 && g.firstSheet < 0) g.firstSheet = offset; // a worksheet
            break;
        }
        default:
            break;
        }
    }
}

// The cells of the first worksheet, read in two passes over its records:
// the first finds the rows and columns that hold values, so that a sheet too
// large is refused before anything is kept, the second puts each cell in its
// place.
class SheetReader {
  public:
    SheetReader(const Globals& g, QByteArrayView stream) : m_g(g), m_stream(stream) {}

    void read(Workbook::Sheet* sheet) {
        int rows = 0, columns = 0;
        eachRecord([&](const Record& r) {
            if (const auto last = lastCell(r)) {
                rows = std::max(rows, int(last->first) + 1);
                columns = std::max(columns, last->second + 1);
            }
        });
        if (qint64(rows) * columns > Workbook::MaxCells) throw TooLarge{rows, columns};
        if (rows == 0) return;
        sheet->rows.fill(QStringList(columns, QString("")), rows);
        sheet->kinds.fill(char(Workbook::Kind::Empty), qsizetype(rows) * columns);
        m_sheet = sheet;
        eachRecord([this](const Record& r) { cell(r); });
    }

  private:
    // Each record of the sheet itself; a chart drawn on the sheet comes as a
    // part of its own, BOF to EOF, and is passed over.
    template <class F> void eachRecord(F f) {
        if (m_g.firstSheet < 0) throw Damaged();
        Records records(m_stream, m_g.firstSheet);
        if (records.next().type != Rec::Bof) throw Damaged();
        int depth = 1;
        while (depth > 0) {
            const Record r = records.next();
            if (r.type == Rec::Bof)
                ++depth;
            else if (r.type == Rec::Eof)
                --depth;
            else if (depth == 1)
                f(r);
        }
    }

    // The row and last column of a record holding values; none for any other
    // record, and for formatted empty cells, which hold none.
    static std::optional<std::pair<quint16, int>> lastCell(const Record& r) {
        switch (r.type) {
        case Rec::Number:
        case Rec::Rk:
        case Rec::LabelSst:
        case Rec::Label:
        case Rec::RString:
        case Rec::BoolErr:
        case Rec::Formula:
        case Rec::MulRk:
        case Rec::Blank:
        case Rec::MulBlank:
            break;
        default:
            return std::nullopt;
        }
        Cursor c(r);
        const quint16 row = c.u16();
        const int first = c.u16();
        // row, first column, (format, number) for each cell or a format for
        // each empty cell, last column
        const qsizetype count = r.type == Rec::MulRk      ? (r.size() - 6) / 6
                                : r.type == Rec::MulBlank ? (r.size() - 6) / 2
                                                          : 1;
        const int last = first + int(std::max<qsizetype>(count, 1)) - 1;
        if (last > MaxColumn) throw Damaged();
        if (r.type == Rec::Blank || r.type == Rec::MulBlank || count < 1) return std::nullopt;
        return std::pair(row, last);
    }

    void cell(const Record& r) {
        Cursor c(r);
        if (r.type == Rec::String) {
            if (m_pendingString)
                put(m_pendingString->first, m_pendingString->second, c.string(false), Workbook::Kind::Text,
                    true);
            m_pendingString.reset();
            return;
        }
        if (!lastCell(r)) {
            // A formatted empty cell is no value, and no record between a
            // formula and its text.
            if (r.type == Rec::Blank || r.type == Rec::MulBlank) m_pendingString.reset();
            return;
        }
        m_pendingString.reset();
        const quint16 row = c.u16();
        const int column = c.u16();
        Workbook::Kind kind;
        switch (r.type) {
        case Rec::Number: {
            const quint16 xf = c.u16();
            const QString text = m_g.cellText(c.f64(), xf, &kind);
            put(row, column, text, kind);
            break;
        }
        case Rec::Rk: {
            const quint16 xf = c.u16();
            const QString text = m_g.cellText(rkValue(c.u32()), xf, &kind);
            put(row, column, text, kind);
            break;
        }
        case Rec::MulRk:
            for (qsizetype i = 0; i < (r.size() - 6) / 6; ++i) {
                const quint16 xf = c.u16();
                const QString text = m_g.cellText(rkValue(c.u32()), xf, &kind);
                put(row, column + int(i), text, kind);
            }
            break;
        case Rec::LabelSst: {
            c.skip(2);
            const quint32 index = c.u32();
            if (index >= quint32(m_g.sharedStrings.size())) throw Damaged();
            put(row, column, m_g.sharedStrings[index], Workbook::Kind::Text);
            break;
        }
        case Rec::Label:
        case Rec::RString:
            c.skip(2);
            put(row, column, c.string(false), Workbook::Kind::Text);
            break;
        case Rec::BoolErr: {
            c.skip(2);
            const quint8 value = c.u8();
            if (c.u8())
                put(row, column, errorText(value), Workbook::Kind::Error);
            else
                put(row, column, value ? "1" : "0", Workbook::Kind::Text);
            break;
        }
        case Rec::Formula: {
            const quint16 xf = c.u16();
            quint8 result[8];
            for (quint8& b : result)
                b = c.u8();
            if (result[6] != 0xFF || result[7] != 0xFF) {
                quint64 bits = 0;
                for (int i = 7; i >= 0; --i)
                    bits = bits << 8 | result[i];
                double v;
                std::memcpy(&v, &bits, sizeof v);
                const QString text = m_g.cellText(v, xf, &kind);
                put(row, column, text, kind, true);
            } else if (result[0] == 1) {
                put(row, column, result[2] ? "1" : "0", Workbook::Kind::Text, true);
            } else if (result[0] == 2) {
                put(row, column, errorText(result[2]), Workbook::Kind::Error, true);
            } else {
                // A text result follows in a STRING record; an empty text has
                // none, and neither has a formula saved without its result.
                put(row, column, "", Workbook::Kind::Text, true);
                if (result[0] == 0) m_pendingString = std::pair(row, column);
            }
            break;
        }
        default:
            break;
        }
    }

    void put(int row, int column, const QString& text, Workbook::Kind kind, bool formula = false) {
        m_sheet->rows[row][column] = text;
        m_sheet->kinds[qsizetype(row) * m_sheet->columnCount() + column] =
            char(quint8(kind) | (formula ? Workbook::Sheet::FormulaMark : 0));
    }

    const Globals& m_g;
    QByteArrayView m_stream;
    Workbook::Sheet* m_sheet = nullptr;
    std::optional<std::pair<int, int>> m_pendingString; // a formula cell whose text comes next
};

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T> using Owned = std::unique_ptr<T, GObjectUnref>;

// libgsf tells the damage it meets in a compound file on the console, through
// GLib's log, its checks of arguments and its printing; the user is told by
// the reader's message, so nothing of it is shown while a file is read.
class QuietGsf {
  public:
    QuietGsf() {
        for (const char* domain : Domains)
            m_handlers << g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        m_print = g_set_print_handler([](const gchar*) {});
        m_printErr = g_set_printerr_handler([](const gchar*) {});
    }
    ~QuietGsf() {
        g_set_printerr_handler(m_printErr);
        g_set_print_handler(m_print);
        for (qsizetype i = 0; i < m_handlers.size(); ++i)
            g_log_remove_handler(Domains[i], m_handlers[i]);
    }
    QuietGsf(const QuietGsf&) = delete;
    QuietGsf& operator=(const QuietGsf&) = delete;

  private:
    // Most of libgsf's warnings name no domain (nullptr).
    static constexpr const char* Domains[] = {nullptr, "libgsf",       "libgsf:msole",
                                              "GLib",  "GLib-GObject", "GLib-GIO"};
    QList<guint> m_handlers;
    GPrintFunc m_print = nullptr;
    GPrintFunc m_printErr = nullptr;
};

// Whether the file begins with the first record of an Excel 2, 3 or 4
// workbook, which is no compound file: a BOF of their kinds.
bool olderThanExcel5(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    if (head.size() < 4 || head[0] != 0x09) return false;
    const quint8 kind = quint8(head[1]);
    const int size = quint8(head[2]) | quint8(head[3]) << 8;
    return (kind == 0x00 || kind == 0x02 || kind == 0x04) && size >= 4 && size <= 16;
}

// The workbook stream of the compound file at `path`. A file that is no
// compound file, or holds no workbook, is damage; one holding the stream of
// Excel 5 and 95 ("Book") alone, or an Excel 2-4 workbook, is of an older format.
QByteArray workbookStream(const QString& path) {
    const QuietGsf quiet;
    GError* err = nullptr;
    const Owned<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), &err));
    g_clear_error(&err);
    if (!file) throw Damaged();
    const Owned<GsfInfile> ole(gsf_infile_msole_new(file.get(), &err));
    g_clear_error(&err);
    if (!ole) {
        if (olderThanExcel5(path)) throw OldFormat();
        throw Damaged();
    }
    Owned<GsfInput> child;
    bool book = false;
    for (int i = 0; i < gsf_infile_num_children(ole.get()) && !child; ++i) {
        const QByteArray name(gsf_infile_name_by_index(ole.get(), i));
        if (name.compare("Workbook", Qt::CaseInsensitive) == 0)
            child.reset(gsf_infile_child_by_index(ole.get(), i));
        else if (name.compare("Book", Qt::CaseInsensitive) == 0)
            book = true;
    }
    if (!child) {
        if (book) throw OldFormat();
        throw Damaged();
    }
    // A stream is stored inside its file: a larger size is damage.
    const gsf_off_t size = gsf_input_size(child.get());
    if (size < 0 || size > QFileInfo(path).size()) throw Damaged();
    QByteArray stream(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && !gsf_input_read(child.get(), size, reinterpret_cast<guint8*>(stream.data())))
        throw Damaged();
    return stream;
}
} // namespace

bool Workbook::readFirstSheet(const QString& path, Sheet* sheet, QString* error) {
    *sheet = Sheet();
    if (!QFile::exists(path)) {
        *error = "文件不存在";
        return false;
    }
    const QString book = "无法读取Excel文件：" + path;
    QByteArray stream;
    Globals globals;
    try {
        stream = workbookStream(path);
        globals = readGlobals(stream);
    } catch (const Damaged&) {
        *error = book;
        return false;
    } catch (const Encrypted&) {
        *error = book + "（文件设有密码，请去掉密码后再保存）";
        return false;
    } catch (const OldFormat&) {
        *error = book + "（这是Excel 95或更早版本的文件，请在表格程序中打开它，"
                        "另存为“Excel 97-2003 工作簿(*.xls)”后再导入）";
        return false;
    }
    try {
        SheetReader(globals, stream).read(sheet);
    } catch (const Damaged&) {
        *sheet = Sheet();
        *error = "无法读取Excel文件的第一个工作表：" + path;
        return false;
    } catch (const TooLarge& t) {
        *sheet = Sheet();
        *error = book + QString("（第一个工作表有%1行、%2列，超过能读取的%3个单元格，"
                                "请删去不用的行和列，或分成几个文件后再导入）")
                            .arg(t.rows)
                            .arg(t.columns)
                            .arg(MaxCells);
        return false;
    }
    return true;
}
