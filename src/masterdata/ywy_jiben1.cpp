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
        const QList<Picker::Caller> callers = {
            {"jinhuo_xs_frm", "ywy"},    {"xs_xs_frm", "ywy"},          {"xs_xspos_frm", "ywy"},
            {"gsth_xs_frm", "ywy"},      {"ghswldk_frm", "ywy"},        {"diaoboz_frm", "ywy"},
            {"gsccmx_frm", "ywy"},       {"logpass_add_frm", "ywybh"},  {"logpass_modf_frm", "ywybh"},
            {"gsqtsr_frm", "ywybh"},     {"gsqtzc_frm", "ywybh"},       {"jf_xs_frm", "ywybh"},
            {"hychongzhi_frm", "ywy"},   {"ncountchongzhi_frm", "ywy"}, {"ncount_xs_frm", "ywy"},
            {"card_operate_frm", "ywy"}, {"back_card_frm", "ywy"},      {"back_cardn_frm", "ywy"}};
        taken = !Picker::returnChoice(callers, DBGridEh1->currentValue("mingcheng").toString(),
                                      DBGridEh1->currentValue("bianhao").toString())
                     .isEmpty() ||
                taken;
    }
    if (taken) accept();
}
