#include "core/data/dbbackup.h"

#include "core/data/clock.h"
#include "core/data/dm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include "core/platform/app.h"

QString DbBackup::stamp() {
    return Clock::now().toString("yyyy_MM_dd HH_mm_ss");
}

QString DbBackup::cleanFolder(const QString& folder) {
    QString f = folder.trimmed();
    f.replace('\\', '/');
    if (f.size() > 1 && f.endsWith('/')) f.chop(1);
    return f;
}

DbBackup::Result DbBackup::backup(const QString& folder, QString* file) {
    const QString f = cleanFolder(folder);
    const QString s = stamp();
    if (f.isEmpty() || !QDir().mkpath(f) || !QDir(f).mkdir(s)) return Result::FolderFailed;
    const QString target = QDir(QDir(f).filePath(s)).filePath("qmsoft.dat");
    if (file) *file = target;
    QFile::remove(target);
    if (!Db::copyDatabase(dm->ADOConnection1(), target, nullptr)) {
        QFile::remove(target); // no half-written copy is left to be mistaken for a backup
        return Result::CopyFailed;
    }
    return Result::Ok;
}

namespace {
// The backup file, opened read-only under its own connection name for as long
// as the object lives.
class BackupFile {
  public:
    explicit BackupFile(const QString& path) {
        if (!QFileInfo(path).isFile()) return;
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", Name);
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        m_open = db.open();
    }
    ~BackupFile() {
        if (QSqlDatabase::contains(Name)) QSqlDatabase::database(Name, false).close();
        QSqlDatabase::removeDatabase(Name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(Name, false); }
    // It passes the integrity check and holds the logins, the rights and the goods.
    bool sound() const {
        if (!m_open) return false;
        try {
            bool ok = Db::scalar(db(), "pragma integrity_check").toString() == "ok";
            for (const char* t : {"log", "pass", "sp"})
                ok = ok && Db::tableExists(db(), t);
            return ok;
        } catch (const DbError&) {
            return false; // not a database at all
        }
    }

  private:
    static constexpr const char* Name = "restorecheck";
    bool m_open = false;
};
} // namespace

bool DbBackup::isSoundDatabase(const QString& path) {
    return BackupFile(path).sound();
}

bool DbBackup::restore(const QString& file) {
    if (file.trimmed().isEmpty()) return false;
    const QString main = dm->DatabasePath.isEmpty() ? App::path("txl.mdb") : dm->DatabasePath;
    const QString old = main + ".old";
    const QString chosen = QFileInfo(file).canonicalFilePath();
    if (chosen == QFileInfo(main).canonicalFilePath()) return false; // the database in use itself
    BackupFile source(file);
    try {
        // The file is checked and copied under one read transaction, so what
        // goes in is exactly what was checked.
        Db::exec(source.db(), "BEGIN");
        bool ok = source.sound();
        // The database as it was stays beside it, in case the wrong file was
        // chosen (unless that copy is the file chosen).
        if (ok && chosen != QFileInfo(old).canonicalFilePath()) {
            QFile::remove(old);
            ok = Db::copyDatabase(dm->ADOConnection1(), old, nullptr);
        }
        ok = ok && Db::replaceContent(dm->ADOConnection1(), source.db(), nullptr);
        Db::exec(source.db(), "COMMIT");
        if (ok) dm->RefreshLookups();
        return ok;
    } catch (const DbError&) {
        return false; // the file does not open as a database
    }
}
