#pragma once
// Printouts. A report is a template file in "report/" of the program folder
// (HTML with our placeholders, see README "Report templates"), named report
// variables and named datasets. It is laid out into pages for the preview,
// the printer or a PDF file, independent of any window: document windows,
// report windows and the data grid all print through it.

#include <QDate>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPageRanges>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class Currency;
class QAbstractItemModel;
class QPagedPaintDevice;
class QPaintDevice;
class QPrinter;
class QPainter;
class QSqlQuery;
class QWidget;
struct ReportFlow;

// The rows a template prints: field names and values, copied out of a query
// or a model so that the report does not depend on the window that made it.
class ReportDataset {
  public:
    ReportDataset() = default;
    explicit ReportDataset(const QStringList& fields);
    // The rows of an executed query, from its first row.
    static ReportDataset fromQuery(QSqlQuery& query);
    // The rows of a model. Field names: those given, else the record of an SQL
    // model, else the header texts.
    static ReportDataset fromModel(const QAbstractItemModel* model, const QStringList& fieldNames = {});

    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // without regard to case; -1 when absent
    int rowCount() const { return int(m_rows.size()); }
    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& name) const { return value(row, fieldIndex(name)); }
    void appendRow(const QVector<QVariant>& row);
    // Adds (or replaces) a field computed from each row.
    void setComputedField(const QString& name,
                          const std::function<QVariant(const ReportDataset&, int row)>& f);
    // Whether the rows could not be read at one moment because other PCs kept
    // changing the data: the printout then says so below them.
    void setChangedWhileRead(bool changed) { m_changedWhileRead = changed; }
    bool changedWhileRead() const { return m_changedWhileRead; }

  private:
    void index();
    bool m_changedWhileRead = false;
    QStringList m_fields;
    QHash<QString, int> m_index;
    QVector<QVector<QVariant>> m_rows;
};

// Gross profit of a sales line: the amount less the average cost the sale copied
// into the line times the quantity.
namespace GrossProfit {
// The line's own figure: null when the line carries no cost (it shows none).
QVariant line(const QVariant& xjjine, const QVariant& avgprice, const QVariant& shuliang);
// The figure that sums use, as the line shows it at `places`: a missing cost counts as 0.
Currency value(const QVariant& xjjine, const QVariant& avgprice, const QVariant& shuliang, int places = 4);
} // namespace GrossProfit

// Adds a bar's label to the labels of a chart: the parts that are not empty,
// joined by a space (goods by name, model and colour). An empty or repeated
// label gets trailing spaces, since a category axis keeps each label once.
void addChartLabel(QStringList& labels, const QStringList& parts);

class Report {
  public:
    // The template's name as the windows give it ("report\\进货单.fr3", "进货单"
    // or "report/进货单.html" alike); empty for a report laid out from a grid.
    explicit Report(const QString& templateName = {});

    static QString templatePath(const QString& templateName);
    QString templateName() const { return m_name; }
    QString templateFile() const;
    bool templateExists() const;

    void setVariable(const QString& name, const QVariant& value) { m_vars.insert(name, value); }
    QVariant variable(const QString& name) const { return m_vars.value(name); }
    bool hasVariable(const QString& name) const { return m_vars.contains(name); }
    void setDataset(const QString& name, const ReportDataset& rows);
    const ReportDataset* dataset(const QString& name) const;
    QStringList datasetNames() const { return m_datasetOrder; }

    // The shared report variables, taken when the print starts.
    void setCompanyAndStaff();                             // "公司名称" and "业务员名称"
    void setDateRange(const QDate& from, const QDate& to); // "从： from", "到： to"
    void setSingleDay(const QDate& day);                   // the date alone, no end
    void setAllDates();                                    // "全部日期", no end
    // A document list's printout: company and staff, the date range (or
    // 全部日期 when `allDates`) and the rows as "frxDBDataset1".
    static Report listing(const QString& templateName, const ReportDataset& rows, bool allDates,
                          const QDate& from, const QDate& to);
    void setGoodsCaptions(); // "商品名称", "条形码", "型号", "规格", "自编号" from [sp]
    void setAmountInWords(Currency amount); // "兑付金额大写"
    static QString companyName();
    static QString loginStaffName();

    // The grid a window shows: what prints when the template file is missing,
    // its visible columns under their captions (and the footer texts below).
    void setGrid(const QAbstractItemModel* model, const QList<int>& columns, const QStringList& captions,
                 const QStringList& footers = {}, const QString& title = {});
    // A report of a grid alone, with no template.
    static Report fromGrid(const QAbstractItemModel* model, const QList<int>& columns,
                           const QStringList& captions, const QStringList& footers = {},
                           const QString& title = {});

