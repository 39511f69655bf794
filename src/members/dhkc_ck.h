#pragma once
// The conversions between goods and gift goods of a date range, "查看转货明细详细".

#include "core/ui/b_ck.h"

class QLabel;

class Tdhkc_ck_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    explicit Tdhkc_ck_frm(QWidget* parent = nullptr);

    QLabel* RzStatusPane1;

  public slots:
    void RzButton1Click() override; // 查询
};
extern Tdhkc_ck_frm* dhkc_ck_frm;
