/*
 * Runs the card password dialog modally and compares what was typed with the stored password
 * through Members::passwordMatches. A wrong password is told with the caller's text and ends as
 * false, the same result as cancelling.
 */
#include "members/cardpassword.h"

#include "core/ui/windows.h"
#include "members/member.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TcardPassword_frm* cardPassword_frm = nullptr;
// The dialog is registered under its form name together with the global pointer that holds it.
static Windows::Register<TcardPassword_frm> reg("cardPassword_frm", cardPassword_frm);

TcardPassword_frm::TcardPassword_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("cardPassword_frm");
    setWindowTitle("输入卡密码");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("请输入卡密码：", this);
    label->setObjectName("RzLabel1");
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName("RzEdit1");
    RzEdit1->setEchoMode(QLineEdit::Password);
    row->addWidget(label);
    row->addWidget(RzEdit1, 1);
    layout->addLayout(row);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the edit confirms; Esc cancels as in every dialog.
    connect(RzEdit1, &QLineEdit::returnPressed, this, &QDialog::accept);
}

bool TcardPassword_frm::Check(QWidget* parent, const QString& stored, const QString& wrongText,
                              QString* typed) {
    // Every call builds a new dialog, so nothing typed in an earlier call is still there.
    Windows::Slot<TcardPassword_frm> slot(cardPassword_frm, new TcardPassword_frm(parent));
    if (Prompt::exec(cardPassword_frm) != QDialog::Accepted) return false;
    // `typed` is filled whenever 确定 is pressed, even when the password then turns out wrong. A
    // cancel leaves it untouched.
    if (typed) *typed = cardPassword_frm->RzEdit1->text();
    if (Members::passwordMatches(stored, cardPassword_frm->RzEdit1->text())) return true;
    Prompt::message(wrongText);
    return false;
}
