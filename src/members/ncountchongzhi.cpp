/*
 * Sells packages onto a count card. FormShow shows the member's card and fills the price combo
 * with the packages of the card's family, and choosing a price shows the uses one package gives.
 * Leaving the amount edit asks CardMoney::countPlan how many uses that amount buys at the chosen
 * package, then shows the uses or the reason it cannot. The save works the plan out again and
 * writes the recharge through CardMoney::countRecharge.
 */
#include "members/ncountchongzhi.h"

#include "core/data/currency.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/cardmoney.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

Tncountchongzhi_frm* ncountchongzhi_frm = nullptr;
static Windows::Register<Tncountchongzhi_frm> reg("ncountchongzhi_frm", ncountchongzhi_frm);

Tncountchongzhi_frm::Tncountchongzhi_frm(QWidget* parent)
    : CardMoneyWindow(parent, "ncountchongzhi_frm", "计次卡充值") {
    QGroupBox* card = addGroup("会员卡信息", "RzGroupBox1");
    RzEdit5 = shownField(card, "RzEdit5", "会员卡号：");
    RzEdit3 = shownField(card, "RzEdit3", "会员姓名：");
    RzEdit1 = shownField(card, "RzEdit1", "可用次数：");
    RzEdit4 = shownField(card, "RzEdit4", "累计消费次数：");
    RzEdit7 = shownField(card, "RzEdit7", "计次类型：");
    QGroupBox* entry = addGroup("充值信息", "RzGroupBox2");
    addStaff(entry);
    sfmoney = numberField(entry, "sfmoney", "储值金额：", PaidRule.signedToo());
    QGroupBox* rule = addGroup("储值规则", "RzGroupBox3");
    RzComboBox1 = new QComboBox;
    RzComboBox1->setObjectName("RzComboBox1");
    RzEdit2 = new QLineEdit;
    RzEdit2->setObjectName("RzEdit2");
    RzEdit2->setReadOnly(true);
    addRow(rule, "储值：", {RzComboBox1, new QLabel("元"), new QLabel("可消费"), RzEdit2, new QLabel("次")});
    QGroupBox* more = addGroup({}, "RzGroupBox4");
    RzEdit6 = shownField(more, "RzEdit6", "可用次数：");
    addNote(more);
    addDate(more);
    addButtons();
    // Qt emits activated only when the user makes a choice, so FormShow calls RzComboBox1Change
    // itself after it selects the first package.
    connect(RzComboBox1, &QComboBox::activated, this, &Tncountchongzhi_frm::RzComboBox1Change);
    OnExit(sfmoney, [this] { sfmoneyExit(); });
}

void Tncountchongzhi_frm::FormShow() {
    showCountCard(member(), RzEdit5, RzEdit3, RzEdit1, RzEdit4, RzEdit7);
    RzComboBox1->clear();
    for (const CardMoney::Package& p : CardMoney::packages(RzEdit7->text()))
        RzComboBox1->addItem(p.price, p.uses);
    RzEdit2->clear();
    // A family without packages leaves the combo empty and the uses-per-package edit cleared.
    if (RzComboBox1->count() > 0) {
        RzComboBox1->setCurrentIndex(0);
        RzComboBox1Change();
    }
}

double Tncountchongzhi_frm::usesPerPackage() const {
    // With no package chosen the uses per package count as 0.
    return RzComboBox1->currentIndex() < 0 ? 0 : RzComboBox1->currentData().toDouble();
}

void Tncountchongzhi_frm::RzComboBox1Change() {
    RzEdit2->setText(floatText(usesPerPackage()));
}

void Tncountchongzhi_frm::sfmoneyExit() {
    // Both the amount and the package are passed as text, so countPlan does all parsing and
    // decides what the amount buys.
    const CardMoney::CountPlan plan =
        CardMoney::countPlan(sfmoney->text(), RzComboBox1->currentText(), usesPerPackage());
    if (plan.leaving.isEmpty())
        RzEdit6->setText(floatText(plan.uses));
    else
        Prompt::message(plan.leaving);
}

// The uses to add are worked out again from the amount and the package as the
// save finds it, never taken from what the edit showed before.
void Tncountchongzhi_frm::RzBitBtn1Click() {
    const CardMoney::CountPlan plan =
        CardMoney::countPlan(sfmoney->text(), RzComboBox1->currentText(), usesPerPackage());
    // The recomputed uses are shown before save runs, so the edit agrees with what is written even
    // if the amount edit was never left.
    RzEdit6->setText(floatText(plan.uses));
    save(
        [this] {
            return CardMoney::countRecharge(chosenMember(), sfmoney->text(), RzComboBox1->currentText(),
                                            staff(), beizhu->text(), DateTimePicker1->date());
        },
        "储值失败", {{sfmoney, "储值金额", PaidRule.signedToo(), 0}});
}
