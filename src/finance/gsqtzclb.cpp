/*
 * Other-expense list window: the shared list set to the expense side.
 */
#include "finance/gsqtzclb.h"

#include "core/ui/windows.h"

Tgsqtzclb_frm* gsqtzclb_frm = nullptr;
static Windows::Register<Tgsqtzclb_frm> reg("gsqtzclb_frm", gsqtzclb_frm);

Tgsqtzclb_frm::Tgsqtzclb_frm(QWidget* parent) : TOtherMoneyList(OtherMoney::Expense(), parent) {}
