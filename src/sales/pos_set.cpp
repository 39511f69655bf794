/*
 * The receipt settings window: it lays out the receipt texts, the printer choice, the print switch
 * and a grid of receipt columns whose cells are edited through delegates named after their field.
 * The constructor fills the controls from PosSettings::Load and records them as m_shown, then
 * LoadLayout copies the Pos_Setting rows into the LineModel, keeping the records as read in
 * m_read. 添加 and 删除 change only the model, and 删除 queues the ids of stored rows in m_deleted. 确定
 * saves the columns through PosReceipt::SaveLayout first, then writes the settings keys that
 * differ from m_shown, and closes only when both succeed.
 */
#include "sales/pos_set.h"

#include "core/data/dberror.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/fill.h"
#include "core/ui/linemodel.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "sales/receiptlayout.h"
#include "sales/saleslines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

Tpos_set_frm* pos_set_frm = nullptr;
// Registered under the same name the constructor gives the window as its object name.
static Windows::Register<Tpos_set_frm> reg("pos_set_frm", pos_set_frm);

namespace {
// The model's fields. The grid shows only the last five, so id and CataType travel hidden with
// each row to SaveLayout.
const QStringList Fields{"id", "CataType", "ColIndex", "Title", "Field", "Width", "Align"};

// The receipt columns as the window holds them until 确定.
class LayoutRows : public LineModel {
  public:
    using LineModel::LineModel;
    // id and CataType are never editable, so a row's key and kind reach the save as read or as 添加
    // set them.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const QString f = fieldNames().value(index.column());
        const Qt::ItemFlags base = LineModel::flags(index);
        return f == "id" || f == "CataType" ? base : base | Qt::ItemIsEditable;
    }
    // Stores the value under the column's field name; any role but EditRole, or an invalid index,
    // is refused with false.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !index.isValid()) return false;
        setValue(index.row(), fieldNames().value(index.column()), value);
        return true;
    }
};

// Cell editors carry the field's name, so a user (and a test) finds them.
class NamedEditor : public QStyledItemDelegate {
  public:
    NamedEditor(const QString& field, QObject* parent) : QStyledItemDelegate(parent), m_field(field) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The editor takes the field's name as its object name, whatever widget makeEditor
        // returns.
        QWidget* e = makeEditor(parent, option, index);
        e->setObjectName(m_field);
        return e;
    }

  protected:
    // The hook the subclasses replace to supply their own widget; by default this is the
    // delegate's standard editor.
    virtual QWidget* makeEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

  private:
    QString m_field;
};

// A drop-down that shows labels and stores their values.
class PickEditor : public NamedEditor {
  public:
    PickEditor(const QString& field, const QList<QPair<QString, QVariant>>& items, QObject* parent)
        : NamedEditor(field, parent), m_items(items) {}
    // Values are matched as strings, so an Align read from the database as 1 gives "1", the same
    // text as the stored 1.0, and shows as 右对齐; an unmatched value is shown as its plain text.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        for (const auto& [label, stored] : m_items)
            if (stored.toString() == value.toString()) return label;
        return NamedEditor::displayText(value, locale);
    }
    // Selects the item whose stored value matches the cell. With no match, the combo keeps its
    // first item; with duplicates, the last match wins.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* c = static_cast<QComboBox*>(editor);
        const QString v = index.data(Qt::EditRole).toString();
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i].second.toString() == v) c->setCurrentIndex(i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* c = static_cast<QComboBox*>(editor);
        // Only a selected item is written, and what is written is its stored value, not its label.
        if (c->currentIndex() >= 0) model->setData(index, c->currentData(), Qt::EditRole);
    }

  protected:
    QWidget* makeEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(parent);
        for (const auto& [label, stored] : m_items)
            c->addItem(label, stored);
        return c;
    }

  private:
    QList<QPair<QString, QVariant>> m_items;
};

// Width in bytes, with up-down buttons.
class WidthEditor : public NamedEditor {
  public:
    using NamedEditor::NamedEditor;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A stored width is rounded for the spin box, e.g. 7.6 shows as 8.
        static_cast<QSpinBox*>(editor)->setValue(qRound(index.data(Qt::EditRole).toDouble()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* s = static_cast<QSpinBox*>(editor);
        // Commits text still being typed before the value is read; the width is stored as a
        // double, like the 8.0 that 添加 puts in.
        s->interpretText();
        model->setData(index, double(s->value()), Qt::EditRole);
    }

  protected:
    QWidget* makeEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* s = new QSpinBox(parent);
        // QSpinBox clamps values to this range, so a stored width above 255 shows, and is saved
        // back, as 255.
        s->setRange(0, 255);
        return s;
    }
};
} // namespace

