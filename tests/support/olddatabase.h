#pragma once
// Databases of an earlier version for the upgrade tests: made from today's
// declarations with some tables and columns left out.

#include <QString>
#include <QStringList>

namespace OldDatabase {
// Writes a main database at `path` (replacing any file there) with every
// declared table but `withoutTables`, less the columns `withoutColumns`
// ("table.column") and the indexes over them, and with the seed rows of the
// tables it has.
void make(const QString& path, const QStringList& withoutTables, const QStringList& withoutColumns);
} // namespace OldDatabase
