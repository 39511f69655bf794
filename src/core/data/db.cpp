/*
 * Wraps Qt's SQLite connections with the program's own services: opening and checking a database
 * file, running statements (the ones that hand back no rows kept prepared per connection),
 * transactions guarded against nesting, and a change counter that adds this program's own commits
 * to the file's data_version. The raw sqlite3 handle is taken from the Qt driver to install a
 * commit hook, a statement trace, a progress handler, an authorizer and the shown_units function,
 * each with its state in a static hash keyed by handle or connection name. Db::open must run
 * before statements are kept or commits counted, and Db::close drops both. Further helpers build
 * DDL from table declarations, make temp copies, add missing columns and seeds, and check files
 * (copy, backup replace, writability, file locks).
 */
#include "core/data/db.h"

#include "core/data/shownfigure.h"
#include "core/data/systemreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>

namespace {
// Busy time-out in milliseconds, read by Db::open when it sets the connect options, so
// setBusyTimeout affects only connections opened after it.
int g_busyTimeout = 10000;

// Names of connections that have a Transaction open: the Transaction constructor refuses a second
// one on the same name, and readMoment reads inside the open one rather than begin its own.
QSet<QString>& openTransactions() {
    static QSet<QString> names;
    return names;
}

// handle() holds the driver's native pointer; the type name is checked so that no driver, or one
// other than SQLite, gives null rather than a misread pointer. Every hook below does nothing on
// null.
sqlite3* handleOf(const QSqlDriver* driver) {
    const QVariant h = driver ? driver->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

sqlite3* handleOf(const QSqlDatabase& db) {
    return handleOf(db.driver());
}

// The commits of this program's own connections that wrote to the file, by
// connection handle: the file's change counter moves only for the commits of
// other connections, and a list must see this PC's own saves as well.
struct OwnCommits {
    // The connection whose transaction state countCommit asks at each commit.
    sqlite3* handle;
    qint64 count = 0;
};
// Held by shared_ptr so that the struct whose raw address the commit hook keeps stays alive until
// forgetOwnCommits, or a later countOwnCommits on the same handle, replaces it.
QHash<sqlite3*, std::shared_ptr<OwnCommits>>& ownCommits() {
    static QHash<sqlite3*, std::shared_ptr<OwnCommits>> commits;
    return commits;
}

// SQLite calls this just before each commit on the handle; a non-zero return would turn the commit
// into a rollback.
int countCommit(void* data) {
    auto* own = static_cast<OwnCommits*>(data);
    // A work table of the connection alone is no change of the file.
    if (sqlite3_txn_state(own->handle, "main") == SQLITE_TXN_WRITE) ++own->count;
    return 0; // the commit goes on
}

void countOwnCommits(const QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    if (!handle) return;
    auto own = std::make_shared<OwnCommits>(OwnCommits{handle});
    // The hook is pointed at the new struct before the insert drops any earlier one for this
    // handle, so it never points at freed memory.
    sqlite3_commit_hook(handle, countCommit, own.get());
    ownCommits().insert(handle, own);
}

// shown_units(value, decimals): the value as shown at its places, in
// ten-thousandths (shownFigure), so that a sum read by the engine is
// the sum of the rows as shown; Null stays Null, as SUM passes it by. Given
// to every connection here (another engine would declare it as a function of
// its own), so the lists' statements stay in the shared SQL.
void shownUnits(sqlite3_context* context, int, sqlite3_value** args) {
    // Null in, Null out.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // args[1] gives the places; the result is the raw count of ten-thousandths, so a shown 12.35
    // comes back as 123500.0.
    const Currency shown = shownFigure(sqlite3_value_double(args[0]), sqlite3_value_int(args[1]));
    // A double, as ROUND gives: a sum beyond what money holds is told by the
    // money rule, not failed by the engine.
    sqlite3_result_double(context, double(shown.raw()));
}

void addFunctions(const QSqlDatabase& db) {
    // The flags declare that equal arguments give equal results and that the function may be used
    // from schema objects such as views and triggers.
    if (sqlite3* handle = handleOf(db))
        sqlite3_create_function_v2(handle, "shown_units", 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, shownUnits,
                                   nullptr, nullptr, nullptr);
}

void forgetOwnCommits(const QSqlDatabase& db) {
    if (sqlite3* handle = handleOf(db)) {
        // The hook is cleared before the struct it points at is dropped, so countCommit is never
        // called with a freed pointer.
        sqlite3_commit_hook(handle, nullptr, nullptr);
        ownCommits().remove(handle);
    }
}

// The logs in force, by connection handle; each lives until replaced.
QHash<sqlite3*, std::shared_ptr<Db::StatementLog>>& statementLogs() {
    // Keeps each log callable alive while the trace callback holds its raw address.
    static QHash<sqlite3*, std::shared_ptr<Db::StatementLog>> logs;
    return logs;
}

// For SQLITE_TRACE_STMT, `statement` is the prepared statement and `text` its unexpanded SQL.
int traceStatement(unsigned, void* context, void* statement, void* text) {
    // Statements of triggers come as comments ("-- ..."); the outer one was logged.
    if (qstrncmp(static_cast<const char*>(text), "--", 2) == 0) return 0;
    // sqlite3_expanded_sql writes the bound values into the text, so "where bianhao = ?" bound to
    // 'A1' is logged with 'A1'; it can return null, and then the unexpanded text is logged. Its
    // buffer must be freed with sqlite3_free.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    const QString sql = QString::fromUtf8(expanded ? expanded : static_cast<const char*>(text));
    sqlite3_free(expanded);
    (*static_cast<Db::StatementLog*>(context))(sql);
    return 0;
}

// The error of a failed statement. Another PC's lock that outlasted the busy
// time-out is told in the shop's words; anything else with the statement.
DbError statementError(const QSqlQuery& q, const QString& sql) {
    // The native code is SQLite's extended result code; masking to the low byte leaves the primary
    // code, so SQLITE_BUSY_SNAPSHOT (517) reads as SQLITE_BUSY (5).
    const int code = q.lastError().nativeErrorCode().toInt() & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return DbError(Db::OtherPcWriting);
    // The journal that could not be made, the disk that is full: the system's own reason.
    sqlite3* handle = handleOf(q.driver());
    // The non-zero code makes DbError::reason describe the failure from the engine and system
    // codes; a code of 0 falls back to the message with its statement.
    return DbError(q.lastError().text() + "\n" + sql, code, q.lastError().databaseText(),
                   handle ? sqlite3_system_errno(handle) : 0);
}

// Prepares, binds params positionally in their order and executes, throwing DbError on either
// failure; forward-only spares Qt from caching rows for seeking back. The query comes back
// positioned before its first row.
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw statementError(q, sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) throw statementError(q, sql);
    return q;
}

// Statements that return no rows to the caller, kept prepared per connection
// and text: a save runs the same few statements for every line of a bill.
// Each is finished after its run, so none holds a lock between runs. Only
// connections opened by Db::open keep statements (Db::close drops them).
QHash<QString, QHash<QString, QSqlQuery>>& keptStatements() {
    static QHash<QString, QHash<QString, QSqlQuery>> kept;
    return kept;
}
// When a connection reaches 200 kept texts the whole set is cleared, not one evicted, so
// statements built with ever-changing text cannot grow the cache without bound.
constexpr int MaxKeptStatements = 200;

// Only the first 8 characters, trimmed, are looked at: leading blanks count against the 8, so "
// select x" gives "selec" and is prepared each time, as is a statement opening with "with".
bool keepable(const QString& sql) {
    static const QStringList kinds{"select", "insert", "update", "delete"};
    const QString start = sql.left(8).trimmed();
    for (const QString& k : kinds)
        if (start.startsWith(k, Qt::CaseInsensitive)) return true;
    return false; // transaction control, DDL and pragmas are prepared each time
}

void forgetStatements(const QString& connectionName) {
    keptStatements().remove(connectionName);
}

// Runs `sql` on a kept prepared statement (prepared now when new) and hands
// it to `read` before finishing it.
template <class Read>
auto runKept(const QSqlDatabase& db, const QString& sql, const QVariantList& params, Read read) {
    // A connection not opened by Db::open has no entry, so its statement is prepared, run and
    // dropped every time.
    auto connection = keptStatements().find(db.connectionName());
    if (connection == keptStatements().end()) {
        QSqlQuery q = prepared(db, sql, params);
        return read(q);
    }
    QHash<QString, QSqlQuery>& kept = connection.value();
    auto it = kept.find(sql);
    if (it == kept.end()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) throw statementError(q, sql);
        // Cleared before the insert, so the new statement is kept.
        if (kept.size() >= MaxKeptStatements) kept.clear();
        it = kept.insert(sql, q);
    }
    QSqlQuery& q = it.value();
    // bindValue by position overwrites the previous run's values; params must match the
    // placeholders of the text as first prepared.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec()) {
        // The error is built before the erase, because q is a reference into the hash entry being
        // erased; the next run of this text prepares it afresh.
        const DbError error = statementError(q, sql);
        kept.erase(it);
        throw error;
    }
    auto result = read(q);
    // finish releases the statement's lock between runs, so `read` must copy out all it needs
    // before returning.
    q.finish();
    return result;
}

} // namespace

