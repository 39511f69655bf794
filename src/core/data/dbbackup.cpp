#include "core/data/dbbackup.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>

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
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Whether the file starts as every SQLite database does.
bool hasDatabaseHeader(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// The tables a file must hold to be a database of this program: every table
// a new database has, but those the upgrade adds to one of an earlier version.
// Names the missing ones, the first five in order of name and how many in all.
QString missingTables(const QSqlDatabase& db) {
    const QStringList later = Upgrade::laterTables();
    QStringList missing;
    for (const TableDecl& t : Schema::tables(DbFile::Main))
        if (!later.contains(t.name, Qt::CaseInsensitive) && !Db::tableExists(db, t.name)) missing << t.name;
    std::sort(missing.begin(), missing.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const int shown = 5;
    QString names = missing.mid(0, shown).join(", ");
    if (missing.size() > shown) names += QString(" 等 %1 个").arg(missing.size());
    return names;
}

// The backup file, opened read-only under its own connection name for as long
// as the object lives.
class BackupFile {
  public:
    explicit BackupFile(const QString& path) : m_path(path) {
        if (!hasDatabaseHeader(path)) return;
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
    // Why the file cannot be restored; empty when it is a sound database of
    // this program. Reads it whole: the caller holds a read transaction when
    // what was checked must be what is then copied.
    QString problem() const {
        if (!QFileInfo(m_path).isFile()) return QString("找不到文件 %1。").arg(native(m_path));
        if (!m_open) return QString("%1 不是数据库文件。").arg(native(m_path));
        try {
            if (Db::scalar(db(), "pragma integrity_check").toString() != "ok")
                return QString("%1 已损坏。").arg(native(m_path));
            const QString missing = missingTables(db());
            if (!missing.isEmpty())
                return QString("%1 不是本程序的数据库（缺少数据表 %2）。").arg(native(m_path), missing);
        } catch (const DbError&) {
            return QString("%1 已损坏。").arg(native(m_path)); // a database's header, but unreadable
        }
        return {};
    }
    bool isOpen() const { return m_open; }

  private:
    static constexpr const char* Name = "restorecheck";
    QString m_path;
    bool m_open = false;
};

// A work copy of the backup, brought up to date before it goes in. It is
// made under one read transaction of the backup, so what goes in is exactly
// what was checked, and in the program's own journal mode.
class WorkCopy {
  public:
    WorkCopy() : m_path(m_dir.filePath("restore.db")) {}
    ~WorkCopy() { Db::close(Name); }
    QSqlDatabase db() const { return QSqlDatabase::database(Name, false); }

    // Why it could not be made; empty when it was.
    QString take(const QString& file) {
        BackupFile source(file);
        if (!source.isOpen()) return source.problem();
        QString error;
        try {
            Transaction read(source.db());
            const QString problem = source.problem();
            if (!problem.isEmpty()) return problem;
            if (!create(&error) || !Db::replaceContent(db(), source.db(), &error))
                return QString("不能读取 %1：%2").arg(native(file), error);
            read.commit();
        } catch (const DbError& e) {
            return QString("不能读取 %1：%2").arg(native(file), e.message());
        }
        try {
            Db::exec(db(), "PRAGMA journal_mode=DELETE"); // a backup in WAL mode is one no more
            Upgrade::run(db(), [](const QString&) {});
        } catch (const DbError& e) {
            return QString("%1 不能升级到当前版本：%2").arg(native(file), e.message());
        }
        return {};
    }

  private:
    // An empty file in a folder of its own, opened as an empty database.
    bool create(QString* error) {
        QFile empty(m_path);
        if (!m_dir.isValid() || !empty.open(QIODevice::WriteOnly)) {
            *error = m_dir.errorString();
            return false;
        }
        empty.close();
        return Db::open(Name, m_path, error);
    }

    static constexpr const char* Name = "restorework";
    QTemporaryDir m_dir;
    QString m_path;
};
} // namespace

bool DbBackup::isSoundDatabase(const QString& path) {
    return BackupFile(path).problem().isEmpty();
}

bool DbBackup::restore(const QString& file, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why) *why = "数据恢复失败：" + reason;
        return false;
    };
    const QString chosen = file.trimmed();
    if (chosen.isEmpty()) return refuse("没有选择恢复文件。");
    const QString main = dm->DatabasePath.isEmpty() ? App::path("txl.mdb") : dm->DatabasePath;
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(main).canonicalFilePath())
        return refuse(QString("%1 就是正在使用的数据库。").arg(native(main)));
    WorkCopy copy;
    const QString problem = copy.take(chosen);
    if (!problem.isEmpty()) return refuse(problem);

    // The database as it is stays beside it as txl.mdb.old, in case the wrong
    // file was chosen; that copy is written under a name of its own and takes
    // the place of the last one only once the restore is done.
    const QString old = main + ".old";
    QTemporaryFile undo(old + ".XXXXXX");
    QString error;
    if (!undo.open()) return refuse(QString("不能写入 %1。").arg(native(old)));
    undo.close();
    if (!Db::copyDatabase(dm->ADOConnection1(), undo.fileName(), &error))
        return refuse(QString("不能写入 %1：%2").arg(native(old), error));
    bool locked = false;
    if (!Db::replaceContent(dm->ADOConnection1(), copy.db(), &error, &locked))
        return refuse(locked ? Db::OtherPcWriting : QString("不能写入 %1：%2").arg(native(main), error));
    // Replaces the last undo copy in one step. Should that fail, the data is
    // restored all the same and the last undo copy stays as it was.
    std::error_code ignored;
    std::filesystem::rename(std::filesystem::path(undo.fileName().toStdU16String()),
                            std::filesystem::path(old.toStdU16String()), ignored);
    dm->RefreshLookups();
    return true;
}
