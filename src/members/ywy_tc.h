#pragma once
// Staff commission rates "员工提成": per member introduced and per step of
// recharged money.

#include "core/ui/workwindow.h"
#include "members/cardrules.h"

class QLineEdit;

class Tywy_tc_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tywy_tc_frm(QWidget* parent = nullptr);

    QLineEdit* edtintroduce; // per member introduced
    QLineEdit* edtcredit;    // step of recharged money
    QLineEdit* edtywytc;     // commission per step
    QPushButton* RzBitBtn1;  // 确定

  public slots:
    void RzBitBtn1Click();

  private:
    Commission::Rates shownRates() const;
    Commission::Rates m_read; // as the page showed them: 确定 writes what changed since
};
extern Tywy_tc_frm* ywy_tc_frm;
