#pragma once
// 计次卡充值: whole packages of the member's package family sold onto a count
// card, each adding its uses.

#include "members/cardmoneywindow.h"

class QComboBox;

class Tncountchongzhi_frm : public CardMoneyWindow {
    Q_OBJECT
  public:
    explicit Tncountchongzhi_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit5;     // 会员卡号
    QLineEdit* RzEdit3;     // 会员姓名
    QLineEdit* RzEdit1;     // 可用次数 (uses left)
    QLineEdit* RzEdit4;     // 累计消费次数
    QLineEdit* RzEdit7;     // 计次类型 (package family)
    QLineEdit* sfmoney;     // 储值金额
    QComboBox* RzComboBox1; // package prices
    QLineEdit* RzEdit2;     // uses per package
    QLineEdit* RzEdit6;     // uses to add

  public slots:
    void FormShow() override;
    void RzComboBox1Change();
    void sfmoneyExit();
    void RzBitBtn1Click() override;

  private:
    double usesPerPackage() const;
};

extern Tncountchongzhi_frm* ncountchongzhi_frm;
