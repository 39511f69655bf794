#pragma once
// The purchase statistics "进货统计": purchase lines, returns to suppliers
// subtracted when asked, summed by supplier, warehouse, goods, staff member or
// day, with the top-10 chart. It does not print.

#include "finance/reports/statswindow.h"

class Ttj_jhfl_frm : public StatsWindow {
    Q_OBJECT
  public:
    explicit Ttj_jhfl_frm(QWidget* parent = nullptr);
};

extern Ttj_jhfl_frm* tj_jhfl_frm;
