#pragma once
// The row work the master-data editors share: one record of a table read by
// its id, and written back (a new record gets its code in `bianhao`).

#include "core/data/recordedit.h"

#include <QSqlRecord>
#include <QString>
#include <functional>

namespace MasterRecord {
using Values = RecordEdit::Values;

// The row of `table` with that id; an empty record when there is none.
QSqlRecord load(const QString& table, int id);
// Id 0: appends a row with bianhao = CodePrefix + a new code of `prefix`;
// otherwise writes, of the row with that id, the values the user changed
// since the editor showed it as `read` (RecordEdit::Update). Returns the row's
// code. Runs in one transaction; a database failure, a row gone
// (RecordEdit::Gone) or changed at another PC (RecordEdit::Changed) throws
// with nothing written. `adjust`, when given, sees the code, the row being
// updated (null when adding: it reads the row as it now stands and tells what
// the user changed) and may change the values or refuse (throw) inside the
// transaction, before they are written.
using Adjust = std::function<void(const QString& code, Values& values, const RecordEdit::Update* row)>;
QString save(const QString& table, int id, const QString& prefix, Values values,
             const RecordEdit::Shown& read = {}, const Adjust& adjust = {});
// Whether any row of `table` has `column` = value.
bool usedIn(const QString& table, const QString& column, const QString& value);
} // namespace MasterRecord
