#pragma once
// The sales line dialog "销售选择": price, discount and quantity of one goods
// chosen in the goods picker for the open sale, with its stock in the sale's
// warehouse and over all warehouses and the quantity still available; the
// factor starts at the customer's discount. 确定 appends a new line.

#include "core/rules/goodslookup.h"
#include "core/ui/b_xz.h"

#include <QSqlRecord>

class QLabel;
class QPushButton;
class Txs_xs_frm;

class Txs_xz_frm : public Tb_xz_frm {
    Q_OBJECT
  public:
    explicit Txs_xz_frm(QWidget* parent = nullptr);

    QLabel* RzStatusPane3;           // the quantity still available
    QPushButton* RzRapidFireButton1; // 历史价格

    // The picker's current goods and the sale it is added to.
    void setGoods(Txs_xs_frm* bill, const QSqlRecord& goods);

  public slots:
    void RzBitBtn1Click() override;
    virtual void RzRapidFireButton1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    Txs_xs_frm* m_bill = nullptr;
    QSqlRecord m_goods;
    GoodsLookup::StockCheck m_stock; // the warehouse's stock against this bill's lines (none: 0)
};

extern Txs_xz_frm* xs_xz_frm;
