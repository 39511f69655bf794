/*
 * Other-expense entry window: the shared entry form set to the expense side.
 */
#include "finance/gsqtzc.h"
#include "core/ui/picker.h"

#include "core/ui/windows.h"

Tgsqtzc_frm* gsqtzc_frm = nullptr;
static Windows::Register<Tgsqtzc_frm> reg("gsqtzc_frm", gsqtzc_frm);

Tgsqtzc_frm::Tgsqtzc_frm(QWidget* parent) : TOtherMoneyEntry(OtherMoney::Expense(), parent) {}
