#pragma once
// The database upgrade: brings a database of an earlier version to the tables,
// columns, rights and settings this program needs. Every step tests first, so
// the upgrade can run any number of times; tables and columns come from the
// schema declarations, as a new database's do.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

struct TableDecl;

namespace Upgrade {
using Log = std::function<void(const QString&)>;

// One run of every step in order on the main database, each log line handed
// to `log`. A statement the database rejects ends the run with DbError; the
// steps done before it stay done, and the next run goes on from there.
void run(const Log& log);
// The same on another open database, such as a backup being restored.
void run(const QSqlDatabase& database, const Log& log);

// The tables a database of an earlier version may lack: the upgrade makes them.
QStringList laterTables();

// Rebuilds an existing table from its declaration in one transaction: every
// row and column is copied in row order (so a new AutoNumber numbers the rows
// 1, 2, 3 ...), columns the declaration lacks are kept, and the declared
// indexes and the table's own indexes are made again. Throws DbError.
void rebuildTable(const TableDecl& table);
} // namespace Upgrade
