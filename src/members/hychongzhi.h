#pragma once
// 会员充值: money paid onto a stored-value card, multiplied by the recharge
// ratio of the member's level.

#include "members/cardmoneywindow.h"

class Thychongzhi_frm : public CardMoneyWindow {
    Q_OBJECT
  public:
    explicit Thychongzhi_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit5; // 会员卡号
    QLineEdit* RzEdit3; // 会员姓名
    QLineEdit* RzEdit2; // 优惠方式
    QLineEdit* RzEdit1; // 会员等级
    QLineEdit* RzEdit4; // 卡内余额
    QLineEdit* sfmoney; // 储值金额
    QLineEdit* xdy;     // 实际储值
    double Ratio = 1;   // of the member's level, read at show

  public slots:
    void FormShow() override;
    void sfmoneyChange(); // 实际储值 follows the amount
    void RzBitBtn1Click() override;
};

extern Thychongzhi_frm* hychongzhi_frm;
