#include "stock/gsth_xx.h"

#include "core/ui/windows.h"

Tgsth_xx_frm* gsth_xx_frm = nullptr;
static Windows::Register<Tgsth_xx_frm> reg("gsth_xx_frm", gsth_xx_frm);

Tgsth_xx_frm::Tgsth_xx_frm(QWidget* parent)
    : Txiangxijh_frm(parent, {.kind = &SupplierDoc::ReturnKind,
                              .form = "gsth_xx_frm",
                              .caption = "公司退货单查看",
                              .listForm = "gsth_ck_frm",
                              .dueLabel = "应收金额：",
                              .paidLabel = "实收金额：",
                              .unitTitle = "单位"}) {}
