/*
 * TspValues_frm shows one value table, ordered by id, in the grid on the left and the chosen
 * values in the list on the right. A value moves across through the add button or a double-click,
 * and a double-click in the list removes it. 确定 copies the list into the goods editor's chosen
 * list for the column. Whatever way the window closes, done then sets the editor's combo text. The
 * goods editor is reached only through the global spcz_caozuo_frm; when that is null, the window
 * changes nothing there. Tspxinghao_frm supplies the Texts for spxh/xinghao and opens the model
 * add dialog.
 */
#include "masterdata/spxinghao.h"

#include "core/data/dm.h"
#include "core/ui/b_jiben.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/goodsvalues.h"
#include "masterdata/spcz_caozuo.h"
#include "masterdata/spxinghao_caozuo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

Tspxinghao_frm* spxinghao_frm = nullptr;
static Windows::Register<Tspxinghao_frm> reg("spxinghao_frm", spxinghao_frm);

namespace {
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    bar->addWidget(b);
    return b;
}
} // namespace

TspValues_frm::TspValues_frm(const Texts& texts, QWidget* parent) : WorkWindow(parent), m_texts(texts) {
    resize(520, 400);
    auto* layout = new QVBoxLayout(this);
    RzToolbar1 = new QToolBar(this);
    RzToolbar1->setObjectName("RzToolbar1");
    RzToolButton1 = toolButton(RzToolbar1, "RzToolButton1", "新增");
    RzToolButton2 = toolButton(RzToolbar1, "RzToolButton2", "删除");
    RzToolButton3 = toolButton(RzToolbar1, "RzToolButton3", "退出");
    layout->addWidget(RzToolbar1);

    auto* middle = new QHBoxLayout;
    DBGridEh1 = new DataGrid(this);
    // The table name comes from Texts, a fixed string given by each heir's constructor.
    DBGridEh1->setQuery(QString("select * from %1 order by id").arg(texts.table));
    DBGridEh1->setColumns({"id", texts.column});
    DBGridEh1->setCaption("id", "编号");
    DBGridEh1->setCaption(texts.column, "名称");
    DBGridEh1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    middle->addWidget(DBGridEh1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    // With the [sp] caption "型号" the button reads "添加型号>>".
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "添加" + valueCaption() + ">>");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "确定");
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "<<返回");
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    buttons->addWidget(RzBitBtn3);
    buttons->addStretch(1);
    middle->addLayout(buttons);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    middle->addWidget(ListBox1, 1);
    layout->addLayout(middle, 1);
    auto* status = new QLabel("双击左栏中选项进行删除", this);
    status->setObjectName("RzStatusPane1");
    layout->addWidget(status);

    connect(RzToolButton1, &QToolButton::clicked, this, [this] { RzToolButton1Click(); });
    connect(RzToolButton2, &QToolButton::clicked, this, [this] { RzToolButton2Click(); });
    // 退出 and <<返回 both reject: the chosen list is not copied back, but done still sets the combo
    // text.
    connect(RzToolButton3, &QToolButton::clicked, this, &QDialog::reject);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { DBGridEh1DblClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
}

QString TspValues_frm::valueCaption() const {
    // Falls back to the Texts caption when [sp] has no entry for the column; spaces are removed,
    // so "型 号" becomes "型号".
    return dm->RzRegIniFile1.readString("sp", m_texts.column, m_texts.caption).remove(' ');
}

QStringList TspValues_frm::chosen() const {
    QStringList out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out << ListBox1->item(i)->text();
    return out;
}

QString TspValues_frm::currentValue() const {
    return DBGridEh1->currentValue(m_texts.column).toString();
}

bool TspValues_frm::editorEditing() const {
    // Editing means an open editor in EditMode 1. EditMode 0 covers adding and copying, and there
    // several values may be chosen.
    return spcz_caozuo_frm && spcz_caozuo_frm->EditMode == 1;
}

void TspValues_frm::RzToolButton2Click() {
    // Without a highlighted row there is nothing to delete.
    if (DBGridEh1->currentSourceRow() < 0) return;
    // Asked inside the delete: another PC may give a goods this value meanwhile.
    RemoveRow(GoodsValues::deletion({m_texts.table, m_texts.column}, m_texts.used),
              DBGridEh1->currentValue("id"));
    // Reloads the grid so a deleted value no longer shows.
    DBGridEh1->refresh();
}

void TspValues_frm::RzBitBtn1Click() {
    if (DBGridEh1->currentSourceRow() < 0) return;
    // Only the colour window sets oneOnAddWhileEditing: its add button refuses a second value
    // while a goods is edited. The model window lets that through here and refuses it at 确定
    // instead.
    if (m_texts.oneOnAddWhileEditing && editorEditing() && ListBox1->count() > 0) {
        Prompt::message(m_texts.onlyOne);
        return;
    }
    const QString value = currentValue();
    // Compares whole texts, so "红" is refused when "红" is already chosen.
    if (chosen().contains(value)) {
        Prompt::message(m_texts.duplicate);
        return;
    }
    ListBox1->addItem(value);
}

void TspValues_frm::DBGridEh1DblClick() {
    if (DBGridEh1->currentSourceRow() < 0) return;
    ListBox1->addItem(currentValue());
}

void TspValues_frm::ListBox1DblClick() {
    // With no current row, currentRow is -1 and takeItem returns null, so the delete does nothing.
    delete ListBox1->takeItem(ListBox1->currentRow());
}

void TspValues_frm::RzBitBtn2Click() {
    // Both windows allow at most one value while editing, whatever the add button allowed.
    if (editorEditing() && ListBox1->count() > 1) {
        Prompt::message(m_texts.onlyOne);
        return;
    }
    // Replaces the editor's earlier list for this column, so values dropped here are dropped there
    // too.
    if (spcz_caozuo_frm) spcz_caozuo_frm->chosen(m_texts.column) = chosen();
    accept();
}

// However the window closes, the editor's combo shows what is chosen: the
// highlighted value when nothing is, the one value, or all values each
// followed by ";".
void TspValues_frm::done(int r) {
    // With no editor or an empty grid, the combo is left as it was.
    if (spcz_caozuo_frm && !DBGridEh1->isEmpty()) {
        const QStringList values = spcz_caozuo_frm->chosen(m_texts.column);
        QString text;
        // For example, {"红","蓝"} gives "红;蓝;", {"红"} gives "红", and an empty list gives the
        // highlighted grid value.
        if (values.isEmpty())
            text = currentValue();
        else if (values.size() == 1)
            text = values.first();
        else
            for (const QString& v : values)
                text += v + ";";
        spcz_caozuo_frm->setChosenText(m_texts.column, text);
    }
    WorkWindow::done(r);
}

// false: the model window limits a goods being edited to one value only at 确定.
Tspxinghao_frm::Tspxinghao_frm(QWidget* parent)
    : TspValues_frm({"spxh", "xinghao", "型号", "不能添加重复的型号选项", "这种型号已经使用过了",
                     "修改只能选填一种型号", false},
                    parent) {
    setObjectName("spxinghao_frm");
    setWindowTitle("商品型号管理");
}

void Tspxinghao_frm::RzToolButton1Click() {
    // Reloads after the add dialog closes, so a value added there shows in the grid.
    Windows::showModal(spxinghao_caozuo_frm, this);
    DBGridEh1->refresh();
}
