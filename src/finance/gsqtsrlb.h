#pragma once
// The list of other income items "公司收入列表".

#include "finance/othermoneywindows.h"

class Tgsqtsrlb_frm : public TOtherMoneyList {
    Q_OBJECT
  public:
    explicit Tgsqtsrlb_frm(QWidget* parent = nullptr);
};

extern Tgsqtsrlb_frm* gsqtsrlb_frm;
