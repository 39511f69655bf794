#pragma once
// The placeholders of a report template ("{{name}}", "{{sum ds.field|money}}",
// "{{page}}", ...): compiled once, then evaluated against the report, a band's
// dataset and its current row.

#include "core/report/report.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace ReportTemplate {
inline const QRegularExpression::PatternOptions RxOpts =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// The attributes of an HTML tag's text, names in lower case.
QHash<QString, QString> attributes(const QString& tagText);

// One "{{...}}" or the literal text between them.
struct Piece {
    enum Kind : quint8 { Literal, Value, Sum, Count, Profit, Page, Pages, Line, Today };
    Kind kind = Literal;
    QString text;    // literal text, or the name
    QString dataset; // "ds" of "ds.field"
    QString filter;
    int arg = -1;       // filter argument (decimals)
    int bandField = -1; // index in the band's dataset when it is one of its fields
};
using Compiled = QVector<Piece>;

// The pieces of a text; `band` resolves unqualified names to its fields,
// `plainText` decodes the HTML entities of literal text.
Compiled compile(const QString& text, const ReportDataset* band, bool plainText);

// A value as a report prints it without a filter.
QString plainValue(const QVariant& v);
// An amount or quantity rather than a text (a code made of digits stays a text).
bool isFigure(const QVariant& v);
double number(const QVariant& v);
QImage imageOf(const QVariant& v);

// Where a placeholder is evaluated: the report, and within a table band its
// dataset, the current row and the rows that sums run over.
struct Context {
    const Report* report = nullptr;
    const ReportDataset* band = nullptr;
    int row = -1;
    const QVector<int>* scope = nullptr;
    int line = 0;
    int page = 0, pages = 0;
    std::function<QString(const QImage&)> imageUrl; // HTML parts: registers a picture
    bool markFigures = false;                       // HTML parts: each figure in a span titled FigureMark
};

// The title of the span a figure printed in HTML text stands in, for the spreadsheet.
inline constexpr char FigureMark[] = "report-figure";
// A placeholder that prints an amount or quantity, given its value.
bool printsFigure(const Piece& p, const QVariant& value);

QVariant evaluate(const Piece& p, const Context& c);
QString expand(const Compiled& pieces, const Context& c, bool html);
// The values of a report filled into HTML text; pictures are handed to `imageUrl` for their address.
// With `markFigures` each figure stands in a span titled FigureMark.
QString fillHtml(const Report& report, const QString& html, int page, int pages,
                 const std::function<QString(const QImage&)>& imageUrl, bool markFigures = false);
} // namespace ReportTemplate
