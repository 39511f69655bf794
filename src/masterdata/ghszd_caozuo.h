#pragma once
// The caption editor of the supplier columns, section [ghshang].

#include "masterdata/zd_caozuo.h"

class Tghszd_caozuo_frm : public TCaptionEditor {
    Q_OBJECT
  public:
    explicit Tghszd_caozuo_frm(QWidget* parent = nullptr);
};
extern Tghszd_caozuo_frm* ghszd_caozuo_frm;
