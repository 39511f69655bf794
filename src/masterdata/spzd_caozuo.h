#pragma once
// The caption editor of the goods columns, section [sp].

#include "masterdata/zd_caozuo.h"

class Tspzd_caozuo_frm : public TCaptionEditor {
    Q_OBJECT
  public:
    explicit Tspzd_caozuo_frm(QWidget* parent = nullptr);
};
extern Tspzd_caozuo_frm* spzd_caozuo_frm;
