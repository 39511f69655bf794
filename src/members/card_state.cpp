/*
 * A confirmation dialog for card state changes. The constructor builds the read-only card fields,
 * the password edit, the date, and a hidden panel for a new password. Preset fills these from a
 * member row and decides which of them are shown. OK compares the typed password with
 * CardPassword, which Preset stores, and requires both new-password entries to match before it
 * calls accept().
 */
#include "members/card_state.h"

#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/member.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

Tcard_state_frm* card_state_frm = nullptr;
static Windows::Register<Tcard_state_frm> reg("card_state_frm", card_state_frm);

namespace {
// Builds a named line edit as a form row. The flags make it read-only or mask its input.
QLineEdit* field(QWidget* parent, QFormLayout* form, const char* name, const QString& caption,
                 bool readOnly = false, bool password = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    if (password) e->setEchoMode(QLineEdit::Password);
    form->addRow(caption, e);
    return e;
}
} // namespace

Tcard_state_frm::Tcard_state_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("card_state_frm");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cardno = field(this, form, "cardno", "会员卡号：", true);
    hymingcheng = field(this, form, "hymingcheng", "会员姓名：", true);
    cardkind = field(this, form, "cardkind", "卡类型：", true);
    RzLabel3 = new QLabel("会员卡密码：", this);
    RzLabel3->setObjectName("RzLabel3");
    edtpassword = new QLineEdit(this);
    edtpassword->setObjectName("edtpassword");
    edtpassword->setEchoMode(QLineEdit::Password);
    form->addRow(RzLabel3, edtpassword);
    DateTimePicker1 = NamedDatePicker(this, "DateTimePicker1");
    form->addRow("日期：", DateTimePicker1);
    layout->addLayout(form);

    RzPanel4 = new QWidget(this);
    RzPanel4->setObjectName("RzPanel4");
    auto* panel = new QFormLayout(RzPanel4);
    panel->setContentsMargins(0, 0, 0, 0);
    RzEdit1 = field(RzPanel4, panel, "RzEdit1", "新密码：", false, true);
    RzEdit2 = field(RzPanel4, panel, "RzEdit2", "确认新密码：", false, true);
    // Hidden until Preset asks for a password change.
    RzPanel4->hide();
    layout->addWidget(RzPanel4);
    layout->addLayout(OkCancelButtons(this, RzButton1, RzButton2, "RzButton1", "RzButton2"));
    // Enter moves focus from each password field to the next, so the password entries can be typed
    // without the mouse.
    for (QLineEdit* e : {edtpassword, RzEdit1, RzEdit2})
        EnterMovesFocus(e);
    connect(RzButton1, &QPushButton::clicked, this, &Tcard_state_frm::RzButton1Click);
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tcard_state_frm::Preset(const QString& title, const QSqlRecord& member, bool askPassword,
                             bool newPassword) {
    setWindowTitle(title);
    cardno->setText(member.value("zbianhao").toString());
    hymingcheng->setText(member.value("mingcheng").toString());
    cardkind->setText(Members::kindOf(member));
    CardPassword = member.value("yinyangzh").toString();
    if (!askPassword) {
        // When no password is asked, the stored password fills the hidden edit. The check in
        // RzButton1Click then passes without any typing.
        edtpassword->setText(CardPassword);
        edtpassword->hide();
        RzLabel3->hide();
    }
    RzPanel4->setVisible(newPassword);
    // Grows the window to make room for the new-password panel.
    if (newPassword) resize(width(), 311);
}

void Tcard_state_frm::RzButton1Click() {
    if (!Members::passwordMatches(CardPassword, edtpassword->text())) {
        Prompt::message("输入密码不对");
        return;
    }
    // The comparison uses trimmed text. When the panel is hidden, both fields are empty, so this
    // check passes.
    if (RzEdit1->text().trimmed() != RzEdit2->text().trimmed()) {
        Prompt::message("输入的两次新密码不相同，请重新输入");
        return;
    }
    accept();
}
