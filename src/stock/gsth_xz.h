#pragma once
// The return line dialog "公司退货选择": the purchase line dialog serving the
// return window; the line also keeps the goods' average cost.

#include "stock/jinhuo_xz.h"

class Tgsth_xz_frm : public Tjinhuo_xz_frm {
    Q_OBJECT
  public:
    explicit Tgsth_xz_frm(QWidget* parent = nullptr);
};

extern Tgsth_xz_frm* gsth_xz_frm;
