#pragma once
// The sales line edit "销售单修改": changes the price, the quantity or the
// discount of the sale's current line (the menu shows one of the three), with
// the stock question whichever is changed.

#include "core/ui/workwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Txs_xs_frm;

class Txiaoshouxg_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Txiaoshouxg_frm(QWidget* parent = nullptr);

    QLabel* RzLabel1;
    QLineEdit* danjia; // 单价：
    QLabel* RzLabel2;
    QLineEdit* shuliang; // 数量：
    QLabel* RzLabel3;
    QLineEdit* zhekou;      // 折扣：
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // The sale whose current line is changed; its values fill the edits.
    void setBill(Txs_xs_frm* bill);
    enum class Field { Price, Quantity, Discount };
    // Hides the edits of the other two fields.
    void ShowOnly(Field field);

  public slots:
    virtual void RzBitBtn1Click();
    virtual void RzBitBtn2Click();

  private:
    Txs_xs_frm* m_bill = nullptr;
    int m_row = -1;
};

extern Txiaoshouxg_frm* xiaoshouxg_frm;
