#pragma once
// Backups of "txl.mdb": a copy named "qmsoft.dat" in a new sub-folder, named
// by the time, of a backup folder, so that backups never overwrite each other.

#include <QString>

namespace DbBackup {
enum class Result { Ok, FolderFailed, CopyFailed };

// The sub-folder name of a backup made now: "yyyy_MM_dd HH_mm_ss".
QString stamp();
// The folder text as typed, trimmed and without a trailing separator.
QString cleanFolder(const QString& folder);
// Backs the main database up into <folder>/<stamp>/qmsoft.dat, creating the
// folder and its missing parents. The copy is consistent and checked, and the
// database stays open throughout. *file receives the copy's path.
Result backup(const QString& folder, QString* file = nullptr);

// Whether `path` is a sound database of this program: it opens, passes the
// integrity check and holds the logins, the rights and the goods.
bool isSoundDatabase(const QString& path);
// Puts the backup `file` in place of the main database. The file is checked,
// copied beside the database and the copy checked; the database in use is kept
// as "txl.mdb.old" and the copy takes its name; then both databases are opened
// again. On any failure the old database is put back and reopened: the program
// is never left without a working database. The chosen file stays as it is.
bool restore(const QString& file);
} // namespace DbBackup
