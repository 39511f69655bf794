/*
 * Builds the purchase statistics window by passing StatsWindow a purchase spec; its false flag
 * leaves out prints.
 */
#include "finance/reports/tj_jhfl.h"

#include "core/ui/windows.h"

Ttj_jhfl_frm* tj_jhfl_frm = nullptr;
static Windows::Register<Ttj_jhfl_frm> reg("tj_jhfl_frm", tj_jhfl_frm);

Ttj_jhfl_frm::Ttj_jhfl_frm(QWidget* parent)
    : StatsWindow({"tj_jhfl_frm", "进货统计", "------进货统计------", false}, parent) {}
