#pragma once
// 会员卡转账: the giving card shown read-only, the receiving card found by its
// number, the amount (all or part of the balance), the person in charge and
// the date. It only checks the input; the member list does the work.

#include "core/data/currency.h"
#include "core/ui/workwindow.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlRecord;

class Tcard_operate_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tcard_operate_frm(QWidget* parent = nullptr);

    QLineEdit* fkhmc; // giving member's name, the code in its hint
    QLineEdit* fcardno;
    QLineEdit* fjine;
    QLineEdit* RzEdit1;     // the receiving card number to find
    QPushButton* RzBitBtn1; // 查找
    QLineEdit* tcardno;
    QLineEdit* tkhmc; // receiving member's name, the code in its hint
    QLineEdit* tjine;
    QRadioButton* RzRadioButton1; // 全部转入
    QRadioButton* RzRadioButton2; // 部分转入
    QLineEdit* RzEdit2;           // amount
    QLineEdit* ywy;               // person in charge, the staff code in its hint
    QPushButton* SpeedButton1;    // the staff picker
    QDateEdit* DateTimePicker1;
    QPushButton* RzBitBtn2; // 确定
    QPushButton* RzBitBtn3; // 取消

    bool TargetFound = false;

    // The giving card of that member row, the whole balance as the amount.
    void Preset(const QSqlRecord& member);

  public slots:
    void RzBitBtn1Click();
    void RzRadioButton1Click();
    void RzRadioButton2Click();
    void RzEdit2Exit();
    void SpeedButton1Click();
    void RzBitBtn2Click();

  private:
    Currency m_balance; // of the giving card, as shown
};
extern Tcard_operate_frm* card_operate_frm;
