#pragma once
// 退卡操作 of a count card: the card is stopped, its uses left set to 0, and
// the amount paid back booked as a negative count-card recharge.

#include "members/back_card.h"

class Tback_cardn_frm : public RefundWindow {
    Q_OBJECT
  public:
    explicit Tback_cardn_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit3; // 会员姓名
    QLineEdit* RzEdit4; // 累计消费次数
    QLineEdit* RzEdit7; // 计次类型
    QLineEdit* RzEdit1; // 可用次数
    QLineEdit* RzEdit5; // 会员卡号

  public slots:
    void FormShow() override;
    void RzBitBtn1Click() override;
};

extern Tback_cardn_frm* back_cardn_frm;
