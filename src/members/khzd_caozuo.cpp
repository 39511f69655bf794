/*
 * Registers the member column caption editor and builds it. The static `reg` object is constructed
 * before main runs and registers the class under the name "khzd_caozuo_frm" together with the
 * global pointer. The constructor hands TCaptionEditor the section "sjk", the table window's name
 * and the khinfo columns with their captions: first the card and balance fields, then two named
 * pages of contact data and other data.
 */
#include "members/khzd_caozuo.h"

#include "core/ui/windows.h"

Tkhzd_caozuo_frm* khzd_caozuo_frm = nullptr;
static Windows::Register<Tkhzd_caozuo_frm> reg("khzd_caozuo_frm", khzd_caozuo_frm);

// Each pair names a khinfo column and the caption shown for it. A column listed here but absent
// from the member editor still gets a caption row.
Tkhzd_caozuo_frm::Tkhzd_caozuo_frm(QWidget* parent)
    : TCaptionEditor(parent, "khzd_caozuo_frm", "客户字段修改", "sjk", "kh_jiben_frm",
                     {{"mingcheng", "会员姓名："},
                      {"zbianhao", "会员卡号："},
                      {"shuihao", "卡类型："},
                      {"kehuly", "卡状态："},
                      {"kehulx", "会员卡别名："},
                      {"yinyangzh", "密码："},
                      {"zhulxr", "确认密码："},
                      {"zhuangtai", "会员等级："},
                      {"xuqiu", "可用积分："},
                      {"jifen", "累计积分："},
                      {"yucunje", "储值金额："},
                      {"jiesuanje", "累计消费："},
                      {"numcountkind", "计次类型："},
                      {"qiankuanje", "剩余次数："},
                      {"kaihuhang", "累计次数："}},
                     Pages{{"联系信息",
                            {{"dianhua", "电话："},
                             {"shouji", "手机："},
                             {"youxiang", "邮箱："},
                             {"qq", "QQ号："},
                             {"qtlxfs", "其它联系："},
                             {"dizhi", "地址："},
                             {"zhuying", "单位："}}},
                           {"其它信息",
                            {{"pinyin", "拼音："},
                             {"xingbie", "性别："},
                             {"nianling", "年龄："},
                             {"zhengjianlx", "证件类型："},
                             {"zhengjianhao", "证件号："},
                             {"fongxuleixing", "职业："},
                             {"jdrq", "会员生日："},
                             {"ywyxm", "会籍顾问："},
                             {"qitams", "其它描述："}}}}) {}
