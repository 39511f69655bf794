/*
 * Runs the purchase view over the return kind with receivable/received captions, and serves
 * Windows::SupplierReturnView, which the return list's 查看 opens.
 */
#include "stock/gsth_xx.h"

#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"

Tgsth_xx_frm* gsth_xx_frm = nullptr;
static Windows::Register<Tgsth_xx_frm> reg("gsth_xx_frm", gsth_xx_frm);
static Windows::Serve view(Windows::SupplierReturnView, gsth_xx_frm, &TB_xx_frm::setDocument);

Tgsth_xx_frm::Tgsth_xx_frm(QWidget* parent)
    : Txiangxijh_frm(parent, {.kind = &SupplierDoc::ReturnKind,
                              .form = "gsth_xx_frm",
                              .caption = "公司退货单查看",
                              .dueLabel = "应收金额：",
                              .paidLabel = "实收金额：",
                              .unitTitle = "单位"}) {}
