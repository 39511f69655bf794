#pragma once
// The entry of one other expense item "公司支出".

#include "finance/othermoneywindows.h"

class Tgsqtzc_frm : public TOtherMoneyEntry {
    Q_OBJECT
  public:
    explicit Tgsqtzc_frm(QWidget* parent = nullptr);
};

extern Tgsqtzc_frm* gsqtzc_frm;
