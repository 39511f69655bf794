/*
 * The caption editor of the staff columns. It writes section ywy and retitles the grid of
 * ywy_jiben_frm. Eight keys sit on the first page and eight on a second page, 其它信息; each pair
 * gives the label shown beside its edit.
 */
#include "masterdata/ywyzd_caozuo.h"

#include "core/ui/windows.h"

Tywyzd_caozuo_frm* ywyzd_caozuo_frm = nullptr;
static Windows::Register<Tywyzd_caozuo_frm> reg("ywyzd_caozuo_frm", ywyzd_caozuo_frm);

// Because the second key list is not empty, the two-page constructor turns it into one further
// page.
Tywyzd_caozuo_frm::Tywyzd_caozuo_frm(QWidget* parent)
    : TCaptionEditor(parent, "ywyzd_caozuo_frm", "业务员信息字段修改", "ywy", "ywy_jiben_frm",
                     {{"mingcheng", "姓名："},
                      {"pinyin", "拼音："},
                      {"xingbie", "性别："},
                      {"yiewufw", "业务范围："},
                      {"yiewupq", "业务片区："},
                      {"xianzhu", "现居住地："},
                      {"yuanji", "原籍："},
                      {"sfzaigang", "是否在岗："}},
                     "其它信息",
                     {{"zbianhao", "自编号："},
                      {"ruzhiriqi", "入职日期："},
                      {"jbgongzi", "基本工资："},
                      {"qq", "qq号："},
                      {"EMAIL", "EMAIL："},
                      {"shouji", "手机："},
                      {"dianhua", "电话："},
                      {"ljjiangjin", "累计奖金："}}) {}
