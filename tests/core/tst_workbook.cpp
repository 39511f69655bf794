// Reading .xls workbooks: each kind of cell record in workbooks built record by
// record, workbooks saved by a spreadsheet program, and damaged files.

#include "core/platform/workbook.h"
#include "testhome.h"
#include "xlsmaker.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

using namespace XlsMaker;
Q_DECLARE_METATYPE(XlsMaker::Record)

namespace {
QString dataFile(const QString& name) {
    return QString(SHOP_TEST_DATA_DIR) + "/workbooks/" + name;
}

Record number(int row, int column, double v, int xf = 15) {
    return {0x0203, Bytes().u16(row).u16(column).u16(xf).f64(v)};
}
Record rk(int row, int column, quint32 packed, int xf = 15) {
    return {0x027E, Bytes().u16(row).u16(column).u16(xf).u32(packed)};
}
// An integer as packed into 30 bits; hundredths when asked.
quint32 rkInt(int v, bool hundredths = false) {
    return quint32(v) << 2 | 2 | (hundredths ? 1 : 0);
}
Record label(int row, int column, const QString& s, bool wide) {
    return {0x0204, Bytes().u16(row).u16(column).u16(15).string(s, wide)};
}
Record boolErr(int row, int column, int value, bool error) {
    return {0x0205, Bytes().u16(row).u16(column).u16(15).u8(value).u8(error ? 1 : 0)};
}
Record blank(int row, int column) {
    return {0x0201, Bytes().u16(row).u16(column).u16(15)};
}
Record mulBlank(int row, int first, int last) {
    Bytes b;
    b.u16(row).u16(first);
    for (int c = first; c <= last; ++c)
        b.u16(15);
    return {0x00BE, b.u16(last)};
}
// A formula cell with its stored result: 8 bytes, a number or a kind of
// result (0 text, 1 truth value, 2 error, 3 empty text) marked by 0xFFFF.
Record formula(int row, int column, const QByteArray& result, int xf = 15) {
    return {0x0006, Bytes().u16(row).u16(column).u16(xf).raw(result).u16(0).u32(0).u16(0)};
}
QByteArray numberResult(double v) {
    return Bytes().f64(v);
}
QByteArray otherResult(int kind, int value = 0) {
    return Bytes().u8(kind).u8(0).u8(value).u8(0).u16(0).u16(0xFFFF);
}
Record stringRecord(const QString& s, bool wide) {
    return {0x0207, Bytes().string(s, wide)};
}
Record continued(const QByteArray& body) {
    return {0x003C, body};
}
Record format(int index, const QString& code) {
    return {0x041E, Bytes().u16(index).string(code, false)};
}
Record xf(int numberFormat) {
    return {0x00E0, Bytes().u16(0).u16(numberFormat).raw(QByteArray(16, '\0'))};
}
// The cell formats of `numberFormats`, as cell formats 0, 1, ...
QList<Record> xfs(const QList<int>& numberFormats) {
    QList<Record> r;
    for (int f : numberFormats)
        r << xf(f);
    return r;
}
// The header of shared strings: `count` strings follow.
Bytes sstHead(int count) {
    return Bytes().u32(quint32(count)).u32(quint32(count));
}

struct Read {
    bool ok = false;
    Workbook::Sheet sheet;
    QString error;
};
Read readFile(const QString& path) {
    Read r;
    r.ok = Workbook::readFirstSheet(path, &r.sheet, &r.error);
    return r;
}
// The cells marked as errors.
QSet<QPair<int, int>> errorsOf(const Workbook::Sheet& sheet) {
    QSet<QPair<int, int>> cells;
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (int c = 0; c < sheet.columnCount(); ++c)
            if (sheet.isError(r, c)) cells.insert({r, c});
    return cells;
}

Read readRecords(TestHome& home, const QList<Record>& globals, const QList<Record>& sheet) {
    const QString path = home.path("records.xls");
    writeRecords(path, globals, sheet);
    return readFile(path);
}

// What the process writes to its standard error while this lives.
class StandardError {
  public:
    StandardError() {
        std::fflush(stderr);
        if (m_file.open()) {
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~StandardError() { restore(); }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;
    QString text() {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

  private:
    void restore() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A damaged file is read whole as it was before the damage, or told with one
// of the reader's messages, its sheet empty.
void checkWholeOrRefused(const Read& r, const QString& path, const QList<QStringList>& whole) {
    if (r.ok) {
        QCOMPARE(r.sheet.rows, whole);
        return;
    }
    QVERIFY2(r.error == "无法读取Excel文件：" + path ||
                 r.error == "无法读取Excel文件的第一个工作表：" + path ||
                 r.error.startsWith("无法读取Excel文件：" + path + "（"),
             qPrintable(r.error));
    QVERIFY(r.sheet.rows.isEmpty() && r.sheet.kinds.isEmpty());
}

// A workbook of texts, numbers, formulas and continued shared strings: what
// the damaged copies are made of.
QByteArray wholeStream() {
    const QList<Record> globals = {format(164, "yyyy-mm-dd"),
                                   xf(0),
                                   xf(164),
                                   {0x00FC, sstHead(2).u16(4).u8(0).chars("ab", false)},
                                   continued(Bytes().u8(1).chars("中文", true).string("x", false))};
    const QList<Record> sheet = {
        {0x00FD, Bytes().u16(0).u16(0).u16(0).u32(1)},
        number(0, 1, 45351, 1),
        {0x00BD, Bytes().u16(1).u16(0).u16(0).u32(rkInt(1)).u16(0).u32(rkInt(2)).u16(1)},
        formula(2, 0, otherResult(0)),
        stringRecord("李四", true),
        formula(2, 1, otherResult(2, 0x07))};
    return workbookStream(globals, sheet);
}
} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT
  private slots:
    void recordKinds_data();
    void recordKinds();
    void errorCells();
    void cellKinds();
    void savedBySpreadsheetProgram();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void refusesOlderAndLargerWorkbooks_data();
    void refusesOlderAndLargerWorkbooks();
    void damagedCompoundFilesQuiet();
    void truncatedCopies();
    void damagedBytes();
};

void TestWorkbook::recordKinds_data() {
    QTest::addColumn<QList<Record>>("globals");
    QTest::addColumn<QList<Record>>("sheet");
    QTest::addColumn<QList<QStringList>>("rows");

    QTest::newRow("NUMBER") << QList<Record>{}
                            << QList<Record>{number(0, 0, 3.5), number(0, 1, 6901234567890),
                                             number(0, 2, 0.1 + 0.2)}
                            << QList<QStringList>{{"3.5", "6901234567890", "0.3"}};
    // 1234.5 keeps only the high half of its bits: 0x40934A00.
    QTest::newRow("RK: integer, hundredths, double, double hundredths")
        << QList<Record>{}
        << QList<Record>{rk(0, 0, rkInt(12)), rk(0, 1, rkInt(-725, true)), rk(0, 2, 0x40934A00),
                         rk(0, 3, 0x40934A01)}
        << QList<QStringList>{{"12", "-7.25", "1234.5", "12.345"}};
    QTest::newRow("MULRK after an empty cell") << QList<Record>{}
                                               << QList<Record>{{0x00BD, Bytes()
                                                                             .u16(0)
                                                                             .u16(1)
                                                                             .u16(15)
                                                                             .u32(rkInt(1))
                                                                             .u16(15)
                                                                             .u32(rkInt(250, true))
                                                                             .u16(15)
                                                                             .u32(rkInt(-3))
                                                                             .u16(3)}}
                                               << QList<QStringList>{{"", "1", "2.5", "-3"}};
    QTest::newRow("LABEL of one-byte and two-byte characters")
        << QList<Record>{} << QList<Record>{label(0, 0, "abc", false), label(0, 1, "中文", true)}
        << QList<QStringList>{{"abc", "中文"}};
    QTest::newRow("LABELSST with an empty text")
        << QList<Record>{sst({"", "x"})}
        << QList<Record>{labelSst(0, 0, 1), labelSst(1, 0, 0), number(1, 1, 5)}
        << QList<QStringList>{{"x", ""}, {"", "5"}};
    // A string's characters go on in a CONTINUE record, which begins with a
    // flag byte of its own: one-byte characters then two-byte, and back.
    QTest::newRow("shared string continued, one-byte then two-byte")
        << QList<Record>{{0x00FC, sstHead(1).u16(4).u8(0).chars("ab", false)},
                         continued(Bytes().u8(1).chars("中文", true))}
        << QList<Record>{labelSst(0, 0, 0)} << QList<QStringList>{{"ab中文"}};
    QTest::newRow("shared string continued, two-byte then one-byte")
        << QList<Record>{{0x00FC, sstHead(1).u16(3).u8(1).chars("中", true)},
                         continued(Bytes().u8(0).chars("xy", false))}
        << QList<Record>{labelSst(0, 0, 0)} << QList<QStringList>{{"中xy"}};
    QTest::newRow("shared string whose characters begin in the CONTINUE record")
        << QList<Record>{{0x00FC, sstHead(1).u16(2).u8(0)}, continued(Bytes().u8(1).chars("中文", true))}
        << QList<Record>{labelSst(0, 0, 0)} << QList<QStringList>{{"中文"}};
    // A string that begins a CONTINUE record has no flag byte before it.
    QTest::newRow("next shared string beginning a CONTINUE record")
        << QList<Record>{{0x00FC, sstHead(2).string("ab", false)}, continued(Bytes().string("cd", false))}
        << QList<Record>{labelSst(0, 0, 0), labelSst(0, 1, 1)} << QList<QStringList>{{"ab", "cd"}};
    // Formatting runs and phonetic data are passed over, also where they go
    // on in the next record (with no flag byte: they are no characters).
    QTest::newRow("shared string with formatting runs and phonetic data")
        << QList<Record>{{0x00FC, sstHead(2).u16(2).u8(0x0D).u16(2).u32(6).chars("甲乙", true).raw("RUNRU")},
                         continued(Bytes().raw("N12PHONET").string("next", false))}
        << QList<Record>{labelSst(0, 0, 0), labelSst(0, 1, 1)} << QList<QStringList>{{"甲乙", "next"}};
    QTest::newRow("BOOLERR truth values")
        << QList<Record>{} << QList<Record>{boolErr(0, 0, 1, false), boolErr(0, 1, 0, false)}
        << QList<QStringList>{{"1", "0"}};
    QTest::newRow("FORMULA results: number, text, truth value, empty text")
        << QList<Record>{}
        << QList<Record>{formula(0, 0, numberResult(20)), formula(0, 1, otherResult(0)),
                         {0x04BC, QByteArray(8, '\0')}, // a shared formula's record before the text
                         stringRecord("李四", true),      formula(0, 2, otherResult(1, 1)),
                         formula(0, 3, otherResult(3)),   formula(0, 4, numberResult(-2.5))}
        << QList<QStringList>{{"20", "李四", "1", "", "-2.5"}};
    QTest::newRow("STRING continued") << QList<Record>{}
                                      << QList<Record>{formula(0, 0, otherResult(0)),
                                                       {0x0207, Bytes().u16(5).u8(0).chars("abc", false)},
                                                       continued(Bytes().u8(1).chars("中文", true))}
                                      << QList<QStringList>{{"abc中文"}};
    QTest::newRow("text formula whose STRING record is missing")
        << QList<Record>{} << QList<Record>{formula(0, 0, otherResult(0)), number(0, 1, 1)}
        << QList<QStringList>{{"", "1"}};
    // Formatted empty cells hold no value: they make no rows or columns.
    QTest::newRow("BLANK and MULBLANK make no cells")
        << QList<Record>{}
        << QList<Record>{label(0, 0, "a", false), blank(0, 1),      number(1, 2, 1), blank(3, 5),
                         mulBlank(4, 0, 255),     blank(65535, 255)}
        << QList<QStringList>{{"a", "", ""}, {"", "", "1"}};
    QTest::newRow("the last column")
        << QList<Record>{} << QList<Record>{label(0, 0, "a", false), number(0, 255, 7), number(1, 255, 8)}
        << QList<QStringList>{QStringList{"a"} + QStringList(254, "") + QStringList{"7"},
                              QStringList(255, "") + QStringList{"8"}};
    // A sheet shows 15 significant digits: a longer number gets zeros, never
    // digits of the binary value beyond them.
    QTest::newRow("numbers of 16 digits and more")
        << QList<Record>{}
        << QList<Record>{number(0, 0, 6901234567890123.0),
                         number(0, 1, 1234567890123456789.0),
                         number(0, 2, 0.1234567890123456789),
                         number(0, 3, -123456.789012345678),
                         number(0, 4, 1e-7 / 3),
                         number(0, 5, 999999999999999.0),
                         number(0, 6, 1e15)}
        << QList<QStringList>{{"6901234567890120", "1234567890123460000", "0.123456789012346",
                               "-123456.789012346", "0.0000000333333333333333", "999999999999999",
                               "1000000000000000"}};
    // Cell formats 0..: General, the built-in date 14, "yyyy\-mm\-dd", the
    // built-in date and time 22, a number whose quoted text holds m and d,
    // elapsed hours, the built-in time 20, the built-in number 1.
    const QList<Record> formats =
        QList<Record>{format(164, "yyyy\\-mm\\-dd"), format(165, "0.00\" md\""), format(166, "[h]:mm")} +
        xfs({0, 14, 164, 22, 165, 166, 20, 1});
    QTest::newRow("numbers under date and time formats")
        << formats << QList<Record>{number(0, 0, 45351, 1),    rk(0, 1, rkInt(45351), 2),
                                    number(0, 2, 45351.75, 3), number(0, 3, 45351, 4),
                                    number(0, 4, 1.5, 5),      formula(0, 5, numberResult(0.25), 6),
                                    number(0, 6, 45351, 7),    number(0, 7, 45351, 0)}
        << QList<QStringList>{{"2024-02-29", "2024-02-29", "2024-02-29 18:00:00", "45351", "12:00:00",
                               "06:00:00", "45351", "45351"}};
    // Day 60 is the 29th of February 1900, which spreadsheets count; a number
    // before the first day or beyond the last shows as a number.
    QTest::newRow("the first days and numbers outside the calendar")
        << formats
        << QList<Record>{number(0, 0, 1, 1),       number(0, 1, 59, 1),      number(0, 2, 60, 1),
                         number(0, 3, 61, 1),      number(0, 4, 0.5, 1),     number(0, 5, -1, 1),
                         number(0, 6, 2958465, 1), number(0, 7, 2958466, 1), number(0, 8, 45351.99999999, 3)}
        << QList<QStringList>{{"1900-01-01", "1900-02-28", "1900-02-29", "1900-03-01", "0.5", "-1",
                               "9999-12-31", "2958466", "2024-03-01 00:00:00"}};
    QTest::newRow("dates counted from 1904")
        << QList<Record>{{0x0022, Bytes().u16(1)}, xf(0), xf(14)}
        << QList<Record>{number(0, 0, 0, 1), number(0, 1, 1, 1), number(0, 2, 43889, 1)}
        << QList<QStringList>{{"1904-01-01", "1904-01-02", "2024-02-29"}};
}

void TestWorkbook::recordKinds() {
    QFETCH(QList<Record>, globals);
    QFETCH(QList<Record>, sheet);
    QFETCH(QList<QStringList>, rows);
    TestHome home;
    const Read r = readRecords(home, globals, sheet);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows, rows);
    QVERIFY(errorsOf(r.sheet).isEmpty());
}

// An error, typed or a formula's result, reads as the spreadsheet shows it,
// marked as an error; a truth value beside it is no error.
void TestWorkbook::errorCells() {
    TestHome home;
    const Read r =
        readRecords(home, {},
                    {boolErr(0, 0, 0x2A, true), boolErr(0, 1, 1, false), formula(1, 0, otherResult(2, 0x07)),
                     formula(1, 1, otherResult(2, 0x24)), formula(1, 2, otherResult(2, 0x0F))});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows, (QList<QStringList>{{"#N/A", "1", ""}, {"#DIV/0!", "#NUM!", "#VALUE!"}}));
    QCOMPARE(errorsOf(r.sheet), (QSet<QPair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {1, 2}}));
}

