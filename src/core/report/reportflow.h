#pragma once
// A report as one unpaged flow, the way spreadsheet and word-processor files
// hold it: the page header once, then the text and the table bands in order
// (a band's head once, every row, its totals), then the page footer once.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVector>

struct ReportFlow {
    struct Cell {
        QString text;    // as printed
        QVariant number; // the printed figure as a number, for an amount or quantity
        int decimals = -1;
        int span = 1;
        bool bold = false;
        Qt::Alignment align = Qt::AlignLeft;
        QString image; // a picture of `images` in place of text
    };
    using Row = QVector<Cell>;
    // Keeps the cell's printed text as its number too, with the places printed;
    // false when the text is no number.
    static bool takeFigure(Cell& cell);

    // Either HTML text (with the report's values filled in, each figure in a
    // span titled FigureMark) or a table band.
    struct Part {
        QString html;
        QVector<Row> rows;
        QVector<double> widths; // fractions of the table's width, one a column
        double width = 1.0;     // of the page's width
        bool border = true;
        bool isBand() const { return html.isEmpty(); }
    };

    QVector<Part> parts;
    QHash<QString, QImage> images; // "report-image:n" named in the HTML and the cells
    QString style;                 // the template's style sheet
    QFont font;                    // the template's text font
    QString title;                 // the report's title, for a sheet
};
