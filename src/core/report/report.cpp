#include "core/report/report.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportflow.h"
#include "core/report/reportpreview.h"
#include "core/ui/windows.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLineSeries>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QValueAxis>
#include <algorithm>
#include <memory>
#include <vector>

// ---------------------------------------------------------------- datasets

ReportDataset::ReportDataset(const QStringList& fields) : m_fields(fields) {
    index();
}

void ReportDataset::index() {
    m_index.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toLower(), i);
}

ReportDataset ReportDataset::fromQuery(QSqlQuery& query) {
    QStringList names;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    ReportDataset ds(names);
    if (!query.isActive()) return ds;
    auto take = [&] {
        QVector<QVariant> row(names.size());
        for (int i = 0; i < names.size(); ++i)
            row[i] = query.value(i);
        ds.m_rows.append(std::move(row));
    };
    if (query.isForwardOnly()) {
        while (query.next())
            take();
    } else if (query.first()) {
        do
            take();
        while (query.next());
    }
    return ds;
}

ReportDataset ReportDataset::fromModel(const QAbstractItemModel* model, const QStringList& fieldNames) {
    const int cols = model->columnCount();
    QStringList names = fieldNames;
    if (names.isEmpty()) {
        const auto* sqlModel = qobject_cast<const QSqlQueryModel*>(model);
        for (int c = 0; c < cols; ++c)
            names << (sqlModel ? sqlModel->record().fieldName(c)
                               : model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    ReportDataset ds(names);
    const int used = qMin(cols, int(names.size()));
    const int rows = model->rowCount();
    ds.m_rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row(names.size());
        for (int c = 0; c < used; ++c) {
            const QModelIndex ix = model->index(r, c);
            QVariant v = model->data(ix, Qt::EditRole);
            row[c] = v.isValid() ? v : model->data(ix, Qt::DisplayRole);
        }
        ds.m_rows.append(std::move(row));
    }
    return ds;
}

int ReportDataset::fieldIndex(const QString& name) const {
    return m_index.value(name.toLower(), -1);
}

QVariant ReportDataset::value(int row, int field) const {
    if (row < 0 || row >= m_rows.size() || field < 0) return {};
    const QVector<QVariant>& r = m_rows[row];
    return field < r.size() ? r[field] : QVariant();
}

void ReportDataset::appendRow(const QVector<QVariant>& row) {
    m_rows.append(row);
}

void ReportDataset::setComputedField(const QString& name,
                                     const std::function<QVariant(const ReportDataset&, int)>& f) {
    int ix = fieldIndex(name);
    if (ix < 0) {
        m_fields << name;
        index();
        ix = int(m_fields.size()) - 1;
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        QVariant v = f(*this, r);
        if (m_rows[r].size() <= ix) m_rows[r].resize(ix + 1);
        m_rows[r][ix] = std::move(v);
    }
}

// ---------------------------------------------------------------- gross profit

namespace {
bool isMissing(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}
} // namespace

QVariant GrossProfit::line(const QVariant& xjjine, const QVariant& avgprice, const QVariant& shuliang) {
    if (isMissing(avgprice)) return {};
    return value(xjjine, avgprice, shuliang).toDouble();
}

Currency GrossProfit::value(const QVariant& xjjine, const QVariant& avgprice, const QVariant& shuliang) {
    const Currency cost = isMissing(avgprice) ? Currency() : Currency::fromDb(avgprice) * shuliang.toDouble();
    return Currency::fromDb(xjjine) - cost;
}

// ---------------------------------------------------------------- report variables

Report::Report(const QString& templateName) : m_name(templateName) {}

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

void Report::setDataset(const QString& name, const ReportDataset& rows) {
    if (!m_datasets.contains(name)) m_datasetOrder << name;
    m_datasets.insert(name, rows);
}

const ReportDataset* Report::dataset(const QString& name) const {
    auto it = m_datasets.constFind(name);
    if (it != m_datasets.constEnd()) return &it.value();
    for (auto i = m_datasets.constBegin(); i != m_datasets.constEnd(); ++i)
        if (i.key().compare(name, Qt::CaseInsensitive) == 0) return &i.value();
    return nullptr;
}

QString Report::companyName() {
    if (!dm) return {};
    const auto& rows = dm->qrycompany.rows();
    return rows.isEmpty() ? QString() : rows.first().value("userunitname").toString();
}

QString Report::loginStaffName() {
    if (!dm || dm->LoginStaffCode.isEmpty()) return {};
    return dm->Scalar("select mingcheng from yewuyuan where bianhao=?", {dm->LoginStaffCode}).toString();
}

void Report::setCompanyAndStaff() {
    setVariable("公司名称", companyName());
    setVariable("业务员名称", loginStaffName());
}

void Report::setDateRange(const QDate& from, const QDate& to) {
    setVariable("开始日期", "从： " + Clock::dateText(from));
    setVariable("结束日期", "到： " + Clock::dateText(to));
}

void Report::setSingleDay(const QDate& day) {
    setVariable("开始日期", Clock::dateText(day));
    setVariable("结束日期", QString());
}

void Report::setAllDates() {
    setVariable("开始日期", "全部日期");
    setVariable("结束日期", QString());
}

Report Report::listing(const QString& templateName, const ReportDataset& rows, bool allDates,
                       const QDate& from, const QDate& to) {
    Report report(templateName);
    report.setCompanyAndStaff();
    if (allDates)
        report.setAllDates();
    else
        report.setDateRange(from, to);
    report.setDataset("frxDBDataset1", rows);
    return report;
}

void Report::setGoodsCaptions() {
    static const struct {
        const char* var;
        const char* key;
        const char* def;
    } captions[] = {{"商品名称", "mingcheng", "商品名称"},
                    {"条形码", "tiaoxingma", "条形码"},
                    {"型号", "xinghao", "商品型号"},
                    {"规格", "guige", "商品规格"},
                    {"自编号", "zbianhao", "自编号"}};
    for (const auto& c : captions)
        setVariable(QString::fromUtf8(c.var),
                    dm ? dm->RzRegIniFile1.readString("sp", c.key, QString::fromUtf8(c.def))
                       : QString::fromUtf8(c.def));
}

void Report::setAmountInWords(Currency amount) {
    setVariable("兑付金额大写", Tdm::MoneyToChinese(amount));
}

// ---------------------------------------------------------------- templates

namespace {
const QRegularExpression::PatternOptions RxOpts =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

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

QString decodeEntities(QString s) {
    if (!s.contains('&')) return s;
    s.replace("&nbsp;", " ")
        .replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&#39;", "'");
    s.replace("&amp;", "&");
    return s;
}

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
        if (dot > 0) {
            p.dataset = name.left(dot);
            name = name.mid(dot + 1);
        }
        if (p.kind == Piece::Count && !name.isEmpty() && p.dataset.isEmpty()) {
            p.dataset = name; // "count ds"
            name.clear();
        }
        if (p.kind == Piece::Profit && !name.isEmpty() && p.dataset.isEmpty()) {
            p.dataset = name;
            name.clear();
        }
        p.text = name;
        if (band && p.dataset.isEmpty()) p.bandField = band->fieldIndex(name);
        out << p;
    }
    literal(text.mid(pos));
    return out;
}

