/*
 * Recharge window that shows the chosen member's card details and turns the typed amount into the
 * stored value by the ratio of the member's level. FormShow reads the card fields and Ratio, then
 * recomputes the preview. Each edit of the amount recomputes it again, and 确定 saves through
 * CardMoney::recharge.
 */
#include "members/hychongzhi.h"

#include "core/data/currency.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "members/cardmoney.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

Thychongzhi_frm* hychongzhi_frm = nullptr;
static Windows::Register<Thychongzhi_frm> reg("hychongzhi_frm", hychongzhi_frm);

Thychongzhi_frm::Thychongzhi_frm(QWidget* parent) : CardMoneyWindow(parent, "hychongzhi_frm", "会员充值") {
    QGroupBox* card = addGroup("会员卡信息", "RzGroupBox1");
    RzEdit5 = shownField(card, "RzEdit5", "会员卡号：");
    RzEdit3 = shownField(card, "RzEdit3", "会员姓名：");
    RzEdit2 = shownField(card, "RzEdit2", "优惠方式：");
    RzEdit1 = shownField(card, "RzEdit1", "会员等级：");
    RzEdit4 = shownField(card, "RzEdit4", "卡内余额：");
    QGroupBox* entry = addGroup("充值信息", "RzGroupBox2");
    addStaff(entry);
    // The same rule is given again in the field list checked by the save below.
    sfmoney = numberField(entry, "sfmoney", "储值金额：", PaidRule.signedToo());
    xdy = shownField(entry, "xdy", "实际储值：");
    addNote(entry);
    addDate(entry);
    addButtons();
    connect(sfmoney, &QLineEdit::textChanged, this, &Thychongzhi_frm::sfmoneyChange);
}

void Thychongzhi_frm::FormShow() {
    // Ratio must be set before sfmoneyChange runs, because the preview multiplies by it.
    Ratio = showValueCard(member(), RzEdit5, RzEdit3, RzEdit1, RzEdit4, RzEdit2);
    sfmoneyChange();
}

void Thychongzhi_frm::sfmoneyChange() {
    // Text that doesn't parse falls back to a default-constructed Currency, so the preview is
    // always rewritten instead of keeping an earlier value.
    const Currency paid = CardMoney::rechargeAmount(sfmoney->text()).value_or(Currency());
    xdy->setText(CardMoney::storedValue(paid, Ratio).toString(2));
}

// The amount is read from the edit again here; the save computes what it stores.
void Thychongzhi_frm::RzBitBtn1Click() {
    save(
        [this] {
            return CardMoney::recharge(chosenMember(), sfmoney->text(), staff(), beizhu->text(),
                                       DateTimePicker1->date());
        },
        "储值失败", {{sfmoney, "储值金额", PaidRule.signedToo(), 0}});
}
