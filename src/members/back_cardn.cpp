/*
 * A refund window for a count card. The constructor lays out the read-only member fields above the
 * shared refund fields, and FormShow fills those fields from the chosen member. The OK handler
 * asks CardMoney for a confirmation question before it saves the refund.
 */
#include "members/back_cardn.h"

#include "core/data/currency.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/cardmoney.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

Tback_cardn_frm* back_cardn_frm = nullptr;
static Windows::Register<Tback_cardn_frm> reg("back_cardn_frm", back_cardn_frm);

Tback_cardn_frm::Tback_cardn_frm(QWidget* parent) : RefundWindow(parent, "back_cardn_frm", "计次卡退卡") {
    QGroupBox* info = addGroup("计次卡会员信息", "RzGroupBox1");
    RzEdit3 = shownField(info, "RzEdit3", "会员姓名：");
    RzEdit4 = shownField(info, "RzEdit4", "累计消费次数：");
    RzEdit7 = shownField(info, "RzEdit7", "计次类型：");
    RzEdit1 = shownField(info, "RzEdit1", "可用次数：");
    RzEdit5 = shownField(info, "RzEdit5", "会员卡号：");
    // Added after the member group, so the refund inputs sit below the card details in the window.
    addRefundFields();
}

void Tback_cardn_frm::FormShow() {
    showCountCard(member(), RzEdit5, RzEdit3, RzEdit1, RzEdit4, RzEdit7);
}

// More than the uses left were paid is asked first: 是 goes on, 否 goes back to the window.
void Tback_cardn_frm::RzBitBtn1Click() {
    // The question is empty when the staff, the amount or the member is missing, or when the
    // amount stays within what the uses left were paid.
    const QString question = CardMoney::countRefundQuestion(MemberCode, sfjine->text(), staffCode());
    if (!question.isEmpty() && !Prompt::confirm(question)) return;
    save(
        [this, agreed = !question.isEmpty()] {
            return CardMoney::countRefund(chosenMember(), sfjine->text(), staff(), beizhu->text(),
                                          DateTimePicker1->date(), agreed);
        },
        "储值失败");
}
