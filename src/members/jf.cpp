/*
 * Points settings page that loads the stored PointsRules into its controls and shows the
 * money-step panel only for 按付款总额. On 确定 it passes the shown rules, together with the rules as
 * first shown, to PointsRules::save. An empty refusal means success, and the saved rules then
 * become the new baseline in m_read.
 */
#include "members/jf.h"

#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/radiogroup.h"
#include "members/cardrules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tjf_frm* jf_frm = nullptr;

namespace {
// These are the stored codes of the three modes, in the order of RadioGroup1's items, so a code's
// index is its item index.
const QStringList Modes{"sp", "ze", "bj"};
}

Tjf_frm::Tjf_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("jf_frm");
    setWindowTitle("积分");
    RadioGroup1 = new RadioGroup("会员积分", {"按单件商品积分", "按付款总额", "取消积分"}, this);
    RadioGroup1->setObjectName("RadioGroup1");
    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName("RzPanel1");
    RzEdit1 = new QLineEdit(RzPanel1);
    RzEdit1->setObjectName("RzEdit1");
    InstallNumberKeys(RzEdit1, MeasureRule);
    RzRadioGroup1 = new RadioGroup(
        "不满消费金额积分", {"不满消费金额积一分", "不满消费金额不积分", "按比例相应的积分"}, RzPanel1);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    auto* step = new QHBoxLayout;
    step->addWidget(new QLabel("消费：", RzPanel1));
    step->addWidget(RzEdit1);
    step->addWidget(new QLabel("元可兑换1个积分", RzPanel1));
    step->addStretch(1);
    auto* panel = new QVBoxLayout(RzPanel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(step);
    panel->addWidget(RzRadioGroup1);
    auto* levels = new QGroupBox("会员积分等级管理", this);
    RzCheckBox1 = new QCheckBox("是否根据积分自定调整等级", levels);
    RzCheckBox1->setObjectName("RzCheckBox1");
    (new QVBoxLayout(levels))->addWidget(RzCheckBox1);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确定");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----积分设置-----"));
    layout->addWidget(RadioGroup1);
    layout->addWidget(RzPanel1);
    layout->addWidget(levels);
    layout->addWidget(RzBitBtn1, 0, Qt::AlignLeft);
    layout->addStretch(1);

    const PointsRules::Rules r = PointsRules::load();
    const int mode = Modes.indexOf(r.khjf);
    // An unknown mode leaves the first item with the money step shown and empty.
    RadioGroup1->setItemIndex(mode < 0 ? 0 : mode);
    RzPanel1->setVisible(mode < 0 || mode == 1);
    // The money step is filled only when the stored mode uses it; otherwise the edit stays empty
    // until that mode is picked.
    if (mode == 1) RzEdit1->setText(r.dh);
    // Stored jfgz values 0 and 1 select the first two items; every other value shows the third,
    // 按比例相应的积分.
    RzRadioGroup1->setItemIndex(r.jfgz == 0 || r.jfgz == 1 ? r.jfgz : 2);
    RzCheckBox1->setChecked(r.jfdj);
    // m_read is taken after the controls are filled, so it holds the rules exactly as shown,
    // including an unknown mode shown as the first item.
    m_read = shownRules();
    connect(RadioGroup1->items(), &QButtonGroup::idClicked, this, &Tjf_frm::RadioGroup1Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tjf_frm::RzBitBtn1Click);
}

void Tjf_frm::RadioGroup1Click() {
    const bool byAmount = RadioGroup1->itemIndex() == 1;
    RzPanel1->setVisible(byAmount);
    // The stored step is loaded again each time this mode is picked, which replaces any step typed
    // earlier.
    if (byAmount) RzEdit1->setText(PointsRules::load().dh);
}

PointsRules::Rules Tjf_frm::shownRules() const {
    PointsRules::Rules r;
    // An index outside the list, such as none selected, falls back to "sp".
    r.khjf = Modes.value(RadioGroup1->itemIndex(), "sp");
    // The step is taken even when its panel is hidden.
    r.dh = RzEdit1->text();
    r.jfgz = RzRadioGroup1->itemIndex();
    r.jfdj = RzCheckBox1->isChecked();
    return r;
}

void Tjf_frm::RzBitBtn1Click() {
    const PointsRules::Rules r = shownRules();
    const QString refusal = PointsRules::save(r, m_read);
    if (refusal.isEmpty()) m_read = r;
    Prompt::message(refusal.isEmpty() ? QString("修改成功") : refusal);
}
