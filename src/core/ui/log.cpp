/*
 * Checks a name and password through Password::findLogin, turns the result into a refusal text,
 * and on success stores the login in the data module. TForm5 refills its name list each time the
 * program shows it, runs the check on 确定 or Enter, and applies and accepts only on Ok; every
 * reject ends the program. A double-click on it first asks TLogCheck_frm for a login holding the
 * "logpass_frm" right, then opens that window and reloads the names.
 */
#include "core/ui/log.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/password.h"
#include "core/platform/app.h"
#include "core/ui/windows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm5* Form5 = nullptr;
TLogCheck_frm* LogCheck_frm = nullptr;
// Each window class is registered under its object name together with the global pointer above.
static Windows::Register<TForm5> reg("Form5", Form5);
static Windows::Register<TLogCheck_frm> regCheck("LogCheck_frm", LogCheck_frm);

Login::Outcome Login::check(const QString& name, const QString& password) {
    const Password::Match match = Password::findLogin(name, password);
    Outcome out;
    // A nonzero id means name and password matched; otherwise knownName tells a wrong password
    // from an unknown name.
    out.result = match.id != 0 ? Result::Ok : match.knownName ? Result::WrongPassword : Result::UnknownName;
    out.id = match.id;
    out.staffCode = match.staffCode;
    return out;
}

