#pragma once
// Backups of "txl.mdb": a copy named "qmsoft.dat" in a new sub-folder, named
// by the time, of a backup folder, so that backups never overwrite each other.

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace DbBackup {
enum class Result { Ok, FolderFailed, CopyFailed };

// The sub-folder name of a backup made now: "yyyy_MM_dd HH_mm_ss".
QString stamp();
// The folder text as typed, trimmed and without a trailing separator.
QString cleanFolder(const QString& folder);
// Backs the main database up into <folder>/<stamp>/qmsoft.dat, creating the
// folder and its missing parents. The copy is consistent and checked, and the
// database stays open throughout. *file receives the copy's path; on failure
// *why says what could not be made and why, in the shop's words.
Result backup(const QString& folder, QString* file = nullptr, QString* why = nullptr);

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
//
// A restore works in named files beside the database: "txl.mdb.restoring",
// which it holds locked while it works and which names the restore, the work
// copy "txl.mdb.restore" and the undo copy "txl.mdb.undo". The restore is
// done once the restored data is in txl.mdb; from then on its undo copy is
// the data before it, even when the program ends before that copy has become
// txl.mdb.old.
bool restore(const QString& file, QString* why = nullptr);
// What a restore that ended half-way (the program killed, the PC off) left
// beside the database `db` at `path`: its undo copy becomes txl.mdb.old when
// the restore was done, and its work files go. Run at start and before each
// restore; a restore another PC is running is left alone.
void finishInterrupted(const QSqlDatabase& db, const QString& path);

// The steps of a restore, in their order, for tests that stop one there.
enum class RestoreStep { WorkCopyMade, UndoCopyMade, Restored, UndoCopyKept };
// Called at each step reached; an empty function calls nothing.
void setRestoreStepHook(std::function<void(RestoreStep)> hook);
} // namespace DbBackup
