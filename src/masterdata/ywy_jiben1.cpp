#include "masterdata/ywy_jiben1.h"

#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>

Tywy_jiben_frm1* ywy_jiben_frm1 = nullptr;
static Windows::Register<Tywy_jiben_frm1> reg("ywy_jiben_frm1", ywy_jiben_frm1);

Tywy_jiben_frm1::Tywy_jiben_frm1(QWidget* parent) : Tywy_jiben_frm(parent) {
    setObjectName("ywy_jiben_frm1");
    for (QWidget* w : {RzToolButton1, RzToolButton2, RzToolButton3})
        SetToolVisible(w, false);
    auto* label = new QLabel("-----员工信息-----", RzToolbar1);
    label->setObjectName("RzLabel1");
    RzToolbar1->insertWidget(RzToolbar1->actions().value(0), label);
}

// The staff list's own callers first, then the picker's in their fixed order.
void Tywy_jiben_frm1::DBGridEh1DblClick() {
    bool taken = ReturnToEditor();
    if (HasCurrentRow()) {
        const QStringList callers = {
            "jinhuo_xs_frm",    "xs_xs_frm",     "xs_xspos_frm",    "gsth_xs_frm",        "ghswldk_frm",
            "diaoboz_frm",      "gsccmx_frm",    "logpass_add_frm", "logpass_modf_frm",   "gsqtsr_frm",
            "gsqtzc_frm",       "jf_xs_frm",     "hychongzhi_frm",  "ncountchongzhi_frm", "ncount_xs_frm",
            "card_operate_frm", "back_card_frm", "back_cardn_frm"};
        taken = !Picker::handOver("ywy_jiben_frm1", callers, DBGridEh1->currentValue("mingcheng").toString(),
                                  DBGridEh1->currentValue("bianhao").toString())
                     .isEmpty() ||
                taken;
    }
    if (taken) accept();
}
