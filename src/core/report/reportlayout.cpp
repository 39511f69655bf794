// Laying a report out into pages: the bands broken across pages with their
// heads repeated, HTML text sliced at page ends, and the found text marked.

#include "core/report/report.h"
#include "core/report/reporttemplate.h"

#include "core/platform/app.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace ReportTemplate;

namespace {
// The found text's mark on a page.
const QColor HighlightColour(255, 221, 0);

// One drawing step on a laid-out page, in device units from the top of the page. Text uses rect,
// flags, bold and singleLine; Box draws rect; Doc draws m_docs[doc] from docTop downward into
// rect; Image fills rect with image.
struct Op {
    enum Kind : quint8 { Text, Box, Doc, Image };
    Kind kind = Text;
    bool bold = false;
    bool singleLine = false; // drawn at its baseline, without line breaking
    int flags = 0;
    int doc = -1;
    double docTop = 0;
    QRectF rect;
    QString text;
    QImage image;
};

// Where `text` stands in a laid-out document, in the document's coordinates.
QList<QRectF> findInDoc(const QTextDocument& doc, const QString& text) {
    QList<QRectF> out;
    // Each search goes on from the previous match, so every occurrence in the document is visited
    // once.
    QTextCursor cur = doc.find(text, 0);
    while (!cur.isNull()) {
        const QTextBlock block = doc.findBlock(cur.selectionStart());
        const QTextLayout* tl = block.layout();
        const int from = cur.selectionStart() - block.position(), to = cur.selectionEnd() - block.position();
        const QTextLine line = tl ? tl->lineForTextPosition(from) : QTextLine();
        if (line.isValid()) {
            // The layout's own box, placed where the document put the block (inside table cells too).
            const QRectF blockRect = doc.documentLayout()->blockBoundingRect(block);
            // The block's rectangle in the document minus the layout's own offset gives where the
            // line positions start.
            const QPointF origin = blockRect.topLeft() - tl->boundingRect().topLeft();
            const double x1 = line.cursorToX(from);
            // A match that wraps onto the next line is cut at this line's natural width, so only
            // its first line is marked.
            const double x2 = to <= line.textStart() + line.textLength() ? line.cursorToX(to)
                                                                         : line.x() + line.naturalTextWidth();
            out << QRectF(origin.x() + x1, origin.y() + line.y(), qMax(1.0, x2 - x1), line.height());
        }
        cur = doc.find(text, cur);
    }
    return out;
}

// Lays a parsed report out as lists of Op, one list per page. run must be called once before
// pageCount, paint, paintPage or find. It fixes the room for the header and footer, then places
// each segment, moving m_y down the page and opening new pages as needed. Body documents are owned
// by m_docs and referred to by index from Doc ops. The header and footer are rebuilt on each page
// with that page's number.
class Layout {
  public:
    Layout(const Report& report, const Parsed& parsed, QPaintDevice* device, const QSizeF& body)
        : m_report(report), m_parsed(parsed), m_device(device) {
        // When the template names no font family, cjkFamily() is used, and an empty result leaves
        // the default family.
        const QString family = parsed.fontFamily.isEmpty() ? cjkFamily() : parsed.fontFamily;
        if (!family.isEmpty()) m_font.setFamily(family);
        m_font.setPointSizeF(parsed.fontPt);
        // A PDF's text layer maps glyphs back through the font's character map;
        // glyphs that shaping puts in (the CJK fonts' digits after Latin
        // letters) would copy and search as nothing. Report text needs none.
        m_font.setStyleStrategy(QFont::PreferNoShaping);
        m_bold = m_font;
        m_bold.setBold(true);
        // Metrics are taken for the device itself, so the widths measured here match what the
        // painter later draws.
        m_fm = std::make_unique<QFontMetricsF>(m_font, device);
        m_fmBold = std::make_unique<QFontMetricsF>(m_bold, device);
        m_width = body.width();
        m_pageHeight = body.height();
        m_padX = mm(0.8);
        m_padY = mm(0.4);
        m_pen = mm(0.15);
    }

