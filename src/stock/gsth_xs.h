#pragma once
// The return to supplier "公司退货单": goods sent back from one warehouse to
// one supplier, who owes or pays their value. The purchase window over the
// return's tables: lines come by barcode (only goods with a stock row in the
// warehouse), through the goods picker and its line dialog, or through the
// same-barcode choice; the supplier comes from the supplier list alone; the
// save (after the check prompt) takes the goods out of stock and settles
// with the supplier in one transaction, and leaves the average cost alone.

#include "stock/jinhuo_xs.h"

class Tgsth_xs_frm : public Tjinhuo_xs_frm {
    Q_OBJECT
  public:
    explicit Tgsth_xs_frm(QWidget* parent = nullptr);

  public slots:
    virtual void RzLabel18Click(); // 打印选项

  protected:
    QString SaveBill(const SupplierDoc::Bill& bill, QString* number) override;
    QString GoodsRefusal(const QSqlRecord& goods) const override;
    GoodsLookup::Scope BarcodeScope() const override;
    QString NoSuchGoods() const override;
    Tsp_jiben_frm1::CallerRule GoodsRule() override;
    void OpenLineEdit(int field) override;
    int OpenPrompt(const std::function<void(Tjinhuo_ts_frm*)>& preset) override;
};

extern Tgsth_xs_frm* gsth_xs_frm;
