/*
 * Registers the customer-return view and serves the customer-return view kind through setDocument.
 * The view is the sales view's frame bound to the customer-return tables and marked as not sales.
 */
#include "sales/khth_xx.h"

#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"

Tkhth_xx_frm* khth_xx_frm = nullptr;
static Windows::Register<Tkhth_xx_frm> reg("khth_xx_frm", khth_xx_frm);
static Windows::Serve view(Windows::CustomerReturnView, khth_xx_frm, &TB_xx_frm::setDocument);

Tkhth_xx_frm::Tkhth_xx_frm(QWidget* parent)
    : Txs_ckxx_frm(parent, {.tables = &SavedSales::CustomerReturns,
                            .form = "khth_xx_frm",
                            .caption = "客户退货单查看",
                            .heading = "-----客户退货单查看-----",
                            .isSales = false}) {}