void Db::throwError(const QSqlQuery& failed) {
    throw statementError(failed, failed.lastQuery());
}

QString DbError::reason() const {
    // A DbError carrying an engine code is described from that code and the system's errno; one
    // without is its message.
    return m_code != 0 ? SystemReason::ofSqlite(m_code, m_engineText, m_systemCode) : m_message;
}

// A missing path is refused before SQLite could create an empty file there. A name already in use
// is reused: its kept statements and commit hook belong to the old handle, so both are dropped
// before that handle closes. The busy option is set before open because it takes effect when the
// connection opens.
bool Db::open(const QString& connectionName, const QString& path, QString* error) {
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QString("找不到数据库文件 %1").arg(path);
        return false;
    }
    forgetStatements(connectionName);
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase("QSQLITE", connectionName);
    forgetOwnCommits(db);
    db.close();
    db.setDatabaseName(path);
    db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeout));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        if (error)
            *error = QString("无法打开数据库文件 %1：%2")
                         .arg(path, SystemReason::ofSqlite(e.nativeErrorCode().toInt(), e.databaseText()));
        return false;
    }
    // An empty entry makes this connection keep its statements; the checks below already run
    // through it, and a failure removes it again.
    keptStatements().insert(connectionName, {});
    try {
        // Reading the catalogue tells a database from any other file.
        Db::scalar(db, "select count(*) from sqlite_master");
        Db::exec(db, "PRAGMA journal_mode=DELETE");
        Db::exec(db, "PRAGMA foreign_keys=OFF");
    } catch (const DbError& e) {
        forgetStatements(connectionName);
        db.close();
        if (error) *error = QString("无法打开数据库文件 %1：%2").arg(path, e.reason());
        return false;
    }
    // The hook and the function are installed only once the checks passed, so a failed open leaves
    // neither.
    countOwnCommits(db);
    addFunctions(db);
    return true;
}

