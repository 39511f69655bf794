/*
 * Builds the sales statistics window by passing StatsWindow a sales spec, whose true flag turns on
 * prints.
 */
#include "finance/reports/tj_fl.h"

#include "core/ui/windows.h"

Ttj_fl_frm* tj_fl_frm = nullptr;
static Windows::Register<Ttj_fl_frm> reg("tj_fl_frm", tj_fl_frm);

Ttj_fl_frm::Ttj_fl_frm(QWidget* parent)
    : StatsWindow({"tj_fl_frm", "会员消费统计", "------会员消费统计------", true}, parent) {}
