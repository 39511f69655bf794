/*
 * Turns report template text into pieces and prints them. compile splits a text at each {{...}}
 * into literal pieces and placeholder pieces, reading each placeholder's kind, dataset, field,
 * filter and argument once. evaluate looks a piece up in a Context: the band's current row, the
 * report's variables, its datasets, or the page and line numbers. format turns the value into text
 * under the filter, and expand joins the pieces, escaping for HTML and wrapping figures in a
 * FigureMark span when asked. Sums add each row as it prints, so printed rows add up to the
 * printed total.
 */
#include "core/report/reportfields.h"

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/shownfigure.h"
#include "core/platform/app.h"

#include <QFileInfo>

namespace ReportTemplate {

// Matches name=value pairs with the value in double quotes, single quotes or bare up to a space or
// '>'. Only one of captures 2 to 4 is filled, so the first non-empty one is the value. When a name
// appears twice, the later value replaces the earlier.
QHash<QString, QString> attributes(const QString& tagText) {
    static const QRegularExpression rx(R"re(([\w-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re");
    QHash<QString, QString> out;
    auto it = rx.globalMatch(tagText);
    while (it.hasNext()) {
        const auto m = it.next();
        QString v = m.captured(2);
        if (v.isEmpty()) v = m.captured(3);
        if (v.isEmpty()) v = m.captured(4);
        out.insert(m.captured(1).toLower(), v);
    }
    return out;
}

// Text without '&' is returned untouched, so most literals skip the replacements.
QString decodeEntities(QString s) {
    if (!s.contains('&')) return s;
    s.replace("&nbsp;", " ")
        .replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&#39;", "'");
    // "&amp;" goes last so that an escaped entity stays one level escaped: "&amp;lt;" becomes
    // "&lt;", not "<".
    s.replace("&amp;", "&");
    return s;
}

// Example: "{{ sum sales.amount | money:2 }}" gives kind Sum, dataset "sales", text "amount",
// filter "money", arg 2. The literal text around the placeholders becomes Literal pieces, and
// empty stretches are dropped.
Compiled compile(const QString& text, const ReportDataset* band, bool plainText) {
    static const QRegularExpression rx(R"(\{\{\s*(.*?)\s*\}\})",
                                       QRegularExpression::DotMatchesEverythingOption);
    Compiled out;
    int pos = 0;
    auto literal = [&](const QString& s) {
        if (s.isEmpty()) return;
        Piece p;
        p.text = plainText ? decodeEntities(s) : s;
        out << p;
    };
    auto it = rx.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        literal(text.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        Piece p;
        QString expr = m.captured(1);
        // Only the first '|' splits off a filter. A non-numeric argument such as "money:x" reads
        // as 0 through toInt.
        const int bar = expr.indexOf('|');
        if (bar >= 0) {
            QString f = expr.mid(bar + 1).trimmed();
            expr = expr.left(bar).trimmed();
            const int colon = f.indexOf(':');
            if (colon >= 0) {
                p.arg = f.mid(colon + 1).trimmed().toInt();
                f = f.left(colon).trimmed();
            }
            p.filter = f.toLower();
        }
        const QStringList words = expr.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        const QString first = words.value(0).toLower();
        QString name = expr;
        p.kind = Piece::Value;
        // "count" and "profit" may stand alone, but "sum" needs a field. A bare "{{sum}}"
        // therefore stays a Value named "sum", and a name with more than two words is always a
        // Value.
        if (words.size() <= 2 && (first == "sum" || first == "count" || first == "profit") &&
            (words.size() == 2 || first != "sum")) {
            p.kind = first == "sum" ? Piece::Sum : first == "count" ? Piece::Count : Piece::Profit;
            name = words.value(1);
        } else if (first == "page" && words.size() == 1) {
            p.kind = Piece::Page;
        } else if (first == "pages" && words.size() == 1) {
            p.kind = Piece::Pages;
        } else if (first == "line" && words.size() == 1) {
            p.kind = Piece::Line;
        } else if (first == "today" && words.size() == 1) {
            p.kind = Piece::Today;
        }
        const int dot = name.indexOf('.');
        // Only a dot after the first character qualifies the name, so ".field" keeps its dot and
        // stays unqualified.
        if (dot > 0) {
            p.dataset = name.left(dot);
            name = name.mid(dot + 1);
        }
        // "count ds" and "profit ds" name a dataset, not a field, so the word moves into
        // `dataset`.
        if (p.kind == Piece::Count && !name.isEmpty() && p.dataset.isEmpty()) {
            p.dataset = name; // "count ds"
            name.clear();
        }
        if (p.kind == Piece::Profit && !name.isEmpty() && p.dataset.isEmpty()) {
            p.dataset = name;
            name.clear();
        }
        p.text = name;
        // The field index is fixed here for the band the text is compiled for. A negative index
        // sends evaluate on to the variables and the other datasets.
        if (band && p.dataset.isEmpty()) p.bandField = band->fieldIndex(name);
        out << p;
    }
    literal(text.mid(pos));
    return out;
}

QString plainValue(const QVariant& v) {
    // Invalid and null values print as an empty string. Doubles print in short form, dates through
    // Clock, and Currency at two places.
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return shortText(v.toDouble());
    case QMetaType::QDate:
        return Clock::dateText(v.toDate());
    case QMetaType::QDateTime:
        return Clock::dateTimeText(v.toDateTime());
    default:
        break;
    }
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>().toString(2);
    return v.toString();
}

