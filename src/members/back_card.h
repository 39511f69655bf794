#pragma once
// 退卡操作 of a stored-value card: the card is stopped, its balance set to 0,
// and the amount paid back to the customer booked as a negative recharge.
// RefundWindow holds what the count-card twin shares.

#include "members/cardmoneywindow.h"

class QGroupBox;

class RefundWindow : public CardMoneyWindow {
    Q_OBJECT
  public:
    QLineEdit* sfjine = nullptr; // 退还余额

  protected:
    RefundWindow(QWidget* parent, const char* formName, const QString& panel);
    // The amount, staff, note and date under the member group; then the buttons.
    void addRefundFields();
};

class Tback_card_frm : public RefundWindow {
    Q_OBJECT
  public:
    explicit Tback_card_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit3; // 会员姓名
    QLineEdit* RzEdit4; // 卡内余额
    QLineEdit* RzEdit2; // 优惠方式
    QLineEdit* RzEdit1; // 会员等级
    QLineEdit* RzEdit5; // 会员卡号
    double Ratio = 1;   // of the member's level, shown only

  public slots:
    void FormShow() override;
    void RzBitBtn1Click() override;
};

extern Tback_card_frm* back_card_frm;
