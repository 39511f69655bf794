#include "core/data/dbbackup.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/systemreason.h"
#include "core/data/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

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

DbBackup::Result DbBackup::backup(const QString& folder, QString* file, QString* why) {
    const QString f = cleanFolder(folder);
    const QString s = stamp();
    if (f.isEmpty()) {
        if (why) *why = "没有指定备份路径";
        return Result::FolderFailed;
    }
    // The folder and its missing parents, then the backup's own sub-folder:
    // the reason of the call that failed is told.
    std::error_code failed;
    std::filesystem::create_directories(std::filesystem::path(f.toStdU16String()), failed);
    const QString sub = QDir(f).filePath(s);
    QString notMade = f;
    if (!failed && ::mkdir(QFile::encodeName(sub).constData(), 0777) != 0) {
        failed = std::error_code(errno, std::generic_category());
        notMade = sub;
    }
    if (failed) {
        if (why)
            *why = QString("%1：%2").arg(QDir::toNativeSeparators(notMade),
                                         SystemReason::ofErrno(failed.value()));
        return Result::FolderFailed;
    }
    const QString target = QDir(sub).filePath("qmsoft.dat");
    if (file) *file = target;
    QFile::remove(target);
    QString error;
    if (!Db::copyDatabase(dm->ADOConnection1(), target, &error)) {
        QFile::remove(target); // no half-written copy is left to be mistaken for a backup
        QDir(f).rmdir(s);
        if (why) *why = QString("%1：%2").arg(QDir::toNativeSeparators(target), error);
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

// A work copy of the backup at `path`, brought up to date before it goes in.
// It is made under one read transaction of the backup, so what goes in is
// exactly what was checked, and in the program's own journal mode.
class WorkCopy {
  public:
    explicit WorkCopy(const QString& path) : m_path(path) {}
    ~WorkCopy() { Db::close(Name); }
    QSqlDatabase db() const { return QSqlDatabase::database(Name, false); }

    // Why it could not be made; empty when it was. The copy carries `token`
    // as its user version, and so does the main database once it went in.
    QString take(const QString& file, int token) {
        BackupFile source(file);
        if (!source.isOpen()) return source.problem();
        QString error;
        try {
            Transaction read(source.db(), Transaction::Deferred);
            const QString problem = source.problem();
            if (!problem.isEmpty()) return problem;
            // The work copy beside the database, where the disk may be full or not writable.
            if (!create(&error)) return QString("不能写入 %1：%2").arg(native(m_path), error);
            if (!Db::replaceContent(db(), source.db(), &error))
                return QString("不能复制 %1 到 %2：%3").arg(native(file), native(m_path), error);
            read.commit();
        } catch (const DbError& e) {
            return QString("不能读取 %1：%2").arg(native(file), e.reason());
        }
        try {
            Db::exec(db(), "PRAGMA journal_mode=DELETE"); // a backup in WAL mode is one no more
            // A work copy the PC lost in a crash is made again: its steps need not wait for the disk.
            Db::exec(db(), "PRAGMA synchronous=OFF");
            Upgrade::run(db(), [](const QString&) {});
            Db::exec(db(), QString("PRAGMA user_version=%1").arg(token));
        } catch (const DbError& e) {
            return QString("%1 不能升级到当前版本：%2").arg(native(file), e.reason());
        }
        return {};
    }

  private:
    // An empty file, opened as an empty database.
    bool create(QString* error) {
        const int fd =
            ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            *error = SystemReason::ofErrno(errno);
            return false;
        }
        ::close(fd);
        return Db::open(Name, m_path, error);
    }

    static constexpr const char* Name = "restorework";
    QString m_path;
};

// The named files of a restore beside the database.
struct RestoreFiles {
    explicit RestoreFiles(const QString& database) : main(database) {}
    QString main;
    QString marker() const { return main + ".restoring"; }
    QString work() const { return main + ".restore"; }
    QString undo() const { return main + ".undo"; }
    QString old() const { return main + ".old"; }

    // Removes the work copy and, unless kept, the undo copy, with the
    // journals a killed program may have left of either.
    void removeWork(bool keepUndo = false) const {
        QStringList files{work(), work() + "-journal", undo() + "-journal"};
        if (!keepUndo) files << undo();
        for (const QString& f : files)
            QFile::remove(f);
    }
    // The undo copy takes the place of the last one in one step.
    bool keepUndo() const {
        std::error_code failed;
        std::filesystem::rename(std::filesystem::path(undo().toStdU16String()),
                                std::filesystem::path(old().toStdU16String()), failed);
        return !failed;
    }
};

// The marker of a restore under way: the restoring program holds a lock on
// it while it works (the system lets go of it when the program ends, however
// it ends), and it names the restore by a token, which the restore writes
// into the database with the restored data. A marker nobody holds is left by
// a restore that ended half-way.
class Marker {
  public:
    enum class Take { Taken, Missing, Busy, Failed };
    explicit Marker(const QString& path) : m_path(path) {}
    ~Marker() { release(); }
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    // Holds the marker, made when `create`. A marker removed by another
    // program between the opening and the lock is opened again.
    Take take(bool create) {
        const QByteArray name = QFile::encodeName(m_path);
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
            if (m_fd < 0) {
                m_errno = errno;
                return m_errno == ENOENT ? Take::Missing : Take::Failed;
            }
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            if (::fcntl(m_fd, F_SETLK, &whole) != 0) {
                m_errno = errno;
                const bool busy = m_errno == EAGAIN || m_errno == EACCES;
                release();
                return busy ? Take::Busy : Take::Failed;
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(m_fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return Take::Taken;
            release();
            if (!create) return Take::Missing;
        }
        return Take::Failed;
    }
    // 0 when none was written.
    int token() const {
        char text[16] = {};
        const ssize_t n = ::pread(m_fd, text, sizeof text - 1, 0);
        return n > 0 ? std::atoi(text) : 0;
    }
    bool write(int token) {
        const QByteArray text = QByteArray::number(token);
        const bool written = ::ftruncate(m_fd, 0) == 0 &&
                             ::pwrite(m_fd, text.constData(), text.size(), 0) == text.size() &&
                             ::fsync(m_fd) == 0;
        if (!written) m_errno = errno == 0 ? EIO : errno;
        return written;
    }
    // Why the last take or write failed, in the shop's words.
    QString problem() const {
        return QString("不能写入 %1：%2")
            .arg(QDir::toNativeSeparators(m_path), SystemReason::ofErrno(m_errno));
    }
    // Removed while held, then let go.
    void remove() {
        QFile::remove(m_path);
        release();
    }
    void release() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

  private:
    QString m_path;
    int m_fd = -1;
    int m_errno = 0;
};

int userVersion(const QSqlDatabase& db) {
    return Db::scalar(db, "PRAGMA user_version").toInt();
}

std::function<void(DbBackup::RestoreStep)>& stepHook() {
    static std::function<void(DbBackup::RestoreStep)> hook;
    return hook;
}

void reached(DbBackup::RestoreStep step) {
    if (stepHook()) stepHook()(step);
}

QString mainPath() {
    return dm->DatabasePath.isEmpty() ? App::path("txl.mdb") : dm->DatabasePath;
}
} // namespace

bool DbBackup::isSoundDatabase(const QString& path) {
    return BackupFile(path).problem().isEmpty();
}

void DbBackup::setRestoreStepHook(std::function<void(RestoreStep)> hook) {
    stepHook() = std::move(hook);
}

void DbBackup::finishInterrupted(const QSqlDatabase& db, const QString& path) {
    const RestoreFiles files(path);
    Marker marker(files.marker());
    if (marker.take(false) != Marker::Take::Taken) return; // none, or another PC's restore under way
    const int token = marker.token();
    bool restored = false;
    try {
        // Read after the database rolled back what a killed restore had
        // begun to write: the token is there only when the restore was done.
        const int version = userVersion(db);
        restored = token != 0 && version == token;
        // A restore killed before its first page went into the database
        // leaves a journal the database need not roll back, as large as the
        // data; the next write would take it away, this one does so now.
        if (QFile::exists(path + "-journal")) Db::exec(db, QString("PRAGMA user_version=%1").arg(version));
    } catch (const DbError&) {
        return; // tried again at the next start
    }
    if (restored && QFile::exists(files.undo()) && !files.keepUndo()) {
        files.removeWork(true); // the undo copy stays for the next try
        return;
    }
    files.removeWork();
    marker.remove();
}

bool DbBackup::restore(const QString& file, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why) *why = "数据恢复失败：" + reason;
        return false;
    };
    const QString chosen = file.trimmed();
    if (chosen.isEmpty()) return refuse("没有选择恢复文件。");
    const QString main = mainPath();
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(main).canonicalFilePath())
        return refuse(QString("%1 就是正在使用的数据库。").arg(native(main)));
    const QSqlDatabase db = dm->ADOConnection1();
    const RestoreFiles files(main);
    finishInterrupted(db, main);

    Marker marker(files.marker());
    switch (marker.take(true)) {
    case Marker::Take::Taken:
        break;
    case Marker::Take::Busy:
        return refuse("另一台电脑正在恢复数据，请稍后再试。");
    default:
        return refuse(marker.problem());
    }
    int token = 0;
    try {
        const int now = userVersion(db);
        do
            token = int(QRandomGenerator::global()->bounded(1, std::numeric_limits<int>::max()));
        while (token == now);
    } catch (const DbError& e) {
        marker.remove();
        return refuse(QString("不能读取 %1：%2").arg(native(main), e.reason()));
    }
    // Whatever happens below, nothing of this restore is left but what it kept.
    bool done = false;
    const auto cleanUp = qScopeGuard([&] {
        if (done) return;
        files.removeWork();
        marker.remove();
    });
    if (!marker.write(token)) return refuse(marker.problem());

    QString error;
    bool locked = false;
    {
        WorkCopy copy(files.work());
        const QString problem = copy.take(chosen, token);
        if (!problem.isEmpty()) return refuse(problem);
        reached(RestoreStep::WorkCopyMade);

        // The database as it is stays beside it as txl.mdb.old, in case the
        // wrong file was chosen; that copy is written under a name of its own
        // and takes the place of the last one only once the restore is done.
        QFile::remove(files.undo());
        if (!Db::copyDatabase(db, files.undo(), &error))
            return refuse(QString("不能写入 %1：%2").arg(native(files.old()), error));
        reached(RestoreStep::UndoCopyMade);
        if (!Db::replaceContent(db, copy.db(), &error, &locked))
            return refuse(locked ? Db::OtherPcWriting : QString("不能写入 %1：%2").arg(native(main), error));
    }
    done = true;
    reached(RestoreStep::Restored);
    // Should the undo copy not take its place now, the next start tries again.
    if (files.keepUndo()) {
        reached(RestoreStep::UndoCopyKept);
        files.removeWork();
        marker.remove();
    } else {
        files.removeWork(true);
    }
    dm->RefreshLookups();
    return true;
}