void Db::setBusyTimeout(int ms) {
    g_busyTimeout = ms;
}

int Db::busyTimeout() {
    return g_busyTimeout;
}

void Db::close(const QString& connectionName) {
    forgetStatements(connectionName);
    if (!QSqlDatabase::contains(connectionName)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        forgetOwnCommits(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

// The caller reads rows after this returns, so the statement is never a kept one, which runKept
// finishes.
QSqlQuery Db::query(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    return prepared(db, sql, params);
}

int Db::exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    // numRowsAffected counts rows changed by an insert, update or delete.
    if (keepable(sql)) return runKept(db, sql, params, [](QSqlQuery& q) { return q.numRowsAffected(); });
    QSqlQuery q = prepared(db, sql, params);
    return q.numRowsAffected();
}

QVariant Db::scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    if (keepable(sql))
        return runKept(db, sql, params, [](QSqlQuery& q) { return q.next() ? q.value(0) : QVariant(); });
    QSqlQuery q = prepared(db, sql, params);
    return q.next() ? q.value(0) : QVariant();
}

bool Db::exists(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    if (keepable(sql)) return runKept(db, sql, params, [](QSqlQuery& q) { return q.next(); });
    QSqlQuery q = prepared(db, sql, params);
    return q.next();
}

QVariant Db::lastInsertId(const QSqlQuery& q) {
    return q.lastInsertId();
}

// An empty log turns tracing off. A new log is installed in the trace before the hash drops any
// earlier one, so the callback never holds a freed pointer.
void Db::setStatementLog(const QSqlDatabase& db, StatementLog log) {
    sqlite3* handle = handleOf(db);
    if (!handle) return;
    if (!log) {
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        statementLogs().remove(handle);
        return;
    }
    auto kept = std::make_shared<StatementLog>(std::move(log));
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traceStatement, kept.get());
    statementLogs().insert(handle, kept);
}