    void run() {
        // Header and footer take their room on every page.
        const double gap = mm(2);
        m_headerHeight =
            m_parsed.header.trimmed().isEmpty() ? 0 : makeDoc(m_parsed.header, 99, 99)->size().height() + gap;
        m_footerHeight =
            m_parsed.footer.trimmed().isEmpty() ? 0 : makeDoc(m_parsed.footer, 99, 99)->size().height() + gap;
        m_top = m_headerHeight;
        // The body keeps at least 20 mm below the header, even when the footer would leave less.
        m_bottom = qMax(m_top + mm(20), m_pageHeight - m_footerHeight);
        newPage();
        for (const Segment& s : m_parsed.segments) {
            switch (s.kind) {
            case Segment::Html:
                placeHtml(s.html);
                break;
            case Segment::Table:
                placeTable(s.band);
                break;
            case Segment::Chart:
                placeChart(s.chart);
                break;
            }
        }
    }

    int paint(QPagedPaintDevice* device, const ReportHit* highlight, const QPageRanges& pages) {
        QList<int> chosen;
        for (int i = 0; i < pageCount(); ++i)
            if (pages.isEmpty() || pages.contains(i + 1)) chosen << i;
        // Nothing begun for no page: a printer would give out a blank sheet.
        if (chosen.isEmpty()) return 0;
        QPainter p(device);
        for (int i : chosen) {
            // The painter begins on the first page, so a new page is started only before each
            // later one.
            if (i != chosen.first()) device->newPage();
            paintPage(p, i, highlight);
        }
        return int(chosen.size());
    }

    void paintPage(QPainter& p, int i, const ReportHit* highlight) {
        // A page number out of range draws nothing.
        if (i < 0 || i >= pageCount()) return;
        const int pages = pageCount();
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        // Under the text, so that the found words stay readable.
        if (highlight && highlight->page == i)
            p.fillRect(highlight->rect.adjusted(-m_padX / 2, 0, m_padX / 2, 0), HighlightColour);
        QPen pen(Qt::black);
        pen.setWidthF(m_pen);
        p.setPen(pen);
        {
            p.setFont(m_font);
            bool bold = false;
            if (m_headerHeight > 0)
                drawDoc(p, *makeDoc(m_parsed.header, i + 1, pages), QRectF(0, 0, m_width, m_headerHeight), 0);
            if (m_footerHeight > 0) {
                auto doc = makeDoc(m_parsed.footer, i + 1, pages);
                drawDoc(p, *doc, footerRect(*doc), 0);
            }
            for (const Op& op : m_pages[i]) {
                switch (op.kind) {
                case Op::Text:
                    // The font is switched only when boldness changes between ops.
                    if (op.bold != bold) {
                        bold = op.bold;
                        p.setFont(bold ? m_bold : m_font);
                    }
                    if (op.singleLine)
                        p.drawText(
                            QPointF(op.rect.left(), op.rect.top() + (bold ? m_fmBold : m_fm)->ascent()),
                            op.text);
                    else
                        p.drawText(op.rect, op.flags, op.text);
                    break;
                case Op::Box:
                    p.drawRect(op.rect);
                    break;
                case Op::Doc:
                    drawDoc(p, *m_docs[op.doc], op.rect, op.docTop);
                    break;
                case Op::Image:
                    p.drawImage(op.rect, op.image);
                    break;
                }
            }
        }
        p.restore();
    }

    int pageCount() const { return int(m_pages.size()); }

