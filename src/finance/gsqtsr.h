#pragma once
// The entry of one other income item "公司其它收入".

#include "finance/othermoneywindows.h"

class Tgsqtsr_frm : public TOtherMoneyEntry {
    Q_OBJECT
  public:
    explicit Tgsqtsr_frm(QWidget* parent = nullptr);
};

extern Tgsqtsr_frm* gsqtsr_frm;
