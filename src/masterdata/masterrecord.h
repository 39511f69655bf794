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
// otherwise writes, of the row with that id, the values that differ from
// `read` (the row as the editor loaded it), checked as RecordEdit::write does.
// Returns the row's code. Runs in one transaction; a database failure, a row
// gone (RecordEdit::Gone) or changed at another PC (RecordEdit::Changed)
// throws with nothing written. `adjust`, when given, sees the code and may
// change the values inside the transaction, before they are written.
using Adjust = std::function<void(const QString& code, Values& values)>;
QString save(const QString& table, int id, const QString& prefix, Values values, const QSqlRecord& read = {},
             const Adjust& adjust = {});
// Whether any row of `table` has `column` = value.
bool usedIn(const QString& table, const QString& column, const QString& value);
} // namespace MasterRecord
