#pragma once
// The caption editor of the warehouse columns, section [ck].

#include "masterdata/zd_caozuo.h"

class Tckzd_caozuo_frm : public TCaptionEditor {
    Q_OBJECT
  public:
    explicit Tckzd_caozuo_frm(QWidget* parent = nullptr);
};
extern Tckzd_caozuo_frm* ckzd_caozuo_frm;
