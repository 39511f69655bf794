/*
 * Runs the purchase check prompt with the return's form name, its gsth_ts_pas setting and the
 * receivable/received captions.
 */
#include "stock/gsth_ts.h"

#include "core/ui/windows.h"
Tgsth_ts_frm* gsth_ts_frm = nullptr;
static Windows::Register<Tgsth_ts_frm> reg("gsth_ts_frm", gsth_ts_frm);

Tgsth_ts_frm::Tgsth_ts_frm(QWidget* parent)
    : Tjinhuo_ts_frm(parent, "gsth_ts_frm", "gsth_ts_pas", "应收金额：", "实收金额：") {
    setWindowTitle("公司退货提示");
}
