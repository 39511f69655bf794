#pragma once
// The row work the master-data editors share: one record of a table read by
// its id, and written back (a new record gets its code in `bianhao`).

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

namespace MasterRecord {
using Values = QList<QPair<QString, QVariant>>;

// The row of `table` with that id; an empty record when there is none.
QSqlRecord load(const QString& table, int id);
// Id 0: appends a row with bianhao = CodePrefix + a new code of `prefix`;
// otherwise updates the row with that id. Returns the row's code. Runs in one
// transaction; a database failure throws DbError with nothing written.
// `adjust`, when given, sees the code and may change the values inside the
// transaction, before they are written.
using Adjust = std::function<void(const QString& code, Values& values)>;
QString save(const QString& table, int id, const QString& prefix, Values values, const Adjust& adjust = {});
// Whether any row of `table` has `column` = value.
bool usedIn(const QString& table, const QString& column, const QString& value);
} // namespace MasterRecord
