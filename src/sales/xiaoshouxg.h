#pragma once
// The sales line edit "销售单修改": changes the price, the quantity or the
// discount of the sale's current line (the menu shows one of the three), with
// the stock question whichever is changed.

#include "core/ui/b_xg.h"

class Txs_xs_frm;

class Txiaoshouxg_frm : public Tb_xg_frm {
    Q_OBJECT
  public:
    explicit Txiaoshouxg_frm(QWidget* parent = nullptr);

    // The sale whose current line is changed; its values fill the edits.
    void setBill(Txs_xs_frm* bill);

  public slots:
    void RzBitBtn1Click() override;

  private:
    Txs_xs_frm* m_bill = nullptr;
    int m_row = -1;
};

extern Txiaoshouxg_frm* xiaoshouxg_frm;
