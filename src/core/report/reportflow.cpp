/*
 * Builds a ReportFlow from a report as one unpaged sequence: the parsed header, then each segment
 * in order, then the footer. HTML segments are filled with figures marked, and charts are drawn to
 * images and named in an img tag. Table bands become rows of cells filled against the band's
 * dataset. A cell holding a single figure placeholder also keeps its printed figure as a number,
 * with its decimals, through takeFigure. Each picture is numbered as report-image:n and stored in
 * the flow's images, which the HTML and cells refer to.
 */
#include "core/report/reportflow.h"

#include "core/report/report.h"
#include "core/report/reporttemplate.h"

#include <QFileInfo>

using namespace ReportTemplate;

bool ReportFlow::takeFigure(Cell& cell) {
    const QString text = cell.text.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (text.isEmpty() || !ok) return false;
    cell.number = value;
    const qsizetype dot = text.indexOf('.');
    // Decimals are counted after the dot of the printed text: "12.50" keeps 12.5 with 2 places,
    // and "7" keeps 0.
    cell.decimals = dot < 0 ? 0 : int(text.size() - dot - 1);
    return true;
}

namespace {
// A cell of a band filled in for the flow. A cell that is one placeholder of a
// figure keeps the figure, as printed, as a number too.
ReportFlow::Cell flowCell(const Cell& cell, const Context& c,
                          const std::function<QString(const QImage&)>& imageUrl) {
    ReportFlow::Cell out;
    out.span = cell.colspan;
    out.bold = cell.bold;
    out.align = cell.align;
    if (cell.image) {
        // An image cell is evaluated from its first piece only. A null image gives an empty name.
        out.image = imageUrl(imageOf(evaluate(cell.content.first(), c)));
        return out;
    }
    out.text = expand(cell.content, c, false);
    const Piece* only = nullptr;
    for (const Piece& p : cell.content) {
        // Blank literals are skipped. Any other literal, or a second placeholder, returns the cell
        // as text alone, so "Total: {{amount}}" keeps no number.
        if (p.kind == Piece::Literal && p.text.trimmed().isEmpty()) continue;
        if (p.kind == Piece::Literal || only) return out;
        only = &p;
    }
    if (only && printsFigure(*only, evaluate(*only, c))) ReportFlow::takeFigure(out);
    return out;
}

// A table band unpaged: its head once, the groups with their rows, its totals.
ReportFlow::Part bandRows(const Report& report, const Band& b,
                          const std::function<QString(const QImage&)>& imageUrl) {
    ReportFlow::Part part;
    part.widths = b.widths;
    part.width = b.widthFraction;
    part.border = b.border;
    const ReportDataset empty;
    const ReportDataset* ds = report.dataset(b.dataset);
    // A band whose dataset is not found runs over an empty dataset instead of a null pointer.
    if (!ds) ds = &empty;
    Context c;
    c.report = &report;
    c.band = ds;
    auto add = [&](const Row& r) {
        ReportFlow::Row row;
        for (const Cell& cell : r)
            row << flowCell(cell, c, imageUrl);
        part.rows << row;
    };
    for (const Row& r : b.head)
        add(r);
    // The band's body rows come from eachRow with the same context and the same add, after the
    // head rows.
    eachRow(b, c, add);
    return part;
}
} // namespace

ReportFlow Report::flow() const {
    const Parsed p = parse(text(), *this);
    ReportFlow flow;
    flow.style = p.style;
    flow.font = reportFont();
    if (!p.fontFamily.isEmpty()) flow.font.setFamily(p.fontFamily);
    flow.font.setPointSizeF(p.fontPt);
    flow.title = titleOf(p, *this);
    // With no title in the template, a named report takes the base name of its template file.
    if (flow.title.isEmpty() && !m_name.isEmpty()) flow.title = QFileInfo(templateFile()).completeBaseName();
    int images = 0;
    auto imageUrl = [&](const QImage& img) {
        // Null images get no name and use no number, so the names stay consecutive.
        if (img.isNull()) return QString();
        const QString url = QString("report-image:%1").arg(++images);
        flow.images.insert(url, img);
        return url;
    };
    // Unpaged, the whole report is its one page.
    auto html = [&](const QString& text) {
        if (text.trimmed().isEmpty()) return;
        ReportFlow::Part part;
        // Page numbers print as 1 of 1.
        part.html = fillHtml(*this, text, 1, 1, imageUrl, true);
        flow.parts << part;
    };
    html(p.header);
    for (const Segment& seg : p.segments) {
        if (seg.kind == Segment::Html) {
            html(seg.html);
        } else if (seg.kind == Segment::Chart) {
            QFont bold = flow.font;
            bold.setBold(true);
            // About 16 cm wide at 150 dpi, the height the template gives.
            const QSize px(945, int(seg.chart.heightMm / 25.4 * 150));
            const QString url = imageUrl(chartImage(*this, seg.chart, px, flow.font, bold));
            // A chart that gives no image leaves no part in the flow.
            if (!url.isEmpty()) html(QString("<p><img src=\"%1\" width=\"600\"></p>").arg(url));
        } else {
            flow.parts << bandRows(*this, seg.band, imageUrl);
        }
    }
    html(p.footer);
    return flow;
}
