#pragma once
// Points rules "积分": how a sale earns points, what part of the money step
// earns, and whether members move between levels by their points.

#include "core/ui/workwindow.h"
#include "members/cardrules.h"

class QCheckBox;
class QLineEdit;
class RadioGroup;

class Tjf_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tjf_frm(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1;   // 会员积分
    QWidget* RzPanel1;         // the money step, under 按付款总额
    QLineEdit* RzEdit1;        // money that earns one point
    RadioGroup* RzRadioGroup1; // 不满消费金额积分
    QCheckBox* RzCheckBox1;    // 是否根据积分自定调整等级
    QPushButton* RzBitBtn1;    // 确定

  public slots:
    void RadioGroup1Click();
    void RzBitBtn1Click();

  private:
    PointsRules::Rules shownRules() const;
    PointsRules::Rules m_read; // as the page showed them: 确定 writes what changed since
};
extern Tjf_frm* jf_frm;