// Each cell tells whether it holds a number the sheet shows as one, and
// whether a formula worked it out: what an import takes at a field's
// decimals, and what it passes over under the data.
void TestWorkbook::cellKinds() {
    TestHome home;
    const Read r = readRecords(home, xfs({0, 14}),
                               {number(0, 0, 3.5, 0), number(0, 1, 45351, 1), label(0, 2, "x", false),
                                formula(0, 3, numberResult(10.0 / 3), 0), formula(0, 4, otherResult(3)),
                                formula(0, 5, otherResult(2, 0x07)), boolErr(0, 6, 1, false),
                                formula(0, 7, otherResult(0)), stringRecord("t", false),
                                formula(0, 8, numberResult(45351), 1), number(1, 9, 0, 0)});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows[0], (QStringList{"3.5", "2024-02-29", "x", "3.33333333333333", "", "#DIV/0!", "1",
                                           "t", "2024-02-29", ""}));
    using K = Workbook::Kind;
    const QList<K> kinds = {K::Number, K::Text, K::Text, K::Number, K::Text,
                            K::Error,  K::Text, K::Text, K::Text,   K::Empty};
    const QList<bool> formulas = {false, false, false, true, true, true, false, true, true, false};
    for (int c = 0; c < kinds.size(); ++c) {
        QCOMPARE(r.sheet.kind(0, c), kinds[c]);
        QCOMPARE(r.sheet.isFormula(0, c), formulas[c]);
    }
    QCOMPARE(r.sheet.kind(1, 9), K::Number);
    QCOMPARE(r.sheet.kind(5, 0), K::Empty); // outside the sheet
}

