/*
 * Turns a WarehouseRecord into the ck row, checks it before a save and keeps the gift warehouse.
 * check refuses a missing name, a duplicate name on a new warehouse, and a reserved name. save and
 * deletion go through MasterRecord and the shared delete. giftWarehouse finds the gift warehouse
 * by name or inserts it.
 */
#include "masterdata/warehouses.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "masterdata/masterrecord.h"

QString Warehouses::check(const WarehouseRecord& r, const RecordEdit::Shown& read) {
    const QString name = r.mingcheng.trimmed();
    if (const QString missing = read.refusal({RecordEdit::required("mingcheng", name, "仓库名称为必填项目")});
        !missing.isEmpty())
        return missing;
    if (read.isEmpty() && dm->Exists("select 1 from ck where mingcheng = ?", {name}))
        return "仓库名称不能重复";
    // An edit that keeps its name passes here even when that name is reserved, so the existing
    // gift warehouse can still be edited.
    if (!read.changes("mingcheng", name)) return {};
    // A warehouse of the gift warehouse's name would vanish from the lists and
    // take the gift stock.
    for (const char* reserved : {"赠品库存", GiftWarehouse})
        if (name == QString(reserved)) return QString(reserved) + "不能添加，为系统保留字";
    return {};
}

RecordEdit::Values Warehouses::values(const WarehouseRecord& r) {
    return {{"zbianhao", Db::text(r.zbianhao)}, {"mingcheng", r.mingcheng.trimmed()},
            {"pinyin", Db::text(r.pinyin)},     {"lianxiren", Db::text(r.lianxiren)},
            {"dianhua", Db::text(r.dianhua)},   {"shouji", Db::text(r.shouji)},
            {"dizhi", Db::text(r.dizhi)},       {"sfmr", r.sfmr}};
}

QString Warehouses::save(const WarehouseRecord& r, int id, const RecordEdit::Shown& read) {
    return MasterRecord::save("ck", id, "CK", values(r), read);
}

QString Warehouses::deleteRefusal(const QString& code) {
    return dm->NotUsedInGoodsDocs("ckbianhao", code) ? QString() : "此仓库有相关连接，不能删除";
}

RecordEdit::Deletion Warehouses::deletion() {
    return {"ck", deleteRefusal};
}

QString Warehouses::giftWarehouse() {
    // When several rows carry the name, the lowest id wins.
    const QVariant code =
        dm->Scalar("select bianhao from ck where mingcheng = ? order by id limit 1", {GiftWarehouse});
    if (code.isValid()) return code.toString();
    // The code is dm->CodePrefix followed by the next CK code. The contact columns are inserted as
    // '' rather than null.
    const QString made = dm->CodePrefix + dm->NewCode("bianhao", "ck", "CK");
    dm->ExecSQL(
        "insert into ck (bianhao, zbianhao, mingcheng, pinyin, lianxiren, dianhua, shouji, dizhi, sfmr) "
        "values (?, ?, ?, ?, '', '', '', '', ?)",
        {made, "系统添加", GiftWarehouse, "zpck", "否"});
    return made;
}
