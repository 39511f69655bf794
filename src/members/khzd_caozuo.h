#pragma once
// The caption editor of the member columns, section [sjk].

#include "masterdata/zd_caozuo.h"

class Tkhzd_caozuo_frm : public TCaptionEditor {
    Q_OBJECT
  public:
    explicit Tkhzd_caozuo_frm(QWidget* parent = nullptr);
};
extern Tkhzd_caozuo_frm* khzd_caozuo_frm;