    QList<ReportHit> find(const QString& text) {
        QList<ReportHit> hits;
        // An empty search finds nothing instead of matching everywhere.
        if (text.isEmpty()) return hits;
        const int pages = pageCount();
        for (int i = 0; i < pages; ++i) {
            QList<QRectF> found;
            // A slice of a document shown at `rect`, from `docTop` of it.
            auto inDoc = [&](const QTextDocument& doc, const QRectF& rect, double docTop) {
                for (const QRectF& r : findInDoc(doc, text))
                    if (r.center().y() >= docTop && r.center().y() < docTop + rect.height())
                        found << r.translated(rect.left(), rect.top() - docTop);
            };
            if (m_headerHeight > 0)
                inDoc(*makeDoc(m_parsed.header, i + 1, pages), QRectF(0, 0, m_width, m_headerHeight), 0);
            for (const Op& op : m_pages[i]) {
                if (op.kind == Op::Doc) {
                    inDoc(*m_docs[op.doc], op.rect, op.docTop);
                    continue;
                }
                if (op.kind != Op::Text) continue;
                const QFontMetricsF& fm = op.bold ? *m_fmBold : *m_fm;
                for (qsizetype at = op.text.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                     at = op.text.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
                    // Wrapped text gives no per-line positions, so the whole cell is marked once.
                    if (!op.singleLine) { // a wrapped cell: the whole cell
                        found << op.rect;
                        break;
                    }
                    const double x = op.rect.left() + fm.horizontalAdvance(op.text.left(at));
                    found << QRectF(x, op.rect.top(), fm.horizontalAdvance(op.text.mid(at, text.size())),
                                    op.rect.height());
                }
            }
            if (m_footerHeight > 0) {
                auto doc = makeDoc(m_parsed.footer, i + 1, pages);
                inDoc(*doc, footerRect(*doc), 0);
            }
            // Reading order: by line, then from the left.
            std::stable_sort(found.begin(), found.end(), [](const QRectF& a, const QRectF& b) {
                // Two boxes share a line when their centres are closer than half the smaller
                // height.
                if (qAbs(a.center().y() - b.center().y()) > qMin(a.height(), b.height()) / 2)
                    return a.center().y() < b.center().y();
                return a.left() < b.left();
            });
            for (const QRectF& r : found)
                hits.append({i, r});
        }
        return hits;
    }

  private:
    // Both directions use the vertical DPI. At 300 dpi, 1 mm is about 11.8 units.
    double mm(double v) const { return v * m_device->logicalDpiY() / 25.4; }

    void newPage() {
        m_pages.emplace_back();
        // Each new page starts below the header.
        m_y = m_top;
    }
    QVector<Op>& page() { return m_pages.back(); }

    QRectF footerRect(const QTextDocument& doc) const {
        // The footer sits against the bottom of the page.
        return QRectF(0, m_pageHeight - doc.size().height(), m_width, doc.size().height());
    }

    std::unique_ptr<QTextDocument> makeDoc(const QString& html, int pageNo, int pages) {
        auto doc = std::make_unique<QTextDocument>();
        QTextDocument* d = doc.get();
        int n = 0;
        // Pictures are stored as resources of this document, numbered from 1 for each document.
        const QString text = fillHtml(m_report, html, pageNo, pages, [d, &n](const QImage& img) {
            if (img.isNull()) return QString();
            const QString url = QString("report-image:%1").arg(++n);
            d->addResource(QTextDocument::ImageResource, QUrl(url), img);
            return url;
        });
        d->setUndoRedoEnabled(false);
        d->documentLayout()->setPaintDevice(m_device);
        d->setDefaultFont(m_font);
        d->setDocumentMargin(0);
        // Relative paths in the HTML resolve from App::home().
        d->setBaseUrl(QUrl::fromLocalFile(App::home() + "/"));
        if (!m_parsed.style.isEmpty()) d->setDefaultStyleSheet(m_parsed.style);
        d->setHtml(text);
        // With the width fixed at the page width, size().height() is the laid-out height that
        // placement relies on.
        d->setTextWidth(m_width);
        return doc;
    }

    void drawDoc(QPainter& p, QTextDocument& doc, const QRectF& rect, double docTop) {
        p.save();
        // Shifted so that docTop lands on the top of rect, and clipped to the slice so nearby
        // slices do not show.
        p.translate(rect.left(), rect.top() - docTop);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        ctx.clip = QRectF(0, docTop, rect.width(), rect.height());
        p.setClipRect(ctx.clip);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
    }

    void placeHtml(const QString& html) {
        // Body text prints as page 0 of 0, since its page is not yet known.
        auto doc = makeDoc(html, 0, 0);
        const double h = doc->size().height();
        const double body = m_bottom - m_top;
        const int index = int(m_docs.size());
        if (h <= body) {
            // Text that fits on a page is never split; it moves to the next page when the room
            // left is too small.
            if (m_y + h > m_bottom) newPage();
            Op op;
            op.kind = Op::Doc;
            op.doc = index;
            op.rect = QRectF(0, m_y, m_width, h);
            page() << op;
            m_y += h;
        } else {
            // Longer than a page: let the text break into page-sized slices.
            if (m_y > m_top) newPage();
            // Example: with a body of 900 and three pages, slices start at 0, 900 and 1800. m_y
            // then ends at the last block's bottom minus 1800.
            doc->setPageSize(QSizeF(m_width, body));
            const int pages = doc->pageCount();
            for (int i = 0; i < pages; ++i) {
                if (i > 0) newPage();
                Op op;
                op.kind = Op::Doc;
                op.doc = index;
                op.docTop = i * body;
                op.rect = QRectF(0, m_top, m_width, body);
                page() << op;
            }
            const QRectF last = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
            m_y = m_top + qMax(0.0, last.bottom() - (pages - 1) * body);
        }
        m_docs.push_back(std::move(doc));
    }

