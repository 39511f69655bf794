#pragma once
// A report template parsed: the page, the header and footer, and the segments
// in order (HTML text, table bands, charts).

#include "core/report/reportfields.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSize>

namespace ReportTemplate {
struct Cell {
    Compiled content;
    int colspan = 1;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool image = false; // the cell holds a picture field
};
using Row = QVector<Cell>;

struct Band {
    QString dataset, groupBy;
    QVector<Row> head, groupHead, detail, groupFoot, foot;
    QVector<double> widths; // fractions of the table's width, one per column
    QVector<bool> sized;    // the template gives the column's width
    double widthFraction = 1.0;
    bool border = true;
    int columns = 1;
};

struct ChartSpec {
    QString dataset, label, value, type, title;
    double heightMm = 70;
};

struct Segment {
    enum Kind { Html, Table, Chart } kind = Html;
    QString html;
    Band band;
    ChartSpec chart;
};

struct Parsed {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 15, 15, 15};
    double fontPt = 10;
    QString fontFamily;
    QString header, footer, style;
    QString title; // what the printout calls itself, placeholders unfilled
    QVector<Segment> segments;
};

Parsed parse(const QString& source, const Report& report);
// The parsed template's title filled in, as plain text.
QString titleOf(const Parsed& parsed, const Report& report);

// The font family for Chinese text, empty when none is installed.
QString cjkFamily();
QFont reportFont();
// A caption as literal HTML of a generated template.
QString escapedCaption(const QString& s);

// The rows of a table band below its head, in print order: the rows of each
// group together (groups in the order they first appear) between their group
// head and sub-total rows, then the totals. `c` follows the current row.
void eachRow(const Band& b, Context& c, const std::function<void(const Row&)>& f);

// A chart of a dataset drawn into a picture of `px` pixels; null without its dataset.
QImage chartImage(const Report& report, const ChartSpec& spec, const QSize& px, const QFont& font,
                  const QFont& titleFont);
} // namespace ReportTemplate
