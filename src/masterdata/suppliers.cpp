/*
 * Turns a SupplierRecord into the gy row and guards its edits. save gives MasterRecord::save a
 * hook that runs inside the save: it requires a changed staff reference to exist, and on an edit
 * it refuses a balance change once balancesLocked finds the supplier in jh, gsth or gyhk. The
 * refusal is thrown as RecordEdit::Changed, carrying lockedRefusal's text and the row as it now
 * stands. deletion pairs the table with deleteRefusal.
 */
#include "masterdata/suppliers.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/references.h"
#include "masterdata/masterrecord.h"

bool Suppliers::balancesLocked(const QString& code) {
    // One table naming the code under khbianhao is enough to lock the balances; the loop returns
    // at the first hit.
    for (const char* table : {"jh", "gsth", "gyhk"})
        if (MasterRecord::usedIn(table, "khbianhao", code)) return true;
    return false;
}

QString Suppliers::check(const SupplierRecord& r, const RecordEdit::Shown& read) {
    return read.refusal({RecordEdit::required("mingcheng", r.mingcheng.trimmed(), "姓名为必填项")});
}

RecordEdit::Values Suppliers::values(const SupplierRecord& r) {
    return {{"mingcheng", r.mingcheng.trimmed()},
            {"pinyin", Db::text(r.pinyin)},
            {"dianhua", Db::text(r.dianhua)},
            {"shouji", Db::text(r.shouji)},
            {"sfmr", Db::text(r.sfmr)},
            {"zbianhao", Db::text(r.zbianhao)},
            {"xingbie", Db::text(r.xingbie)},
            {"nianling", Db::text(r.nianling)},
            {"qq", Db::text(r.qq)},
            {"Email", Db::text(r.Email)},
            {"dizhi", Db::text(r.dizhi)},
            {"jbywyxm", Db::text(r.jbywyxm)},
            {"jdrq", Clock::dateText(r.jdrq)},
            {"yucunje", r.yucunje.toDb()},
            {"qiankuanje", r.qiankuanje.toDb()},
            {"jiesuanje", r.jiesuanje.toDb()}};
}

QString Suppliers::lockedRefusal(const QSqlRecord& now) {
    // Each balance is read from the stored row and shown with two decimals, so the message gives
    // what stands now, not what was typed.
    auto shown = [&](const char* column) { return Currency::fromDb(now.value(column)).toString(2); };
    return "此供货商已有往来单据，期初应付、期初应收不能再修改，您的修改没有保存。现在应付金额：" +
           shown("yucunje") + "，应收金额：" + shown("qiankuanje") + "。";
}

QString Suppliers::save(const SupplierRecord& r, int id, const RecordEdit::Shown& read) {
    return MasterRecord::save(
        "gy", id, "GHS", values(r), read,
        [&](const QString& code, MasterRecord::Values& values, const RecordEdit::Update* row) {
            // The staff member chosen here, read inside the save; a stored one left alone stays.
            References::requireChanged(row,
                                       {{"jbywyxm", {References::Kind::Staff, {r.jbywyxm, r.staffName}}}});
            // A null row means a new supplier: nothing can lock its balances yet, so only the
            // staff check applies.
            if (!row) return;
            // Tested inside the save, so a document booked meanwhile at another PC still counts.
            const bool balanceChanged = std::any_of(values.cbegin(), values.cend(), [&](const auto& v) {
                // Only the three balance columns count, and only when the value to be written
                // differs from the stored row. An edit of the name alone passes this test even on
                // a locked supplier.
                return (v.first == "yucunje" || v.first == "qiankuanje" || v.first == "jiesuanje") &&
                       row->changes(v.first, v.second);
            });
            if (balanceChanged && balancesLocked(code))
                throw RecordEdit::Changed(row->now(), lockedRefusal(row->now()));
        });
}

QString Suppliers::deleteRefusal(const QString& code) {
    return dm->NotUsedInPurchases("khbianhao", code) ? QString() : "此供应商有相关连接，不能删除";
}

RecordEdit::Deletion Suppliers::deletion() {
    return {"gy", deleteRefusal};
}