// What holds the connection now: "BEGIN" while a transaction is open (autocommit off), then the
// text of each statement that has been stepped but not yet reset or finished.
QStringList Db::held(const QSqlDatabase& db) {
    QStringList out;
    sqlite3* handle = handleOf(db);
    if (!handle) return out;
    if (!sqlite3_get_autocommit(handle)) out << "BEGIN";
    for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
        if (sqlite3_stmt_busy(s)) out << QString::fromUtf8(sqlite3_sql(s));
    return out;
}

QStringList Db::queryPlan(const QSqlDatabase& db, const QString& sql) {
    QStringList steps;
    QSqlQuery q = prepared(db, "EXPLAIN QUERY PLAN " + sql, {});
    while (q.next())
        steps << q.value(3).toString();
    return steps;
}

// "USE TEMP B-TREE FOR RIGHT PART OF ORDER BY" sorts the rows of each key of
// an index as they come: the first rows still come at once.
bool Db::worksOutAllRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepared(db, "EXPLAIN QUERY PLAN " + sql, params);
    while (q.next()) {
        const QString step = q.value(3).toString();
        // Any other temp b-tree (a full ORDER BY, GROUP BY or DISTINCT) has to take in every row
        // before the first comes out.
        if (step.contains("TEMP B-TREE") && !step.contains("RIGHT PART")) return true;
    }
    return false;
}

qint64 Db::changeCounter(const QSqlDatabase& db) {
    // Both only grow: their sum moves whenever either does.
    const auto own = ownCommits().constFind(handleOf(db));
    // data_version moves only when other connections commit; e.g. data_version 7 plus 3 own
    // commits gives 10, and the next commit of either kind gives 11.
    return scalar(db, "PRAGMA data_version").toLongLong() +
           (own == ownCommits().constEnd() ? 0 : (*own)->count);
}

// Runs `read` and returns the change counter of the same moment. Inside a transaction already open
// on this connection, it reads there. Otherwise a deferred transaction holds the reads and the
// counter in one snapshot; if `read` writes, commit throws and the destructor rolls back, as it
// does when `read` throws.
qint64 Db::readMoment(const QSqlDatabase& db, const std::function<void()>& read) {
    if (openTransactions().contains(db.connectionName())) {
        read();
        return changeCounter(db);
    }
    Transaction tr(db, Transaction::Deferred);
    read();
    // Asked after the reads, under the lock they took: the counter of their moment.
    const qint64 counter = changeCounter(db);
    tr.commit();
    return counter;
}

bool Db::stopped(const DbError& e) {
    // A query stopped by a Progress handler fails with SQLite's interrupt error, whose message is
    // "interrupted".
    return e.message().contains("interrupted", Qt::CaseInsensitive);
}

Db::Progress::Progress(const QSqlDatabase& db, std::function<bool()> goOn)
    : m_db(db), m_goOn(std::move(goOn)) {
    // SQLite calls the handler about every 1000 virtual machine instructions; a connection holds
    // one handler at a time, which the destructor clears.
    if (sqlite3* h = handleOf(m_db)) sqlite3_progress_handler(h, 1000, &Progress::call, this);
}

Db::Progress::~Progress() {
    if (sqlite3* h = handleOf(m_db)) sqlite3_progress_handler(h, 0, nullptr, nullptr);
}

int Db::Progress::call(void* self) {
    auto* p = static_cast<Progress*>(self);
    // Once stopped it stays stopped without asking m_goOn again, so every later check interrupts
    // as well.
    if (p->m_stopped || !p->m_goOn()) p->m_stopped = true;
    return p->m_stopped ? 1 : 0;
}

namespace {
// Authorizer called while a statement is prepared, once for each column it reads: each table of
// the main schema is recorded once, compared case-insensitively; temp tables (schema "temp") and
// the engine's own sqlite_ tables are left out. SQLITE_OK denies nothing.
int recordRead(void* out, int action, const char* table, const char*, const char* schema, const char*) {
    if (action == SQLITE_READ && table && schema && qstrcmp(schema, "main") == 0) {
        auto* tables = static_cast<QStringList*>(out);
        const QString t = QString::fromUtf8(table);
        if (!t.startsWith("sqlite_") && !tables->contains(t, Qt::CaseInsensitive)) tables->append(t);
    }
    return SQLITE_OK;
}
} // namespace

