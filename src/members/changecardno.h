#pragma once
// 客户换卡: the old card shown read-only, the new card number and its new
// password twice. It only checks the input; the member list does the work.

#include "core/ui/workwindow.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSqlRecord;

class Tchangecardno_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tchangecardno_frm(QWidget* parent = nullptr);

    QLineEdit* cardno;
    QLineEdit* hymingcheng;
    QLineEdit* cardkind;
    QLineEdit* edtcardno; // the new card number
    QDateEdit* DateTimePicker1;
    QLineEdit* RzEdit1;     // new password
    QLineEdit* RzEdit2;     // confirmation
    QPushButton* RzButton1; // 确定
    QPushButton* RzButton2; // 取消

    QString MemberCode; // the member whose card is replaced

    void Preset(const QSqlRecord& member);

  public slots:
    void RzButton1Click();
};
extern Tchangecardno_frm* changecardno_frm;
