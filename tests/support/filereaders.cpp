/*
 * Reads the files the program writes by running external tools and parsing what they print:
 * pdftotext for a PDF's text, pdftoppm for its page images, and unzip for a workbook's parts,
 * whose XML is then walked with QXmlStreamReader. Every tool goes through run, so a failed,
 * timed-out or non-zero-exit tool yields empty text, no pages or no entries rather than an error.
 * sheetRows loads the shared strings before it reads the cells. The *With helpers build on pdfText
 * in layout mode and on the first sheet's rows.
 */
#include "filereaders.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {
// Waits up to 60 seconds; only standard output is returned.
QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}
} // namespace

QString FileReaders::pdfText(const QString& file, bool layout) {
    QStringList args{"-enc", "UTF-8"};
    if (layout) args << "-layout";
    // The "-" output file makes pdftotext write to standard output.
    return QString::fromUtf8(run("pdftotext", args << file << "-"));
}

QStringList FileReaders::pdfPageTexts(const QString& file) {
    // A failed run gives empty text, which splits into one empty piece; that piece is dropped
    // below, giving no pages.
    QStringList pages = pdfText(file).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // after the last page's feed
    return pages;
}

QList<QImage> FileReaders::pdfPageImages(const QString& file, int dpi) {
    QTemporaryDir dir;
    // The images are read back in name order, and they go with the temporary folder when dir
    // leaves scope.
    run("pdftoppm", {"-png", "-r", QString::number(dpi), file, dir.filePath("page")});
    QList<QImage> pages;
    for (const QString& name : QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(name));
    return pages;
}

QStringList FileReaders::zipEntries(const QString& zip) {
    // -Z1 lists one entry name per line.
    return QString::fromUtf8(run("unzip", {"-Z1", zip})).split('\n', Qt::SkipEmptyParts);
}

QByteArray FileReaders::zipEntry(const QString& zip, const QString& entry) {
    return run("unzip", {"-p", zip, entry});
}

QList<QList<FileReaders::SheetCell>> FileReaders::sheetRows(const QString& xlsx, int sheet) {
    QStringList shared;
    QXmlStreamReader ss(zipEntry(xlsx, "xl/sharedStrings.xml"));
    // Each <t> in sharedStrings takes the next index, so a cell of type "s" with value 3 reads
    // shared[3].
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            shared << ss.readElementText();
    QList<QList<SheetCell>> rows;
    QXmlStreamReader sh(zipEntry(xlsx, QString("xl/worksheets/sheet%1.xml").arg(sheet)));
    QString type, ref;
    while (!sh.atEnd()) {
        if (sh.readNext() != QXmlStreamReader::StartElement) continue;
        // Each <row> opens a new list, so cells land in the row they follow; a row without cells
        // still gives an empty list.
        if (sh.name() == u"row") rows.append(QList<SheetCell>());
        // type and ref are kept from the latest <c> so that the <v> or inline <t> after it is
        // filed under that cell.
        if (sh.name() == u"c") {
            type = sh.attributes().value("t").toString();
            ref = sh.attributes().value("r").toString();
        }
        // A text written in its cell (a sheet written row by row).
        if (sh.name() == u"t" && type == "inlineStr" && !rows.isEmpty())
            rows.last().append(SheetCell{sh.readElementText(), false, ref});
        // A shared-string index out of range gives empty text; any type other than "s" is kept as
        // written and flagged as a number.
        if (sh.name() == u"v" && !rows.isEmpty()) {
            const QString v = sh.readElementText();
            rows.last().append(type == "s" ? SheetCell{shared.value(v.toInt()), false, ref}
                                           : SheetCell{v, true, ref});
        }
    }
    return rows;
}

QStringList FileReaders::sheetNames(const QString& xlsx) {
    QStringList names;
    QXmlStreamReader wb(zipEntry(xlsx, "xl/workbook.xml"));
    while (!wb.atEnd())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == u"sheet")
            names << wb.attributes().value("name").toString();
    return names;
}

QStringList FileReaders::pdfLinesWith(const QString& pdf, const QString& text) {
    QStringList out;
    // Layout mode keeps one printed line's words together; each matching line is reduced to single
    // spaces.
    for (const QString& line : pdfText(pdf, true).split('\n'))
        if (line.contains(text)) out << line.simplified();
    return out;
}

QStringList FileReaders::sheetRowsWith(const QString& xlsx, const QString& text) {
    QStringList out;
    for (const auto& row : sheetRows(xlsx)) {
        QStringList cells;
        for (const SheetCell& c : row)
            cells << c.text;
        // The cells are joined before matching, so the text may span cells: "A B" matches a row
        // with cells A and B.
        if (cells.join(' ').contains(text)) out << cells.join(' ');
    }
    return out;
}
