/*
 * Other-income list window: the shared list set to the income side.
 */
#include "finance/gsqtsrlb.h"

#include "core/ui/windows.h"

Tgsqtsrlb_frm* gsqtsrlb_frm = nullptr;
static Windows::Register<Tgsqtsrlb_frm> reg("gsqtsrlb_frm", gsqtsrlb_frm);

Tgsqtsrlb_frm::Tgsqtsrlb_frm(QWidget* parent) : TOtherMoneyList(OtherMoney::Income(), parent) {}
