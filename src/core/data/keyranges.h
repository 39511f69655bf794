#pragma once
// Steps over the rows of a list by ranges of their key `id` (the last term of
// every list's order) rather than by position: each step reads its range by
// the key's index, however far into the rows it is, where a step by position
// would read past every row before it again.

#include "core/data/listshape.h"

#include <QSqlDatabase>
#include <QString>

namespace KeyRanges {
// Whether the list `sql` can be stepped so: a plain list (not a union, whose
// halves the ranges would not reach), its order ending with the column "id".
bool usable(const QString& sql, ListShape::Kind kind);
// Above every key of its rows: the highest row number of the tables it reads.
// Throws DbError when the statement is wrong.
qint64 last(const QSqlDatabase& db, const QString& sql);
// The rows of `sql` without its order, as `s`, with a range of keys to bind
// after its values: above the first bound, up to the second.
QString inRange(const QString& sql);
} // namespace KeyRanges
