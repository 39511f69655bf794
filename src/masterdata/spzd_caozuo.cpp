/*
 * Sets up a TCaptionEditor titled 商品字段修改 with the strings "sp" and "sp_jiben_frm". It is given a
 * first group of eleven column/caption pairs and an "其他信息" group of eight more.
 */
#include "masterdata/spzd_caozuo.h"

#include "core/ui/windows.h"

Tspzd_caozuo_frm* spzd_caozuo_frm = nullptr;
static Windows::Register<Tspzd_caozuo_frm> reg("spzd_caozuo_frm", spzd_caozuo_frm);

// The keys are column names of `sp`. The value windows and add dialogs look up these same names,
// such as "xinghao", under [sp] for their captions.
Tspzd_caozuo_frm::Tspzd_caozuo_frm(QWidget* parent)
    : TCaptionEditor(parent, "spzd_caozuo_frm", "商品字段修改", "sp", "sp_jiben_frm",
                     {{"tiaoxingma", "条形码："},
                      {"mingcheng", "名称："},
                      {"pinyin", "拼音："},
                      {"danwei", "单位："},
                      {"xinghao", "型号："},
                      {"guige", "规格："},
                      {"leixing", "类型："},
                      {"avgPrice", "移动平均价："},
                      {"jinjia", "进价："},
                      {"lsjia", "零售价："},
                      {"pfjia", "批发价："}},
                     "其他信息",
                     {{"xianxian", "库存下线："},
                      {"shangxian", "库存上线："},
                      {"ygtc", "员工提成点数："},
                      {"miaoshu", "描述："},
                      {"scchangjia", "厂家："},
                      {"candi", "产地："},
                      {"jifen", "客户积分："},
                      {"sfjkc", "是否计库存："}}) {}