QString Login::refusalText(Result result) {
    switch (result) {
    case Result::Ok:
        return {};
    case Result::UnknownName:
        return "您输入的用户名有错误";
    case Result::WrongPassword:
        return "您输入的密码有错误";
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

void Login::apply(const Outcome& outcome, const QString& name) {
    // The outcome's result is not looked at, so callers pass only an Ok outcome.
    dm->LoginId = outcome.id;
    dm->LoginStaffCode = outcome.staffCode;
    dm->LoginName = name;
}

QStringList Login::names() {
    QStringList out;
    // No order is given, so names come in the order the query returns them; a DbError here is
    // caught by FormShow.
    QSqlQuery q = dm->OpenSQL("select name from log");
    while (q.next())
        out << q.value(0).toString();
    return out;
}

namespace {
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumWidth(90);
    return b;
}

QLineEdit* passwordEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(50);
    return e;
}

// Runs a check and tells why it failed; stray database errors are shown too.
bool checked(const QString& name, const QString& password, Login::Outcome* out) {
    try {
        *out = Login::check(name, password);
    } catch (const DbError& e) {
        Prompt::error(e.reason());
        return false;
    }
    if (out->result == Login::Result::Ok) return true;
    Prompt::message(Login::refusalText(out->result));
    return false;
}
} // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    setObjectName("Form5");
    setWindowTitle("登陆");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(QPixmap(App::path("data/image/log.jpg")));
    Image1->setAlignment(Qt::AlignCenter);

    RzComboBox1 = new QComboBox(this);
    RzComboBox1->setObjectName("RzComboBox1");
    // Editable so a name not in the list can be typed; NoInsert keeps typed names out of the list.
    RzComboBox1->setEditable(true);
    RzComboBox1->setInsertPolicy(QComboBox::NoInsert);
    RzEdit1 = passwordEdit(this, "RzEdit1");
    RzBitBtn1 = button(this, "RzBitBtn1", "确定");
    RzBitBtn2 = button(this, "RzBitBtn2", "取消");
    // Neither button may become default on focus, so Enter in the password edit runs the check
    // once, through returnPressed below, and not also through a pressed button.
    RzBitBtn1->setAutoDefault(false);
    RzBitBtn2->setAutoDefault(false);
    RzStatusPane1 = new QLabel("首次使用直接点击确定，进入软件", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    RzStatusPane1->setFrameShape(QFrame::StyledPanel);
    RzStatusPane1->setFrameShadow(QFrame::Sunken);
    RzStatusPane1->setContentsMargins(6, 2, 6, 2);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(40, 12, 40, 4);
    fields->setVerticalSpacing(10);
    fields->addWidget(new QLabel("用户名：", this), 0, 0);
    fields->addWidget(RzComboBox1, 0, 1);
    fields->addWidget(new QLabel("密码：", this), 1, 0);
    fields->addWidget(RzEdit1, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addSpacing(20);
    buttons->addWidget(RzBitBtn2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(RzStatusPane1);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm5::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TForm5::RzBitBtn2Click);
    connect(RzEdit1, &QLineEdit::returnPressed, this, &TForm5::RzBitBtn1Click);
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows the window system makes itself, such as a restore, do not reload the list; only shows
    // by the program do.
    if (!event->spontaneous()) FormShow();
}

void TForm5::FormShow() {
    RzComboBox1->clear();
    try {
        RzComboBox1->addItems(Login::names());
    } catch (const DbError& e) {
        // After a database error the list stays empty, but a name can still be typed.
        Prompt::error(e.reason());
    }
    // The first name is chosen and the cursor waits in the password edit.
    if (RzComboBox1->count() > 0) RzComboBox1->setCurrentIndex(0);
    RzEdit1->setFocus();
}

void TForm5::RzBitBtn1Click() {
    // For the editable combo this is whatever text is in its edit, chosen or typed.
    const QString name = RzComboBox1->currentText();
    Login::Outcome outcome;
    // A refused check leaves the dialog open for another try.
    if (!checked(name, RzEdit1->text(), &outcome)) return;
    Login::apply(outcome, name);
    accept();
}

void TForm5::RzBitBtn2Click() {
    reject();
}

void TForm5::reject() {
    // The program is told to end first; the dialog still rejects so its exec returns.
    App::endProgram(0);
    QDialog::reject();
}

void TForm5::mouseDoubleClickEvent(QMouseEvent* event) {
    QDialog::mouseDoubleClickEvent(event);
    FormDblClick();
}

void TForm5::FormDblClick() {
    // Anyone at the counter can reach this window, so a login that may manage
    // users and rights has to be given first.
    if (Windows::showModal(LogCheck_frm, this) != QDialog::Accepted) return;
    Windows::open("logpass_frm", this);
    // The reload is skipped when the program is ending meanwhile.
    if (!App::ending()) FormShow(); // logins may have been added or renamed
}

TLogCheck_frm::TLogCheck_frm(QWidget* parent) : QDialog(parent) {
    setObjectName("LogCheck_frm");
    setWindowTitle("用户及权限");
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName("RzEdit1");
    RzEdit1->setMaxLength(50);
    RzEdit2 = passwordEdit(this, "RzEdit2");
    RzBitBtn1 = button(this, "RzBitBtn1", "确定");
    RzBitBtn2 = button(this, "RzBitBtn2", "取消");
    // Unlike the login window, Enter in either edit presses 确定.
    RzBitBtn1->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("请输入可管理用户及权限的用户名和密码：", this), 0, 0, 1, 2);
    fields->addWidget(new QLabel("用户名：", this), 1, 0);
    fields->addWidget(RzEdit1, 1, 1);
    fields->addWidget(new QLabel("密码：", this), 2, 0);
    fields->addWidget(RzEdit2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(RzBitBtn1, &QPushButton::clicked, this, &TLogCheck_frm::RzBitBtn1Click);
    // This dialog does not override reject, so 取消 only closes it.
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TLogCheck_frm::RzBitBtn1Click() {
    Login::Outcome outcome;
    if (!checked(RzEdit1->text(), RzEdit2->text(), &outcome)) return;
    // The login being checked is never applied, so the current login stays as it was; a valid
    // login without the right is told so and the dialog rejected, which keeps the rights window
    // shut.
    if (!dm->HasRight(outcome.id, dm->RightId("logpass_frm"))) {
        Prompt::message("没有权限");
        reject();
        return;
    }
    accept();
}