QString plainValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(v.toDouble(), 'f', 4);
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.')) s.chop(1);
        return s == "-0" ? "0" : s;
    }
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

// An amount or quantity rather than a text (a code made of digits stays a text).
bool isFigure(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int ||
           t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong ||
           v.userType() == qMetaTypeId<Currency>();
}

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
    return QImage(QFileInfo(s).isAbsolute() ? s : App::path(s));
}

QString format(const QVariant& v, const Piece& p) {
    if (p.filter.isEmpty() || p.filter == "raw") return plainValue(v);
    if (v.isNull() || plainValue(v).trimmed().isEmpty()) return {};
    if (p.filter == "money")
        return Currency::fromDouble(number(v)).toString(p.arg >= 0 ? qBound(0, p.arg, 4) : 2);
    if (p.filter == "number" || p.filter == "fixed") {
        if (p.arg >= 0) return QString::number(number(v), 'f', qBound(0, p.arg, 6));
        return plainValue(number(v));
    }
    if (p.filter == "date") return plainValue(v).left(10);
    if (p.filter == "capitals") return Tdm::MoneyToChinese(Currency::fromDouble(number(v)));
    return plainValue(v);
}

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
};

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
            if (c.band && p.bandField >= 0) return c.band->value(c.row, p.bandField);
            if (c.report->hasVariable(p.text)) return c.report->variable(p.text);
            const ReportDataset* ds = datasetWith(*c.report, p.text);
            return ds ? ds->value(0, p.text) : QVariant();
        }
        const ReportDataset* ds = c.report->dataset(p.dataset);
        if (!ds) return {};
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
        if (!ds) return p.kind == Piece::Count ? QVariant(0) : QVariant(0.0);
        const bool scoped = ds == c.band && c.scope;
        const int n = scoped ? int(c.scope->size()) : ds->rowCount();
        if (p.kind == Piece::Count) return n;
        Currency total;
        if (p.kind == Piece::Sum) {
            const int f = ds->fieldIndex(p.text);
            for (int i = 0; i < n; ++i)
                total += Currency::fromDouble(number(ds->value(scoped ? (*c.scope)[i] : i, f)));
        } else {
            const int a = ds->fieldIndex("xjjine"), cost = ds->fieldIndex("avgprice"),
                      q = ds->fieldIndex("shuliang");
            for (int i = 0; i < n; ++i) {
                const int r = scoped ? (*c.scope)[i] : i;
                total += GrossProfit::value(ds->value(r, a), ds->value(r, cost), ds->value(r, q));
            }
        }
        return total.toDouble();
    }
    }
    return {};
}

