/*
 * Runs the four-page import wizard on a QStackedWidget: each 下一步 slot checks its page and then
 * calls moveTo. Page 1 reads the first sheet into m_sheet, page 3 turns the picks in VE into
 * m_chosenFields, and page 4 runs import. The CaptionPicker delegate stores a field index under
 * FieldRole in VE's second column. During import the heir's RecordOf reads cells through
 * MappedCell, TextCell, NumberCell and MoneyCell, which find a field's column in m_chosenFields
 * and throw ImportRowError for a bad cell; import catches it before the commit.
 */
#include "core/ui/importwizard.h"

#include "core/data/captions.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/schema.h"
#include "core/data/systemreason.h"
#include "core/ui/prompt.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// It holds an index into FieldNames, or -1, while the display text is only the caption; the
// required-field and duplicate checks use this index.
constexpr int FieldRole = Qt::UserRole; // the chosen field entry of a VE row

// The value column of VE: a drop-down list of the captions, no typing. The
// first item is empty, for a column left unmapped.
class CaptionPicker : public QStyledItemDelegate {
  public:
    // It keeps a pointer to the wizard's FieldCaptions, so every editor lists the captions
    // SetFields built last; that list must outlive the delegate.
    CaptionPicker(const QStringList* captions, QObject* parent)
        : QStyledItemDelegate(parent), m_captions(captions) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("VEEditor");
        combo->setEditable(false);
        // Item data is the field index: -1 for the empty item and i for caption i, the same values
        // FieldRole holds.
        combo->addItem(QString(), -1);
        for (int i = 0; i < m_captions->size(); ++i)
            combo->addItem(m_captions->at(i), i);
        // A choice is taken at once, as in a pick list.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // createEditor is const but commitData and closeEditor are not; the commit is emitted
            // before the close so that the choice reaches the model.
            auto* self = const_cast<CaptionPicker*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        const QVariant field = index.data(FieldRole);
        // findData gives -1 for an index the list lacks, and max(0, …) then shows the empty item;
        // a cell without FieldRole counts as -1.
        combo->setCurrentIndex(std::max(0, combo->findData(field.isValid() ? field.toInt() : -1)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // Both at once: a change of either reloads the open editor.
        model->setItemData(index,
                           {{Qt::DisplayRole, combo->currentText()}, {FieldRole, combo->currentData()}});
    }

  private:
    const QStringList* m_captions;
};

// Each page gets its own 退出, and every one is connected to RzBitBtn3Click, which rejects the
// window.
QPushButton* exitButton(QWidget* parent, const char* name, ImportWizard* wizard) {
    QPushButton* b = NamedButton(parent, name, "退出");
    QObject::connect(b, &QPushButton::clicked, wizard, &ImportWizard::RzBitBtn3Click);
    return b;
}

// A page: its heading, its content, and a foot row with its buttons on the right.
QWidget* page(QStackedWidget* stack, const QString& heading, QWidget* content, QPushButton* next,
              QPushButton* exit) {
    // Pages are added to the stack in call order, so page n sits at stack index n - 1; a null
    // content leaves only the heading and the foot row.
    auto* p = new QWidget(stack);
    auto* v = new QVBoxLayout(p);
    v->addWidget(new QLabel(heading, p));
    if (content) v->addWidget(content, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(next);
    foot->addWidget(exit);
    v->addLayout(foot);
    stack->addWidget(p);
    return p;
}

QTableWidget* table(QWidget* parent, const char* name) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    // The preview and the rows-written tables are read-only; only VE is edited.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}
} // namespace

ImportWizard::ImportWizard(QWidget* parent) : WorkWindow(parent) {
    resize(640, 440);
    auto* root = new QVBoxLayout(this);
    RzPageControl1 = new QStackedWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    // The four page calls below must stay in this order, because CurrentPage and moveTo map page n
    // to index n - 1.
    root->addWidget(RzPageControl1);

    // Page 1: the file.
    auto* fileRow = new QWidget(this);
    auto* fr = new QHBoxLayout(fileRow);
    RzButtonEdit1 = new QLineEdit(fileRow);
    RzButtonEdit1->setObjectName("RzButtonEdit1");
    QPushButton* browse = NamedButton(fileRow, "RzButtonEdit1Button", "...");
    connect(browse, &QPushButton::clicked, this, &ImportWizard::RzButtonEdit1ButtonClick);
    fr->addWidget(RzButtonEdit1, 1);
    fr->addWidget(browse);
    auto* fileBox = new QWidget(this);
    auto* fb = new QVBoxLayout(fileBox);
    fb->addWidget(new QLabel("选择导入文件路径：", fileBox));
    fb->addWidget(fileRow);
    fb->addStretch();
    RzBitBtn8 = NamedButton(this, "RzBitBtn8", "下一步");
    page(RzPageControl1, "第一步", fileBox, RzBitBtn8, exitButton(this, "RzBitBtn3", this));

    // Page 2: the sheet.
    Preview = table(this, "Preview");
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "下一步");
    auto* previewBox = new QWidget(this);
    auto* pb = new QVBoxLayout(previewBox);
    pb->addWidget(Preview, 1);
    m_previewNote = new QLabel(previewBox);
    m_previewNote->setObjectName("PreviewNote");
    // It is shown only once a sheet longer than PreviewRows has been read.
    m_previewNote->hide();
    pb->addWidget(m_previewNote);
    pb->addWidget(new QLabel("选择下一步导入上表数据", previewBox));
    page(RzPageControl1, "第二步", previewBox, RzBitBtn1, exitButton(this, "RzBitBtn4", this));

