#pragma once
// Database access: statements with bound parameters, a transaction guard, and
// the engine-specific bits (connection set-up, DDL, last insert id), which live
// here and nowhere else so that the SQL of the windows stays in the subset that
// SQLite and PostgreSQL share.

#include "core/data/dberror.h"
#include "core/data/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <functional>

struct flock;

namespace Db {
// Opens an existing SQLite file under `connectionName`: busy time-out, rollback
// journal, foreign keys off. Returns false and sets *error when the file is
// missing or not a database.
bool open(const QString& connectionName, const QString& path, QString* error);
// Throws the error of a statement of the caller's own that failed, told in
// the shop's words like every other (another PC's lock, a full disk).
[[noreturn]] void throwError(const QSqlQuery& failed);
// Whether two texts are equal as the database compares its text columns
// (COLLATE NOCASE: only the letters A to Z fold), so that a code held in the
// program names the same row the database's `=` finds: goods, warehouse and
// supplier codes alike.
bool sameText(const QString& a, const QString& b);
// Whether a value read from the database (or typed into a grid) is a number
// rather than text.
bool isNumber(const QVariant& v);
// How long a statement waits for another PC's lock before it fails, in
// milliseconds; taken by the connections opened afterwards (tests shorten it).
void setBusyTimeout(int ms);
int busyTimeout();
void close(const QString& connectionName);

// Runs a statement that returns rows; the query stands before the first row.
QSqlQuery query(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
// Runs a statement that returns no rows; returns the number of rows it touched.
int exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
// The first column of the first row, or an invalid QVariant when there is none.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
// Whether the statement returns at least one row.
bool exists(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
// The key the database gave the row that the last insert on `q` made.
QVariant lastInsertId(const QSqlQuery& q);
// Text bound as a value: a null QString would be stored as Null; this stores
// empty text, which the journals compare with ''.
inline QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// Hands every statement the connection runs (SQL, bound values written in)
// to `log`, whichever code runs it; an empty function stops it. Tests read
// the query plans of what the windows really run with it.
using StatementLog = std::function<void(const QString& sql)>;
void setStatementLog(const QSqlDatabase& db, StatementLog log);
// What `db` holds of the shared file at this moment: the statements still
// reading (each keeps every other PC's save waiting until it is finished) and
// "BEGIN" for a transaction left open. Nothing may be held while a window
// waits for the user; tests check it at every message and modal window.
QStringList held(const QSqlDatabase& db);
// The query plan of a statement, one line per step ("SEARCH yewuc USING INDEX ...").
QStringList queryPlan(const QSqlDatabase& db, const QString& sql);

// Whether the statement works out all its rows before it hands out the first
// (it groups, sorts or merges them whole), so that reading it again for each
// page would do that work again each time.
bool worksOutAllRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params);
// The file's change counter: it moves whenever another connection (another
// PC) commits a change, and, for a connection opened by `open`, whenever that
// connection commits one itself (this PC's own saves); so two reads that see
// the same counter saw the same data.
qint64 changeCounter(const QSqlDatabase& db);
// Runs `read` in one read transaction (`Transaction::Deferred`), so that its
// statements see the file at one moment, and returns the change counter of
// that moment. Inside a transaction already open it runs in that one.
qint64 readMoment(const QSqlDatabase& db, const std::function<void()>& read);
// Whether the error is a statement stopped by a `Progress` that said stop.
bool stopped(const DbError& e);
// While it lives, every statement of the connection asks `goOn` now and then
// (about every thousand steps of the engine) and stops, failing, at its first
// false: a read held to a time limit, a long work shown and stoppable.
class Progress {
  public:
    Progress(const QSqlDatabase& db, std::function<bool()> goOn);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // Whether `goOn` said stop.
    bool stopped() const { return m_stopped; }

  private:
    static int call(void* self);
    QSqlDatabase m_db;
    std::function<bool()> m_goOn;
    bool m_stopped = false;
};
// The tables of the file (schema main) that the statement reads.
QStringList tablesRead(const QSqlDatabase& db, const QString& sql);
// The DDL that makes a copy of the file's table `table` (with its indexes) in
// the connection's temporary schema, where the copy hides the table from every
// statement of that connection alone: first the table, then its indexes.
QStringList tempCopyDdl(const QSqlDatabase& db, const QString& table);
// Creates the tables, indexes and seed rows of `file` in a new SQLite file.
bool createDatabase(const QString& path, DbFile file, QString* error);
QString columnDdl(const Column& c);
QString tableDdl(const TableDecl& t);
// Writes the seed rows of `t` whose code (the seed's last value, the table's
// `bianhao`) the table lacks: the rows every database must hold and no window
// makes again (the fund accounts, the walk-in customer).
void writeMissingSeeds(const QSqlDatabase& db, const TableDecl& t);
// Makes `t` an empty work table of this connection alone: other connections
// (other PCs) never see it. Created at the first use and emptied at the next,
// never dropped, since a grid of the connection may still be reading it.
void prepareTempTable(const QSqlDatabase& db, const TableDecl& t);

// Writes a consistent copy of the open database to the new file `path` while
// the database stays in use, then checks that the copy opens and reads whole.
bool copyDatabase(const QSqlDatabase& db, const QString& path, QString* error);
// Replaces the whole content of the open database `db` by that of the open
// database `source`, in one write transaction of `db` (waiting for other
// connections as a save does), so that the file stays where it is and every
// other connection to it sees the new content. False with *error when it fails;
// `db` is then unchanged, and *locked tells whether another connection held
// the lock past the busy time-out.
bool replaceContent(const QSqlDatabase& db, const QSqlDatabase& source, QString* error,
                    bool* locked = nullptr);

// Whether the file `path` can be written: the file itself, and its folder,
// where each save puts its journal (a settings file, its new copy). Otherwise
// *error says so in plain words naming the file as `what` and telling what
// the program cannot keep (`lost`).
bool writable(const QString& path, QString* error, const QString& what = "数据库文件",
              const QString& lost = "数据");

// The call that locks a byte range of a file (fcntl on Linux): SQLite locks
// the database file so, and several PCs sharing it are kept apart only by
// locks every one of them sees. Tests replace it to make it fail; an empty
// function restores the system's.
using LockCall = std::function<int(int fd, int command, struct flock* range)>;
void setLockCall(LockCall call);
// Whether the folder of the database `path` takes byte-range locks, tried on
// a file of its own there. Otherwise *error says so and what the shop must
// do. A folder where no file can be made is left to the writable check.
bool locksWork(const QString& path, QString* error);

bool tableExists(const QSqlDatabase& db, const QString& table);
bool columnExists(const QSqlDatabase& db, const QString& table, const QString& column);
// Adds the declared columns an existing table of an older file lacks (not the
// AutoNumber key, which needs the table rebuilt); returns their names.
QStringList addMissingColumns(const QSqlDatabase& db, const TableDecl& t);
} // namespace Db

// "?,?,?": placeholders for an "in (...)" list of `count` bound values.
QString InPlaceholders(int count);

// One transaction on a connection: rolls back unless commit() was called.
// Transactions are never nested. A transaction takes the write lock at once
// (`Immediate`), waiting up to the busy time-out while another PC saves: one
// that read first and wrote later would fail at once instead, since two PCs
// each holding a read cannot both go on to write. `Deferred` is for reads
// alone (one moment's view of several statements); it refuses to commit a
// write, so a save never slips into it.
class Transaction {
  public:
    enum Mode { Deferred, Immediate };
    explicit Transaction(const QSqlDatabase& db, Mode mode = Immediate);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    QSqlDatabase m_db;
    Mode m_mode;
    bool m_open = false;
};