QString expand(const Compiled& pieces, const Context& c, bool html) {
    QString out;
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Literal) {
            out += p.text;
            continue;
        }
        const QVariant v = evaluate(p, c);
        if (p.filter == "image") {
            if (html && c.imageUrl) out += c.imageUrl(imageOf(v));
            continue;
        }
        const QString s = format(v, p);
        out += html && p.filter != "raw" ? s.toHtmlEscaped() : s;
    }
    return out;
}

// ---------------------------------------------------------------- parsed template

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
    QVector<Segment> segments;
};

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

QString cjkFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* f : {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"})
            if (families.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
        return QString();
    }();
    return family;
}

Qt::Alignment alignOf(const QString& a, Qt::Alignment def) {
    const QString s = a.toLower();
    if (s == "right") return Qt::AlignRight;
    if (s == "center" || s == "centre") return Qt::AlignHCenter;
    if (s == "left") return Qt::AlignLeft;
    return def;
}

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
        cell.bold = th || inner.contains(boldRx) || attrs.value("style").contains("bold");
        inner.replace(brRx, "\n");
        inner.remove(tagRx);
        inner = inner.trimmed();
        cell.image = imageRx.match(inner).hasMatch();
        cell.content = compile(inner, ds, true);
        cell.colspan = qMax(1, attrs.value("colspan", "1").toInt());
        cell.align = alignOf(attrs.value("align"), th ? Qt::AlignHCenter : Qt::AlignLeft);
        row << cell;
    }
    return row;
}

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
    b.border = attrs.value("border", "1") != "0";
    if (attrs.contains("width")) {
        const double w = widthOf(attrs.value("width"), bodyMm);
        if (w > 0) b.widthFraction = qMin(1.0, w);
    }
    const ReportDataset* ds = report.dataset(b.dataset);

    QString body = inner;
    const QString head = takeElement(body, "thead");
    const QString foot = takeElement(body, "tfoot");
    QVector<QStringList> firstRowWidths;
    auto rowsOf = [&](const QString& html, QVector<Row>* plain, QVector<Row>* group, QVector<Row>* subtotal) {
        auto it = trRx.globalMatch(html);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString cls = attributes(m.captured(1)).value("class").toLower();
            Row row = parseRow(m.captured(2), ds);
            if (row.isEmpty()) continue;
            QStringList widths;
            auto ci = cellRx.globalMatch(m.captured(2));
            while (ci.hasNext()) {
                const auto a = attributes(ci.next().captured(2));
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
    for (const QStringList& w : firstRowWidths) {
        if (w.size() != cols || w.contains("span")) continue;
        for (int i = 0; i < cols; ++i)
            b.widths[i] = widthOf(w[i], bodyMm * b.widthFraction);
        break;
    }
    double given = 0;
    int open = 0;
    for (double w : b.widths)
        w > 0 ? given += w : ++open;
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
        text.remove(rm.capturedStart(), rm.capturedLength());
    }
    text.remove(QRegularExpression("</report\\s*>", QRegularExpression::CaseInsensitiveOption));
    text.remove(QRegularExpression("<!--.*?-->", RxOpts));
    p.style = takeElement(text, "style");
    p.header = takeElement(text, "pageheader");
    p.footer = takeElement(text, "pagefooter");

    QSizeF paper = p.pageSize.size(QPageSize::Millimeter);
    if (p.orientation == QPageLayout::Landscape) paper.transpose();
    const double bodyMm = paper.width() - p.margins.left() - p.margins.right();

    static const QRegularExpression bandRx(
        R"(<table\b([^>]*\brows\s*=[^>]*)>(.*?)</table\s*>|<chart\b([^>]*)>\s*(?:</chart\s*>)?)", RxOpts);
    int pos = 0;
    auto html = [&](const QString& s) {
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
    return p;
}

// ---------------------------------------------------------------- layout

// The found text's mark on a page.
const QColor HighlightColour(255, 221, 0);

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

// The rows of a table band below its head, in print order: the rows of each
// group together (groups in the order they first appear) between their group
// head and sub-total rows, then the totals. `c` follows the current row.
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
    c.scope = nullptr;
    c.row = ds->rowCount() - 1;
    for (const Row& r : b.foot)
        f(r);
}