bool isFigure(const QVariant& v) {
    return Db::isNumber(v) || v.userType() == qMetaTypeId<Currency>();
}

// A Currency is read directly; any other value goes through Currency::fromDb before it becomes a
// double.
double number(const QVariant& v) {
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>().toDouble();
    return Currency::fromDb(v).toDouble();
}

QImage imageOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QImage) return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap || v.typeId() == QMetaType::QIcon) return v.value<QImage>();
    if (v.typeId() == QMetaType::QByteArray) return QImage::fromData(v.toByteArray());
    const QString s = v.toString();
    if (s.isEmpty()) return {};
    // A relative path is resolved through App::path, and an empty text gives a null image.
    return QImage(QFileInfo(s).isAbsolute() ? s : App::path(s));
}

// The places a piece prints its figure at: money at two unless it says, a
// number at those it says, anything else at up to four.
int placesOf(const Piece& p) {
    // money:6 prints at 4, money with no argument at 2, number:3 at 3, number:6 at 4, and no
    // filter at 4.
    if (p.filter == "money") return p.arg >= 0 ? qBound(0, p.arg, 4) : 2;
    if ((p.filter == "number" || p.filter == "fixed") && p.arg >= 0 && p.arg <= 4) return p.arg;
    return 4;
}

// A figure as printed at `places`: rounded once, as a list shows it, so that
// the rows printed add up to the sum printed under them.
Currency printed(const QVariant& v, int places) {
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>().rounded(places);
    return shownFigure(v, places);
}

QString format(const QVariant& v, const Piece& p) {
    if (p.filter.isEmpty() || p.filter == "raw") return plainValue(v);
    // Under any filter other than raw, a null or blank value prints nothing instead of a zero.
    if (v.isNull() || plainValue(v).trimmed().isEmpty()) return {};
    if (p.filter == "money") return printed(v, placesOf(p)).toString(placesOf(p));
    if (p.filter == "number" || p.filter == "fixed") {
        // Up to four places go through the same rounding as sums. An argument of 5 or more goes to
        // fixedText, capped at 6, so number:9 prints 6 places; with no argument the short form of
        // the double is used.
        if (p.arg >= 0 && p.arg <= 4) return printed(v, p.arg).toString(p.arg);
        if (p.arg >= 0) return fixedText(number(v), qBound(0, p.arg, 6));
        return plainValue(number(v));
    }
    // The first ten characters of the plain text, enough for the date printed by Clock::dateText.
    if (p.filter == "date") return plainValue(v).left(10);
    // The "capitals" filter hands the figure, as a Currency, to Tdm::MoneyToChinese.
    if (p.filter == "capitals") return Tdm::MoneyToChinese(Currency::fromDouble(number(v)));
    return plainValue(v);
}

// The dataset an unqualified name refers to outside its band: the first that has the field.
const ReportDataset* datasetWith(const Report& r, const QString& field) {
    for (const QString& n : r.datasetNames()) {
        const ReportDataset* ds = r.dataset(n);
        if (ds && ds->fieldIndex(field) >= 0) return ds;
    }
    return nullptr;
}

const ReportDataset* firstDataset(const Report& r) {
    const QStringList names = r.datasetNames();
    return names.isEmpty() ? nullptr : r.dataset(names.first());
}