// The statement is only prepared, never stepped, so nothing runs. The authorizer is removed before
// any throw, so it never outlives the local list it writes to.
QStringList Db::tablesRead(const QSqlDatabase& db, const QString& sql) {
    QStringList tables;
    sqlite3* h = handleOf(db);
    if (!h) return tables;
    sqlite3_set_authorizer(h, recordRead, &tables);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    sqlite3_set_authorizer(h, nullptr, nullptr);
    if (rc != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errmsg(h)) + "\n" + sql);
    return tables;
}

// The table's definition and its indexes, rewritten for the temp schema, table first as the
// ordering puts it: "CREATE TABLE goods (a, b)" becomes `CREATE TEMP TABLE IF NOT EXISTS "goods"
// (a, b)` and "CREATE INDEX ix ON goods(a)" becomes `CREATE INDEX IF NOT EXISTS temp."ix" ON
// goods(a)`. Automatic indexes have no sql and are excluded; triggers and views are passed by.
QStringList Db::tempCopyDdl(const QSqlDatabase& db, const QString& table) {
    QStringList ddl;
    QSqlQuery q =
        prepared(db,
                 "select type, name, sql from main.sqlite_master where tbl_name = ? and sql is not null "
                 "order by case type when 'table' then 0 else 1 end",
                 {table});
    while (q.next()) {
        const QString sql = q.value(2).toString();
        if (q.value(0).toString() == "table") {
            ddl << QString("CREATE TEMP TABLE IF NOT EXISTS \"%1\" %2").arg(table, sql.mid(sql.indexOf('(')));
        } else if (q.value(0).toString() == "index") {
            const int on = sql.indexOf(" ON ", 0, Qt::CaseInsensitive);
            if (on < 0) continue;
            const bool unique = sql.startsWith("CREATE UNIQUE", Qt::CaseInsensitive);
            ddl << QString("CREATE %1INDEX IF NOT EXISTS temp.\"%2\"%3")
                       .arg(unique ? "UNIQUE " : "", q.value(1).toString(), sql.mid(on));
        }
    }
    return ddl;
}

