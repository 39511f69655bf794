#include "core/data/dbbackup.h"

#include "core/data/clock.h"
#include "core/data/dm.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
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

bool DbBackup::isSoundDatabase(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    const QString name = "restorecheck";
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            try {
                ok = Db::scalar(db, "pragma integrity_check").toString() == "ok";
                for (const char* t : {"log", "pass", "sp"})
                    ok = ok && Db::tableExists(db, t);
            } catch (const DbError&) {
                ok = false; // not a database at all
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool DbBackup::restore(const QString& file) {
    const QString main = dm->DatabasePath.isEmpty() ? App::path("txl.mdb") : dm->DatabasePath;
    const QString copy = main + ".restore";
    const QString old = main + ".old";
    if (file.trimmed().isEmpty() || !isSoundDatabase(file)) return false;
    QFile::remove(copy);
    if (!QFile::copy(file, copy) || !isSoundDatabase(copy)) {
        QFile::remove(copy);
        return false;
    }
    dm->CloseDatabases();
    QFile::remove(old);
    QString error;
    if (QFile::rename(main, old)) {
        if (QFile::rename(copy, main) && dm->ConnectDatabases(&error)) return true;
        // Back to the database as it was.
        dm->CloseDatabases();
        QFile::remove(main);
        QFile::rename(old, main);
    }
    QFile::remove(copy);
    dm->ConnectDatabases(&error);
    return false;
}
