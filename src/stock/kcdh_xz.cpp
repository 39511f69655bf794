/*
 * Asks for a quantity of gift stock to turn into goods and accepts only a valid figure no larger
 * than GiftQuantity, which the caller sets before showing; the dialog books nothing itself.
 */
#include "stock/kcdh_xz.h"

#include "core/data/quantity.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/dhkc_xz.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tkcdh_xz_frm* kcdh_xz_frm = nullptr;
static Windows::Register<Tkcdh_xz_frm> reg("kcdh_xz_frm", kcdh_xz_frm);

Tkcdh_xz_frm::Tkcdh_xz_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("kcdh_xz_frm");
    setWindowTitle("赠品转商品");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    sl = NamedEdit(this, "sl", MeasureRule);
    form->addRow("转换数量：", sl);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tkcdh_xz_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tkcdh_xz_frm::RzBitBtn1Click() {
    double q = 0;
    QString refusal = Tdhkc_xz_frm::QuantityRefusal(sl, &q);
    // Both figures go through Quantity before the comparison: a quantity equal to the gift stock
    // passes, while 4 against a stock of 3 is refused.
    if (refusal.isEmpty() && Quantity::fromDouble(q) > Quantity::fromDouble(GiftQuantity))
        refusal = "赠品库中数量不足，不能转换";
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    accept();
}
