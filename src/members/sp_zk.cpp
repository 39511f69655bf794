/*
 * Edits whether the level and category discounts apply and, when both do, how they combine. The
 * choice shown when the page was built is kept as m_read. 确定 passes both the shown and the read
 * choices to Discounts::saveOptions, and a successful save makes the shown choice the new
 * baseline.
 */
#include "members/sp_zk.h"

#include "core/ui/prompt.h"
#include "core/ui/radiogroup.h"
#include "core/ui/windows.h"
#include "members/cardrules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tsp_zk_frm* sp_zk_frm = nullptr;
static Windows::Register<Tsp_zk_frm> reg("sp_zk_frm", sp_zk_frm);

Tsp_zk_frm::Tsp_zk_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("sp_zk_frm");
    setWindowTitle("商品折扣");
    RzCheckGroup1 = new QGroupBox("商品折扣", this);
    RzCheckGroup1->setObjectName("RzCheckGroup1");
    hyzk = new QCheckBox("启用会员折扣", RzCheckGroup1);
    hyzk->setObjectName("hyzk");
    spzk = new QCheckBox("启用商品分类折扣", RzCheckGroup1);
    spzk->setObjectName("spzk");
    auto* boxes = new QVBoxLayout(RzCheckGroup1);
    boxes->addWidget(hyzk);
    boxes->addWidget(spzk);
    RzRadioGroup1 =
        new RadioGroup("两种折扣同时启用的情况", {"按两种折扣同时计算", "按折扣中的最低计算"}, this);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确定");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----折扣设置-----"));
    layout->addWidget(RzCheckGroup1);
    layout->addWidget(RzRadioGroup1);
    layout->addWidget(new QLabel("选择启用会员折扣是按商品信息中的会员折扣进行打折", this));
    layout->addWidget(new QLabel("选择启用商品分类折扣是按商品信息中的分类进行打折", this));
    layout->addWidget(RzBitBtn1, 0, Qt::AlignLeft);
    layout->addStretch(1);

    const Discounts::Options o = Discounts::options();
    hyzk->setChecked(o.hyzk);
    spzk->setChecked(o.spzk);
    // Sets the radio group before m_read is taken, so the baseline includes the combination
    // exactly as shown.
    RzCheckGroup1Change();
    m_read = shownOptions();
    connect(hyzk, &QCheckBox::toggled, this, &Tsp_zk_frm::RzCheckGroup1Change);
    connect(spzk, &QCheckBox::toggled, this, &Tsp_zk_frm::RzCheckGroup1Change);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tsp_zk_frm::RzBitBtn1Click);
}

// The combination matters only when both discounts are on.
void Tsp_zk_frm::RzCheckGroup1Change() {
    const bool both = hyzk->isChecked() && spzk->isChecked();
    RzRadioGroup1->setVisible(both);
    // The saved combination is shown only when both discounts are on; otherwise the index is -1.
    RzRadioGroup1->setItemIndex(both ? Discounts::options().dzfa : -1);
}

Discounts::Options Tsp_zk_frm::shownOptions() const {
    const bool both = hyzk->isChecked() && spzk->isChecked();
    // The combination counts only when both boxes are checked; otherwise -1 is stored.
    return {hyzk->isChecked(), spzk->isChecked(), both ? RzRadioGroup1->itemIndex() : -1};
}

void Tsp_zk_frm::RzBitBtn1Click() {
    const Discounts::Options o = shownOptions();
    const QString failure = Discounts::saveOptions(o, m_read);
    // The baseline moves only on success, so a failed save is compared against the same values
    // next time.
    if (failure.isEmpty()) m_read = o;
    Prompt::message(failure.isEmpty() ? QString("修改成功") : failure);
}