bool Db::isNumber(const QVariant& v) {
    // Only these six numeric types count; a number held as text does not.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Folds only ASCII A–Z, as SQLite's NOCASE does, so "Ä" and "ä" differ here too.
bool Db::sameText(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](QChar c) { return c >= 'A' && c <= 'Z' ? QChar(c.unicode() + ('a' - 'A')) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// E.g. a Currency column "price" with default "0" gives "price REAL DEFAULT 0". The default is
// written verbatim, so a text default must carry its own quotes.
QString Db::columnDdl(const Column& c) {
    QString type;
    switch (c.type) {
    case ColType::Text:
        type = "TEXT COLLATE NOCASE";
        break;
    case ColType::Memo:
        type = "TEXT COLLATE NOCASE";
        break;
    case ColType::Long:
        type = "INTEGER";
        break;
    case ColType::AutoNumber:
        type = "INTEGER PRIMARY KEY AUTOINCREMENT";
        break;
    case ColType::Double:
        type = "REAL";
        break;
    case ColType::Currency:
        type = "REAL";
        break;
    case ColType::DateTime:
        type = "TEXT";
        break;
    case ColType::Blob:
        type = "BLOB";
        break;
    }
    QString ddl = c.name + ' ' + type;
    if (!c.defaultValue.isEmpty()) ddl += " DEFAULT " + c.defaultValue;
    return ddl;
}

namespace {
QString createDdl(const char* create, const TableDecl& t) {
    QStringList cols;
    for (const Column& c : t.columns)
        cols << Db::columnDdl(c);
    return QString("%1 %2 (%3)").arg(create, t.name, cols.join(", "));
}
} // namespace

QString Db::tableDdl(const TableDecl& t) {
    return createDdl("CREATE TABLE", t);
}

// Creates the temp table when absent, then empties it, so one left from an earlier use on this
// connection starts empty.
void Db::prepareTempTable(const QSqlDatabase& db, const TableDecl& t) {
    exec(db, createDdl("CREATE TEMP TABLE IF NOT EXISTS", t));
    exec(db, QString("DELETE FROM temp.%1").arg(t.name));
}

void Db::writeMissingSeeds(const QSqlDatabase& db, const TableDecl& t) {
    for (const SeedRow& s : t.seeds)
        if (!exists(db, QString("select 1 from %1 where bianhao = ?").arg(t.name), {s.params.last()}))
            exec(db, s.sql, s.params);
}

// Builds a new file on a connection of its own, named from the path; all tables, indexes and seeds
// go in one transaction, and a failure leaves none of them written. The inner block ends the
// QSqlDatabase copy before removeDatabase.
bool Db::createDatabase(const QString& path, DbFile file, QString* error) {
    const QString name = "newdb:" + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open()) {
            if (error) *error = db.lastError().text();
            QSqlDatabase::removeDatabase(name);
            return false;
        }
        try {
            Transaction tx(db);
            for (const TableDecl& t : Schema::tables(file)) {
                Db::exec(db, tableDdl(t));
                for (const QString& idx : t.indexes)
                    Db::exec(db, idx);
                for (const SeedRow& s : t.seeds)
                    Db::exec(db, s.sql, s.params);
            }
            tx.commit();
        } catch (const DbError& e) {
            if (error) *error = e.reason();
            forgetStatements(name);
            db.close();
            QSqlDatabase::removeDatabase(name);
            return false;
        }
        forgetStatements(name);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return true;
}

bool Db::copyDatabase(const QSqlDatabase& db, const QString& path, QString* error) {
    try {
        // VACUUM INTO writes a compacted copy to the bound path; SQLite refuses a target that
        // exists and is not empty.
        Db::exec(db, "VACUUM INTO ?", {path});
    } catch (const DbError& e) {
        if (error) *error = e.reason();
        return false;
    }
    const QString name = "copycheck:" + path;
    bool ok = Db::open(name, path, error);
    if (ok) {
        try {
            // quick_check returns the single row "ok" when it finds no damage; the copy is closed
            // whatever the outcome.
            ok = Db::scalar(QSqlDatabase::database(name, false), "PRAGMA quick_check").toString() == "ok";
            if (!ok && error) *error = "复制出的文件已损坏";
        } catch (const DbError& e) {
            ok = false;
            if (error) *error = e.reason();
        }
    }
    Db::close(name);
    return ok;
}

bool Db::replaceContent(const QSqlDatabase& db, const QSqlDatabase& source, QString* error, bool* locked) {
    sqlite3* to = handleOf(db);
    sqlite3* from = handleOf(source);
    if (!to || !from) {
        if (error) *error = "数据库没有打开";
        return false;
    }
    // SQLite's online backup: every page is written in one transaction of the
    // target, which waits for other connections through its busy time-out.
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        if (error)
            *error = SystemReason::ofSqlite(sqlite3_errcode(to), QString::fromUtf8(sqlite3_errmsg(to)));
        return false;
    }
    // -1 copies every page in one step; finish must follow in every case to free the backup
    // object.
    const int step = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    if (step == SQLITE_DONE && finish == SQLITE_OK) return true;
    // The step's code unless the step completed, then finish's; e.g. a step giving SQLITE_BUSY
    // sets *locked.
    const int failure = step == SQLITE_DONE ? finish : step;
    // A full disk or a file that cannot be written under the target: why, from the system.
    if (error) *error = SystemReason::ofSqlite(failure, {}, sqlite3_system_errno(to));
    if (locked) *locked = failure == SQLITE_BUSY || failure == SQLITE_LOCKED;
    return false;
}

// Two checks: the file opens for reading and writing, then a file can be made in its folder, where
// SQLite writes its journal; QTemporaryFile removes the probe when it goes out of scope.
bool Db::writable(const QString& path, QString* error, const QString& what, const QString& lost) {
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::ReadWrite)) {
        why = "文件是只读的";
    } else {
        QTemporaryFile journal(QFileInfo(path).absolutePath() + "/.writetest-XXXXXX");
        if (!journal.open()) why = "它所在的文件夹不能写入";
    }
    if (why.isEmpty()) return true;
    if (error)
        *error = QString("%1 %2 不能写入（%3），程序无法保存任何%4。\n"
                         "请让该文件及其所在文件夹可以写入后再启动程序。")
                     .arg(what, QDir::toNativeSeparators(path), why, lost);
    return false;
}

