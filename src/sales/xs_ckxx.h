#pragma once
// The sales view "销售单查看": one saved sale, read-only, with its printout and
// its export. The opener names the sale by presetting the property "DocSerial"
// (its serial `liushuihao`); without it the view shows the current sale of the
// open sales list or fund-movement enquiry, the last open one winning. The
// view of the old customer returns is its heir over their tables.

#include "core/report/report.h"
#include "core/ui/b_xx.h"
#include "sales/savedsales.h"

class QLabel;
class QToolButton;

class Txs_ckxx_frm : public TB_xx_frm {
    Q_OBJECT
  public:
    explicit Txs_ckxx_frm(QWidget* parent = nullptr);

    QLineEdit* zdyouhui;        // 储值结账：
    QLineEdit* jifen;           // 单据积分：
    QLabel* RzLabel13;          // "（退货模式）" for a return bill
    QLabel* RzStatusPane1;      // "隐藏列"
    QToolButton* RzMenuButton1; // 导出
    QAction* N2;                // excel格式
    QAction* N3;                // word 格式
    QAction* N4;                // jpg  格式

  public slots:
    void FormShow() override;
    void Export(Report::Format format);

  protected:
    Report BillPrintout() override; // the bill's template with this document
    // What makes the view of a customer return differ.
    struct Setup {
        const SavedSales::Tables* tables;
        QString form, caption, heading;
        bool isSales = true; // sales captions, kind, points, stored value and export
    };
    Txs_ckxx_frm(QWidget* parent, const Setup& setup);

  private:
    void SetColumns();

    const Setup m_setup;
};

extern Txs_ckxx_frm* xs_ckxx_frm;
