#include "masterdata/suppliers.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "masterdata/masterrecord.h"

bool Suppliers::balancesLocked(const QString& code) {
    for (const char* table : {"jh", "gsth", "gyhk"})
        if (MasterRecord::usedIn(table, "khbianhao", code)) return true;
    return false;
}

QString Suppliers::check(const SupplierRecord& r) {
    return r.mingcheng.trimmed().isEmpty() ? "姓名为必填项" : QString();
}

QString Suppliers::save(const SupplierRecord& r, int id, const QSqlRecord& read) {
    const QString code = MasterRecord::save("gy", id, "GHS",
                                            {{"mingcheng", r.mingcheng.trimmed()},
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
                                             {"jiesuanje", r.jiesuanje.toDb()}},
                                            read, [id](const QString& code, MasterRecord::Values& values) {
                                                // Tested inside the save, so a purchase saved meanwhile still
                                                // counts.
                                                if (id == 0 || !balancesLocked(code)) return;
                                                values.removeIf([](const auto& v) {
                                                    return v.first == "yucunje" || v.first == "qiankuanje" ||
                                                           v.first == "jiesuanje";
                                                });
                                            });
    return code;
}

QString Suppliers::deleteRefusal(const QString& code) {
    return dm->NotUsedInPurchases("khbianhao", code) ? QString() : "此供应商有相关连接，不能删除";
}

RecordEdit::Deletion Suppliers::deletion() {
    return {"gy", deleteRefusal};
}