Tpos_set_frm::Tpos_set_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("pos_set_frm");
    setWindowTitle("小票打印设置");
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----小票打印设置-----"));
    auto* form = new QFormLayout;
    title1 = new QLineEdit(this);
    title1->setObjectName("title1");
    form->addRow("打印开头：", title1);
    end1 = new QLineEdit(this);
    end1->setObjectName("end1");
    form->addRow("打印结尾：", end1);
    RzComboBox1 = new QComboBox(this);
    RzComboBox1->setObjectName("RzComboBox1");
    // Editable without insertion: a typed printer name is not added to the list, but Shown still
    // reads it through currentText.
    RzComboBox1->setEditable(true);
    RzComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Fill::printQueues(RzComboBox1);
    form->addRow("小票打印机：", RzComboBox1);
    RzCheckBox1 = new QCheckBox("是否打印小票", this);
    RzCheckBox1->setObjectName("RzCheckBox1");
    RzCheckBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // clicks land on the box or its text
    form->addRow(RzCheckBox1);
    layout->addLayout(form);

    grid = new DataGrid(this);
    grid->setObjectName("grid");
    m_rows = new LayoutRows(Fields, this);
    grid->setSourceModel(m_rows);
    grid->setEditable(true);
    grid->setColumns({"ColIndex", "Title", "Field", "Width", "Align"});
    grid->setCaption("ColIndex", "位置");
    grid->setCaption("Title", "标题");
    grid->setCaption("Field", "字段");
    grid->setCaption("Width", "宽度");
    grid->setCaption("Align", "对齐");
    grid->setFooter("Title", DataGrid::FooterKind::Count);
    grid->setFooter("Width", DataGrid::FooterKind::Sum);
    // Label and stored value for each sales line field, so the Field cell shows the caption and
    // keeps the field name.
    QList<QPair<QString, QVariant>> fields;
    for (const SalesLineField& f : SalesLineFields())
        fields.append({f.caption, f.field});
    grid->setItemDelegateForColumn(grid->viewColumn("ColIndex"), new NamedEditor("ColIndex", grid));
    grid->setItemDelegateForColumn(grid->viewColumn("Title"), new NamedEditor("Title", grid));
    grid->setItemDelegateForColumn(grid->viewColumn("Field"), new PickEditor("Field", fields, grid));
    grid->setItemDelegateForColumn(grid->viewColumn("Width"), new WidthEditor("Width", grid));
    grid->setItemDelegateForColumn(grid->viewColumn("Align"),
                                   new PickEditor("Align", {{"左对齐", 0.0}, {"右对齐", 1.0}}, grid));
    layout->addWidget(grid, 1);

    auto* row = new QHBoxLayout;
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "添加");
    RzBitBtn4 = NamedButton(this, "RzBitBtn4", "删除");
    row->addWidget(RzBitBtn3);
    row->addWidget(RzBitBtn4);
    row->addStretch(1);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确定");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "取消");
    row->addWidget(RzBitBtn1);
    row->addWidget(RzBitBtn2);
    layout->addLayout(row);
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    const PosSettings s = PosSettings::Load();
    title1->setText(s.title1);
    end1->setText(s.end1);
    RzComboBox1->setEditText(s.pos);
    RzCheckBox1->setChecked(s.printpos);
    // Taken after the controls are filled, so that Save later writes only the keys the user
    // changed in this window.
    m_shown = Shown();
    LoadLayout();
}

PosSettings Tpos_set_frm::Shown() const {
    PosSettings s;
    s.title1 = title1->text();
    s.end1 = end1->text();
    s.pos = RzComboBox1->currentText();
    s.printpos = RzCheckBox1->isChecked();
    return s;
}

// Also used after a conflicting save: it throws away the window's edits and pending deletions and
// shows the rows as they now stand.
void Tpos_set_frm::LoadLayout() {
    m_rows->clear();
    m_deleted.clear();
    m_read = PosReceipt::LayoutRows();
    for (const QSqlRecord& row : m_read) {
        QVariantMap r;
        // Each record is copied field by field, so the model holds plain values keyed by the names
        // in Fields.
        for (const QString& f : Fields)
            r.insert(f, row.value(f));
        m_rows->append(r);
    }
    // The first row is selected only when there are rows.
    if (m_rows->count() > 0) grid->selectViewRow(0);
}

void Tpos_set_frm::RzBitBtn3Click() {
    // The new row has no id, so SaveLayout inserts it. Its ColIndex is the row count before the
    // append, e.g. 3 with three rows shown. It starts at width 8, left aligned.
    const int row = m_rows->append({{"CataType", PosReceipt::LayoutKind},
                                    {"ColIndex", double(m_rows->count())},
                                    {"Width", 8.0},
                                    {"Align", 0.0}});
    // Puts the cursor on the Title cell of the new row, ready for typing.
    grid->setCurrentIndex(grid->model()->index(row, grid->viewColumn("Title")));
    grid->setFocus();
}

void Tpos_set_frm::RzBitBtn4Click() {
    const int row = grid->currentSourceRow();
    // With no current row nothing happens.
    if (row < 0) return;
    const QVariant id = m_rows->value(row, "id");
    // A row never saved has a null id and simply vanishes; a stored row's id waits to be deleted
    // at 确定.
    if (!id.isNull()) m_deleted.append(id);
    m_rows->remove(row);
}

bool Tpos_set_frm::SaveLayout() {
    QList<QVariantMap> rows;
    // Every field, id included, is gathered, so SaveLayout can tell new rows from stored ones and
    // compare the stored ones with m_read.
    for (int r = 0; r < m_rows->count(); ++r) {
        QVariantMap row;
        for (const QString& f : Fields)
            row.insert(f, m_rows->value(r, f));
        rows.append(row);
    }
    try {
        PosReceipt::SaveLayout(m_read, rows, m_deleted);
    } catch (const RecordEdit::Changed& changed) {
        // Changed at another PC meanwhile: the columns as they now stand, to change again.
        Prompt::message(changed.message());
        LoadLayout();
        return false;
    } catch (const RecordEdit::Gone& gone) {
        Prompt::message(gone.message());
        LoadLayout();
        return false;
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason());
        return false;
    }
    return true;
}

void Tpos_set_frm::RzBitBtn1Click() {
    // The columns first: a refusal there leaves the settings file untouched too.
    if (!SaveLayout()) return;
    // A non-empty result is the failure to show, and the window stays open.
    const QString failure = Shown().Save(m_shown);
    if (!failure.isEmpty()) return Prompt::error(failure);
    accept();
}

void Tpos_set_frm::RzBitBtn2Click() {
    // Nothing is written: the columns and the settings stay as stored.
    reject();
}
