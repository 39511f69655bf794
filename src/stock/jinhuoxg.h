#pragma once
// The purchase line edit "进货修改": changes the price, the quantity or the
// discount of the purchase's current line (the menu shows one of the three).

#include "core/ui/b_xg.h"

class Tjinhuoxg_frm : public Tb_xg_frm {
    Q_OBJECT
  public:
    explicit Tjinhuoxg_frm(QWidget* parent = nullptr);

  public slots:
    void RzBitBtn1Click() override;

  private:
    int m_row = -1;
};

extern Tjinhuoxg_frm* jinhuoxg_frm;
