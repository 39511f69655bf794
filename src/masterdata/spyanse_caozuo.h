#pragma once
// The add-one-value dialog of the colour window ("颜色").

#include "masterdata/spxinghao_caozuo.h"

class Tspyanse_caozuo_frm : public TspValue_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tspyanse_caozuo_frm(QWidget* parent = nullptr);
};
extern Tspyanse_caozuo_frm* spyanse_caozuo_frm;
