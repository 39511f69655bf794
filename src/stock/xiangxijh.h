#pragma once
// The purchase view "进货单查看": one saved purchase, read-only, with its
// printout. The opener names the purchase by presetting the property
// "DocSerial" (its serial `liushuihao`), as every document view takes it;
// opened from the purchase list without it, the list's current purchase is shown.
// The view of a return to supplier is its heir over its own tables.

#include "core/ui/b_xx.h"
#include "stock/purchase.h"

class QLabel;

class Txiangxijh_frm : public TB_xx_frm {
    Q_OBJECT
  public:
    explicit Txiangxijh_frm(QWidget* parent = nullptr);

    QLabel* RzDBLabel1;    // 此单欠款：
    QLabel* RzStatusPane1; // "隐藏列"

  public slots:
    void FormShow() override;

  protected:
    Report BillPrintout() override; // "report/进货单" of the purchase shown
    // What makes the view of a return differ.
    struct Setup {
        const SupplierDoc::Kind* kind;
        QString form, caption;
        QString dueLabel, paidLabel;
        QString unitTitle;
    };
    Txiangxijh_frm(QWidget* parent, const Setup& setup);

  private:
    void SetColumns();

    const Setup m_setup;
};

extern Txiangxijh_frm* xiangxijh_frm;
