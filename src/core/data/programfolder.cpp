/*
 * Sets up a program folder: make copies each file under distDir that dir lacks, keeping its
 * relative path, and then createDatabases adds txl.mdb and pos.mdb when they are absent. Files
 * already present are skipped, and the first failure stops the work and puts a message in *error
 * when error is given.
 */
#include "core/data/programfolder.h"

#include "core/data/db.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool ProgramFolder::createDatabases(const QString& dir, QString* error) {
    QDir().mkpath(dir);
    const struct {
        const char* name;
        DbFile file;
    } files[] = {{"txl.mdb", DbFile::Main}, {"pos.mdb", DbFile::Pos}};
    for (const auto& f : files) {
        const QString path = QDir(dir).filePath(f.name);
        if (QFileInfo::exists(path)) continue;
        // Built beside and renamed, so that a failure leaves no half-made database.
        const QString temp = path + ".new";
        // A leftover .new file is removed first, so the build starts from nothing.
        QFile::remove(temp);
        if (!Db::createDatabase(temp, f.file, error) || !QFile::rename(temp, path)) {
            QFile::remove(temp);
            // Keeps any message already in *error; otherwise a generic one naming the path is
            // used.
            if (error && error->isEmpty()) *error = "cannot create " + path;
            return false;
        }
    }
    return true;
}

bool ProgramFolder::make(const QString& distDir, const QString& dir, QString* error) {
    const QDir src(QDir(distDir).absolutePath());
    QDirIterator it(src.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(dir).filePath(src.relativeFilePath(from));
        // Skipping existing files also makes a second run copy only what is still missing.
        if (QFileInfo::exists(to)) continue; // the shop's own settings and templates stay
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(from, to)) {
            if (error) *error = "cannot copy " + from;
            return false;
        }
        // The copy gets owner read-write and read for group and others, whatever permissions the
        // source had.
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return createDatabases(dir, error);
}
