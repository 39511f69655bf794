#pragma once
// "赠品转商品": the quantity of gift stock to turn back into goods.

#include "core/ui/workwindow.h"

class QLineEdit;
class QPushButton;

class Tkcdh_xz_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tkcdh_xz_frm(QWidget* parent = nullptr);

    QLineEdit* sl;           // 转换数量
    QPushButton* RzBitBtn1;  // 确定
    QPushButton* RzBitBtn2;  // 取消
    double GiftQuantity = 0; // the gift row's stock

  public slots:
    void RzBitBtn1Click();
};
extern Tkcdh_xz_frm* kcdh_xz_frm;
