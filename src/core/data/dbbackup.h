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
// Puts the content of the backup `file` into the open main database, in one
// step and in place: other PCs keep their connections and see the restored
// data. The file is refused unless it is a sound database; the database as it
// was is first copied to "txl.mdb.old". On failure nothing changes. The chosen
// file stays as it is.
bool restore(const QString& file);
} // namespace DbBackup
