#pragma once
// "商品转赠品": the goods and its gift stock shown, the quantity to convert
// and the points one gift costs typed.

#include "core/ui/workwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Tdhkc_xz_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tdhkc_xz_frm(QWidget* parent = nullptr);

    QLabel* spmc;           // 商品名称
    QLabel* spguige;        // 规格
    QLabel* kcsl;           // 赠品数量
    QLineEdit* sl;          // 转换数量
    QLineEdit* jf;          // 兑换消耗积分
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // Why the quantity typed into `edit` cannot be converted, or empty; both
    // directions' dialogs refuse by it. *quantity gets the number typed.
    static QString QuantityRefusal(const QLineEdit* edit, double* quantity = nullptr);

  public slots:
    void RzBitBtn1Click();
};
extern Tdhkc_xz_frm* dhkc_xz_frm;
