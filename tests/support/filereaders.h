#pragma once
// The files the program writes, read as other programs read them: a PDF's
// text layer through pdftotext, its pages through pdftoppm, a workbook's parts through unzip.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace FileReaders {
// The text layer of a PDF, as pdftotext reads it (-layout: as the page stands).
QString pdfText(const QString& file, bool layout = false);
// The text of each page of a PDF.
QStringList pdfPageTexts(const QString& file);
// Each page of a PDF as a picture, drawn by pdftoppm at `dpi`.
QList<QImage> pdfPageImages(const QString& file, int dpi = 50);

QStringList zipEntries(const QString& zip);
QByteArray zipEntry(const QString& zip, const QString& entry);

// A cell of a workbook's sheet: text, or the number as written in the file.
struct SheetCell {
    QString text;
    bool number = false;
    QString ref; // "B3"
};
// The cells of a sheet (from 1), row by row.
QList<QList<SheetCell>> sheetRows(const QString& xlsx, int sheet = 1);
// The names of the workbook's sheets, in order.
QStringList sheetNames(const QString& xlsx);

// The lines of a PDF's pages (as they stand) and the rows of a workbook's
// first sheet that hold `text`, each with its words or cells joined by a space.
QStringList pdfLinesWith(const QString& pdf, const QString& text);
QStringList sheetRowsWith(const QString& xlsx, const QString& text);
} // namespace FileReaders
