// Tables of logins and rights, counters, the company row and older leftovers.

#include "core/data/schema.h"

namespace {
// The rights catalogue of a new database: folders (pid 0) and their rights.
// Folder ids 1 and 35 are fixed, since the database upgrade inserts under them.
struct RightRow {
    int id;
    int pid;
    const char* name;
    const char* code; // nullptr for a folder
};
const RightRow rightsCatalogue[] = {
    {1, 0, "统计查询", nullptr},
    {2, 1, "会员消费列表", "xs_ck_frm"},
    {3, 1, "计次会员消费列表", "ncountxs_ck_frm"},
    {4, 1, "财务往来分析", "tj_cwtj_frm"},
    {5, 1, "会员充值查询", "chongzhi_ck_frm"},
    {6, 1, "会员转账查询", "change_cardmoney_frm"},
    {7, 1, "员工提成查询", "ywy_tcck_frm"},
    {8, 1, "进货报表", "tj_jh_frm"},
    {9, 1, "进货明细", "tj_jhmx_frm"},
    {10, 1, "进货统计", "tj_jhfl_frm"},
    {11, 1, "营业报表", "tj_yybb_frm"},
    {12, 1, "财务往来查询", "gsccmx_frm"},
    {13, 1, "会员消费报表", "tj_frm"},
    {14, 1, "会员消费分析", "tj_mx_frm"},
    {15, 1, "会员消费统计", "tj_fl_frm"},
    {16, 0, "会员及销售", nullptr},
    {17, 16, "会员管理", "kh_jiben_frm"},
    {18, 16, "事件提醒", "hytixing_frm"},
    {19, 16, "会员卡设置", "hycard_frm"},
    {20, 16, "计次卡会员消费", "ncount_xs_frm"},
    {21, 16, "pos销售", "xs_xspos_frm"},
    {22, 16, "销售单", "xs_xs_frm"},
    {23, 16, "销售退货模式", "xs_xs_frm_s"},
    {24, 16, "显示进价", "xs_xs_frm_price"},
    {25, 16, "库存查看", "kc_frm"},
    {26, 0, "系统管理", nullptr},
    {27, 26, "用户及权限", "logpass_frm"},
    {28, 26, "清除所有数据", "MainForm_frm_N7"},
    {35, 0, "积分及其它", nullptr},
    {36, 35, "积分单据", "jf_xs_frm"},
    {37, 35, "积分查看", "jf_ck_frm"},
    {38, 35, "不显示库存金额", "kcjine"},
    {39, 35, "删除销售单", "xs_xsckdelete_frm"},
    {40, 0, "商品信息", nullptr},
    {41, 40, "入库单", "jinhuo_xs_frm"},
    {42, 40, "入库列表", "jinhuo_ck_frm"},
    {43, 40, "入库退货单", "gsth_xs_frm"},
    {44, 40, "入库退货列表", "gsth_ck_frm"},
    {45, 40, "仓间调拨", "diaoboz_frm"},
    {46, 40, "仓间调拨列表", "diaoboz_ck_frm"},
    {47, 40, "商品信息", "sp_jiben_frm"},
    {48, 40, "仓库信息", "ck_jiben_frm"},
    {49, 40, "供货商信息", "ghs_jiben_frm"},
    {50, 40, "员工信息", "ywy_jiben_frm"},
    {51, 40, "赠品信息", "jifen_sp_frm"},
    {52, 40, "库存报警", "warning_frm"},
    {53, 40, "供货商往来打款", "ghswldk_frm"},
    {54, 40, "拆分商品", "kbcaifen_frm"},
    {55, 40, "打包商品", "kbzengjia_frm"},
    {56, 40, "拆分普通商品", "cfsp_pt_frm"},
    {57, 40, "公司其它收入", "gsqtsr_frm"},
    {58, 40, "公司其它支出", "gsqtzc_frm"},
    {59, 40, "其它收入列表", "gsqtsrlb_frm"},
    {60, 40, "其它支出列表", "gsqtzclb_frm"},
};

QList<SeedRow> rightsSeeds() {
    QList<SeedRow> rows;
    for (const RightRow& r : rightsCatalogue) {
        // As the upgrade does, a right's note repeats its code.
        const QVariant code = r.code ? QVariant(QString(r.code)) : QVariant();
        rows.append({"insert into pass (id, pid, name, compass, beizhu) values (?, ?, ?, ?, ?)",
                     {r.id, r.pid, QString(r.name), code, code}});
    }
    return rows;
}

const SchemaDecl coreTables{
    // Logins.
    TableDecl{DbFile::Main,
              "log",
              {{"id", ColType::AutoNumber},
               {"name", ColType::Text, 50},
               {"password", ColType::Text, 50},
               {"memo", ColType::Text, 50},
               {"ywybianhao", ColType::Text, 50},
               {"qx", ColType::Text, 50}},
              {},
              // The first login: no password, protected from deletion, no grant rows (holds every right).
              {{"insert into log (id, name, password, qx) values (?, ?, ?, ?)",
                {2, QString("admin"), QString(""), QString("a")}}}},
    // Rights catalogue: folders (pid 0) and the rights under them.
    TableDecl{DbFile::Main,
              "pass",
              {{"id", ColType::AutoNumber},
               {"pid", ColType::Long},
               {"name", ColType::Text, 50},
               {"compass", ColType::Text, 50},
               {"beizhu", ColType::Text, 50}},
              {},
              rightsSeeds()},
    // Grants and refusals of rights per login.
    TableDecl{DbFile::Main,
              "logpass",
              {{"logid", ColType::Long}, {"passid", ColType::Long}, {"enable", ColType::Long}}},
    // Shared counter behind every record code and document serial.
    TableDecl{DbFile::Main, "tceshi", {{"id", ColType::AutoNumber}, {"t", ColType::Text, 50}}},
    // Workstation number per machine.
    TableDecl{DbFile::Main,
              "indication",
              {{"id", ColType::AutoNumber}, {"pcid", ColType::Text, 50}, {"myid", ColType::Long}},
              {"CREATE UNIQUE INDEX indication_pcid ON indication (pcid)"}},
    // The shop's own name and address, one row.
    TableDecl{DbFile::Main,
              "company",
              {{"userunitname", ColType::Text, 50},
               {"Contact", ColType::Text, 50},
               {"Address", ColType::Text, 50},
               {"Phone", ColType::Text, 50}}},
    // Goods lent to customers; older data, only emptied by clearing.
    TableDecl{DbFile::Main,
              "khjiehuo",
              {{"id", ColType::AutoNumber},
               {"khbianhao", ColType::Text, 50},
               {"ckbianhao", ColType::Text, 50},
               {"spbianhao", ColType::Text, 50},
               {"riqi", ColType::DateTime},
               {"bianhao", ColType::Text, 50},
               {"zbianhao", ColType::Text, 50},
               {"shuliang", ColType::Double},
               {"ywybianhao", ColType::Text, 50},
               {"bz", ColType::Text, 50},
               {"jh", ColType::Text, 50},
               {"wc", ColType::Text, 50},
               {"sysl", ColType::Double}}},
    // Quantities lent per customer and goods; older data.
    TableDecl{DbFile::Main,
              "jiehuo",
              {{"id", ColType::AutoNumber},
               {"khbianhao", ColType::Text, 50},
               {"spbianhao", ColType::Text, 50},
               {"shuliang", ColType::Double}}},
    // Service visit counts per customer; older data.
    TableDecl{DbFile::Main,
              "shby",
              {{"id", ColType::AutoNumber},
               {"djh", ColType::Text, 50},
               {"khbh", ColType::Text, 50},
               {"cishu", ColType::Double},
               {"riqi", ColType::DateTime}}},
    // Customer repairs; older data.
    TableDecl{DbFile::Main,
              "shbx",
              {{"id", ColType::AutoNumber},
               {"djh", ColType::Text, 50},
               {"spbh", ColType::Text, 50},
               {"beizhu", ColType::Memo},
               {"riqi", ColType::DateTime},
               {"khbh", ColType::Text, 50}}},
};
} // namespace
