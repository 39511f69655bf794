#pragma once
// The return view "公司退货单查看": one saved return to a supplier,
// read-only, with its printout; the purchase view over the return's tables.
// The opener names the return by presetting "DocSerial" (its serial); opened
// from the return list without it, the list's current return is shown.

#include "stock/xiangxijh.h"

class Tgsth_xx_frm : public Txiangxijh_frm {
    Q_OBJECT
  public:
    explicit Tgsth_xx_frm(QWidget* parent = nullptr);
};

extern Tgsth_xx_frm* gsth_xx_frm;
