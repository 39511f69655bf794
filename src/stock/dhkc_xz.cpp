#include "stock/dhkc_xz.h"

#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/giftconversion.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdhkc_xz_frm* dhkc_xz_frm = nullptr;
static Windows::Register<Tdhkc_xz_frm> reg("dhkc_xz_frm", dhkc_xz_frm);

namespace {
QLabel* shownLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}
} // namespace

Tdhkc_xz_frm::Tdhkc_xz_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("dhkc_xz_frm");
    setWindowTitle("商品转赠品");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    spmc = shownLabel(this, "spmc");
    spguige = shownLabel(this, "spguige");
    kcsl = shownLabel(this, "kcsl");
    sl = NamedEdit(this, "sl", MeasureRule);
    jf = NamedEdit(this, "jf", MeasureRule);
    form->addRow("商品名称：", spmc);
    form->addRow("规格：", spguige);
    form->addRow("赠品数量：", kcsl);
    form->addRow("转换数量：", sl);
    form->addRow("兑换消耗积分：", jf);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tdhkc_xz_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tdhkc_xz_frm::RzBitBtn1Click() {
    const QString refusal = GiftConversion::quantityRefusal(GiftConversion::parseQuantity(sl->text()));
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    accept();
}
