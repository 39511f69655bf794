#pragma once
// The check prompt before a return is saved "公司退货提示": the purchase's
// prompt with the return's captions, its setting [gsth_ts_pas] ts.

#include "stock/jinhuo_ts.h"

class Tgsth_ts_frm : public Tjinhuo_ts_frm {
    Q_OBJECT
  public:
    explicit Tgsth_ts_frm(QWidget* parent = nullptr);
};

extern Tgsth_ts_frm* gsth_ts_frm;