    // Lays out one table row at y = 0 into `ops`; returns its height.
    double layoutRow(const Band& b, const Row& row, const Context& c, QVector<Op>& ops) {
        const double tableWidth = m_width * b.widthFraction;
        ops.clear();
        double height = 0;
        int col = 0;
        double x = 0;
        for (const Cell& cell : row) {
            double w = 0;
            for (int k = 0; k < cell.colspan && col + k < b.columns; ++k)
                w += m_widths[col + k] * tableWidth;
            col += cell.colspan;
            const QRectF inner(x + m_padX, m_padY, qMax(1.0, w - 2 * m_padX), 0);
            Op box;
            box.kind = Op::Box;
            box.rect = QRectF(x, 0, w, 0);
            double h;
            if (cell.image) {
                Op img;
                img.kind = Op::Image;
                img.image = imageOf(evaluate(cell.content.first(), c));
                h = 0;
                if (!img.image.isNull()) {
                    const double maxH = mm(25);
                    QSizeF s =
                        QSizeF(img.image.size()).scaled(QSizeF(inner.width(), maxH), Qt::KeepAspectRatio);
                    img.rect = QRectF(inner.left(), m_padY, s.width(), s.height());
                    h = s.height();
                    ops << img;
                }
            } else {
                Op t;
                t.kind = Op::Text;
                t.bold = cell.bold;
                t.text = expand(cell.content, c, false);
                t.flags = int(cell.align | Qt::AlignTop | Qt::TextWordWrap);
                const QFontMetricsF& fm = cell.bold ? *m_fmBold : *m_fm;
                // A line break forces the wrapped path.
                const double advance = t.text.contains('\n') ? 1e9 : fm.horizontalAdvance(t.text);
                if (advance <= inner.width()) {
                    h = fm.height();
                    t.singleLine = true;
                    double left = inner.left();
                    if (cell.align & Qt::AlignRight)
                        left = inner.right() - advance;
                    else if (cell.align & Qt::AlignHCenter)
                        left = inner.left() + (inner.width() - advance) / 2;
                    t.rect = QRectF(left, m_padY, advance, h);
                } else {
                    h = fm.boundingRect(QRectF(0, 0, inner.width(), 1e6), t.flags, t.text).height();
                    t.rect = QRectF(inner.left(), m_padY, inner.width(), h);
                }
                // An empty text still gives the row one line's height but draws nothing.
                if (!t.text.isEmpty()) ops << t;
            }
            height = qMax(height, h + 2 * m_padY);
            if (b.border) ops << box;
            x += w;
        }
        for (Op& op : ops)
            if (op.kind == Op::Box) op.rect.setHeight(height);
        return height;
    }

    void emitRow(QVector<Op>& ops, double y) {
        for (Op& op : ops) {
            // The ops are moved in place, so a list emitted twice must be copied first.
            op.rect.translate(0, y);
            page() << op;
        }
    }

