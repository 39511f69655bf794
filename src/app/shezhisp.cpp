/*
 * Builds the goods launcher page from a fixed table of four sections of buttons and registers it
 * under the name "shezhisp_frm" together with the global pointer shezhisp_frm. Its one rule of its
 * own is in mayOpen: the goods form "sp_jiben_frm" stays closed while the query on table ck finds
 * no row, and the user is told to enter a warehouse first.
 */
#include "app/shezhisp.h"

#include "core/data/dm.h"
#include "core/ui/windows.h"

#include <cstring>

Tshezhisp_frm* shezhisp_frm = nullptr;
// The static object's constructor runs during static initialisation and ties the name
// "shezhisp_frm" to the pointer above.
static Windows::Register<Tshezhisp_frm> reg("shezhisp_frm", shezhisp_frm);

namespace {
// Shared refusal text for most buttons; the stock warning entry passes the longer "您没有权限" instead.
const char* const NoRight = "没有权限";

const QList<LauncherSection>& sections() {
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the reference returned stays valid as long as the page uses it.
    static const QList<LauncherSection> s{
        {"进货管理",
         {{"RzBmpButton1", "入库单", "jinhuo_xs_frm", NoRight, "jinhuo_xs_frm"},
          {"RzBmpButton6", "入库列表", "jinhuo_ck_frm", NoRight, "jinhuo_ck_frm"},
          {"RzBmpButton3", "入库退货单", "gsth_xs_frm", NoRight, "gsth_xs_frm"},
          {"RzBmpButton2", "入库退货列表", "gsth_ck_frm", NoRight, "gsth_ck_frm"}}},
        {"库存管理",
         {{"RzBmpButton13", "仓间调拨", "diaoboz_frm", NoRight, "diaoboz_frm"},
          {"RzBmpButton5", "仓间调拨列表", "diaoboz_ck_frm", NoRight, "diaoboz_ck_frm"},
          {"RzBmpButton4", "商品库存", nullptr, nullptr, "kc_frm"},
          {"RzBmpButton19", "库存查看", nullptr, nullptr, "kc2_frm"},
          {"RzBmpButton14", "库存报警", "warning_frm", "您没有权限", "warning_frm"},
          {"RzBmpButton18", "商品赠品转换", nullptr, nullptr, "ck_dhkc_frm"},
          {"RzBmpButton15", "拆分商品", "kbcaifen_frm", NoRight, "kbcaifen_frm"},
          {"RzBmpButton16", "打包商品", "kbzengjia_frm", NoRight, "kbzengjia_frm"},
          {"RzBmpButton17", "拆分普通商品", "cfsp_pt_frm", NoRight, "cfsp_pt_frm"}}},
        {"基础资料",
         {{"RzBmpButton11", "商品信息", "sp_jiben_frm", NoRight, "sp_jiben_frm"},
          {"RzBmpButton7", "仓库信息", "ck_jiben_frm", NoRight, "ck_jiben_frm"},
          {"RzBmpButton8", "供货商信息", "ghs_jiben_frm", NoRight, "ghs_jiben_frm"},
          {"RzBmpButton9", "员工信息", "ywy_jiben_frm", NoRight, "ywy_jiben_frm"},
          {"RzBmpButton10", "赠品信息", "jifen_sp_frm", NoRight, "jifen_sp_frm"}}},
        {"资金往来",
         {{"RzBmpButton12", "供货商往来打款", "ghswldk_frm", NoRight, "ghswldk_frm"},
          {"RzBmpButton23", "公司其它收入", "gsqtsr_frm", NoRight, "gsqtsr_frm"},
          {"RzBmpButton22", "公司其它支出", "gsqtzc_frm", NoRight, "gsqtzc_frm"},
          {"RzBmpButton20", "其它收入列表", "gsqtsrlb_frm", NoRight, "gsqtsrlb_frm"},
          {"RzBmpButton24", "其它支出列表", "gsqtzclb_frm", NoRight, "gsqtzclb_frm"}}},
    };
    return s;
}
} // namespace

Tshezhisp_frm::Tshezhisp_frm(QWidget* parent)
    : LauncherPage("shezhisp_frm", "商品信息", sections(), parent) {}

bool Tshezhisp_frm::mayOpen(const LauncherButton& button) {
    // Goods are kept per warehouse: without one there is nowhere to put them.
    if (std::strcmp(button.form, "sp_jiben_frm") == 0 && !dm->Exists("select 1 from ck")) {
        Prompt::message("请先输入仓库信息，再输入产品信息");
        // Returning false keeps the form closed after the message; any other button, or this one
        // once ck has a row, falls through to true.
        return false;
    }
    return true;
}
