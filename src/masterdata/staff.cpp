/*
 * Turns a StaffRecord into the yewuyuan row and guards it. check asks the editor's read state for
 * a refusal on the two required fields. save passes values to MasterRecord::save with the code
 * prefix "YWY". deletion pairs the table with deleteRefusal so that the delete asks it again.
 */
#include "masterdata/staff.h"

#include "core/data/captions.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "masterdata/masterrecord.h"

QString Staff::check(const StaffRecord& r, const RecordEdit::Shown& read) {
    // The messages come from the captions of section ywy, so a renamed column shows its own name.
    // Both fields are trimmed first, so a name of blanks alone counts as missing.
    return read.refusal({RecordEdit::required("mingcheng", r.mingcheng.trimmed(),
                                              Captions::required("ywy", "mingcheng", "姓名")),
                         RecordEdit::required("yiewufw", r.yiewufw.trimmed(),
                                              Captions::required("ywy", "yiewufw", "业务范围"))});
}

RecordEdit::Values Staff::values(const StaffRecord& r) {
    return {{"mingcheng", r.mingcheng.trimmed()}, {"pinyin", Db::text(r.pinyin)},
            {"xingbie", Db::text(r.xingbie)},     {"yiewufw", r.yiewufw.trimmed()},
            {"yiewupq", Db::text(r.yiewupq)},     {"xianzhu", Db::text(r.xianzhu)},
            {"yuanji", Db::text(r.yuanji)},       {"sfzaigang", Db::text(r.sfzaigang)},
            {"zbianhao", Db::text(r.zbianhao)},   {"ruzhiriqi", Clock::dateText(r.ruzhiriqi)},
            {"jbgongzi", r.jbgongzi.toDb()},      {"QQ", Db::text(r.QQ)},
            {"EMAIL", Db::text(r.EMAIL)},         {"shouji", Db::text(r.shouji)},
            {"dianhua", Db::text(r.dianhua)},     {"ljjiangjin", r.ljjiangjin.toDb()}};
}

QString Staff::save(const StaffRecord& r, int id, const RecordEdit::Shown& read) {
    return MasterRecord::save("yewuyuan", id, "YWY", values(r), read);
}

QString Staff::deleteRefusal(const QString& code) {
    // The code under ywybianhao in either sales or purchases blocks the delete; an empty return
    // lets it go ahead.
    if (!dm->NotUsedInSales("ywybianhao", code) || !dm->NotUsedInPurchases("ywybianhao", code))
        return "此职员有相关连接，不能删除";
    return {};
}

RecordEdit::Deletion Staff::deletion() {
    return {"yewuyuan", deleteRefusal};
}