    // Page 3: the mapping.
    VE = new QTableWidget(0, 2, this);
    VE->setObjectName("VE");
    VE->setHorizontalHeaderLabels({"导入Excel字段", "对应数据库字段"});
    VE->horizontalHeader()->setStretchLastSection(true);
    VE->verticalHeader()->hide();
    // The key column is made non-editable item by item in RzBitBtn1Click, so only the field column
    // opens an editor, by F2 or double-click.
    VE->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    VE->setItemDelegateForColumn(1, new CaptionPicker(&FieldCaptions, VE));
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "下一步");
    auto* mapBox = new QWidget(this);
    auto* mb = new QVBoxLayout(mapBox);
    mb->addWidget(new QLabel("请选择对应字段：", mapBox));
    mb->addWidget(VE, 1);
    page(RzPageControl1, "第三步", mapBox, RzBitBtn2, exitButton(this, "RzBitBtn5", this));

    // Page 4: the import.
    RzProgressBar1 = new QProgressBar(this);
    RzProgressBar1->setObjectName("RzProgressBar1");
    RzProgressBar1->setValue(0);
    Added = table(this, "Added");
    RzBitBtn7 = NamedButton(this, "RzBitBtn7", "导入");
    auto* importBox = new QWidget(this);
    auto* ib = new QVBoxLayout(importBox);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel("导入进度：", importBox));
    progressRow->addWidget(RzProgressBar1, 1);
    ib->addLayout(progressRow);
    ib->addWidget(Added, 1);
    page(RzPageControl1, "第四步", importBox, RzBitBtn7, exitButton(this, "RzBitBtn6", this));

    connect(RzBitBtn8, &QPushButton::clicked, this, &ImportWizard::RzBitBtn8Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &ImportWizard::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &ImportWizard::RzBitBtn2Click);
    connect(RzBitBtn7, &QPushButton::clicked, this, &ImportWizard::RzBitBtn7Click);
}

void ImportWizard::SetFields(const QStringList& names, const QString& captionSection,
                             const QString& identifier) {
    // Captions fall back to the field name itself, so FieldCaptions always holds one entry per
    // name and both lists share indexes.
    FieldNames = names;
    m_captionSection = captionSection;
    m_identifier = identifier;
    FieldCaptions.clear();
    for (const QString& n : names)
        FieldCaptions << Captions::read(captionSection, n, n);
}

int ImportWizard::CurrentPage() const {
    return RzPageControl1->currentIndex() + 1;
}

// PageMoveAllowed is true only while setCurrentIndex runs.
void ImportWizard::moveTo(int page) {
    PageMoveAllowed = true;
    RzPageControl1->setCurrentIndex(page - 1);
    PageMoveAllowed = false;
}

