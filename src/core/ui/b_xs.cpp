/*
 * Builds the head-and-lines document window and its shared behaviour: top panel, head grid, line
 * grid with pop-up, foot grid and 确定 / 取消 row. The constructor fixes the workstation number, loads
 * the default warehouses and proposes the first, and shows the store name and code from the
 * settings. The read-only warehouse and handler edits are opened by mouse through eventFilter, and
 * the warehouse edit also steps through defaults with Up and Down. Closing asks first only when
 * KeepLines was given lines that are not empty.
 */
#include "core/ui/b_xs.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLineEdit* namedEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QToolButton* pickerButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("…");
    // NoFocus keeps Tab moving between the edits rather than stopping on the picker buttons.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

TB_xs_frm::TB_xs_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("B_xs_frm");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    RzLabel1 = new QLabel("销售", this);
    RzLabel1->setObjectName("RzLabel1");
    QFont big = RzLabel1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    RzLabel1->setFont(big);
    RzLabel2 = new QLabel(this);
    RzLabel2->setObjectName("RzLabel2");
    tiaoxingma = namedEdit(this, "tiaoxingma");
    top->addWidget(RzLabel1);
    top->addWidget(RzLabel2);
    top->addStretch(1);
    top->addWidget(new QLabel("条形码：", this));
    top->addWidget(tiaoxingma);
    layout->addLayout(top);

    RzPanel4 = new QWidget(this);
    RzPanel4->setObjectName("RzPanel4");
    HeadLayout = new QGridLayout(RzPanel4);
    HeadLayout->setContentsMargins(0, 0, 0, 0);
    ck = namedEdit(RzPanel4, "ck");
    ck->setReadOnly(true);
    ckButton = pickerButton(RzPanel4, "ckButton");
    auto* ckBox = new QHBoxLayout;
    ghshang = namedEdit(RzPanel4, "ghshang");
    bianhao = namedEdit(RzPanel4, "bianhao");
    zbianhao = namedEdit(RzPanel4, "zbianhao");
    DateTimePicker1 = NamedDatePicker(RzPanel4, "DateTimePicker1");
    place(HeadLayout, 0, 0, ck, "仓库：");
    // The field is taken back out of the cell just filled so it can share column 1 with its picker
    // button, while its caption stays in column 0.
    HeadLayout->removeWidget(ck);
    ckBox->addWidget(ck, 1);
    ckBox->addWidget(ckButton);
    HeadLayout->addLayout(ckBox, 0, 1);
    place(HeadLayout, 0, 2, ghshang, "供货商：");
    place(HeadLayout, 0, 4, bianhao, "编号：");
    place(HeadLayout, 1, 0, zbianhao, "自编号：");
    place(HeadLayout, 1, 2, DateTimePicker1, "日期：");
    layout->addWidget(RzPanel4);

    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "添加");
    N2 = NamedAction(PopupMenu1, "N2", "删除");
    N3 = NamedAction(PopupMenu1, "N3", "保存布局");

    RzPanel5 = new QWidget(this);
    RzPanel5->setObjectName("RzPanel5");
    FootLayout = new QGridLayout(RzPanel5);
    FootLayout->setContentsMargins(0, 0, 0, 0);
    ywy = namedEdit(RzPanel5, "ywy");
    ywy->setReadOnly(true);
    ywyButton = pickerButton(RzPanel5, "ywyButton");
    bz = namedEdit(RzPanel5, "bz");
    place(FootLayout, 0, 0, ywy, "经办人：");
    FootLayout->removeWidget(ywy);
    auto* ywyBox = new QHBoxLayout;
    ywyBox->addWidget(ywy, 1);
    ywyBox->addWidget(ywyButton);
    FootLayout->addLayout(ywyBox, 0, 1);
    place(FootLayout, 0, 2, bz, "备注：");
    layout->addWidget(RzPanel5);

    ButtonLayout = new QHBoxLayout;
    ButtonLayout->addStretch(1);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确定");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "取消");
    ButtonLayout->addWidget(RzBitBtn1);
    ButtonLayout->addWidget(RzBitBtn2);
    layout->addLayout(ButtonLayout);

    connect(tiaoxingma, &QLineEdit::returnPressed, this, [this] {
        tiaoxingmaKeyDown();
        // Runs after the heir's handler, which may have opened a dialog, so the scanner edit is
        // focused again for the next code.
        ReadyForScan();
    });
    // A date typed that is no date stops 确定 here, for every document window.
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(ckButton, &QToolButton::clicked, this, [this] { ckClick(); });
    connect(ywyButton, &QToolButton::clicked, this, [this] { ywyClick(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    ck->installEventFilter(this);
    ywy->installEventFilter(this);

    // The workstation number goes into the document numbers; fixed once per run.
    dm->EnsureStationNo();
    // Warehouses flagged as default, in id order; the first is proposed and m_defaultAt starts at
    // that index.
    QSqlQuery q = dm->OpenSQL("select bianhao, mingcheng from ck where sfmr = ? order by id", {"是"});
    while (q.next())
        m_defaults.append({q.value(0).toString(), q.value(1).toString()});
    if (!m_defaults.isEmpty()) Picker::setChoice(ck, m_defaults.first().name, m_defaults.first().code);
    RzLabel2->setText(dm->RzRegIniFile1.readString("db", "mingcheng", ""));
    // The store code lives in the label's hint; StoreCode reads it back from there.
    RzLabel2->setToolTip(dm->RzRegIniFile1.readString("db", "bianhao", ""));
    resize(900, 600);
}

void TB_xs_frm::place(QGridLayout* grid, int row, int column, QWidget* field, const QString& caption) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    // Keeps the caption for CaptionOf, keyed by the control.
    m_captions.insert(field, label);
    grid->addWidget(label, row, column, Qt::AlignRight);
    grid->addWidget(field, row, column + 1);
}

QString TB_xs_frm::StoreCode() const {
    return RzLabel2->toolTip();
}

void TB_xs_frm::FormShow() {
    DateTimePicker1->setDate(Clock::today());
}

void TB_xs_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void TB_xs_frm::ckClick() {
    Picker::open(Picker::Warehouse, this, Picker::taking(Picker::into(ck)), Picker::DocumentSize);
}

void TB_xs_frm::ywyClick() {
    Picker::open(Picker::Staff, this, Picker::into(ywy), Picker::DocumentSize);
}

bool TB_xs_frm::ckKeyDown(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    if (m_defaults.size() > 1) {
        // The index is clamped to the list: with 3 defaults, Up at 0 stays 0 and Down from 2 stays
        // 2.
        m_defaultAt = qBound(0, m_defaultAt + (key == Qt::Key_Up ? -1 : 1), int(m_defaults.size()) - 1);
        Picker::setChoice(ck, m_defaults[m_defaultAt].name, m_defaults[m_defaultAt].code);
    }
    // Up and Down are consumed even when there are fewer than two defaults, so they never reach
    // the edit.
    return true;
}

void TB_xs_frm::RzBitBtn2Click() {
    reject();
}

void TB_xs_frm::ReadyForScan() {
    // Skipped when the window is hidden, so a closed window is not brought back to the front.
    if (!isVisible()) return;
    // Not every desktop gives the window back when a dialog closes.
    if (!isActiveWindow()) activateWindow();
    tiaoxingma->setFocus();
    tiaoxingma->selectAll();
}

void TB_xs_frm::KeepLines(const LineModel* lines, const QString& question) {
    m_lines = lines;
    m_linesQuestion = question;
}

QString TB_xs_frm::CloseQuestion() const {
    // No question when no lines model was kept or it has no lines.
    return m_lines && m_lines->count() > 0 ? m_linesQuestion : QString();
}

void TB_xs_frm::reject() {
    // While the application is ending, the window closes without asking.
    if (!App::ending()) {
        const QString question = CloseQuestion();
        if (!question.isEmpty() && Prompt::question(question, "提示", QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    WorkWindow::reject();
}

void TB_xs_frm::N3Click() {
    GridLayout::save(DBGridEh1, objectName());
}

bool TB_xs_frm::eventFilter(QObject* watched, QEvent* e) {
    // ck and ywy are read-only, so a mouse press is what opens their pickers.
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == ck) ckClick();
        if (watched == ywy) ywyClick();
    }
    // Only keys that ckKeyDown uses are swallowed; all others go on to the base filter.
    if (e->type() == QEvent::KeyPress && watched == ck && ckKeyDown(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return WorkWindow::eventFilter(watched, e);
}
