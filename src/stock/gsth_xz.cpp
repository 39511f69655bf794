/*
 * Binds the purchase line dialog to the return window gsth_xs_frm, with the return's caption and
 * quantity labels.
 */
#include "stock/gsth_xz.h"

#include "core/ui/windows.h"
#include "stock/gsth_xs.h"

Tgsth_xz_frm* gsth_xz_frm = nullptr;
static Windows::Register<Tgsth_xz_frm> reg("gsth_xz_frm", gsth_xz_frm);

Tgsth_xz_frm::Tgsth_xz_frm(QWidget* parent)
    : Tjinhuo_xz_frm(parent, gsth_xs_frm, "gsth_xz_frm", "公司退货选择", " 数量为:", "仓库总 数量为:") {}
