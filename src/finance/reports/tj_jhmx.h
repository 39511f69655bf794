#pragma once
// The purchase detail "进货明细": purchase lines of a range, returns to
// suppliers negated, by kind, goods, supplier or staff member.

#include "finance/reports/lineanalysis.h"

class Ttj_jhmx_frm : public LineAnalysisWindow {
    Q_OBJECT
  public:
    explicit Ttj_jhmx_frm(QWidget* parent = nullptr);
};

extern Ttj_jhmx_frm* tj_jhmx_frm;