QVariant evaluate(const Piece& p, const Context& c) {
    switch (p.kind) {
    case Piece::Literal:
        return p.text;
    case Piece::Page:
        return c.page;
    case Piece::Pages:
        return c.pages;
    case Piece::Line:
        return c.line;
    case Piece::Today:
        return Clock::dateText(Clock::today());
    case Piece::Value: {
        if (p.dataset.isEmpty()) {
            // An unqualified name is looked for first in the band's current row, then among the
            // report's variables, then in the first row of the first dataset that has the field.
            if (c.band && p.bandField >= 0) return c.band->value(c.row, p.bandField);
            if (c.report->hasVariable(p.text)) return c.report->variable(p.text);
            const ReportDataset* ds = datasetWith(*c.report, p.text);
            return ds ? ds->value(0, p.text) : QVariant();
        }
        const ReportDataset* ds = c.report->dataset(p.dataset);
        if (!ds) return {};
        // A qualified name reads the current row only when its dataset is the band being printed;
        // any other dataset gives its first row.
        return ds->value(ds == c.band ? c.row : 0, p.text);
    }
    case Piece::Sum:
    case Piece::Count:
    case Piece::Profit: {
        const ReportDataset* ds = nullptr;
        if (!p.dataset.isEmpty())
            ds = c.report->dataset(p.dataset);
        else if (c.band)
            ds = c.band;
        else if (p.kind == Piece::Sum)
            ds = datasetWith(*c.report, p.text);
        else
            ds = firstDataset(*c.report);
        // No dataset found gives a zero: an int for count, a double for sum and profit.
        if (!ds) return p.kind == Piece::Count ? QVariant(0) : QVariant(0.0);
        // The scope only narrows rows when the dataset is the band itself; a sum over another
        // dataset always runs over all its rows.
        const bool scoped = ds == c.band && c.scope;
        const int n = scoped ? int(c.scope->size()) : ds->rowCount();
        if (p.kind == Piece::Count) return n;
        // Each row's figure as the rows print it, at the places the sum prints.
        const int places = placesOf(p);
        Currency total;
        if (p.kind == Piece::Sum) {
            const int f = ds->fieldIndex(p.text);
            for (int i = 0; i < n; ++i)
                total += printed(ds->value(scoped ? (*c.scope)[i] : i, f), places);
        } else {
            // Profit reads the fields xjjine, avgprice and shuliang of each row and adds
            // GrossProfit::value at the sum's places.
            const int a = ds->fieldIndex("xjjine"), cost = ds->fieldIndex("avgprice"),
                      q = ds->fieldIndex("shuliang");
            for (int i = 0; i < n; ++i) {
                const int r = scoped ? (*c.scope)[i] : i;
                total += GrossProfit::value(ds->value(r, a), ds->value(r, cost), ds->value(r, q), places);
            }
        }
        return total.toDouble();
    }
    }
    return {};
}

bool printsFigure(const Piece& p, const QVariant& value) {
    // With a filter, only money, number and fixed print figures. Without one, every kind but a
    // plain Value counts, and a Value counts when its value is a figure.
    if (!p.filter.isEmpty()) return p.filter == "money" || p.filter == "number" || p.filter == "fixed";
    return p.kind != Piece::Value || isFigure(value);
}

QString expand(const Compiled& pieces, const Context& c, bool html) {
    QString out;
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Literal) {
            // Literal text is copied as written, since in HTML it is the template's own markup.
            out += p.text;
            continue;
        }
        const QVariant v = evaluate(p, c);
        // Pictures appear only in HTML text that has an imageUrl; otherwise the placeholder prints
        // nothing.
        if (p.filter == "image") {
            if (html && c.imageUrl) out += c.imageUrl(imageOf(v));
            continue;
        }
        const QString s = format(v, p);
        if (html && c.markFigures && !s.trimmed().isEmpty() && printsFigure(p, v))
            out += QString("<span title=\"%1\">%2</span>").arg(QLatin1String(FigureMark), s.toHtmlEscaped());
        else
            out += html && p.filter != "raw" ? s.toHtmlEscaped() : s;
    }
    return out;
}

// The values of a report filled into HTML text; pictures are handed to `imageUrl` for their address.
QString fillHtml(const Report& report, const QString& html, int page, int pages,
                 const std::function<QString(const QImage&)>& imageUrl, bool markFigures) {
    Context c;
    c.markFigures = markFigures;
    c.report = &report;
    c.page = page;
    c.pages = pages;
    c.imageUrl = imageUrl;
    // Compiled without a band, so unqualified names resolve through variables and the datasets'
    // first rows. Entities are kept because the output is itself HTML.
    return expand(compile(html, nullptr, false), c, true);
}

} // namespace ReportTemplate