int ImportWizard::FieldColumn(int field) const {
    // The check for a negative field is needed because unmapped columns hold -1: without it, a
    // name missing from FieldNames would match the first unmapped column. Example: m_chosenFields
    // {-1, 3, 0} gives column 1 for field 3 and -1 for field 5.
    return field < 0 ? -1 : int(m_chosenFields.indexOf(field));
}

// Never a null text, which would be stored as Null instead of empty text.
QString ImportWizard::MappedCell(const QStringList& row, const QString& field) const {
    const int c = FieldColumn(field);
    // A row shorter than the titles also yields "" for a mapped column past its end.
    return c >= 0 && c < row.size() && !row.at(c).isNull() ? row.at(c) : QString("");
}

QString ImportWizard::TextCell(const QStringList& row, const QString& field) const {
    const QString text = MappedCell(row, field);
    // Length is checked only when Schema declares the target table and the field is a Text column
    // there; for example, with size 10, an 11-character text throws.
    const TableDecl* table = Schema::find(TargetTable());
    if (!table) return text;
    for (const Column& c : table->columns)
        if (c.name == field && c.type == ColType::Text && text.size() > c.size)
            throw ImportRowError(CaptionOf(field) + QString("不能超过%1个字符").arg(c.size));
    return text;
}

QString ImportWizard::CaptionOf(const QString& field) const {
    // A field missing from FieldNames gives index -1, for which value() returns an empty caption.
    return FieldCaptions.value(int(FieldNames.indexOf(field)));
}

Currency ImportWizard::checkedNumber(const QStringList& row, const QString& field, NumberRule rule,
                                     const QString& refusal) const {
    const int column = FieldColumn(field);
    const QString cell = MappedCell(row, field);
    // A formula saved without its result (by a program that stores none) or
    // giving an empty text would otherwise import as 0 without a word.
    if (cell.isEmpty() && m_sheet.isFormula(m_sheetRow, column))
        throw ImportRowError(CaptionOf(field) + "没有计算结果，请在表格程序中重新计算并保存");
    const QString text = cell.trimmed();
    // A blank cell gives an empty Currency without further checks.
    if (text.isEmpty()) return {};
    // A minus is read first, so that a negative number is told as such. A
    // number cell is taken at the field's decimals, as the sheet shows it
    // rounded; typed text goes by the rule of typed numbers.
    const std::optional<Currency> v = m_sheet.kind(m_sheetRow, column) == Workbook::Kind::Number
                                          ? roundedValue(text, rule.signedToo())
                                          : typedValue(text, rule.signedToo());
    // The parse takes a minus even under a rule without negatives (signedToo), so the next check
    // can refuse it as negative and not as a malformed number.
    if (!v) throw ImportRowError(CaptionOf(field) + refusal);
    if (!rule.negative && *v < Currency()) throw ImportRowError(CaptionOf(field) + "不能为负数");
    return *v;
}

double ImportWizard::NumberCell(const QStringList& row, const QString& field, NumberRule rule) const {
    // Same checks as MoneyCell; only the refusal text differs, and the result is converted to
    // double.
    return checkedNumber(row, field, rule, "不是正确的数字").toDouble();
}

Currency ImportWizard::MoneyCell(const QStringList& row, const QString& field, NumberRule rule) const {
    return checkedNumber(row, field, rule, "不是正确的金额");
}

// Example: if the only nonblank mapped cell is a formula in a price column, the row holds no
// record; the same formula in the mingcheng or identifier column, or any nonblank cell that is not
// a formula, makes it hold one. Unmapped columns and columns past the row's end are ignored.
bool ImportWizard::holdsRecord(int sheetRow) const {
    const QStringList& row = m_sheet.rows.at(sheetRow);
    for (int c = 0; c < m_chosenFields.size() && c < row.size(); ++c) {
        const int field = m_chosenFields.at(c);
        if (field < 0 || row.at(c).trimmed().isEmpty()) continue;
        const QString& name = FieldNames.at(field);
        if (name == "mingcheng" || name == m_identifier || !m_sheet.isFormula(sheetRow, c)) return true;
    }
    return false;
}

