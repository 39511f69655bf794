#pragma once
// The confirmation dialog of 停用, 启用, 挂失, 解除挂失 and 修改密码: the card
// shown read-only, the card password asked (unless the caller hides it) and,
// for a password change, the new password twice. It only checks the input;
// the member list does the work.

#include "core/ui/workwindow.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class Tcard_state_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tcard_state_frm(QWidget* parent = nullptr);

    QLineEdit* cardno;
    QLineEdit* hymingcheng;
    QLineEdit* cardkind;
    QLabel* RzLabel3;
    QLineEdit* edtpassword;
    QDateEdit* DateTimePicker1;
    QWidget* RzPanel4; // the new password, shown for a password change
    QLineEdit* RzEdit1;
    QLineEdit* RzEdit2;
    QPushButton* RzButton1; // 确定
    QPushButton* RzButton2; // 取消

    QString CardPassword; // the member's stored card password

    // The card of that member row; `askPassword` false presets the password
    // and hides its edit; `newPassword` shows the new-password panel.
    void Preset(const QString& title, const class QSqlRecord& member, bool askPassword, bool newPassword);

  public slots:
    void RzButton1Click();
};
extern Tcard_state_frm* card_state_frm;
