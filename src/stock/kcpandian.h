#pragma once
// The stocktaking dialog "库存盘点": counts the stock list's current row,
// records the count in the history and sets the stock to it.

#include "core/ui/workwindow.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class Tkcpandian_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tkcpandian_frm(QWidget* parent = nullptr);

    QLabel* RzLabel1;   // 商品名称：
    QLabel* RzLabel2;   // 仓库名称：
    QLabel* RzLabel3;   // 库存：
    QLineEdit* RzEdit1; // 实际库存：
    QDateEdit* DateTimePicker1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

  public slots:
    void RzBitBtn1Click();

  private:
    QString m_warehouse, m_goods;
    QString m_warehouseName, m_goodsName;
    double m_book = 0;
    QVariant m_cost;
};
extern Tkcpandian_frm* kcpandian_frm;
