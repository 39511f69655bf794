#pragma once
// The caption editor of the staff columns, section [ywy].

#include "masterdata/zd_caozuo.h"

class Tywyzd_caozuo_frm : public TCaptionEditor {
    Q_OBJECT
  public:
    explicit Tywyzd_caozuo_frm(QWidget* parent = nullptr);
};
extern Tywyzd_caozuo_frm* ywyzd_caozuo_frm;
