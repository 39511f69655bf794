#pragma once
// The warehouses: the editor's check and save, the delete guard and the gift
// warehouse, without the windows.

#include "core/data/recordedit.h"

#include <QSqlRecord>
#include <QString>

// Holds the gift stock of points redemptions; a reserved name.
inline constexpr const char* GiftWarehouse = "赠品仓库";

struct WarehouseRecord {
    QString zbianhao, mingcheng, pinyin, lianxiren, dianhua, shouji, dizhi;
    QString sfmr = "否";
};

namespace Warehouses {
// Why the record cannot be saved, or empty. Only a new warehouse (`read`
// empty) is tested for a duplicate name; a reserved name is refused when it is
// new or changed.
QString check(const WarehouseRecord& r, const RecordEdit::Shown& read = {});
// The row the record gives, as a save writes it.
RecordEdit::Values values(const WarehouseRecord& r);
// Writes the warehouse (id 0: a new one with a new code) and returns its code;
// an edit writes what the user changed since the editor showed it as `read`
// (MasterRecord::save). Throws DbError with nothing written.
QString save(const WarehouseRecord& r, int id, const RecordEdit::Shown& read = {});
// Why the warehouse may not be deleted, or empty when it may.
QString deleteRefusal(const QString& code);
// The delete of a warehouse, its refusal asked again inside it.
RecordEdit::Deletion deletion();
// The code of the gift warehouse; when no warehouse has that name it is added
// (code CK+n, pinyin "zpck"). Runs in the caller's transaction.
QString giftWarehouse();
} // namespace Warehouses