// A mapped cell holding an error (a formula's #DIV/0!) has no value to import.
void ImportWizard::refuseErrorCells(int sheetRow) const {
    // This runs before RecordOf, so an error value stops the import even in a column the heir
    // reads as plain text.
    for (int c = 0; c < m_chosenFields.size(); ++c)
        if (m_chosenFields.at(c) >= 0 && m_sheet.isError(sheetRow, c))
            throw ImportRowError(FieldCaptions.value(m_chosenFields.at(c)) + "是错误值" +
                                 m_sheet.rows.at(sheetRow).at(c));
}

void ImportWizard::RzButtonEdit1ButtonClick() {
    // The dialog opens in the folder of the path already typed; a cancelled dialog leaves the path
    // unchanged.
    const QString file = Prompt::openFile("打开", QFileInfo(RzButtonEdit1->text()).path(),
                                          "Microsoft Office Excel 文件(*.xls)");
    if (!file.isEmpty()) RzButtonEdit1->setText(file);
}

void ImportWizard::RzBitBtn8Click() {
    const QString path = RzButtonEdit1->text().trimmed();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        Prompt::message("文件不存在");
        return;
    }
    // A file name without a dot has no suffix, and then the message starts with no suffix text;
    // the comparison ignores case, so ".XLS" passes.
    const QString suffix = info.fileName().contains('.') ? "." + info.suffix() : QString();
    if (suffix.toLower() != ".xls") {
        Prompt::message(suffix + "您选择的文件类型不是xls文件");
        return;
    }
    QString error;
    // The sheet is read only here; pages 2 to 4 all work on m_sheet and the titles taken from it.
    if (!Workbook::readFirstSheet(path, &m_sheet, &error)) {
        Prompt::error(error);
        return;
    }
    ColumnTitles = TitlesOf(m_sheet);
    ShowPreview(m_sheet);
    // One item for each cell of a long sheet would take long and much memory.
    m_previewNote->setVisible(m_sheet.rows.size() > PreviewRows);
    // When the note is visible, PreviewRowsOf equals PreviewRows.
    m_previewNote->setText(
        QString("工作表共%1行，这里只显示前%2行").arg(m_sheet.rows.size()).arg(PreviewRowsOf(m_sheet)));
    moveTo(2);
}

void ImportWizard::RzBitBtn1Click() {
    // VE is rebuilt from ColumnTitles, one row per sheet column, with every value cell starting
    // unmapped at -1.
    VE->setRowCount(int(ColumnTitles.size()));
    for (int r = 0; r < ColumnTitles.size(); ++r) {
        auto* key = new QTableWidgetItem(ColumnTitles.at(r));
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        VE->setItem(r, 0, key);
        auto* value = new QTableWidgetItem(QString());
        value->setData(FieldRole, -1);
        VE->setItem(r, 1, value);
    }
    moveTo(3);
}

void ImportWizard::RzBitBtn2Click() {
    // Both lists are rebuilt in VE row order, so entry c of each belongs to sheet column c.
    ChosenCaptions.clear();
    m_chosenFields.clear();
    for (int r = 0; r < VE->rowCount(); ++r) {
        const QTableWidgetItem* value = VE->item(r, 1);
        const QVariant field = value ? value->data(FieldRole) : QVariant();
        m_chosenFields << (field.isValid() ? field.toInt() : -1);
        ChosenCaptions << (value ? value->text() : QString());
    }
    // If FieldNames lacks "mingcheng", name is -1, FieldColumn gives -1 and the step stops here.
    const int name = int(FieldNames.indexOf("mingcheng"));
    if (FieldColumn(name) < 0) {
        // The lists are cleared on each refusal, so no rejected mapping stays in effect.
        ChosenCaptions.clear();
        m_chosenFields.clear();
        Prompt::message(FieldCaptions.value(name) + "必须选择");
        return;
    }
    // Two columns on one field entry; the field entries are compared, so two
    // fields that happen to share a caption each keep their own column.
    QList<int> seen;
    for (int f : std::as_const(m_chosenFields)) {
        if (f < 0) continue;
        if (seen.contains(f)) {
            ChosenCaptions.clear();
            m_chosenFields.clear();
            Prompt::message("不能选择相同的字段");
            return;
        }
        seen << f;
    }
    // The previous result table is dropped before page 4 shows.
    Added->clear();
    Added->setRowCount(0);
    Added->setColumnCount(0);
    moveTo(4);
}

