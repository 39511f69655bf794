/*
 * Reads a report template written in an HTML-like markup into a Parsed result: paper, orientation,
 * margins, font, title, style, page header and footer, and a list of segments that are plain HTML,
 * tables bound to a dataset (bands) or charts. parseBand turns each bound table into head, detail,
 * group and foot rows with column widths as fractions of the table, parseRow turns each row's
 * cells into compiled content, and eachRow later walks a band over its dataset, moving the
 * Context's row, group scope and line number before each row is emitted. The Report methods at the
 * end choose the template text, save it, and take the page layout from it.
 */
#include "core/report/reporttemplate.h"

#include "core/data/steppedread.h"
#include "core/data/wholefile.h"
#include "core/platform/app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPagedPaintDevice>

namespace ReportTemplate {

// Takes out every occurrence of the element and returns their contents joined in order; the search
// restarts from the start after each removal because the text has shrunk. Returns an empty string
// when there is none.
QString takeElement(QString& text, const QString& tag) {
    const QRegularExpression rx("<" + tag + "\\b[^>]*>(.*?)</" + tag + "\\s*>", RxOpts);
    QString content;
    auto m = rx.match(text);
    while (m.hasMatch()) {
        content += m.captured(1);
        text.remove(m.capturedStart(), m.capturedLength());
        m = rx.match(text);
    }
    return content;
}

// Names are matched after trimming and upper-casing, so "a4 " is A4; otherwise "WxH" in
// millimetres, e.g. "210x297" splits on the upper-cased 'X' into 210 and 297. A missing, zero,
// negative or unreadable size falls back to A4.
QPageSize paperOf(const QString& name) {
    const QString n = name.trimmed().toUpper();
    static const QHash<QString, QPageSize::PageSizeId> known = {
        {"A3", QPageSize::A3}, {"A4", QPageSize::A4},         {"A5", QPageSize::A5},
        {"B5", QPageSize::B5}, {"LETTER", QPageSize::Letter}, {"LEGAL", QPageSize::Legal}};
    if (known.contains(n)) return QPageSize(known.value(n));
    const QStringList wh = n.split('X');
    if (wh.size() == 2 && wh[0].toDouble() > 0 && wh[1].toDouble() > 0)
        return QPageSize(QSizeF(wh[0].toDouble(), wh[1].toDouble()), QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
}

// Looked up once and kept: the first of these families that is installed, or empty when none is,
// in which case reportFont keeps the default family.
QString cjkFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* f : {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"})
            if (families.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
        return QString();
    }();
    return family;
}

// Compared in lower case; any other value, including an empty one, gives the caller's default.
Qt::Alignment alignOf(const QString& a, Qt::Alignment def) {
    const QString s = a.toLower();
    if (s == "right") return Qt::AlignRight;
    if (s == "center" || s == "centre") return Qt::AlignHCenter;
    if (s == "left") return Qt::AlignLeft;
    return def;
}

// Each th or td becomes one cell, in order. <br> becomes a newline before the other tags are
// stripped, so line breaks survive in the content.
Row parseRow(const QString& rowHtml, const ReportDataset* ds) {
    static const QRegularExpression cellRx(R"(<(th|td)\b([^>]*)>(.*?)</\1\s*>)", RxOpts);
    static const QRegularExpression tagRx("<[^>]*>");
    static const QRegularExpression brRx("<br\\s*/?>", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression boldRx("<(b|strong)\\b", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression imageRx(R"(^\s*\{\{[^}]*\|\s*image\s*\}\}\s*$)");
    Row row;
    auto it = cellRx.globalMatch(rowHtml);
    while (it.hasNext()) {
        const auto m = it.next();
        const bool th = m.captured(1).compare("th", Qt::CaseInsensitive) == 0;
        const auto attrs = attributes(m.captured(2));
        QString inner = m.captured(3);
        Cell cell;
        // Bold for header cells, for a <b> or <strong> inside, or for a style attribute mentioning
        // bold.
        cell.bold = th || inner.contains(boldRx) || attrs.value("style").contains("bold");
        inner.replace(brRx, "\n");
        inner.remove(tagRx);
        inner = inner.trimmed();
        // An image cell is one whose whole content is a single {{...|image}} placeholder.
        cell.image = imageRx.match(inner).hasMatch();
        cell.content = compile(inner, ds, true);
        // A colspan of 0 or one that is not a number counts as 1.
        cell.colspan = qMax(1, attrs.value("colspan", "1").toInt());
        cell.align = alignOf(attrs.value("align"), th ? Qt::AlignHCenter : Qt::AlignLeft);
        row << cell;
    }
    return row;
}

// Gives a fraction of the table's width, or -1 when unset: "30%" and a bare "30" give 0.3; "40mm"
// in a 160 mm table gives 0.25, but -1 when the table width is unknown. A non-numeric value gives
// 0, which callers treat as unset.
double widthOf(const QString& w, double tableMm) {
    const QString s = w.trimmed().toLower();
    if (s.isEmpty()) return -1;
    if (s.endsWith('%')) return s.chopped(1).toDouble() / 100.0;
    if (s.endsWith("mm")) return tableMm > 0 ? s.chopped(2).toDouble() / tableMm : -1;
    return s.toDouble() / 100.0;
}

Band parseBand(const QString& openTag, const QString& inner, const Report& report, double bodyMm) {
    static const QRegularExpression trRx(R"(<tr\b([^>]*)>(.*?)</tr\s*>)", RxOpts);
    static const QRegularExpression cellRx(R"(<(th|td)\b([^>]*)>)",
                                           QRegularExpression::CaseInsensitiveOption);
    const auto attrs = attributes(openTag);
    Band b;
    b.dataset = attrs.value("rows");
    b.groupBy = attrs.value("group");
    // Borders are on unless the attribute is exactly "0".
    b.border = attrs.value("border", "1") != "0";
    if (attrs.contains("width")) {
        const double w = widthOf(attrs.value("width"), bodyMm);
        if (w > 0) b.widthFraction = qMin(1.0, w);
    }
    const ReportDataset* ds = report.dataset(b.dataset);

    QString body = inner;
    // thead and tfoot are taken out first so that their rows are not read again as detail rows;
    // their rows never become group or subtotal rows.
    const QString head = takeElement(body, "thead");
    const QString foot = takeElement(body, "tfoot");
    QVector<QStringList> firstRowWidths;
    auto rowsOf = [&](const QString& html, QVector<Row>* plain, QVector<Row>* group, QVector<Row>* subtotal) {
        auto it = trRx.globalMatch(html);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString cls = attributes(m.captured(1)).value("class").toLower();
            Row row = parseRow(m.captured(2), ds);
            // A row with no complete cell is dropped and leaves no entry among the width
            // candidates.
            if (row.isEmpty()) continue;
            QStringList widths;
            auto ci = cellRx.globalMatch(m.captured(2));
            while (ci.hasNext()) {
                const auto a = attributes(ci.next().captured(2));
                // A spanning cell is marked so that its row is never used for column widths.
                widths << (a.value("colspan", "1").toInt() > 1 ? QString("span") : a.value("width"));
            }
            firstRowWidths << widths;
            if (cls == "group" && group)
                *group << row;
            else if (cls == "subtotal" && subtotal)
                *subtotal << row;
            else
                *plain << row;
        }
    };
    rowsOf(head, &b.head, nullptr, nullptr);
    rowsOf(body, &b.detail, &b.groupHead, &b.groupFoot);
    rowsOf(foot, &b.foot, nullptr, nullptr);

    // The column count is the widest row counted by colspans, at least 1.
    int cols = 1;
    for (const QVector<Row>* rows : {&b.head, &b.detail, &b.groupHead, &b.groupFoot, &b.foot})
        for (const Row& r : *rows) {
            int n = 0;
            for (const Cell& c : r)
                n += c.colspan;
            cols = qMax(cols, n);
        }
    b.columns = cols;
    // Widths from the first row that has one cell per column.
    b.widths = QVector<double>(cols, -1);
    // Widths are relative to the band's own width, so "50mm" in a half-width band of a 180 mm body
    // is 50/90.
    for (const QStringList& w : firstRowWidths) {
        if (w.size() != cols || w.contains("span")) continue;
        for (int i = 0; i < cols; ++i)
            b.widths[i] = widthOf(w[i], bodyMm * b.widthFraction);
        break;
    }
    b.sized.resize(cols);
    for (int i = 0; i < cols; ++i)
        b.sized[i] = b.widths[i] > 0;
    double given = 0;
    int open = 0;
    for (double w : b.widths)
        w > 0 ? given += w : ++open;
    // Unsized columns share what the sized ones leave: widths "50%", "", "" give 0.5, 0.25, 0.25.
    // When the sized ones take all or more, each unsized column gets 1/cols, and the sum is then
    // scaled back to 1: "80%", "60%", "" become about 0.46, 0.35, 0.19.
    const double rest = open ? qMax(0.0, 1.0 - given) / open : 0;
    for (double& w : b.widths)
        if (w <= 0) w = rest > 0 ? rest : 1.0 / cols;
    double total = 0;
    for (double w : b.widths)
        total += w;
    for (double& w : b.widths)
        w /= total;
    return b;
}

Parsed parse(const QString& source, const Report& report) {
    Parsed p;
    QString text = source;
    static const QRegularExpression reportTag("<report\\b([^>]*)>",
                                              QRegularExpression::CaseInsensitiveOption);
    const auto rm = reportTag.match(text);
    if (rm.hasMatch()) {
        const auto a = attributes(rm.captured(1));
        if (a.contains("paper")) p.pageSize = paperOf(a.value("paper"));
        if (a.value("orientation").toLower() == "landscape") p.orientation = QPageLayout::Landscape;
        // One value sets all four margins; two are top/bottom then left/right; four are left, top,
        // right, bottom in that order. Any other count keeps the default margins.
        if (a.contains("margins")) {
            QList<double> m;
            for (const QString& s :
                 a.value("margins").split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts))
                m << s.toDouble();
            if (m.size() == 1)
                p.margins = QMarginsF(m[0], m[0], m[0], m[0]);
            else if (m.size() == 2)
                p.margins = QMarginsF(m[1], m[0], m[1], m[0]);
            else if (m.size() == 4)
                p.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        if (a.value("font-size").toDouble() > 0) p.fontPt = a.value("font-size").toDouble();
        p.fontFamily = a.value("font");
        p.title = a.value("title");
        text.remove(rm.capturedStart(), rm.capturedLength());
    }
    text.remove(QRegularExpression("</report\\s*>", QRegularExpression::CaseInsensitiveOption));
    text.remove(QRegularExpression("<!--.*?-->", RxOpts));
    // Style, page header and page footer are taken out so that they are not printed as body HTML.
    p.style = takeElement(text, "style");
    p.header = takeElement(text, "pageheader");
    p.footer = takeElement(text, "pagefooter");
    // Without a title of its own, a printout is called by its heading.
    static const QRegularExpression heading("<h3\\b[^>]*>(.*?)</h3\\s*>", RxOpts);
    if (p.title.isEmpty()) p.title = heading.match(text).captured(1).remove(QRegularExpression("<[^>]*>"));

    QSizeF paper = p.pageSize.size(QPageSize::Millimeter);
    if (p.orientation == QPageLayout::Landscape) paper.transpose();
    // The body width in millimetres, after swapping sides for landscape: A4 portrait with 12 mm
    // margins gives 210 - 24 = 186.
    const double bodyMm = paper.width() - p.margins.left() - p.margins.right();

    // Only a table with a rows attribute becomes a band; other tables stay in the surrounding
    // HTML. A chart may be written with or without its closing tag.
    static const QRegularExpression bandRx(
        R"(<table\b([^>]*\brows\s*=[^>]*)>(.*?)</table\s*>|<chart\b([^>]*)>\s*(?:</chart\s*>)?)", RxOpts);
    int pos = 0;
    auto html = [&](const QString& s) {
        // Whitespace between bands and charts makes no segment.
        if (s.trimmed().isEmpty()) return;
        Segment seg;
        seg.html = s;
        p.segments << seg;
    };
    auto it = bandRx.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        html(text.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        Segment seg;
        if (m.capturedStart(1) >= 0) {
            seg.kind = Segment::Table;
            seg.band = parseBand(m.captured(1), m.captured(2), report, bodyMm);
        } else {
            seg.kind = Segment::Chart;
            const auto a = attributes(m.captured(3));
            seg.chart.dataset = a.value("rows");
            seg.chart.label = a.value("label");
            seg.chart.value = a.value("value");
            seg.chart.type = a.value("type", "bar").toLower();
            seg.chart.title = a.value("title");
            const QString h = a.value("height");
            if (h.toLower().endsWith("mm") && h.chopped(2).toDouble() > 0)
                seg.chart.heightMm = h.chopped(2).toDouble();
        }
        p.segments << seg;
    }
    html(text.mid(pos));
    // Rows that could not be read at one moment say so right below them.
    for (int i = 0; i < p.segments.size(); ++i) {
        if (p.segments[i].kind != Segment::Table) continue;
        const ReportDataset* rows = report.dataset(p.segments[i].band.dataset);
        if (!rows || !rows->changedWhileRead()) continue;
        Segment note;
        note.html = "<p>" + SteppedRead::ChangedNote.toHtmlEscaped() + "</p>";
        // The pre-increment steps past the inserted note so the loop does not look at it again.
        p.segments.insert(++i, note);
    }
    return p;
}

// c.band must be set. Without grouping all rows form one group, so with no rows the group head and
// foot rows are still emitted with c.row at -1. With grouping, rows are gathered by the field's
// plain text in the order each key first appears, even when not adjacent: keys A, B, A give groups
// [0, 2] and [1].
void eachRow(const Band& b, Context& c, const std::function<void(const Row&)>& f) {
    const ReportDataset* ds = c.band;
    QVector<QVector<int>> groups;
    if (b.groupBy.isEmpty()) {
        QVector<int> all(ds->rowCount());
        for (int i = 0; i < all.size(); ++i)
            all[i] = i;
        groups << all;
    } else {
        QHash<QString, int> byKey;
        const int field = ds->fieldIndex(b.groupBy);
        for (int i = 0; i < ds->rowCount(); ++i) {
            const QString key = plainValue(ds->value(i, field));
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                it = byKey.insert(key, int(groups.size()));
                groups.append(QVector<int>());
            }
            groups[*it] << i;
        }
    }
    int line = 0;
    for (const QVector<int>& g : groups) {
        c.scope = &g;
        // Group head rows see the group's first row and group foot rows its last; c.line numbers
        // detail rows from 1 across all groups.
        c.row = g.isEmpty() ? -1 : g.first();
        for (const Row& r : b.groupHead)
            f(r);
        for (int row : g) {
            c.row = row;
            c.line = ++line;
            for (const Row& r : b.detail)
                f(r);
        }
        c.row = g.isEmpty() ? -1 : g.last();
        for (const Row& r : b.groupFoot)
            f(r);
    }
    // c.scope points at a group local to this loop, so it is cleared before the foot rows, which
    // see the last row of the dataset, or -1 when it is empty.
    c.scope = nullptr;
    c.row = ds->rowCount() - 1;
    for (const Row& r : b.foot)
        f(r);
}

QFont reportFont() {
    QFont font;
    if (!cjkFamily().isEmpty()) font.setFamily(cjkFamily());
    return font;
}

// Breaking "{{" keeps a field name containing braces from being read as a placeholder when the
// caption is compiled.
QString escapedCaption(const QString& s) {
    QString e = s.toHtmlEscaped();
    return e.replace("{{", "{ {");
}

// The title is expanded as if on page 1 of 1 with no dataset, and its whitespace runs are
// collapsed.
QString titleOf(const Parsed& parsed, const Report& report) {
    Context c;
    c.report = &report;
    c.page = c.pages = 1;
    return expand(compile(parsed.title, nullptr, true), c, false).simplified();
}
} // namespace ReportTemplate

using namespace ReportTemplate;

QString Report::title() const {
    const QString t = titleOf(parse(text(), *this), *this);
    // Parses the whole template on each call; an empty title falls back to the template file's
    // base name when the report has a name.
    if (!t.isEmpty() || m_name.isEmpty()) return t;
    return QFileInfo(templateFile()).completeBaseName();
}

// "Report\\Sales.fr3" becomes "Report/Sales.fr3", then "Sales.fr3", then "Sales", and so
// "report/Sales.html" under the application path.
QString Report::templatePath(const QString& templateName) {
    QString name = templateName;
    name.replace('\\', '/');
    if (name.startsWith("report/", Qt::CaseInsensitive)) name = name.mid(7);
    const QFileInfo fi(name);
    const QString suffix = fi.suffix().toLower();
    if (suffix == "fr3" || suffix == "html") name.chop(suffix.size() + 1);
    return App::path("report/" + name + ".html");
}

QString Report::templateFile() const {
    return m_name.isEmpty() ? QString() : templatePath(m_name);
}

bool Report::templateExists() const {
    return !m_name.isEmpty() && QFile::exists(templateFile());
}

// Order of choice: text set on the report, then a readable template file, then the grid template,
// then a generated table per dataset. A template file that fails to open falls through to the next
// choice.
QString Report::text() const {
    if (!m_text.isEmpty()) return m_text;
    if (templateExists()) {
        QFile f(templateFile());
        if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
    }
    if (!m_gridTemplate.isEmpty()) return m_gridTemplate;
    // No template and no grid: every dataset as a plain table, so nothing prints empty.
    QString t = "<report margins=\"12\">\n<pagefooter><p align=\"center\">第 {{page}} 页 / 共 {{pages}} "
                "页</p></pagefooter>\n"
                "<h2 align=\"center\">{{公司名称}}</h2>\n";
    for (const QString& name : m_datasetOrder) {
        const ReportDataset& ds = m_datasets[name];
        // Each dataset, in m_datasetOrder, gets a header row of escaped field names and one detail
        // row of their placeholders.
        t += "<table rows=\"" + name + "\" border=\"1\">\n<thead><tr>";
        for (const QString& f : ds.fields())
            t += "<th>" + escapedCaption(f) + "</th>";
        t += "</tr></thead>\n<tr>";
        for (const QString& f : ds.fields())
            t += "<td>{{" + f + "}}</td>";
        t += "</tr>\n</table>\n<p></p>\n";
    }
    return t + "</report>\n";
}

bool Report::saveTemplate(const QString& text, QString* error) const {
    const QString file = templateFile();
    if (file.isEmpty()) {
        if (error) *error = "没有模板文件";
        return false;
    }
    // The template folder is created first so that a new report can be saved.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return WholeFile::write(file, text.toUtf8(), error);
}

// Parses the whole template on each call; paper, orientation and margins keep their Parsed
// defaults where the template gives none.
QPageLayout Report::pageLayout() const {
    const Parsed p = parse(text(), *this);
    return QPageLayout(p.pageSize, p.orientation, p.margins, QPageLayout::Millimeter);
}

void Report::applyPaper(QPagedPaintDevice* device) const {
    device->setPageLayout(pageLayout());
}
