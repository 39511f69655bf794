#pragma once
// The transfer view "调拨单查看": one saved transfer, read-only, with its
// printout. The opener names the transfer by presetting "DocSerial"; without
// it the transfer list's current transfer is shown, else the one shown last.

#include "core/ui/b_xx.h"
#include "stock/transfer.h"

class Tdiaoboz_xx_frm : public TB_xx_frm {
    Q_OBJECT
  public:
    explicit Tdiaoboz_xx_frm(QWidget* parent = nullptr);

  public slots:
    void FormShow() override;

  protected:
    Report BillPrintout() override; // "report/调拨单" of the transfer shown
};

extern Tdiaoboz_xx_frm* diaoboz_xx_frm;
