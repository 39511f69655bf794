#pragma once
// The customer-return view "客户退货单查看": one return of the older data
// (`th`/`thc`), which no operation of the program writes any more; the sales
// view's frame with the fund account it names and without export.

#include "sales/xs_ckxx.h"

class Tkhth_xx_frm : public Txs_ckxx_frm {
    Q_OBJECT
  public:
    explicit Tkhth_xx_frm(QWidget* parent = nullptr);
};

extern Tkhth_xx_frm* khth_xx_frm;
