/*
 * Builds the read-only document view: a four-column head of captioned read-only fields and a date,
 * a grid with a layout-saving pop-up, and a 返回 button. Heirs that print call AddPrintButtons, and
 * both print buttons go through PrintBill, which keeps the last printout it built.
 */
#include "core/ui/b_xx.h"

#include "core/ui/datagrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TB_xx_frm::TB_xx_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("B_xx_frm");
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    layout->addLayout(head);
    int slot = 0;
    auto place = [&](QWidget* w, const QString& caption) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);
        m_captions.insert(w, label);
        // Four captioned pairs per row: slot 5 (ywy) lands in row 1, label column 2, field column
        // 3.
        head->addWidget(label, slot / 4, (slot % 4) * 2, Qt::AlignRight);
        head->addWidget(w, slot / 4, (slot % 4) * 2 + 1);
        ++slot;
    };
    auto edit = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        place(e, caption);
        return e;
    };
    ck = edit("ck", "仓库：");
    ghshang = edit("ghshang", "供货商：");
    bianhao = edit("bianhao", "编号：");
    zbianhao = edit("zbianhao", "自编号：");
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName("DateTimePicker2");
    DateTimePicker2->setDisplayFormat("yyyy-MM-dd");
    DateTimePicker2->setReadOnly(true);
    DateTimePicker2->setButtonSymbols(QAbstractSpinBox::NoButtons);
    place(DateTimePicker2, "日期：");
    ywy = edit("ywy", "经办人：");
    bz = edit("bz", "备注：");
    gscc = edit("gscc", "操作账号：");
    yfjine = edit("yfjine", "应付金额：");
    zk = edit("zk", "折扣：");
    sfjine = edit("sfjine", "实付金额：");
    qkjine = edit("qkjine", "欠款金额：");
    qita = edit("qita", "其它费用：");
    RzCheckBox1 = new QCheckBox("差额为优惠", this);
    RzCheckBox1->setObjectName("RzCheckBox1");
    // Ignoring the mouse and refusing focus leaves the check box display-only while it still shows
    // its state.
    RzCheckBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    RzCheckBox1->setFocusPolicy(Qt::NoFocus);
    // Placed in the next free field column without a caption: after qita, slot 13 gives row 3,
    // column 3.
    head->addWidget(RzCheckBox1, slot / 4, (slot % 4) * 2 + 1);

    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    ButtonLayout = new QHBoxLayout;
    ButtonLayout->addStretch(1);
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "返回");
    ButtonLayout->addWidget(RzBitBtn2);
    layout->addLayout(ButtonLayout);

    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    resize(800, 560);
}

void TB_xx_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void TB_xx_frm::RzBitBtn2Click() {
    reject();
}

void TB_xx_frm::N1Click() {
    GridLayout::save(DBGridEh1, objectName());
}

void TB_xx_frm::AddPrintButtons(const QString& designCaption) {
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "打印");
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", designCaption);
    // Each insert goes at 返回's current index, so the order ends as 打印, the design button, 返回.
    ButtonLayout->insertWidget(ButtonLayout->indexOf(RzBitBtn2), RzBitBtn1);
    ButtonLayout->insertWidget(ButtonLayout->indexOf(RzBitBtn2), RzBitBtn3);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
}

Report TB_xx_frm::PrintBill() {
    // The built printout is kept in LastPrintout as well as returned, so the same report can be
    // reached after preview or design.
    LastPrintout = BillPrintout();
    return LastPrintout;
}

void TB_xx_frm::RzBitBtn1Click() {
    PrintBill().preview(this);
}

void TB_xx_frm::RzBitBtn3Click() {
    PrintBill().design(this);
}
