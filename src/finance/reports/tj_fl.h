#pragma once
// The sales statistics "会员消费统计": sales lines summed by member, warehouse,
// goods, staff member or day, with the top-10 chart and a print per grouping.

#include "finance/reports/statswindow.h"

class Ttj_fl_frm : public StatsWindow {
    Q_OBJECT
  public:
    explicit Ttj_fl_frm(QWidget* parent = nullptr);
};

extern Ttj_fl_frm* tj_fl_frm;
