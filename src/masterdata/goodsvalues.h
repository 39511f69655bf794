#pragma once
// The lists of values a goods may carry, models (table spxh) and colours
// (table spys): a value is added by name, and deleted only while no goods
// carries it, asked inside the delete's own write.

#include "core/data/recordedit.h"

#include <QString>

namespace GoodsValues {
struct List {
    QString table;  // "spxh"
    QString column; // "xinghao", also the column of table sp that carries it
};
void add(const List& list, const QString& value);
// The shared delete of one row (by its id), refused with `used` while a
// goods carries the value.
RecordEdit::Deletion deletion(const List& list, const QString& used);
} // namespace GoodsValues
