#pragma once
// The sales analysis "会员消费分析": sales lines of a range by kind, goods,
// member or staff member, with gross profit and staff commission.

#include "finance/reports/lineanalysis.h"

class Ttj_mx_frm : public LineAnalysisWindow {
    Q_OBJECT
  public:
    explicit Ttj_mx_frm(QWidget* parent = nullptr);
};

extern Ttj_mx_frm* tj_mx_frm;
