/*
 * Builds the staff commission page: three amount edits filled from Commission::load, with the
 * recharge pair grouped in a box, and a 确定 button. The button hands the shown rates to
 * Commission::save together with the rates the page last read or saved, and that baseline is kept
 * in m_read.
 */
#include "members/ywy_tc.h"

#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "members/cardrules.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tywy_tc_frm* ywy_tc_frm = nullptr;

namespace {
// Every amount edit gets the number-key rule MeasureRule, so all three take input the same way.
QLineEdit* amountEdit(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    InstallNumberKeys(e, MeasureRule);
    return e;
}
} // namespace

Tywy_tc_frm::Tywy_tc_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("ywy_tc_frm");
    setWindowTitle("员工提成");
    const Commission::Rates r = Commission::load();
    edtintroduce = amountEdit(this, "edtintroduce", r.introduce);
    auto* recharge = new QGroupBox("会员充值员工提成", this);
    edtcredit = amountEdit(recharge, "edtcredit", r.credit);
    edtywytc = amountEdit(recharge, "edtywytc", r.creditget);
    auto* rechargeForm = new QFormLayout(recharge);
    rechargeForm->addRow("会员充值：", edtcredit);
    rechargeForm->addRow("员工提成：", edtywytc);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确定");

    auto* introduce = new QFormLayout;
    introduce->addRow("员工每介绍一名会员提成：", edtintroduce);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----员工提成设置-----"));
    layout->addLayout(introduce);
    layout->addWidget(recharge);
    layout->addWidget(RzBitBtn1, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tywy_tc_frm::RzBitBtn1Click);
    // The baseline is taken after the edits are filled, so it equals what the page first shows and
    // an untouched page has nothing changed.
    m_read = shownRates();
}

Commission::Rates Tywy_tc_frm::shownRates() const {
    return {edtintroduce->text(), edtcredit->text(), edtywytc->text()};
}

void Tywy_tc_frm::RzBitBtn1Click() {
    const Commission::Rates r = shownRates();
    const QString refusal = Commission::save(r, m_read);
    // Only a save without refusal moves the baseline. After a refusal it stays, so the next 确定
    // offers the same changes again.
    if (refusal.isEmpty()) m_read = r;
    Prompt::message(refusal.isEmpty() ? QString("更改成功") : refusal);
}
