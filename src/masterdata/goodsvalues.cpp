/*
 * Adds a value to a model or colour list, and builds that list's row delete, which refuses with
 * the caller's message while any sp row carries the value.
 */
#include "masterdata/goodsvalues.h"

#include "core/data/dm.h"

void GoodsValues::add(const List& list, const QString& value) {
    dm->ExecSQL(QString("insert into %1 (%2) values (?)").arg(list.table, list.column), {value});
}

RecordEdit::Deletion GoodsValues::deletion(const List& list, const QString& used) {
    const QString carried = QString("select 1 from sp where %1 = ?").arg(list.column);
    return {list.table,
            [carried, used](const QString& value) { return dm->Exists(carried, {value}) ? used : QString(); },
            {},
            "id",
            list.column};
}
