/*
 * Registers the caption editor for the warehouse columns. It passes the ini section "ck", the list
 * window's name and the field–caption pairs offered; the behaviour itself lives in TCaptionEditor.
 */
#include "masterdata/ckzd_caozuo.h"

#include "core/ui/windows.h"

Tckzd_caozuo_frm* ckzd_caozuo_frm = nullptr;
static Windows::Register<Tckzd_caozuo_frm> reg("ckzd_caozuo_frm", ckzd_caozuo_frm);

Tckzd_caozuo_frm::Tckzd_caozuo_frm(QWidget* parent)
    : TCaptionEditor(parent, "ckzd_caozuo_frm", "仓库字段修改", "ck", "ck_jiben_frm",
                     {{"mingcheng", "仓库名称："},
                      {"pinyin", "拼音："},
                      {"zbianhao", "自编号："},
                      {"lianxiren", "联系人："},
                      {"dianhua", "电话："},
                      {"shouji", "手机："},
                      {"dizhi", "地址："}}) {}
