/*
 * A line dialog built on Tb_xz_frm that asks only a part quantity for the bundle window. Three of
 * its edits are hidden with their labels, and a 确定并新增 button is placed just before 确定. Both
 * buttons append the part to kbsp_frm through AppendPart. 确定 also closes the goods picker, while
 * 确定并新增 leaves it open for the next part, and 取消 closes both.
 */
#include "stock/kbsp_xz.h"

#include "core/ui/windows.h"
#include "masterdata/sp_jiben1.h"
#include "stock/kbsp.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tkbsp_xz_frm* kbsp_xz_frm = nullptr;
static Windows::Register<Tkbsp_xz_frm> reg("kbsp_xz_frm", kbsp_xz_frm);

Tkbsp_xz_frm::Tkbsp_xz_frm(QWidget* parent) : Tb_xz_frm(parent) {
    setObjectName("kbsp_xz_frm");
    setWindowTitle("选择窗口");
    // Only the quantity is asked; price and discount keep 0 and 1.
    for (QLineEdit* e : {RzEdit1, RzEdit3, RzEdit4}) {
        e->hide();
        // Labels are found by buddy, so a label without setBuddy on that edit stays visible.
        for (QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == e) l->hide();
    }
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "确定并新增");
    // The new button goes into the box row holding 确定, just left of it. If no top-level row holds
    // 确定, it is not placed in a layout.
    for (int i = 0; i < layout()->count(); ++i)
        if (auto* row = qobject_cast<QBoxLayout*>(layout()->itemAt(i)->layout());
            row && row->indexOf(RzBitBtn1) >= 0)
            row->insertWidget(row->indexOf(RzBitBtn1), RzBitBtn3);
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
}

bool Tkbsp_xz_frm::addPart() {
    const std::optional<Line> line = ReadLine();
    if (!line) return false;
    // Without a bundle window or goods, a valid line still returns true and the dialog closes with
    // nothing appended.
    if (kbsp_frm && !Goods.isEmpty())
        kbsp_frm->AppendPart(Goods, line->quantity, line->price, line->discount);
    return true;
}

void Tkbsp_xz_frm::RzBitBtn3Click() {
    if (!addPart()) return;
    accept();
}

void Tkbsp_xz_frm::RzBitBtn1Click() {
    if (!addPart()) return;
    accept();
    // Closing the picker as well ends adding parts after this one.
    if (sp_jiben_frm1) sp_jiben_frm1->accept();
}

void Tkbsp_xz_frm::RzBitBtn2Click() {
    reject();
    if (sp_jiben_frm1) sp_jiben_frm1->reject();
}
