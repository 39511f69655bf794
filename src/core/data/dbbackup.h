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
// integrity check and holds every table but those the upgrade adds to a
// database of an earlier version.
bool isSoundDatabase(const QString& path);
// Puts the content of the backup `file` into the open main database, in one
// step and in place: other PCs keep their connections and see the restored
// data. The file is refused unless it is a sound database; a backup of an
// earlier version is brought up to date on the way, and what goes in is in
// the program's own journal mode. The database as it was is then kept as
// "txl.mdb.old" (replacing the last one only once the restore is done, so
// restoring "txl.mdb.old" swaps the two). On failure nothing changes and *why
// says why, in words for the shop. The chosen file stays as it is.
bool restore(const QString& file, QString* why = nullptr);
} // namespace DbBackup