    void placeTable(const Band& b) {
        const ReportDataset empty;
        const ReportDataset* ds = m_report.dataset(b.dataset);
        if (!ds) ds = &empty;
        Context c;
        c.report = &m_report;
        c.band = ds;
        // Kept in a member for layoutRow to read while this table is placed.
        m_widths = columnWidths(b, c);
        QVector<Op> ops;
        ops.reserve(32);

        // The head as laid out once, repeated at the top of every page the table runs onto.
        QVector<QPair<QVector<Op>, double>> head;
        double headHeight = 0;
        for (const Row& r : b.head) {
            const double h = layoutRow(b, r, c, ops);
            headHeight += h;
            head.append({ops, h});
        }
        auto placeHead = [&] {
            for (const auto& h : head) {
                // Copied because emitRow shifts the ops, and the head is placed again on every
                // page.
                QVector<Op> copy = h.first;
                emitRow(copy, m_y);
                m_y += h.second;
            }
        };
        bool headPlaced = false;
        auto place = [&](const Row& r) {
            const double h = layoutRow(b, r, c, ops);
            // A row that does not fit goes to a new page, unless the page holds no more than its
            // head. An over-tall row is then placed anyway instead of opening blank pages forever;
            // 0.5 absorbs rounding.
            if (m_y + h > m_bottom && m_y > m_top + (headPlaced ? headHeight : 0) + 0.5) {
                newPage();
                headPlaced = false;
            }
            if (!headPlaced) {
                // Head and first row are kept together: if both do not fit on a partly filled
                // page, they start on the next one.
                if (m_y + headHeight + h > m_bottom && m_y > m_top) newPage();
                placeHead();
                headPlaced = true;
            }
            emitRow(ops, m_y);
            m_y += h;
        };

        eachRow(b, c, place);
        // A band with no rows still prints its head, through an empty row of height 0.
        if (!headPlaced) place(Row());
    }

    // The widths of a table's columns, as fractions of the table: those the
    // template gives as given; the others take what their texts need (an empty
    // column no more than its head, a code its whole length), and when they do
    // not all fit, the narrow ones keep their width and the wide ones share
    // the rest, none narrower than its longest word.
    QVector<double> columnWidths(const Band& b, Context& c) {
        QVector<double> widths = b.widths;
        double room = 0;
        for (int i = 0; i < b.columns; ++i)
            if (!b.sized[i]) room += b.widths[i];
        // When the template sizes every column, the given widths stand.
        if (room <= 0) return widths;
        // The distinct texts of each open column (plain and bold), measured once each.
        QVector<QSet<QString>> texts(b.columns), boldTexts(b.columns);
        QVector<double> natural(b.columns, 0), least(b.columns, 0);
        auto collect = [&](const Row& r) {
            int col = 0;
            for (const Cell& cell : r) {
                // Only cells spanning a single column are measured; wider cells do not push a
                // column out.
                if (cell.colspan == 1 && col < b.columns && !b.sized[col]) {
                    if (cell.image)
                        natural[col] = least[col] = qMax(natural[col], mm(25) + 2 * m_padX);
                    else
                        (cell.bold ? boldTexts : texts)[col].insert(expand(cell.content, c, false));
                }
                col += cell.colspan;
            }
        };
        for (const Row& r : b.head)
            collect(r);
        eachRow(b, c, collect);
        c.row = -1;
        c.line = 0;
        auto widest = [&](int col, const std::function<QStringList(const QString&)>& pieces) {
            double w = 0;
            for (const auto& [set, fm] :
                 {std::pair{&texts[col], m_fm.get()}, {&boldTexts[col], m_fmBold.get()}})
                for (const QString& t : *set)
                    for (const QString& piece : pieces(t))
                        w = qMax(w, fm->horizontalAdvance(piece));
            return w + 2 * m_padX;
        };
        for (int i = 0; i < b.columns; ++i)
            if (!b.sized[i])
                natural[i] = qMax(natural[i], widest(i, [](const QString& t) { return t.split('\n'); }));

        const double tableWidth = m_width * b.widthFraction;
        const double available = room * tableWidth;
        QList<int> open;
        double wanted = 0;
        for (int i = 0; i < b.columns; ++i)
            if (!b.sized[i]) {
                open << i;
                wanted += natural[i];
            }
        QVector<double> w(b.columns, 0);
        if (wanted <= available) {
            // Room to spare: each as wide as its texts, the rest shared in proportion.
            for (int i : open)
                w[i] = wanted > 0 ? natural[i] * available / wanted : available / open.size();
        } else {
            for (int i : open)
                least[i] = qMax(least[i], widest(i, words));
            double left = available;
            // The narrow ones first, each as wide as its texts ...
            for (bool fixed = true; fixed && !open.isEmpty();) {
                fixed = false;
                const double share = left / open.size();
                for (int k = 0; k < open.size(); ++k) {
                    const int i = open[k];
                    if (natural[i] > share) continue;
                    w[i] = natural[i];
                    left -= natural[i];
                    open.removeAt(k--);
                    fixed = true;
                }
            }
            // ... then the wide ones share the rest, none narrower than its longest word.
            for (bool fixed = true; fixed && !open.isEmpty();) {
                fixed = false;
                const double share = left / open.size();
                for (int k = 0; k < open.size(); ++k) {
                    const int i = open[k];
                    if (least[i] <= share) continue;
                    w[i] = least[i];
                    left -= least[i];
                    open.removeAt(k--);
                    fixed = true;
                }
            }
            for (int i : open)
                w[i] = qMax(0.0, left / open.size());
            // Words longer than the table is wide: all in proportion.
            double total = 0;
            for (int i = 0; i < b.columns; ++i)
                if (!b.sized[i]) total += w[i];
            // When the longest words alone overfill the table, every open column shrinks by the
            // same factor.
            if (total > available)
                for (int i = 0; i < b.columns; ++i)
                    if (!b.sized[i]) w[i] *= available / total;
        }
        for (int i = 0; i < b.columns; ++i)
            if (!b.sized[i]) widths[i] = w[i] / tableWidth;
        return widths;
    }

