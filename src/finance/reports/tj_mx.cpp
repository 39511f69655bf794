/*
 * Builds the sales analysis window by passing LineAnalysisWindow a sales spec. The spec names the
 * kinds 销售, 退货 and 实际销售, members from table khinfo on the page 按会员, and its own print button and
 * template.
 */
#include "finance/reports/tj_mx.h"

#include "core/ui/windows.h"

Ttj_mx_frm* tj_mx_frm = nullptr;
static Windows::Register<Ttj_mx_frm> reg("tj_mx_frm", tj_mx_frm);

Ttj_mx_frm::Ttj_mx_frm(QWidget* parent)
    : LineAnalysisWindow({.form = "tj_mx_frm",
                          .caption = "会员消费分析",
                          .heading = "------会员消费分析------",
                          .sales = true,
                          .kinds = {"销售", "退货", "实际销售"},
                          .counterpartPage = "按会员",
                          .counterpartTable = "khinfo",
                          .printButton = "RzBitBtn2",
                          .templateName = "复件统计天月销售",
                          .counterpartItem = "按客户"},
                         parent) {}
