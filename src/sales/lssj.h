#pragma once
// The price history "历史售价": the distinct prices at which the goods current
// in the goods picker were sold, to the bill's customer or to every customer.
// The opener names the customer (setCustomer; empty: every customer); the goods,
// when not named, is the goods picker's current goods.

#include "core/ui/workwindow.h"

class DataGrid;

class Tlssj_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tlssj_frm(QWidget* parent = nullptr);

    DataGrid* DBGridEh1;
    QPushButton* RzBitBtn1; // 所有客户
    QPushButton* RzBitBtn2; // 当前客户
    QString CustomerCode;
    QString GoodsCode;
    void setCustomer(const QString& code) { CustomerCode = code; }

  public slots:
    void FormShow() override;
    void RzBitBtn1Click(); // 所有客户
    void RzBitBtn2Click(); // 当前客户

  private:
    void ShowPrices(bool allCustomers);
};

extern Tlssj_frm* lssj_frm;
