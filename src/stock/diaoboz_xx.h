#pragma once
// The transfer view "调拨单查看": one saved transfer, read-only, with its
// printout. The opener names the transfer by presetting "DocSerial"; without
// it the transfer list's current transfer is shown, else the one shown last.

#include "core/ui/b_xx.h"
#include "stock/transfer.h"

class Tdiaoboz_xx_frm : public TB_xx_frm {
    Q_OBJECT
    Q_PROPERTY(QString DocSerial MEMBER DocSerial)
  public:
    explicit Tdiaoboz_xx_frm(QWidget* parent = nullptr);

    QPushButton* RzBitBtn1; // 打印
    QPushButton* RzBitBtn3; // 打印设计
    QString DocSerial;

    // "report/调拨单" of the transfer shown, for the report layer's preview and designer.
    Report PrintBill();
    Report LastPrintout;

  public slots:
    void FormShow() override;
    virtual void RzBitBtn1Click(); // 打印
    virtual void RzBitBtn3Click(); // 打印设计
};

extern Tdiaoboz_xx_frm* diaoboz_xx_frm;
