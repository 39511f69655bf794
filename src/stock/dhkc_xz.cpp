/*
 * Builds the 商品转赠品 dialog: three labels that the caller fills, two numeric edits, and OK and
 * Cancel buttons. OK accepts only when QuantityRefusal finds nothing wrong with the quantity typed
 * in sl.
 */
#include "stock/dhkc_xz.h"

#include "core/ui/prompt.h"
#include "core/ui/typedfield.h"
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

// Returns empty when the quantity can be converted, or the refusal text otherwise. A field without
// a valid number is refused here, before GiftConversion sees it. Otherwise the number goes back
// through quantity, when given, and GiftConversion::quantityRefusal decides.
QString Tdhkc_xz_frm::QuantityRefusal(const QLineEdit* edit, double* quantity) {
    // An edit left empty (a refused paste leaves it so) holds no number.
    const std::optional<double> q = TypedField::value({edit, "转换数量", MeasureRule});
    if (!q) return typedRefusal("转换数量");
    if (quantity) *quantity = *q;
    return GiftConversion::quantityRefusal(*q);
}

void Tdhkc_xz_frm::RzBitBtn1Click() {
    // The dialog stays open on a refusal, so the number can be corrected and confirmed again.
    const QString refusal = QuantityRefusal(sl);
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    accept();
}
