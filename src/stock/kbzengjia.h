#pragma once
// "捆绑增加": n bundles are built in a warehouse out of their parts there.

#include "stock/kbcaifen.h"

class Tkbzengjia_frm : public Tkbcaifen_frm {
    Q_OBJECT
  public:
    explicit Tkbzengjia_frm(QWidget* parent = nullptr);

  public slots:
    void RzBitBtn1Click() override; // build
};

extern Tkbzengjia_frm* kbzengjia_frm;
