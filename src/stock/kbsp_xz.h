#pragma once
// "选择窗口": the quantity of one part of a bundle (price and discount stay
// hidden at 0 and 1). 确定并新增 adds the part and returns to the goods
// picker; 确定 adds it and closes the picker too.

#include "core/ui/b_xz.h"

#include <QSqlRecord>

class Tkbsp_xz_frm : public Tb_xz_frm {
    Q_OBJECT
  public:
    explicit Tkbsp_xz_frm(QWidget* parent = nullptr);

    QPushButton* RzBitBtn3; // 确定并新增
    QSqlRecord Goods;       // the part chosen in the goods picker

  public slots:
    void RzBitBtn1Click() override;
    void RzBitBtn2Click() override;
    virtual void RzBitBtn3Click();

  private:
    // False when a figure is refused.
    bool addPart();
};

extern Tkbsp_xz_frm* kbsp_xz_frm;
