#pragma once
// The reminder editor: adds one reminder of the shop (once, weekly or
// monthly), optionally for a member found by card number.

#include "core/ui/b_caozuo.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class Tother_hytixing_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tother_hytixing_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit1;     // 请输入会员卡号
    QPushButton* RzBitBtn3; // 查询
    QLineEdit* hymc;
    QLineEdit* hycard;
    QLineEdit* content;
    QComboBox* RzComboBox1; // 提醒方式
    QGroupBox* RzGroupBox1;
    QStackedWidget* RzPageControl2;
    QDateEdit* RzDateTimeEdit1; // once
    QGroupBox* RzCheckGroup1;   // weekly
    QCheckBox* CheckBoxes[7];   // 周一 .. 周七
    QComboBox* RzComboBox2;     // monthly
    QPlainTextEdit* RzMemo1;    // 提醒内容

  public slots:
    void RzComboBox1Change(int index);
    void RzBitBtn3Click();
    void RzBitBtn1Click() override;
};
extern Tother_hytixing_frm* other_hytixing_frm;
