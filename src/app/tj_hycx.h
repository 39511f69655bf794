#pragma once
// The statistics launcher page "统计查询": lists, queries and reports.

#include "app/launcher.h"

class Ttj_hycx_frm : public LauncherPage {
    Q_OBJECT
  public:
    explicit Ttj_hycx_frm(QWidget* parent = nullptr);
};

extern Ttj_hycx_frm* tj_hycx_frm;