namespace {
Db::LockCall& lockCall() {
    static Db::LockCall call;
    return call;
}
} // namespace

// Replaces fcntl in locksWork's lock calls; none set means fcntl.
void Db::setLockCall(LockCall call) {
    lockCall() = std::move(call);
}

// F_SETLK takes a write lock on one byte of a probe file in the folder without waiting; success is
// undone at once. A folder where no probe file can be made passes here.
bool Db::locksWork(const QString& path, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile probe(folder + "/.locktest-XXXXXX");
    if (!probe.open()) return true;
    const auto lock = [&](short type) {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_len = 1;
        return lockCall() ? lockCall()(probe.handle(), F_SETLK, &range)
                          : ::fcntl(probe.handle(), F_SETLK, &range);
    };
    if (lock(F_WRLCK) == 0) {
        lock(F_UNLCK);
        return true;
    }
    // "No locks available" is what the message says already; another refusal is told after it.
    const int code = errno;
    const QString reason = code == ENOLCK ? QString() : "（" + SystemReason::ofErrno(code) + "）";
    if (error)
        *error = QString("数据库所在的文件夹 %1 不支持文件锁%2。\n"
                         "几台电脑共用一个程序文件夹时，数据库靠文件锁才不会被同时写坏，"
                         "所以程序不能在这个文件夹里使用数据库。\n"
                         "请把程序文件夹放在支持文件锁的共享上：开启了锁服务的 NFS 共享，"
                         "或挂载时没有 nobrl 选项的 SMB 共享；"
                         "不要用同步软件在几台电脑之间同步这个文件夹。")
                     .arg(QDir::toNativeSeparators(folder), reason);
    return false;
}

bool Db::tableExists(const QSqlDatabase& db, const QString& table) {
    // Compared case-insensitively.
    return Db::exists(db, "select 1 from sqlite_master where type='table' and name=? collate nocase",
                      {table});
}

bool Db::columnExists(const QSqlDatabase& db, const QString& table, const QString& column) {
    return db.record(table).contains(column);
}

// SQLite's ADD COLUMN cannot add a primary key, so AutoNumber columns are passed by; the names
// added come back in declaration order.
QStringList Db::addMissingColumns(const QSqlDatabase& db, const TableDecl& t) {
    QStringList added;
    const QSqlRecord have = db.record(t.name);
    for (const Column& c : t.columns) {
        if (c.type == ColType::AutoNumber || have.contains(c.name)) continue;
        exec(db, QString("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, columnDdl(c)));
        added << c.name;
    }
    return added;
}

// BEGIN takes no lock until the first read; BEGIN IMMEDIATE takes the write lock at once, waiting
// through the busy time-out. The name is recorded only after BEGIN succeeded, so a failed BEGIN
// leaves none.
Transaction::Transaction(const QSqlDatabase& db, Mode mode) : m_db(db), m_mode(mode) {
    if (openTransactions().contains(db.connectionName()))
        throw DbError("transaction already open on " + db.connectionName());
    Db::exec(m_db, mode == Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    openTransactions().insert(db.connectionName());
    m_open = true;
}

// An uncommitted transaction, including one left by an exception, is rolled back here.
Transaction::~Transaction() {
    if (!m_open) return;
    try {
        Db::exec(m_db, "ROLLBACK");
    } catch (const DbError&) {
        // Nothing more can be done: the connection rolls back when it closes.
    }
    openTransactions().remove(m_db.connectionName());
}

void Transaction::commit() {
    if (!m_open) return;
    sqlite3* handle = handleOf(m_db);
    // Rolled back by the destructor.
    if (m_mode == Deferred && handle && sqlite3_txn_state(handle, "main") == SQLITE_TXN_WRITE)
        throw DbError("a read transaction wrote on " + m_db.connectionName());
    Db::exec(m_db, "COMMIT");
    m_open = false;
    openTransactions().remove(m_db.connectionName());
}

// E.g. 3 gives "?,?,?"; 0 or less gives "".
QString InPlaceholders(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << "?";
    return marks.join(',');
}
