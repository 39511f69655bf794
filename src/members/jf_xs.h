#pragma once
// The points bill "积分单据": adds or takes away a member's redeemable points
// by hand, or redeems a gift picked from the gift list.

#include "core/data/quantity.h"
#include "core/ui/workwindow.h"

class QDateEdit;
class QSqlRecord;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RadioGroup;

class Tjf_xs_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tjf_xs_frm(QWidget* parent = nullptr);

    QLabel* RzLabel1;          // 按…查找客户
    QLineEdit* RzEdit2;        // card number to find
    QLineEdit* kh;             // 会员姓名： (name, code in its hint)
    QToolButton* SpeedButton1; // member picker
    QLabel* RzLabel2;          // 剩余积分： (the points in its hint)
    QLabel* cardkind;          // card kind (card number in its hint)
    QLineEdit* ywybh;          // 经办人： (name, code in its hint)
    QToolButton* SpeedButton2; // staff picker
    RadioGroup* RzRadioGroup1; // 增加, 减少
    QLineEdit* RzEdit1;        // 积分：
    QLineEdit* RzEdit5;        // 事由：
    QLineEdit* jfsp;           // 赠品： (name, id in its hint)
    QToolButton* SpeedButton3; // gift list
    QLineEdit* RzEdit6;        // 备注：
    QDateEdit* DateTimePicker1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // The member chosen elsewhere (card, member picker, opener): name and code,
    // redeemable points, card kind and number.
    void setMember(const QSqlRecord& member);
    // The gift list hands a picked gift over.
    void TakeGift(int id, const QString& name, Quantity points);

  public slots:
    void RzEdit2KeyPress(); // Enter: find the member by card number
    void khClick();
    void ywybhClick();
    void jfspClick();
    void RzBitBtn1Click();
};
extern Tjf_xs_frm* jf_xs_frm;
