#pragma once
// The colour window "商品颜色管理", twin of the model window.

#include "masterdata/spxinghao.h"

class Tspyanse_frm : public TspValues_frm {
    Q_OBJECT
  public:
    explicit Tspyanse_frm(QWidget* parent = nullptr);
  public slots:
    void RzToolButton1Click() override;
};
extern Tspyanse_frm* spyanse_frm;
