/*
 * Fills a report's shared variables (company, staff, dates, goods captions, amount in words),
 * keeps its named datasets in the order they were first set, builds a fallback layout from a
 * model's columns, and opens the preview and designer windows on the report. The setters only
 * store values in the report's maps; nothing is laid out here. setGrid copies the model's display
 * values into a dataset named "grid" and writes an HTML template around it, so the report no
 * longer needs the model afterwards. Company and staff names come back empty when there is no data
 * module.
 */
#include "core/report/report.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/data/notice.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportpreview.h"
#include "core/report/reporttemplate.h"

#include <QAbstractItemModel>
#include <QWidget>

using namespace ReportTemplate;

// ---------------------------------------------------------------- report variables

Report::Report(const QString& templateName) : m_name(templateName) {}

void Report::setDataset(const QString& name, const ReportDataset& rows) {
    // A name's place is recorded only the first time it is set, so replacing a dataset keeps its
    // original position in datasetNames.
    if (!m_datasets.contains(name)) m_datasetOrder << name;
    m_datasets.insert(name, rows);
}

const ReportDataset* Report::dataset(const QString& name) const {
    // An exact name wins; otherwise the first case-insensitive match in hash order is returned.
    // The pointer refers into the map, so a later setDataset may invalidate it.
    auto it = m_datasets.constFind(name);
    if (it != m_datasets.constEnd()) return &it.value();
    for (auto i = m_datasets.constBegin(); i != m_datasets.constEnd(); ++i)
        if (i.key().compare(name, Qt::CaseInsensitive) == 0) return &i.value();
    return nullptr;
}

QString Report::companyName() {
    if (!dm) return {};
    const auto& rows = dm->qrycompany.rows();
    // The first row's userunitname; an empty company query gives an empty name.
    return rows.isEmpty() ? QString() : rows.first().value("userunitname").toString();
}

QString Report::loginStaffName() {
    if (!dm || dm->LoginStaffCode.isEmpty()) return {};
    return CodeNames::of("yewuyuan", dm->LoginStaffCode);
}

void Report::setCompanyAndStaff() {
    setVariable("公司名称", companyName());
    setVariable("业务员名称", loginStaffName());
}

void Report::setDateRange(const QDate& from, const QDate& to) {
    // The prefixes are part of the values, so templates print them as they are.
    setVariable("开始日期", "从： " + Clock::dateText(from));
    setVariable("结束日期", "到： " + Clock::dateText(to));
}

void Report::setSingleDay(const QDate& day) {
    setVariable("开始日期", Clock::dateText(day));
    // The end date is cleared rather than left alone, so a range set earlier on this report does
    // not remain.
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
    // The dataset name that list templates refer to.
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
    // Each caption is read from the [sp] settings section under its key, with the default as
    // fallback; without a data module the defaults are used, e.g. 型号 prints as 商品型号.
    for (const auto& c : captions)
        setVariable(QString::fromUtf8(c.var),
                    dm ? dm->RzRegIniFile1.readString("sp", c.key, QString::fromUtf8(c.def))
                       : QString::fromUtf8(c.def));
}

void Report::setAmountInWords(Currency amount) {
    setVariable("兑付金额大写", Tdm::MoneyToChinese(amount));
}

// ---------------------------------------------------------------- the report

void Report::setGrid(const QAbstractItemModel* model, const QList<int>& columns, const QStringList& captions,
                     const QStringList& footers, const QString& title) {
    QStringList fields;
    // Fields are named by position (c0, c1, ...), matching the {{cN}} placeholders written below.
    for (int i = 0; i < columns.size(); ++i)
        fields << QString("c%1").arg(i);
    ReportDataset ds(fields);
    const int rows = model->rowCount();
    QVector<bool> numeric(columns.size(), false);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            row[i] = model->data(model->index(r, columns[i]), Qt::DisplayRole);
            // Alignment is judged from the first row only: a column whose first value is a figure
            // is right-aligned throughout. With no rows, every column stays left-aligned.
            if (r == 0) numeric[i] = isFigure(row[i]);
        }
        ds.appendRow(row);
    }
    setDataset("grid", ds);

    QString t;
    t.reserve(1024 + columns.size() * 96);
    t += "<report paper=\"A4\" orientation=\"";
    // More than seven columns print landscape: 8 columns gives landscape, 7 gives portrait.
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
    // The footer row is written only when at least one footer text is non-empty; footers beyond
    // the list print as empty cells.
    if (anyFooter) {
        t += "<tfoot><tr>";
        for (int i = 0; i < columns.size(); ++i)
            t += QString("<td align=\"%1\"><b>%2</b></td>")
                     .arg(numeric[i] ? "right" : "left", escapedCaption(footers.value(i)));
        t += "</tr></tfoot>\n";
    }
    t += "</table>\n</report>\n";
    m_gridTemplate = t;
    // A company name already set on the report is kept.
    if (!hasVariable("公司名称")) setVariable("公司名称", companyName());
}

Report Report::fromGrid(const QAbstractItemModel* model, const QList<int>& columns,
                        const QStringList& captions, const QStringList& footers, const QString& title) {
    // A grid report has no template name.
    Report r;
    r.setGrid(model, columns, captions, footers, title);
    return r;
}

int Report::preview(QWidget* parent) {
    // What is printed goes to the print queue under the printing window's
    // title, so that the queue's list says what it was.
    const QString job = parent ? parent->window()->windowTitle() : QString();
    return Notice::showModal<TReportPreview>(ReportPreview, parent,
                                             [this, job](TReportPreview* w) { w->setReport(this, job); });
}

int Report::design(QWidget* parent) {
    // The designer previews its text through this report; the caller's text comes back afterwards.
    const QString kept = m_text;
    const int result = Notice::showModal<TReportDesigner>(ReportDesigner, parent,
                                                          [this](TReportDesigner* w) { w->setReport(this); });
    // The designer may change m_text while it is open, so the caller's text is restored once it
    // closes.
    m_text = kept;
    return result;
}
