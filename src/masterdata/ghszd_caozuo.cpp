/*
 * Registers the caption editor for the supplier columns. It passes ini section "ghshang" and list
 * window ghs_jiben_frm, followed by the first page's captions and then a second page titled 其它信息
 * with its own captions; TCaptionEditor does the rest.
 */
#include "masterdata/ghszd_caozuo.h"

#include "core/ui/windows.h"

Tghszd_caozuo_frm* ghszd_caozuo_frm = nullptr;
static Windows::Register<Tghszd_caozuo_frm> reg("ghszd_caozuo_frm", ghszd_caozuo_frm);

Tghszd_caozuo_frm::Tghszd_caozuo_frm(QWidget* parent)
    : TCaptionEditor(parent, "ghszd_caozuo_frm", "供货商显示字段修改", "ghshang", "ghs_jiben_frm",
                     {{"mingcheng", "姓名："},
                      {"pinyin", "拼音："},
                      {"dianhua", "电话："},
                      {"shouji", "手机："},
                      {"qiankuanje", "应收金额："},
                      {"yucunje", "应付金额："},
                      {"jiesuanje", "结算金额："},
                      {"sfmr", "是否默认："}},
                     "其它信息",
                     {{"zbianhao", "自编号："},
                      {"xingbie", "性别："},
                      {"nianling", "年龄："},
                      {"qq", "QQ号："},
                      {"Email", "Email："},
                      {"dizhi", "地址："},
                      {"ywyxm", "业务员姓名："},
                      {"jdrq", "日期："}}) {}
