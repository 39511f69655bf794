/*
 * A dialog for replacing a member's card. Preset fills the read-only old card number, name and
 * card kind from a member record and keeps the member's code. 确定 accepts only when the two
 * password entries match and Members::newCardRefusal has no objection to the new number for that
 * member. It writes nothing itself.
 */
#include "members/changecardno.h"

#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/member.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

Tchangecardno_frm* changecardno_frm = nullptr;
static Windows::Register<Tchangecardno_frm> reg("changecardno_frm", changecardno_frm);

Tchangecardno_frm::Tchangecardno_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("changecardno_frm");
    setWindowTitle("客户换卡");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Read-only edits get no Enter-moves-focus handling, and password edits hide their text.
    auto edit = [&](QLineEdit*& e, const char* name, const QString& caption, bool readOnly, bool password) {
        e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        if (password) e->setEchoMode(QLineEdit::Password);
        if (!readOnly) EnterMovesFocus(e);
        form->addRow(caption, e);
    };
    edit(cardno, "cardno", "原会员卡号：", true, false);
    edit(hymingcheng, "hymingcheng", "会员姓名：", true, false);
    edit(cardkind, "cardkind", "卡类型：", true, false);
    edit(edtcardno, "edtcardno", "新会员卡号：", false, false);
    DateTimePicker1 = NamedDatePicker(this, "DateTimePicker1");
    form->addRow("日期：", DateTimePicker1);
    edit(RzEdit1, "RzEdit1", "新密码：", false, true);
    edit(RzEdit2, "RzEdit2", "确认新密码：", false, true);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, RzButton1, RzButton2, "RzButton1", "RzButton2"));
    connect(RzButton1, &QPushButton::clicked, this, &Tchangecardno_frm::RzButton1Click);
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tchangecardno_frm::Preset(const QSqlRecord& member) {
    // MemberCode is what the new card is checked against; if Preset is never called it stays
    // empty.
    MemberCode = member.value("bianhao").toString();
    cardno->setText(member.value("zbianhao").toString());
    hymingcheng->setText(member.value("mingcheng").toString());
    cardkind->setText(Members::kindOf(member));
}

void Tchangecardno_frm::RzButton1Click() {
    // Both entries are trimmed before comparing, so "123 " matches "123"; two empty entries also
    // pass.
    if (RzEdit1->text().trimmed() != RzEdit2->text().trimmed()) {
        Prompt::message("输入的两次密码不相同，请重新输入");
        return;
    }
    // The new number goes to the check as typed; a refusal is shown as given and the dialog stays
    // open.
    const QString refusal = Members::newCardRefusal(MemberCode, edtcardno->text());
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    // Accepts only after both checks pass, so the caller sees accept only for a matching password
    // and an allowed number.
    accept();
}
