/*
 * Moves money from one member card to another. Preset fills the giving card and keeps its shown
 * balance in m_balance. The search fills the receiving card and sets TargetFound only when the
 * card passes the member checks. The radio buttons put the whole balance into the amount or hand
 * the field to the user. OK checks the amount against m_balance, then the staff member, then the
 * target, and calls accept(). Preset must run before OK, because every amount check compares with
 * m_balance.
 */
#include "members/card_operate.h"

#include "core/rules/memberaccount.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/ywy_jiben1.h"
#include "members/member.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>

Tcard_operate_frm* card_operate_frm = nullptr;
static Windows::Register<Tcard_operate_frm> reg("card_operate_frm", card_operate_frm);

namespace {
// Builds a read-only line edit with an object name and adds it as a form row under the caption. It
// is used for every field the user may only look at.
QLineEdit* shown(QWidget* parent, QFormLayout* form, const char* name, const QString& caption) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    form->addRow(caption, e);
    return e;
}
} // namespace

Tcard_operate_frm::Tcard_operate_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("card_operate_frm");
    setWindowTitle("会员卡转账");
    auto* layout = new QVBoxLayout(this);

    auto* from = new QGroupBox("转出会员卡", this);
    from->setObjectName("RzGroupBox1");
    auto* fromForm = new QFormLayout(from);
    fkhmc = shown(from, fromForm, "fkhmc", "会员姓名：");
    fcardno = shown(from, fromForm, "fcardno", "会员卡号：");
    fjine = shown(from, fromForm, "fjine", "卡内金额：");
    layout->addWidget(from);

    auto* to = new QGroupBox("转入会员卡", this);
    to->setObjectName("RzGroupBox2");
    auto* toForm = new QFormLayout(to);
    auto* search = new QHBoxLayout;
    RzEdit1 = new QLineEdit(to);
    RzEdit1->setObjectName("RzEdit1");
    RzBitBtn1 = NamedButton(to, "RzBitBtn1", "查找");
    search->addWidget(RzEdit1, 1);
    search->addWidget(RzBitBtn1);
    toForm->addRow("会员卡号：", search);
    tcardno = shown(to, toForm, "tcardno", "转入卡号：");
    tkhmc = shown(to, toForm, "tkhmc", "会员姓名：");
    tjine = shown(to, toForm, "tjine", "卡内金额：");
    layout->addWidget(to);

    auto* form = new QFormLayout;
    auto* kind = new QHBoxLayout;
    RzRadioButton1 = new QRadioButton("全部转入", this);
    RzRadioButton1->setObjectName("RzRadioButton1");
    RzRadioButton2 = new QRadioButton("部分转入", this);
    RzRadioButton2->setObjectName("RzRadioButton2");
    kind->addWidget(RzRadioButton1);
    kind->addWidget(RzRadioButton2);
    form->addRow("转入方式：", kind);
    auto* amount = new QHBoxLayout;
    RzEdit2 = new QLineEdit(this);
    RzEdit2->setObjectName("RzEdit2");
    InstallNumberKeys(RzEdit2);
    amount->addWidget(RzEdit2, 1);
    amount->addWidget(new QLabel("元", this));
    form->addRow("转入金额：", amount);
    auto* staff = new QHBoxLayout;
    ywy = new QLineEdit(this);
    ywy->setObjectName("ywy");
    ywy->setReadOnly(true);
    SpeedButton1 = NamedButton(this, "SpeedButton1", "...");
    staff->addWidget(ywy, 1);
    staff->addWidget(SpeedButton1);
    form->addRow("经办人：", staff);
    DateTimePicker1 = NamedDatePicker(this, "DateTimePicker1");
    form->addRow("日期：", DateTimePicker1);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, RzBitBtn2, RzBitBtn3, "RzBitBtn2", "RzBitBtn3"));

    connect(RzBitBtn1, &QPushButton::clicked, this, &Tcard_operate_frm::RzBitBtn1Click);
    // Pressing Enter in the card number field runs the same search as the 查找 button.
    connect(RzEdit1, &QLineEdit::returnPressed, this, &Tcard_operate_frm::RzBitBtn1Click);
    connect(RzRadioButton1, &QRadioButton::clicked, this, &Tcard_operate_frm::RzRadioButton1Click);
    connect(RzRadioButton2, &QRadioButton::clicked, this, &Tcard_operate_frm::RzRadioButton2Click);
    // Runs when editing ends and only warns. The real gate is the amount check in RzBitBtn2Click.
    connect(RzEdit2, &QLineEdit::editingFinished, this, &Tcard_operate_frm::RzEdit2Exit);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tcard_operate_frm::SpeedButton1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tcard_operate_frm::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void Tcard_operate_frm::Preset(const QSqlRecord& member) {
    Picker::setChoice(fkhmc, member.value("mingcheng").toString(), member.value("bianhao").toString());
    fcardno->setText(member.value("zbianhao").toString());
    // The balance as MemberAccount shows it. Both the warning and the OK check compare the typed
    // amount with this value.
    m_balance = MemberAccount::shown(Currency::fromDb(member.value("yucunje")));
    fjine->setText(m_balance.toString(2));
    // setChecked does not emit clicked, so the slot is called directly to put the whole balance
    // into the amount.
    RzRadioButton1->setChecked(true);
    RzRadioButton1Click();
}

void Tcard_operate_frm::RzBitBtn1Click() {
    // Cleared first, so an empty or refused search leaves OK refusing. Any previously found card
    // still on screen no longer counts as the target.
    TargetFound = false;
    if (RzEdit1->text().trimmed().isEmpty()) return;
    const QSqlRecord target = Members::findByCard(RzEdit1->text());
    // A non-empty refusal leaves the receiving fields as they were and TargetFound false.
    const QString refusal = Members::transferTargetRefusal(target);
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    // The name is shown in the field, and the member code goes into its hint, where Picker::code
    // reads it back at OK.
    Picker::setChoice(tkhmc, target.value("mingcheng").toString(), target.value("bianhao").toString());
    tcardno->setText(target.value("zbianhao").toString());
    tjine->setText(Currency::fromDb(target.value("yucunje")).toString(2));
    TargetFound = true;
}

void Tcard_operate_frm::RzRadioButton1Click() {
    RzEdit2->setText(m_balance.toString(2));
}

void Tcard_operate_frm::RzRadioButton2Click() {
    RzEdit2->setFocus();
    RzEdit2->selectAll();
}

void Tcard_operate_frm::RzEdit2Exit() {
    // For example, with a balance of 50.00, typing 60 shows the message but keeps the text. OK
    // refuses it later through amountRefusal.
    if (Currency::parse(RzEdit2->text()) > m_balance) Prompt::message("会员卡内金额不足，不能进行相应的转入");
}

void Tcard_operate_frm::SpeedButton1Click() {
    // The chosen staff member is written into ywy, with the staff code that the OK check reads.
    Tywy_jiben_frm1::choose(this, {Picker::into(ywy)});
}

void Tcard_operate_frm::RzBitBtn2Click() {
    // The checks run in order: amount, then staff, then target. Only the first refusal is shown.
    QString refusal = Members::amountRefusal(RzEdit2->text(), m_balance);
    if (refusal.isEmpty() && Picker::code(ywy).isEmpty()) refusal = "请填写经办人";
    // The target's code is checked as well as the flag, so a target without a code still counts as
    // not found.
    if (refusal.isEmpty() && (!TargetFound || Picker::code(tkhmc).isEmpty()))
        refusal = "请输入正确的会员卡编号";
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    // Only closes the dialog as accepted. The caller performs the transfer.
    accept();
}