// Workbooks saved by a spreadsheet program (tests/data/workbooks/make.py):
// formulas give the results it stored, long texts go on in CONTINUE records
// with formatting runs between them.
void TestWorkbook::savedBySpreadsheetProgram() {
    Read r = readFile(dataFile("formula-results.xls"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows,
             (QList<QStringList>{{"数", "文字", "真假", "空", "日期"},
                                 {"0.3", "AB中", "1", "", "2024-02-29"},
                                 {"-14.5", QString(300, 'x'), "0", "end", "100000000000000000000"}}));
    QVERIFY(errorsOf(r.sheet).isEmpty());

    r = readFile(dataFile("members-formulas.xls"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows, (QList<QStringList>{{"姓名", "卡号", "储值", "生日"},
                                               {"张三", "C001", "20", "1990-05-17"},
                                               {"李四", "C002", "12.5", ""},
                                               {"王五", "C003", "7", "1985-01-02"}}));

    r = readFile(dataFile("members-error.xls"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows.value(2), (QStringList{"乙", "#DIV/0!"}));
    QCOMPARE(errorsOf(r.sheet), (QSet<QPair<int, int>>{{2, 1}}));

    r = readFile(dataFile("long-texts.xls"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows.size(), 3);
    QCOMPARE(r.sheet.rows[1][1], QString("商品说明ABC123").repeated(2000).left(20000));
    QCOMPARE(r.sheet.rows[2][1], QString("Model-X 42; ").repeated(1000).left(9000));

    // Figures worked out under the formats 0.00 and 0.0 give the numbers the
    // program stored, at 15 significant digits; the formulas copied down past
    // the members give 0 and empty texts.
    r = readFile(dataFile("members-filled-down.xls"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows,
             (QList<QStringList>{{"姓名", "卡号", "储值", "可用积分", "手机"},
                                 {"张三", "C001", "3.33333333333333", "0.666666666666667", "13900000002"},
                                 {"李四", "C002", "14.2857142857143", "0.666666666666667", "13900000003"},
                                 {"", "", "0", "0", ""},
                                 {"", "", "0", "0", ""}}));
    QVERIFY(!r.sheet.isFormula(1, 0));
    QCOMPARE(r.sheet.kind(1, 2), Workbook::Kind::Number);
    QVERIFY(r.sheet.isFormula(1, 2));
    QCOMPARE(r.sheet.kind(3, 4), Workbook::Kind::Text);
    QVERIFY(r.sheet.isFormula(3, 4));
    QCOMPARE(r.sheet.kind(3, 0), Workbook::Kind::Empty);

    r = readFile(dataFile("long-numbers.xls"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows, (QList<QStringList>{{"条码", "数"},
                                               {"6901234567890120", "1234567890123460000"},
                                               {"12345678901234600000", "0.123456789012346"}}));

    // A formatted empty cell far down the sheet, in column 64 or in the last
    // column, makes no rows or columns.
    for (const char* name : {"members-formatted-far.xls", "members-formatted-last-column.xls"}) {
        r = readFile(dataFile(name));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.sheet.rows, (QList<QStringList>{{"姓名", "卡号"}, {"甲", "C1"}, {"乙", "C2"}}));
    }

    // Values in the last column (256).
    r = readFile(dataFile("last-column.xls"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.sheet.rows.size(), 3);
    QCOMPARE(r.sheet.columnCount(), 256);
    QCOMPARE(r.sheet.rows[0][255], QString("手机"));
    QCOMPARE(r.sheet.rows[2][255], QString("13900000002"));
    QCOMPARE(r.sheet.rows[2][0], QString("乙"));
}

void TestWorkbook::refusesWhatItCannotRead_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("streamName");
    QTest::addColumn<QString>("message"); // %1: the file
    const QString book = "无法读取Excel文件：%1";
    const QString sheet = "无法读取Excel文件的第一个工作表：%1";
    const QString older = book + "（这是Excel 95或更早版本的文件，请在表格程序中打开它，"
                                 "另存为“Excel 97-2003 工作簿(*.xls)”后再导入）";
    QByteArray excel95 = workbookStream({}, {});
    excel95[5] = 0x05; // the version in the first BOF: 0x0500
    QTest::newRow("an Excel 95 workbook stream") << excel95 << QByteArray("Workbook") << older;
    QTest::newRow("an Excel 95 compound file") << excel95 << QByteArray("Book") << older;
    QTest::newRow("a sheet too large")
        << workbookStream({}, {number(0, 0, 1), number(65535, 255, 2)}) << QByteArray("Workbook")
        << book + "（第一个工作表有65536行、256列，超过能读取的4194304个单元格，"
                  "请删去不用的行和列，或分成几个文件后再导入）";
    QTest::newRow("the largest sheet read: 65,536 rows of 64 columns")
        << workbookStream({}, {number(0, 0, 1), number(65535, 63, 2), blank(65535, 255)})
        << QByteArray("Workbook") << QString();
    QTest::newRow("a compound file with no workbook")
        << workbookStream({}, {}) << QByteArray("WordDocument") << book;
    QTest::newRow("a workbook with a password")
        << workbookStream({{0x002F, Bytes().u16(0).u16(0)}}, {}) << QByteArray("Workbook")
        << book + "（文件设有密码，请去掉密码后再保存）";
    QTest::newRow("a text beyond the shared strings")
        << workbookStream({sst({"a"})}, {labelSst(0, 0, 1)}) << QByteArray("Workbook") << sheet;
    QTest::newRow("a column beyond the last")
        << workbookStream({}, {number(0, 256, 1)}) << QByteArray("Workbook") << sheet;
    QTest::newRow("MULRK running beyond the last column")
        << workbookStream({}, {{0x00BD, Bytes().u16(0).u16(255).u16(15).u32(2).u16(15).u32(2).u16(256)}})
        << QByteArray("Workbook") << sheet;
    QByteArray farSheet = workbookStream({}, {});
    farSheet.replace(24, 4, Bytes().u32(0x7FFF0000).data); // the BOUNDSHEET after the 20 bytes of the BOF
    QTest::newRow("a sheet beyond the stream") << farSheet << QByteArray("Workbook") << sheet;
}

void TestWorkbook::refusesWhatItCannotRead() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, streamName);
    QFETCH(QString, message);
    TestHome home;
    const QString path = home.path("bad.xls");
    writeCompoundFile(path, stream, streamName.constData());
    const Read r = readFile(path);
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        return;
    }
    QVERIFY(!r.ok);
    QCOMPARE(r.error, message.arg(path));
    QVERIFY(r.sheet.rows.isEmpty());
}

// Workbooks saved by spreadsheet programs that the reader refuses, saying why
// and what to do: an Excel 95 workbook (tests/data/workbooks/make.py), an
// Excel 4 worksheet, which is no compound file, and a sheet whose values
// reach its last cell.
void TestWorkbook::refusesOlderAndLargerWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to the file when not empty
    QTest::addColumn<QString>("reason");
    const QString older = "这是Excel 95或更早版本的文件，请在表格程序中打开它，"
                          "另存为“Excel 97-2003 工作簿(*.xls)”后再导入";
    QTest::newRow("Excel 95") << dataFile("members-excel95.xls") << QByteArray() << older;
    QTest::newRow("Excel 4 worksheet") << ""
                                       << QByteArray(Bytes().u16(0x0409).u16(6).u16(0).u16(0x10).u16(0).data +
                                                     Bytes().u16(0x000A).u16(0).data)
                                       << older;
    QTest::newRow("a value in the last cell") << dataFile("too-large.xls") << QByteArray()
                                              << "第一个工作表有65536行、256列，超过能读取的4194304个单元格，"
                                                 "请删去不用的行和列，或分成几个文件后再导入";
}

void TestWorkbook::refusesOlderAndLargerWorkbooks() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TestHome home;
    if (file.isEmpty()) {
        file = home.path("old.xls");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const Read r = readFile(file);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, "无法读取Excel文件：" + file + "（" + reason + "）");
    QVERIFY(r.sheet.rows.isEmpty());
}