void ImportWizard::RzBitBtn7Click() {
    // The button is not enabled again here, whatever the outcome.
    RzBitBtn7->setEnabled(false);
    if (import())
        Prompt::message(
            QString("数据导入成功，导入%1行，跳过%2个空行").arg(Added->rowCount()).arg(m_passedOver));
}

void ImportWizard::RzBitBtn3Click() {
    reject();
}

bool ImportWizard::import() {
    // Sheet row 0 holds the titles, so data rows run from 1 to rows: a sheet of 101 rows gives
    // 100. For an empty or titles-only sheet, rows is -1 or 0, max(…, 1) keeps the bar's maximum
    // at 1, and the loop does not run.
    const int rows = int(m_sheet.rows.size()) - 1; // the first row holds the titles
    RzProgressBar1->setMaximum(std::max(rows, 1));
    RzProgressBar1->setValue(0);
    QList<QVariantMap> written;
    int sheetRow = 1;
    m_passedOver = 0;
    try {
        // Every insert runs inside tr; a throw leaves the block before commit, which is why both
        // messages say nothing was imported.
        Transaction tr(dm->ADOConnection1());
        BeforeImport();
        QSqlQuery insert(dm->ADOConnection1());
        QStringList columns;
        for (; sheetRow <= rows; ++sheetRow) {
            const QStringList& row = m_sheet.rows.at(sheetRow);
            RzProgressBar1->setValue(sheetRow);
            if (!holdsRecord(sheetRow)) {
                ++m_passedOver; // whatever formulas copied down past the data show there: 0, "", #DIV/0!
                continue;
            }
            // checkedNumber reads m_sheetRow to look up the formula and kind of the cells in the
            // row being read.
            m_sheetRow = sheetRow;
            refuseErrorCells(sheetRow);
            const QVariantMap record = RecordOf(row);
            // The insert is prepared once, from the first record's keys in QVariantMap's sorted
            // order. Later records are bound by those same names, and a key a later record lacks
            // is bound as an empty QVariant.
            if (columns.isEmpty()) {
                columns = record.keys();
                insert.prepare(
                    QString("insert into %1 (%2) values (%3)")
                        .arg(TargetTable(), columns.join(','), QStringList(columns.size(), "?").join(',')));
            }
            for (int i = 0; i < columns.size(); ++i)
                insert.bindValue(i, record.value(columns.at(i)));
            if (!insert.exec()) Db::throwError(insert);
            written << record;
        }
        tr.commit();
    } catch (const ImportRowError& e) {
        // sheetRow + 1 turns the zero-based index into the row number the spreadsheet shows: index
        // 4 is reported as 第5行.
        Prompt::message(QString("第%1行：").arg(sheetRow + 1) + e.reason() + "，没有导入任何数据");
        return false;
    } catch (const DbError& e) {
        Prompt::error("导入失败：" + SystemReason::clause(e.reason()) + "，没有导入任何数据");
        return false;
    }
    // The rows written, as the page's grid shows them.
    const QStringList columns = written.isEmpty() ? QStringList() : written.first().keys();
    QStringList captions;
    for (const QString& c : columns) {
        const int i = FieldNames.indexOf(c);
        // A column the heir adds beyond FieldNames takes its caption from the caption section, or
        // else its own name.
        captions << (i >= 0 ? FieldCaptions.value(i, c) : Captions::read(m_captionSection, c, c));
    }
    Added->setColumnCount(int(columns.size()));
    Added->setHorizontalHeaderLabels(captions);
    Added->setRowCount(int(written.size()));
    for (int r = 0; r < written.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            Added->setItem(r, c, new QTableWidgetItem(written.at(r).value(columns.at(c)).toString()));
    // The bar ends full even when the last rows were passed over.
    RzProgressBar1->setValue(RzProgressBar1->maximum());
    return true;
}