    // The pieces of a text a line does not break inside: runs of letters,
    // digits and signs; each Chinese character on its own.
    static QStringList words(const QString& text) {
        QStringList out;
        QString word;
        for (QChar ch : text) {
            const bool cjk = ch.unicode() >= 0x2E80;
            // Spaces end a word and are dropped. Example: "ab 中c" gives "ab", "中" and "c".
            if (ch.isSpace() || cjk) {
                if (!word.isEmpty()) out << word;
                word.clear();
                if (cjk) out << QString(ch);
                continue;
            }
            word += ch;
        }
        if (!word.isEmpty()) out << word;
        return out;
    }

    void placeChart(const ChartSpec& spec) {
        // A chart over a dataset the report does not have is left out.
        if (!m_report.dataset(spec.dataset)) return;
        const double h = mm(spec.heightMm);
        // A chart taller than the body is still placed on a fresh page.
        if (m_y + h > m_bottom) newPage();
        // Drawn at about 150 dpi: sharp on paper, small in the file.
        const QSize px(int(m_width / m_device->logicalDpiX() * 150), int(h / m_device->logicalDpiY() * 150));
        Op op;
        op.kind = Op::Image;
        op.image = chartImage(m_report, spec, px, m_font, m_bold);
        op.rect = QRectF(0, m_y, m_width, h);
        page() << op;
        m_y += h;
    }

    const Report& m_report;
    const Parsed& m_parsed;
    QPaintDevice* m_device;
    QFont m_font, m_bold;
    std::unique_ptr<QFontMetricsF> m_fm, m_fmBold;
    double m_width = 0, m_pageHeight = 0, m_padX = 0, m_padY = 0, m_pen = 0;
    double m_headerHeight = 0, m_footerHeight = 0, m_top = 0, m_bottom = 0, m_y = 0;
    QVector<double> m_widths; // of the table being placed
    std::vector<QVector<Op>> m_pages;
    std::vector<std::unique_ptr<QTextDocument>> m_docs;
};

} // namespace

int Report::render(QPagedPaintDevice* device) const {
    // Lays the report out for this device's page and paints it, returning what paint returns.
    return ReportPages(*this, device).paint(device);
}

// ---------------------------------------------------------------- laid-out pages

struct ReportPages::Data {
    Data(const Report& report, QPaintDevice* device, const QSizeF& body)
        : parsed(parse(report.text(), report)), layout(report, parsed, device, body) {
        layout.run();
    }
    const Parsed parsed;
    Layout layout;
};

ReportPages::ReportPages(const Report& report, QPagedPaintDevice* device)
    : d(std::make_unique<Data>(report, device, QSizeF(device->width(), device->height()))) {}

ReportPages::ReportPages(const Report& report, QPaintDevice* metrics, const QSizeF& body)
    : d(std::make_unique<Data>(report, metrics, body)) {}

ReportPages::~ReportPages() = default;

int ReportPages::count() const {
    return d->layout.pageCount();
}

QList<ReportHit> ReportPages::find(const QString& text) const {
    return d->layout.find(text);
}

int ReportPages::paint(QPagedPaintDevice* device, const ReportHit* highlight,
                       const QPageRanges& pages) const {
    return d->layout.paint(device, highlight, pages);
}

void ReportPages::paintPage(QPainter& painter, int page, const ReportHit* highlight) const {
    d->layout.paintPage(painter, page, highlight);
}
