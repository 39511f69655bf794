#include "finance/gsqtsr.h"
#include "core/ui/picker.h"

#include "core/ui/windows.h"

Tgsqtsr_frm* gsqtsr_frm = nullptr;
static Windows::Register<Tgsqtsr_frm> reg("gsqtsr_frm", gsqtsr_frm);
// The staff picker hands its choice into `ywybh`.
static Picker::Register staffPicker("ywy_jiben_frm1", "gsqtsr_frm",
                                    Picker::into(gsqtsr_frm, &Tgsqtsr_frm::ywybh));

Tgsqtsr_frm::Tgsqtsr_frm(QWidget* parent) : TOtherMoneyEntry(OtherMoney::Income(), parent) {}
