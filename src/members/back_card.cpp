/*
 * The stored-value card refund window. RefundWindow adds the heading and the note; addRefundFields
 * adds the amount, staff, note, date and buttons. Tback_card_frm adds its member group before
 * calling addRefundFields, so the buttons come last. On show, the member's card is displayed and
 * its level's ratio kept. 确定 hands CardMoney::refund the chosen member and the typed amount, with
 * 退卡失败 as the failure text.
 */
#include "members/back_card.h"

#include "core/data/currency.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "members/cardmoney.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Tback_card_frm* back_card_frm = nullptr;
static Windows::Register<Tback_card_frm> reg("back_card_frm", back_card_frm);

RefundWindow::RefundWindow(QWidget* parent, const char* formName, const QString& panel)
    : CardMoneyWindow(parent, formName, "退卡操作") {
    auto* heading = new QLabel(panel, this);
    heading->setObjectName("RzPanel1");
    layout()->addWidget(heading);
    auto* note = new QLabel("退卡操作是把此卡停用，然后再给客户打款相应的卡内余额", this);
    note->setObjectName("RzLabel1");
    layout()->addWidget(note);
}

void RefundWindow::addRefundFields() {
    QGroupBox* refund = addGroup({}, "RzGroupBox2");
    sfjine = numberField(refund, "sfjine", "退还余额：", PaidRule);
    // The amount starts at 0 rather than empty.
    sfjine->setText("0");
    addStaff(refund);
    addNote(refund);
    addDate(refund);
    addButtons();
}

Tback_card_frm::Tback_card_frm(QWidget* parent) : RefundWindow(parent, "back_card_frm", "会员卡退卡") {
    QGroupBox* info = addGroup("会员信息", "RzGroupBox1");
    RzEdit3 = shownField(info, "RzEdit3", "会员姓名：");
    RzEdit4 = shownField(info, "RzEdit4", "卡内余额：");
    RzEdit2 = shownField(info, "RzEdit2", "优惠方式：");
    RzEdit1 = shownField(info, "RzEdit1", "会员等级：");
    RzEdit5 = shownField(info, "RzEdit5", "会员卡号：");
    addRefundFields();
}

void Tback_card_frm::FormShow() {
    // showValueCard fills the five read-only fields and returns the level's ratio.
    Ratio = showValueCard(member(), RzEdit5, RzEdit3, RzEdit1, RzEdit4, RzEdit2);
}

void Tback_card_frm::RzBitBtn1Click() {
    save(
        [this] {
            return CardMoney::refund(chosenMember(), sfjine->text(), staff(), beizhu->text(),
                                     DateTimePicker1->date());
        },
        "退卡失败");
}
