#pragma once
// The forward-only wizard of the workbook imports: page 1 picks the .xls file,
// page 2 previews its first sheet, page 3 maps each sheet column to a field in
// the grid `VE`, page 4 imports with a progress bar and shows the rows written.
// Every page has "退出". An heir names its fields and captions and turns one
// sheet row into the values of one new record; the whole import runs in one
// transaction, so a bad row stops it before anything is written. A mapped
// cell holding an error (#DIV/0!, #NUM!, ...) is such a bad row: its caption
// + "是错误值" + the error.
// A row whose name and identifying field (a card number, a barcode) are empty,
// and whose other mapped cells hold nothing typed (empty, or formula results:
// a formula copied down past the data), holds no record and is passed over.

#include "core/data/currency.h"
#include "core/platform/workbook.h"
#include "core/ui/workwindow.h"

#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// A sheet row that cannot be imported; the text says why.
struct ImportRowError : std::runtime_error {
    explicit ImportRowError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

class ImportWizard : public WorkWindow {
    Q_OBJECT
  public:
    explicit ImportWizard(QWidget* parent = nullptr);

    QStringList FieldNames;     // the fields offered, in their order
    QStringList FieldCaptions;  // their captions, in the same order
    QStringList ColumnTitles;   // one per sheet column
    QStringList ChosenCaptions; // the caption chosen for each sheet column ("" for none)
    bool PageMoveAllowed = false;

    QStackedWidget* RzPageControl1;
    QLineEdit* RzButtonEdit1; // the file
    QPushButton* RzBitBtn8;   // 下一步 of page 1
    QPushButton* RzBitBtn1;   // 下一步 of page 2
    QPushButton* RzBitBtn2;   // 下一步 of page 3
    QPushButton* RzBitBtn7;   // 导入
    QTableWidget* Preview;    // page 2
    QTableWidget* VE;         // page 3: sheet column -> field caption
    QProgressBar* RzProgressBar1;
    QTableWidget* Added; // page 4: the rows written

    // The sheet column mapped to the field entry `field` (an index of
    // FieldNames), -1 when none.
    int FieldColumn(int field) const;
    int FieldColumn(const QString& name) const { return FieldColumn(int(FieldNames.indexOf(name))); }
    // The cell of a sheet row in the column mapped to that field, "" when unmapped.
    QString MappedCell(const QStringList& row, const QString& field) const;
    // The text of the mapped cell as it is stored, "" when unmapped; one longer
    // than its column holds stops the import at its row: the field's caption +
    // "不能超过N个字符".
    QString TextCell(const QStringList& row, const QString& field) const;
    // The number in the mapped cell: 0 for an empty or unmapped cell. A number
    // cell, typed or worked out, is taken at the rule's decimals, rounded half
    // away from zero from the 15 significant digits the sheet shows; a text
    // cell goes by the rule of typed numbers. Any other cell that is not such a
    // number ("1,000", "1e3", full-width digits, inf, a number cell holding no
    // finite number) stops the import at its row: the field's caption +
    // "不是正确的数字" (NumberCell) or "不是正确的金额" (MoneyCell); a negative one
    // where the rule takes none: the caption + "不能为负数"; a formula saved
    // with an empty text for its result: the caption + "没有计算结果，…".
    double NumberCell(const QStringList& row, const QString& field, NumberRule rule = MeasureRule) const;
    Currency MoneyCell(const QStringList& row, const QString& field, NumberRule rule = MeasureRule) const;
    QString CaptionOf(const QString& field) const;
    int CurrentPage() const;

  public slots:
    void RzButtonEdit1ButtonClick();
    void RzBitBtn8Click();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void RzBitBtn7Click();
    void RzBitBtn3Click(); // every 退出

  protected:
    // Builds FieldNames and FieldCaptions from the caption section of
    // data/sys.ini; `identifier` names a record besides its name (mingcheng).
    void SetFields(const QStringList& names, const QString& captionSection, const QString& identifier);
    // The titles of the sheet's columns, from its first row.
    virtual QStringList TitlesOf(const Workbook::Sheet& sheet) const = 0;
    // Fills the page-2 preview from the sheet: its first PreviewRowsOf rows.
    virtual void ShowPreview(const Workbook::Sheet& sheet) = 0;
    static constexpr int PreviewRows = 300;
    static int PreviewRowsOf(const Workbook::Sheet& sheet) {
        return std::min(int(sheet.rows.size()), PreviewRows);
    }
    // The table the records go to and the values of the record made from one
    // sheet row (the heir draws codes and defaults); throws ImportRowError.
    virtual QString TargetTable() const = 0;
    virtual QVariantMap RecordOf(const QStringList& row) = 0;
    // Called once before the first row, inside the transaction.
    virtual void BeforeImport() {}

    Workbook::Sheet m_sheet;

  private:
    Currency checkedNumber(const QStringList& row, const QString& field, NumberRule rule,
                           const QString& refusal) const;
    // Whether the sheet row holds a record (above).
    bool holdsRecord(int sheetRow) const;
    void refuseErrorCells(int sheetRow) const;
    void moveTo(int page);
    bool import();
    QList<int> m_chosenFields; // the field entry chosen for each sheet column, -1 for none
    QString m_captionSection;  // of data/sys.ini, for the captions of the rows written
    QString m_identifier;      // the field naming a record besides its name
    int m_sheetRow = -1;       // the sheet row being imported
    int m_passedOver = 0;      // rows of the last import that held no record
    QLabel* m_previewNote;     // page 2: that only the first rows are shown
};
