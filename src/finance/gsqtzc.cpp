#include "finance/gsqtzc.h"
#include "core/ui/picker.h"

#include "core/ui/windows.h"

Tgsqtzc_frm* gsqtzc_frm = nullptr;
static Windows::Register<Tgsqtzc_frm> reg("gsqtzc_frm", gsqtzc_frm);
// The staff picker hands its choice into `ywybh`.
static Picker::Register staffPicker("ywy_jiben_frm1", "gsqtzc_frm",
                                    Picker::into(gsqtzc_frm, &Tgsqtzc_frm::ywybh));

Tgsqtzc_frm::Tgsqtzc_frm(QWidget* parent) : TOtherMoneyEntry(OtherMoney::Expense(), parent) {}