    // The text laid out: the designer's text when set, else the template file,
    // else the grid layout, else a plain layout of every dataset.
    QString text() const;
    void setText(const QString& text) { m_text = text; }
    // What the printout is called, for the preview's title and a spreadsheet's
    // sheet: the template's `title` (placeholders filled), else its heading
    // (<h3>), else the template's name.
    QString title() const;
    // Writes the template file; false with the reason in *error.
    bool saveTemplate(const QString& text, QString* error = nullptr) const;

    // Paper size, orientation and margins of the template.
    QPageLayout pageLayout() const;
    void applyPaper(QPagedPaintDevice* device) const;
    // Lays out and paints every page on the device as it is set up; returns
    // the number of pages.
    int render(QPagedPaintDevice* device) const;
    bool exportPdf(const QString& file, QString* error = nullptr) const;
    // Prints as the print dialog left the printer: every page or the range
    // chosen, on the printer's paper, into its PDF file when it prints to one
    // (written as exportPdf writes: Qt's own PDF printer would put look-alike
    // radicals in the text layer, "⽇期" for 日期). The data alone: what the
    // preview marks on the screen never prints. False with the reason in
    // *error, such as a range past the last page.
    bool print(QPrinter* printer, QString* error = nullptr) const;
    // The printer draws the pages of a preview on the screen, not on paper or into a file.
    static bool drawsPreview(const QPrinter* printer);

    // The files a report is written to besides the printer; the preview and
    // the list windows offer them alike.
    enum class Format { Pdf, Xlsx, Odt, Png, Jpg };
    // One sheet, a row for each line of the report (bands, their header and
    // totals, the text between them); amounts stay numbers.
    bool exportXlsx(const QString& file, QString* error = nullptr) const;
    // A word-processor file (OpenDocument text) of the same unpaged flow.
    bool exportOdt(const QString& file, QString* error = nullptr) const;
    // One picture a page, the page's full size at `dpi`; PNG unless the name
    // ends in .jpg/.jpeg. A report of several pages writes "name_1.png",
    // "name_2.png", ...; the names written go to *written.
    bool exportImages(const QString& file, int dpi, QStringList* written = nullptr,
                      QString* error = nullptr) const;
    // Writes by the format; pictures at `dpi`.
    bool exportTo(const QString& file, Format format, int dpi = 150, QString* error = nullptr) const;
    // Asks for the file name (the format's extension added when missing) and,
    // for pictures, the resolution; writes the file and tells a failure.
    // False when the user cancelled or the file could not be written.
    bool exportAsked(Format format) const;
    // The unpaged flow the spreadsheet and word-processor files are made of.
    ReportFlow flow() const;

    // The preview window (print, page set-up, PDF); its result.
    int preview(QWidget* parent = nullptr);
    // The designer window ("打印设计") on the template.
    int design(QWidget* parent = nullptr);

  private:
    QString m_name;
    QString m_text;
    QHash<QString, QVariant> m_vars;
    QHash<QString, ReportDataset> m_datasets;
    QStringList m_datasetOrder;
    QString m_gridTemplate;
};

// Where a searched text stands on the laid-out pages.
struct ReportHit {
    int page = -1; // from 0
    QRectF rect;   // device units, within the page's printable area
};

// A report laid out into pages for one device: painted, searched, or painted
// page by page into pictures. The same layout as Report::render.
class ReportPages {
  public:
    // On the device's printable area as it is set up.
    ReportPages(const Report& report, QPagedPaintDevice* device);
    // On a printable area of `body` device units, measured at the resolution of `metrics`.
    ReportPages(const Report& report, QPaintDevice* metrics, const QSizeF& body);
    ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    int count() const;
    // Every place of `text` (without regard to case), page by page, top to bottom.
    QList<ReportHit> find(const QString& text) const;
    // Every page, or those of `pages` (from 1), a new page of the device for
    // each; `highlight` marked in yellow. Returns the number of pages painted.
    int paint(QPagedPaintDevice* device, const ReportHit* highlight = nullptr,
              const QPageRanges& pages = {}) const;
    // One page, the painter's origin at the printable area's corner.
    void paintPage(QPainter& painter, int page, const ReportHit* highlight = nullptr) const;

  private:
    struct Data;
    std::unique_ptr<Data> d;
};