// The values of a report filled into HTML text; pictures are handed to `imageUrl` for their address.
QString fillHtml(const Report& report, const QString& html, int page, int pages,
                 const std::function<QString(const QImage&)>& imageUrl) {
    Context c;
    c.report = &report;
    c.page = page;
    c.pages = pages;
    c.imageUrl = imageUrl;
    return expand(compile(html, nullptr, false), c, true);
}

// A chart of a dataset drawn into a picture of `px` pixels; null without its dataset.
QImage chartImage(const Report& report, const ChartSpec& spec, const QSize& px, const QFont& font,
                  const QFont& titleFont) {
    const ReportDataset* ds = report.dataset(spec.dataset);
    if (!ds) return {};
    const int lf = ds->fieldIndex(spec.label), vf = ds->fieldIndex(spec.value);
    auto* chart = new QChart;
    chart->setTitle(spec.title);
    chart->legend()->setVisible(spec.type == "pie");
    chart->setAnimationOptions(QChart::NoAnimation);
    QStringList labels;
    if (spec.type == "pie") {
        auto* series = new QPieSeries;
        for (int r = 0; r < ds->rowCount(); ++r)
            series->append(plainValue(ds->value(r, lf)), number(ds->value(r, vf)));
        chart->addSeries(series);
    } else {
        QAbstractSeries* series;
        double lo = 0, hi = 0;
        if (spec.type == "line") {
            auto* s = new QLineSeries;
            for (int r = 0; r < ds->rowCount(); ++r)
                s->append(r, number(ds->value(r, vf)));
            series = s;
        } else {
            auto* set = new QBarSet(spec.value);
            for (int r = 0; r < ds->rowCount(); ++r)
                *set << number(ds->value(r, vf));
            auto* s = new QBarSeries;
            s->append(set);
            series = s;
        }
        for (int r = 0; r < ds->rowCount(); ++r) {
            labels << plainValue(ds->value(r, lf));
            lo = qMin(lo, number(ds->value(r, vf)));
            hi = qMax(hi, number(ds->value(r, vf)));
        }
        chart->addSeries(series);
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        auto* y = new QValueAxis;
        y->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    QFont f = font;
    f.setPointSizeF(8);
    chart->setTitleFont(titleFont);
    for (QAbstractAxis* a : chart->axes())
        a->setLabelsFont(f);
    QChartView view(chart);
    view.resize(px);
    QImage img(px, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter ip(&img);
    view.render(&ip);
    return img;
}

// Where `text` stands in a laid-out document, in the document's coordinates.
QList<QRectF> findInDoc(const QTextDocument& doc, const QString& text) {
    QList<QRectF> out;
    QTextCursor cur = doc.find(text, 0);
    while (!cur.isNull()) {
        const QTextBlock block = doc.findBlock(cur.selectionStart());
        const QTextLayout* tl = block.layout();
        const int from = cur.selectionStart() - block.position(), to = cur.selectionEnd() - block.position();
        const QTextLine line = tl ? tl->lineForTextPosition(from) : QTextLine();
        if (line.isValid()) {
            // The layout's own box, placed where the document put the block (inside table cells too).
            const QRectF blockRect = doc.documentLayout()->blockBoundingRect(block);
            const QPointF origin = blockRect.topLeft() - tl->boundingRect().topLeft();
            const double x1 = line.cursorToX(from);
            const double x2 = to <= line.textStart() + line.textLength() ? line.cursorToX(to)
                                                                         : line.x() + line.naturalTextWidth();
            out << QRectF(origin.x() + x1, origin.y() + line.y(), qMax(1.0, x2 - x1), line.height());
        }
        cur = doc.find(text, cur);
    }
    return out;
}

class Layout {
  public:
    Layout(const Report& report, const Parsed& parsed, QPaintDevice* device, const QSizeF& body)
        : m_report(report), m_parsed(parsed), m_device(device) {
        const QString family = parsed.fontFamily.isEmpty() ? cjkFamily() : parsed.fontFamily;
        if (!family.isEmpty()) m_font.setFamily(family);
        m_font.setPointSizeF(parsed.fontPt);
        m_bold = m_font;
        m_bold.setBold(true);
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

    void paint(QPagedPaintDevice* device, const ReportHit* highlight) {
        QPainter p(device);
        for (int i = 0; i < pageCount(); ++i) {
            if (i > 0) device->newPage();
            paintPage(p, i, highlight);
        }
    }

    void paintPage(QPainter& p, int i, const ReportHit* highlight) {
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
    double mm(double v) const { return v * m_device->logicalDpiY() / 25.4; }

    void newPage() {
        m_pages.emplace_back();
        m_y = m_top;
    }
    QVector<Op>& page() { return m_pages.back(); }

    QRectF footerRect(const QTextDocument& doc) const {
        return QRectF(0, m_pageHeight - doc.size().height(), m_width, doc.size().height());
    }

    std::unique_ptr<QTextDocument> makeDoc(const QString& html, int pageNo, int pages) {
        auto doc = std::make_unique<QTextDocument>();
        QTextDocument* d = doc.get();
        int n = 0;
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
        d->setBaseUrl(QUrl::fromLocalFile(App::home() + "/"));
        if (!m_parsed.style.isEmpty()) d->setDefaultStyleSheet(m_parsed.style);
        d->setHtml(text);
        d->setTextWidth(m_width);
        return doc;
    }

    void drawDoc(QPainter& p, QTextDocument& doc, const QRectF& rect, double docTop) {
        p.save();
        p.translate(rect.left(), rect.top() - docTop);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        ctx.clip = QRectF(0, docTop, rect.width(), rect.height());
        p.setClipRect(ctx.clip);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
    }

    void placeHtml(const QString& html) {
        auto doc = makeDoc(html, 0, 0);
        const double h = doc->size().height();
        const double body = m_bottom - m_top;
        const int index = int(m_docs.size());
        if (h <= body) {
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
                w += b.widths[col + k] * tableWidth;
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
                QVector<Op> copy = h.first;
                emitRow(copy, m_y);
                m_y += h.second;
            }
        };
        bool headPlaced = false;
        auto place = [&](const Row& r) {
            const double h = layoutRow(b, r, c, ops);
            if (m_y + h > m_bottom && m_y > m_top + (headPlaced ? headHeight : 0) + 0.5) {
                newPage();
                headPlaced = false;
            }
            if (!headPlaced) {
                if (m_y + headHeight + h > m_bottom && m_y > m_top) newPage();
                placeHead();
                headPlaced = true;
            }
            emitRow(ops, m_y);
            m_y += h;
        };

        eachRow(b, c, place);
        if (!headPlaced) place(Row());
    }

    void placeChart(const ChartSpec& spec) {
        if (!m_report.dataset(spec.dataset)) return;
        const double h = mm(spec.heightMm);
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
    std::vector<QVector<Op>> m_pages;
    std::vector<std::unique_ptr<QTextDocument>> m_docs;
};

// Qt writes a PDF's text layer with the lowest code point of each glyph, and the
// CJK fonts share the glyphs of the radicals (U+2E80..U+2FDF) with the
// ideographs: "页" would copy and search as "⻚". Maps each radical to the
// ideograph of the same glyph in the report font.
const QHash<char16_t, char16_t>& radicalFixes(const QFont& font) {
    static QHash<QString, QHash<char16_t, char16_t>> cache;
    auto it = cache.find(font.family());
    if (it != cache.end()) return *it;
    QHash<char16_t, char16_t> fixes;
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) {
        auto glyphsOf = [&](char16_t from, char16_t to) {
            QString chars;
            for (char16_t c = from; c <= to; ++c)
                chars += QChar(c);
            return raw.glyphIndexesForString(chars);
        };
        QHash<quint32, char16_t> ideograph;
        for (auto range : {std::pair<char16_t, char16_t>{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}}) {
            const QList<quint32> glyphs = glyphsOf(range.first, range.second);
            for (int i = 0; i < glyphs.size(); ++i)
                if (glyphs[i] && !ideograph.contains(glyphs[i]))
                    ideograph.insert(glyphs[i], char16_t(range.first + i));
        }
        const QList<quint32> radicals = glyphsOf(0x2E80, 0x2FDF);
        for (int i = 0; i < radicals.size(); ++i)
            if (radicals[i] && ideograph.contains(radicals[i]))
                fixes.insert(char16_t(0x2E80 + i), ideograph.value(radicals[i]));
    }
    return *cache.insert(font.family(), fixes);
}

// Rewrites the radicals in the ToUnicode maps of a PDF; each is four hex digits
// replaced by four, so no offset of the file moves.
void fixTextLayer(QByteArray& pdf, const QFont& font) {
    const QHash<char16_t, char16_t>& fixes = radicalFixes(font);
    if (fixes.isEmpty()) return;
    qsizetype pos = 0;
    while ((pos = pdf.indexOf("begincmap", pos)) >= 0) {
        const qsizetype end = pdf.indexOf("endcmap", pos);
        if (end < 0) break;
        for (qsizetype i = pos; i + 5 < end; ++i) {
            if (pdf[i] != '<' || pdf[i + 5] != '>') continue;
            bool ok = false;
            const uint code = pdf.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok || code < 0x2E80 || code > 0x2FDF) continue;
            const char16_t to = fixes.value(char16_t(code), 0);
            if (!to) continue;
            pdf.replace(i + 1, 4, QByteArray::number(uint(to), 16).toUpper().rightJustified(4, '0'));
        }
        pos = end;
    }
}

QFont reportFont() {
    QFont font;
    if (!cjkFamily().isEmpty()) font.setFamily(cjkFamily());
    return font;
}

QString escapedCaption(const QString& s) {
    QString e = s.toHtmlEscaped();
    return e.replace("{{", "{ {");
}

// A cell of a band filled in for the flow. A cell that is one placeholder of a
// figure keeps the figure, as printed, as a number too.
ReportFlow::Cell flowCell(const Cell& cell, const Context& c,
                          const std::function<QString(const QImage&)>& imageUrl) {
    ReportFlow::Cell out;
    out.span = cell.colspan;
    out.bold = cell.bold;
    out.align = cell.align;
    if (cell.image) {
        out.image = imageUrl(imageOf(evaluate(cell.content.first(), c)));
        return out;
    }
    out.text = expand(cell.content, c, false);
    const Piece* only = nullptr;
    for (const Piece& p : cell.content) {
        if (p.kind == Piece::Literal && p.text.trimmed().isEmpty()) continue;
        if (p.kind == Piece::Literal || only) return out;
        only = &p;
    }
    if (!only || out.text.trimmed().isEmpty()) return out;
    const QString& f = only->filter;
    if (!f.isEmpty() && f != "money" && f != "number" && f != "fixed") return out;
    bool figure = only->kind != Piece::Value || !f.isEmpty();
    if (!figure) figure = isFigure(evaluate(*only, c));
    bool ok = false;
    const QString text = out.text.trimmed();
    const double value = text.toDouble(&ok);
    if (!figure || !ok) return out;
    out.number = value;
    const qsizetype dot = text.indexOf('.');
    out.decimals = dot < 0 ? 0 : int(text.size() - dot - 1);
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
    eachRow(b, c, add);
    return part;
}
} // namespace

// ---------------------------------------------------------------- the report

void Report::setGrid(const QAbstractItemModel* model, const QList<int>& columns, const QStringList& captions,
                     const QStringList& footers, const QString& title) {
    QStringList fields;
    for (int i = 0; i < columns.size(); ++i)
        fields << QString("c%1").arg(i);
    ReportDataset ds(fields);
    const int rows = model->rowCount();
    QVector<bool> numeric(columns.size(), false);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            row[i] = model->data(model->index(r, columns[i]), Qt::DisplayRole);
            if (r == 0) numeric[i] = isFigure(row[i]);
        }
        ds.appendRow(row);
    }
    setDataset("grid", ds);

    QString t;
    t.reserve(1024 + columns.size() * 96);
    t += "<report paper=\"A4\" orientation=\"";
    t += columns.size() > 7 ? "landscape" : "portrait";
    t += "\" margins=\"12\">\n<pagefooter><p align=\"center\">第 {{page}} 页 / 共 {{pages}} "
         "页</p></pagefooter>\n";
    t += "<h2 align=\"center\">{{公司名称}}</h2>\n";
    if (!title.isEmpty()) t += "<h3 align=\"center\">" + escapedCaption(title) + "</h3>\n";
    t += "<table rows=\"grid\" width=\"100%\" border=\"1\">\n<thead><tr>";
    for (int i = 0; i < columns.size(); ++i)
        t += "<th>" + escapedCaption(captions.value(i)) + "</th>";
    t += "</tr></thead>\n<tr>";
    for (int i = 0; i < columns.size(); ++i)
        t += QString("<td align=\"%1\">{{c%2}}</td>").arg(numeric[i] ? "right" : "left").arg(i);
    t += "</tr>\n";
    bool anyFooter = false;
    for (const QString& f : footers)
        anyFooter = anyFooter || !f.isEmpty();
    if (anyFooter) {
        t += "<tfoot><tr>";
        for (int i = 0; i < columns.size(); ++i)
            t += QString("<td align=\"%1\"><b>%2</b></td>")
                     .arg(numeric[i] ? "right" : "left", escapedCaption(footers.value(i)));
        t += "</tr></tfoot>\n";
    }
    t += "</table>\n</report>\n";
    m_gridTemplate = t;
    if (!hasVariable("公司名称")) setVariable("公司名称", companyName());
}

