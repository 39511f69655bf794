/*
 * Other-income entry window: the shared entry form set to the income side.
 */
#include "finance/gsqtsr.h"
#include "core/ui/picker.h"

#include "core/ui/windows.h"

Tgsqtsr_frm* gsqtsr_frm = nullptr;
static Windows::Register<Tgsqtsr_frm> reg("gsqtsr_frm", gsqtsr_frm);

Tgsqtsr_frm::Tgsqtsr_frm(QWidget* parent) : TOtherMoneyEntry(OtherMoney::Income(), parent) {}
