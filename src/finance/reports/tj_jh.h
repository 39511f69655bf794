#pragma once
// The purchase report "实际进货报表": purchase lines and, negated, the lines of
// returns to suppliers of one day or of a range.

#include "finance/reports/dayrange.h"

class Ttj_jh_frm : public DayRangeReport {
    Q_OBJECT
  public:
    explicit Ttj_jh_frm(QWidget* parent = nullptr);

  protected:
    ReportLines::Statement statement(const QDate& from, const QDate& to) const override;
    void setUpGrid() override;
    QStringList datasetFields() const override;
};

extern Ttj_jh_frm* tj_jh_frm;