Report Report::fromGrid(const QAbstractItemModel* model, const QList<int>& columns,
                        const QStringList& captions, const QStringList& footers, const QString& title) {
    Report r;
    r.setGrid(model, columns, captions, footers, title);
    return r;
}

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
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

QPageLayout Report::pageLayout() const {
    const Parsed p = parse(text(), *this);
    return QPageLayout(p.pageSize, p.orientation, p.margins, QPageLayout::Millimeter);
}

void Report::applyPaper(QPagedPaintDevice* device) const {
    device->setPageLayout(pageLayout());
}

int Report::render(QPagedPaintDevice* device) const {
    const ReportPages pages(*this, device);
    pages.paint(device);
    return pages.count();
}

ReportFlow Report::flow() const {
    const Parsed p = parse(text(), *this);
    ReportFlow flow;
    flow.style = p.style;
    flow.font = reportFont();
    if (!p.fontFamily.isEmpty()) flow.font.setFamily(p.fontFamily);
    flow.font.setPointSizeF(p.fontPt);
    flow.title = QFileInfo(templateFile()).completeBaseName();
    int images = 0;
    auto imageUrl = [&](const QImage& img) {
        if (img.isNull()) return QString();
        const QString url = QString("report-image:%1").arg(++images);
        flow.images.insert(url, img);
        return url;
    };
    // Unpaged, the whole report is its one page.
    auto html = [&](const QString& text) {
        if (text.trimmed().isEmpty()) return;
        ReportFlow::Part part;
        part.html = fillHtml(*this, text, 1, 1, imageUrl);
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
            if (!url.isEmpty()) html(QString("<p><img src=\"%1\" width=\"600\"></p>").arg(url));
        } else {
            flow.parts << bandRows(*this, seg.band, imageUrl);
        }
    }
    html(p.footer);
    return flow;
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

void ReportPages::paint(QPagedPaintDevice* device, const ReportHit* highlight) const {
    d->layout.paint(device, highlight);
}

void ReportPages::paintPage(QPainter& painter, int page, const ReportHit* highlight) const {
    d->layout.paintPage(painter, page, highlight);
}

bool Report::exportPdf(const QString& file, QString* error) const {
    // Made in memory and put in place whole, so that a failed write leaves no half file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator("shop");
        applyPaper(&writer);
        render(&writer);
    }
    QByteArray pdf = buffer.data();
    fixTextLayer(pdf, reportFont());
    QSaveFile out(file);
    if (pdf.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
        if (error) *error = "不能写入文件 " + QDir::toNativeSeparators(file);
        return false;
    }
    return true;
}

int Report::preview(QWidget* parent) {
    return Windows::showModal<TReportPreview>(ReportPreview, parent,
                                              [this](TReportPreview* w) { w->setReport(this); });
}

int Report::design(QWidget* parent) {
    // The designer previews its text through this report; the caller's text comes back afterwards.
    const QString kept = m_text;
    const int result = Windows::showModal<TReportDesigner>(
        ReportDesigner, parent, [this](TReportDesigner* w) { w->setReport(this); });
    m_text = kept;
    return result;
}
