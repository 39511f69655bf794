/*
 * Builds the dialog that edits one value of a document line: three captioned numeric edits (price,
 * quantity, discount), each taking keys by the measure rule, above OK and Cancel buttons. The
 * opener calls ShowOnly to leave a single pair visible, and FormShow then focuses that edit with
 * its text selected; heirs handle 确定.
 */
#include "core/ui/b_xg.h"

#include "core/ui/numberkeys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tb_xg_frm::Tb_xg_frm(const QString& priceCaption, QWidget* parent, bool amountKeys) : WorkWindow(parent) {
    MainLayout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Creates one captioned edit in grid row `row`, stores its label through the reference and
    // returns the edit.
    auto field = [&](const char* label, const char* name, const QString& caption, QLabel*& l, int row) {
        l = new QLabel(caption, this);
        l->setObjectName(label);
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        InstallNumberKeys(e, MeasureRule);
        // Enter moves focus only when `amountKeys` is set; otherwise Enter reaches the dialog.
        if (amountKeys) EnterMovesFocus(e);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        grid->addWidget(e, row, 1);
        return e;
    };
    danjia = field("RzLabel1", "danjia", priceCaption, RzLabel1, 0);
    shuliang = field("RzLabel2", "shuliang", "数量：", RzLabel2, 1);
    zhekou = field("RzLabel3", "zhekou", "折扣：", RzLabel3, 2);
    MainLayout->addLayout(grid);
    MainLayout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

void Tb_xg_frm::ShowOnly(Field f) {
    // Exactly one of the three flags is true, so one label and edit pair stays visible.
    const bool price = f == Field::Price, quantity = f == Field::Quantity, discount = f == Field::Discount;
    RzLabel1->setVisible(price);
    danjia->setVisible(price);
    RzLabel2->setVisible(quantity);
    shuliang->setVisible(quantity);
    RzLabel3->setVisible(discount);
    zhekou->setVisible(discount);
}

void Tb_xg_frm::FormShow() {
    // Visibility relative to the dialog is used because the dialog itself may not be shown yet;
    // after ShowOnly(Field::Quantity) the focus goes to shuliang. With no edit visible nothing
    // gets focus.
    for (QLineEdit* e : {danjia, shuliang, zhekou})
        if (e->isVisibleTo(this)) {
            e->setFocus();
            e->selectAll();
            return;
        }
}

void Tb_xg_frm::RzBitBtn2Click() {
    reject();
}
