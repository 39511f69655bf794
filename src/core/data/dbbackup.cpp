#include "core/data/dbbackup.h"

#include "core/data/clock.h"
#include "core/data/dm.h"

#include <QDir>
#include <QFile>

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
