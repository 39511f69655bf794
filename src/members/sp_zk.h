#pragma once
// Discount options "商品折扣": whether the level discount and the category
// discount apply at a sale, and how they combine when both do.

#include "core/ui/workwindow.h"
#include "members/cardrules.h"

class QCheckBox;
class QGroupBox;
class RadioGroup;

class Tsp_zk_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tsp_zk_frm(QWidget* parent = nullptr);

    QGroupBox* RzCheckGroup1;  // 商品折扣
    QCheckBox* hyzk;           // 启用会员折扣
    QCheckBox* spzk;           // 启用商品分类折扣
    RadioGroup* RzRadioGroup1; // 两种折扣同时启用的情况
    QPushButton* RzBitBtn1;    // 确定

  public slots:
    void RzCheckGroup1Change();
    void RzBitBtn1Click();

  private:
    Discounts::Options shownOptions() const;
    Discounts::Options m_read; // as the page showed them: 确定 writes what changed since
};
extern Tsp_zk_frm* sp_zk_frm;
