/*
 * Builds the 清除基本数据 dialog: seven check boxes stacked in one column with OK and Cancel below,
 * where OK accepts and Cancel rejects. Options then reads the boxes into a ClearData::KeepOptions,
 * so a caller reads it after the dialog closes.
 */
#include "app/jiben_qc.h"

#include "core/ui/windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tjiben_qc_frm* jiben_qc_frm = nullptr;
// Registers the window under the name "jiben_qc_frm", paired with the global pointer above.
static Windows::Register<Tjiben_qc_frm> reg("jiben_qc_frm", jiben_qc_frm);

Tjiben_qc_frm::Tjiben_qc_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("jiben_qc_frm");
    setWindowTitle("清除基本数据");
    auto* v = new QVBoxLayout(this);
    // Creates each box, names it and appends it to the layout, so the call order below is the
    // order on screen; the object name lets code look a box up by name.
    auto box = [&](QCheckBox*& b, const char* name, const QString& text) {
        b = new QCheckBox(text, this);
        b->setObjectName(name);
        v->addWidget(b);
    };
    box(RzCheckBox1, "RzCheckBox1", "清除库存商品");
    v->addWidget(new QLabel("选中将清楚库存中的商品。", this));
    v->addWidget(new QLabel("否则设置库存中的商品为零", this));
    box(RzCheckBox2, "RzCheckBox2", "应收金额为0(供货商)");
    box(RzCheckBox3, "RzCheckBox3", "应付金额为0(供货商)");
    box(RzCheckBox4, "RzCheckBox4", "结算金额为0(供货商)");
    box(RzCheckBox5, "RzCheckBox5", "应收金额为0(客户)");
    box(RzCheckBox6, "RzCheckBox6", "应付金额为0(客户)");
    box(RzCheckBox7, "RzCheckBox7", "结算金额为0(客户)");
    v->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The boxes are passed positionally, RzCheckBox1 first, so their order must match the member order
// of KeepOptions.
ClearData::KeepOptions Tjiben_qc_frm::Options() const {
    return {RzCheckBox1->isChecked(), RzCheckBox2->isChecked(), RzCheckBox3->isChecked(),
            RzCheckBox4->isChecked(), RzCheckBox5->isChecked(), RzCheckBox6->isChecked(),
            RzCheckBox7->isChecked()};
}
