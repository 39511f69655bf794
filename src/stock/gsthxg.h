#pragma once
// The return line edit "公司退货单修改": the purchase line edit serving the
// return window. Its edits take any key, and Enter moves on through the
// whole dialog as Tab does.

#include "stock/jinhuoxg.h"

class Tgsthxg_frm : public Tjinhuoxg_frm {
    Q_OBJECT
  public:
    explicit Tgsthxg_frm(QWidget* parent = nullptr);

  public slots:
    virtual void FormKeyDown(QKeyEvent* e);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

extern Tgsthxg_frm* gsthxg_frm;
