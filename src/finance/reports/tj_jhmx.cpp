/*
 * Builds the purchase detail window by passing LineAnalysisWindow a purchase spec. The spec names
 * the kinds 进货, 退货 and 实际进货, suppliers from table gy on the page 按供货商, and its own print button
 * and template.
 */
#include "finance/reports/tj_jhmx.h"

#include "core/ui/windows.h"

Ttj_jhmx_frm* tj_jhmx_frm = nullptr;
static Windows::Register<Ttj_jhmx_frm> reg("tj_jhmx_frm", tj_jhmx_frm);

Ttj_jhmx_frm::Ttj_jhmx_frm(QWidget* parent)
    : LineAnalysisWindow({.form = "tj_jhmx_frm",
                          .caption = "进货明细",
                          .heading = "------进货明细------",
                          .sales = false,
                          .kinds = {"进货", "退货", "实际进货"},
                          .counterpartPage = "按供货商",
                          .counterpartTable = "gy",
                          .printButton = "RzBitBtn3",
                          .templateName = "复件统计天月进货",
                          .counterpartItem = "按供货商"},
                         parent) {}
