/*
 * Builds the statistics launcher page from a fixed table of four sections and registers it under
 * "tj_hycx_frm" with the global pointer tj_hycx_frm. The page overrides no mayOpen, so it adds no
 * check of its own before a form opens.
 */
#include "app/tj_hycx.h"

#include "core/ui/windows.h"

Ttj_hycx_frm* tj_hycx_frm = nullptr;
static Windows::Register<Ttj_hycx_frm> reg("tj_hycx_frm", tj_hycx_frm);

namespace {
const char* const NoRight = "没有权限";
// The purchase reports and the staff commission query refuse with this longer text; every other
// button here uses NoRight.
const char* const YouHaveNoRight = "您没有权限";

const QList<LauncherSection>& sections() {
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid for the page.
    static const QList<LauncherSection> s{
        {"会员消费",
         {{"RzBmpButton1", "会员消费列表", "xs_ck_frm", NoRight, "xs_ck_frm"},
          {"RzBmpButton2", "计次会员消费列表", "ncountxs_ck_frm", NoRight, "ncountxs_ck_frm"},
          {"RzBmpButton54", "会员消费报表", "tj_frm", NoRight, "tj_frm"},
          {"RzBmpButton55", "会员消费分析", "tj_mx_frm", NoRight, "tj_mx_frm"},
          {"RzBmpButton56", "会员消费统计", "tj_fl_frm", NoRight, "tj_fl_frm"}}},
        {"会员卡",
         {{"RzBmpButton4", "会员充值查询", "chongzhi_ck_frm", NoRight, "chongzhi_ck_frm"},
          {"RzBmpButton5", "会员转账查询", "change_cardmoney_frm", NoRight, "change_cardmoney_frm"},
          {"RzBmpButton6", "积分查询", "jf_ck_frm", NoRight, "jf_ck_frm"}}},
        {"进货",
         {{"RzBmpButton49", "进货报表", "tj_jh_frm", YouHaveNoRight, "tj_jh_frm"},
          {"RzBmpButton50", "进货明细", "tj_jhmx_frm", YouHaveNoRight, "tj_jhmx_frm"},
          {"RzBmpButton51", "进货统计", "tj_jhfl_frm", YouHaveNoRight, "tj_jhfl_frm"}}},
        {"财务与员工",
         {{"RzBmpButton3", "财务往来分析", "tj_cwtj_frm", NoRight, "tj_cwtj_frm"},
          {"RzBmpButton53", "财务往来查询", "gsccmx_frm", NoRight, "gsccmx_frm"},
          {"RzBmpButton52", "营业报表", "tj_yybb_frm", NoRight, "tj_yybb_frm"},
          {"RzBmpButton7", "员工提成查询", "ywy_tcck_frm", YouHaveNoRight, "ywy_tcck_frm"}}},
    };
    return s;
}
} // namespace

Ttj_hycx_frm::Ttj_hycx_frm(QWidget* parent) : LauncherPage("tj_hycx_frm", "统计查询", sections(), parent) {}