// Compound files damaged anywhere (its header, its tables of sectors, its
// directory): the reader's message tells the user, and the compound-file
// library's own warnings stay off the console.
void TestWorkbook::damagedCompoundFilesQuiet() {
    TestHome home;
    const QString path = home.path("damaged.xls");
    QFile saved(dataFile("members-formulas.xls"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray whole = saved.readAll();
    QRandomGenerator random(20260229);
    StandardError console;
    for (int i = 0; i < 400; ++i) {
        QByteArray damaged = whole;
        for (int n = 1 + random.bounded(4); n > 0; --n) {
            // Mostly the compound file's own sectors: the header, and the
            // sectors after the workbook stream.
            const int at = random.bounded(2) ? random.bounded(512) : random.bounded(int(damaged.size()));
            damaged[at] = char(random.bounded(256));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        readFile(path);
    }
    QCOMPARE(console.text(), QString());
}

// Every copy cut short, of a file saved by a spreadsheet program and of a
// workbook stream inside a whole compound file, is refused with the reader's
// message; nothing crashes. Files that are no workbook at all likewise.
void TestWorkbook::truncatedCopies() {
    TestHome home;
    const QString path = home.path("cut.xls");
    for (const char* name : {"formula-results.xls", "long-texts.xls"}) {
        const Read whole = readFile(dataFile(name));
        QVERIFY2(whole.ok, qPrintable(whole.error));
        QFile f(dataFile(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        for (qsizetype size = 0; size < file.size(); size += size < 2048 ? 61 : 509) {
            QFile cut(path);
            QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cut.write(file.left(size));
            cut.close();
            checkWholeOrRefused(readFile(path), path, whole.sheet.rows);
        }
    }
    // A workbook stream cut short is always told: it ends before its last EOF.
    const QByteArray stream = wholeStream();
    for (qsizetype size = 0; size < stream.size(); ++size) {
        writeCompoundFile(path, stream.left(size));
        const Read r = readFile(path);
        QVERIFY2(!r.ok, qPrintable(QString::number(size)));
        checkWholeOrRefused(r, path, {});
    }
    writeCompoundFile(path, stream);
    const Read whole = readFile(path);
    QVERIFY2(whole.ok, qPrintable(whole.error));
    QCOMPARE(whole.sheet.rows, (QList<QStringList>{{"x", "2024-02-29"}, {"1", "2"}, {"李四", "#DIV/0!"}}));
    for (const QByteArray& notABook :
         {QByteArray("名称,价\n水,1\n"), QByteArray("PK\x03\x04", 4) + QByteArray(600, 'z')}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(notABook);
        f.close();
        const Read r = readFile(path);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, "无法读取Excel文件：" + path);
    }
}

// Workbook streams with bytes changed at random (the same ones every run):
// each is read or refused with the reader's message, never a crash.
void TestWorkbook::damagedBytes() {
    TestHome home;
    const QString path = home.path("damaged.xls");
    const QByteArray stream = wholeStream();
    QRandomGenerator random(20240229);
    int read = 0;
    for (int i = 0; i < 600; ++i) {
        QByteArray damaged = stream;
        for (int n = 1 + random.bounded(3); n > 0; --n)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        writeCompoundFile(path, damaged);
        const Read r = readFile(path);
        if (r.ok)
            ++read;
        else
            checkWholeOrRefused(r, path, {});
    }
    QVERIFY(read > 0 && read < 600); // both kinds were met
}

QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
