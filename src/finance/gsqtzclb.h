#pragma once
// The list of other expense items "公司其它支出列表".

#include "finance/othermoneywindows.h"

class Tgsqtzclb_frm : public TOtherMoneyList {
    Q_OBJECT
  public:
    explicit Tgsqtzclb_frm(QWidget* parent = nullptr);
};

extern Tgsqtzclb_frm* gsqtzclb_frm;
