#include "stock/gsth_xz.h"

#include "stock/gsth_xs.h"

Tgsth_xz_frm* gsth_xz_frm = nullptr;

Tgsth_xz_frm::Tgsth_xz_frm(QWidget* parent)
    : Tjinhuo_xz_frm(parent, gsth_xs_frm, "gsth_xz_frm", "公司退货选择", " 数量为:", "仓库总 数量为:") {}
