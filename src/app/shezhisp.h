#pragma once
// The goods launcher page "商品信息": purchasing, stock, master data and the
// shop's other income and expenses.

#include "app/launcher.h"

class Tshezhisp_frm : public LauncherPage {
    Q_OBJECT
  public:
    explicit Tshezhisp_frm(QWidget* parent = nullptr);

  protected:
    bool mayOpen(const LauncherButton& button) override;
};

extern Tshezhisp_frm* shezhisp_frm;
