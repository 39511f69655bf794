/*
 * Works a statement's rows into temporary tables by one of three routes, chosen in workOut. The
 * first is a single short read into a temp table of the caller's connection. The second copies the
 * rows in LIMIT/OFFSET steps into such a table. The third copies the tables the statement reads
 * onto a separate connection over the same file, in steps, and then runs the statement there. A
 * WorkTable owns a table name and a connection name. A move hands both over and leaves the source
 * empty, and destruction or drop removes the table, closing the connection too when it is the
 * table's own.
 */
#include "core/data/worktable.h"

#include "core/data/db.h"
#include "core/data/listorder.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <utility>

namespace {
QString newTableName() {
    // Counts for the whole process, so tables on one connection never share a name: the first call
    // gives grid_rows_1, the next grid_rows_2.
    static int made = 0;
    return QString("grid_rows_%1").arg(++made);
}

void dropRows(const QSqlDatabase& db, const QString& table) {
    // The temp. prefix limits the drop to this connection's temporary table, never a main-file
    // table of the same name.
    Db::exec(db, QString("DROP TABLE IF EXISTS temp.%1").arg(table));
}

// Makes `table` of this connection alone (replacing one of that name):
// untyped columns c0, c1, ... keep each value as the statement gives it, rows
// numbered from 1 in the statement's order.
void makeTable(const QSqlDatabase& db, const QString& table, int columns) {
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QString("c%1").arg(c);
    // Dropping first lets a retry reuse the name after an attempt that left its table behind.
    dropRows(db, table);
    Db::exec(db, QString("CREATE TEMP TABLE %1 (%2)").arg(table, names.join(", ")));
}

// Runs the statement once into a new `table`; returns the number of rows.
int keepRows(const QSqlDatabase& db, const QString& table, int columns, const QString& sql,
             const QVariantList& params) {
    makeTable(db, table, columns);
    try {
        QSqlQuery q =
            Db::query(db, QString("INSERT INTO temp.%1 SELECT * FROM (%2) AS t").arg(table, sql), params);
        return q.numRowsAffected();
    } catch (const DbError&) {
        // The half-made table goes before the error passes on, so a failed call keeps nothing.
        dropRows(db, table);
        throw;
    }
}
} // namespace

WorkTable::WorkTable(const QString& table, const QString& connection, bool ownConnection)
    : m_table(table), m_connection(connection), m_ownConnection(ownConnection) {}

WorkTable::~WorkTable() {
    drop();
}

// The source is left with empty names, so its destructor's drop returns at once.
WorkTable::WorkTable(WorkTable&& other) noexcept
    : m_table(std::exchange(other.m_table, {})), m_connection(std::exchange(other.m_connection, {})),
      m_ownConnection(std::exchange(other.m_ownConnection, false)) {}

WorkTable& WorkTable::operator=(WorkTable&& other) noexcept {
    if (this != &other) {
        // The table this object held is dropped before it takes over the other's.
        drop();
        m_table = std::exchange(other.m_table, {});
        m_connection = std::exchange(other.m_connection, {});
        m_ownConnection = std::exchange(other.m_ownConnection, false);
    }
    return *this;
}

QSqlDatabase WorkTable::db() const {
    // false: the connection is looked up, not opened again.
    return QSqlDatabase::database(m_connection, false);
}

QString WorkTable::rowsSql() const {
    // Binding 0 and 50 gives the first 50 rows; binding the last rowid read then gives the next
    // page, since rowids number the rows in insert order.
    return QString("SELECT * FROM temp.%1 WHERE rowid > ? ORDER BY rowid LIMIT ?").arg(m_table);
}

QString WorkTable::source() const {
    return "temp." + m_table;
}

void WorkTable::drop() {
    // Both names are cleared first, so a second drop, or the destructor after drop, finds an empty
    // name and does nothing.
    const QString table = std::exchange(m_table, {});
    const QString connection = std::exchange(m_connection, {});
    if (table.isEmpty()) return;
    if (std::exchange(m_ownConnection, false)) {
        Db::close(connection); // its work table with it
        return;
    }
    // A removed or closed connection has already lost its temporary tables, so there is nothing to
    // drop.
    if (!QSqlDatabase::contains(connection)) return;
    const QSqlDatabase database = QSqlDatabase::database(connection, false);
    if (!database.isOpen()) return;
    try {
        dropRows(database, table);
    } catch (const DbError&) {
        // Gone with its connection at the latest.
    }
}

bool WorkTable::inOneRead(const QSqlDatabase& db, const QString& sql, const QVariantList& params, int columns,
                          bool unlimited, WorkTable* table, Made* made) {
    const QString name = newTableName();
    qint64 counter = -1;
    int rows = 0;
    // When this returns false, the table keepRows made, if any, is dropped below.
    if (SteppedRead::inOneRead(
            db, [&] { rows = keepRows(db, name, columns, sql, params); }, &counter, unlimited)) {
        *table = WorkTable(name, db.connectionName(), false);
        *made = {rows, {counter, false}};
        return true;
    }
    dropRows(db, name);
    return false;
}

bool WorkTable::workOut(const QSqlDatabase& db, const QString& sql, const QVariantList& params, int columns,
                        bool unlimited, Steps steps, const std::function<bool(qint64, qint64)>& goOn,
                        WorkTable* table, Made* made, QString* error) {
    try {
        // The short route is tried first for both kinds of step; only a statement that does not
        // fit in one read goes on to the stepped routes.
        if (inOneRead(db, sql, params, columns, unlimited, table, made)) return true;
    } catch (const DbError& e) {
        if (error) *error = SteppedRead::firstLine(e.reason());
        return false;
    }
    return steps == Steps::ByPosition ? byPosition(db, sql, params, columns, goOn, table, made, error)
                                      : fromCopies(db, sql, params, columns, goOn, table, made, error);
}

bool WorkTable::byPosition(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                           int columns, const std::function<bool(qint64, qint64)>& goOn, WorkTable* table,
                           Made* made, QString* error) {
    // A local WorkTable, so an early return drops the half-filled table through its destructor.
    WorkTable rows(newTableName(), db.connectionName(), false);
    qint64 total = 0;
    try {
        makeTable(db, rows.m_table, columns);
        // total is counted once, before the steps, and serves only as the total handed to goOn.
        total =
            Db::scalar(db, QString("SELECT COUNT(*) FROM (%1) AS t").arg(ListOrder::unordered(sql)), params)
                .toLongLong();
    } catch (const DbError& e) {
        if (error) *error = SteppedRead::firstLine(e.reason());
        return false;
    }
    // Each step copies the next rows of the statement, in its order.
    const QString copy =
        QString("INSERT INTO temp.%1 SELECT * FROM (%2) AS t LIMIT ? OFFSET ?").arg(rows.m_table, sql);
    SteppedRead::Outcome moment;
    const bool ok = SteppedRead::run(db,
                                     {[&](qint64 offset, int n) {
                                          return Db::exec(db, copy, params + QVariantList{n, offset});
                                      },
                                      [&] { Db::exec(db, QString("DELETE FROM temp.%1").arg(rows.m_table)); },
                                      [&](qint64 done) { return goOn(done, total); }},
                                     &moment, error);
    if (!ok) return false;
    // The count is read back from the table, so it is what was copied, not the earlier total.
    made->rows = int(Db::scalar(db, QString("SELECT COUNT(*) FROM temp.%1").arg(rows.m_table)).toLongLong());
    made->moment = moment;
    *table = std::move(rows);
    return true;
}

bool WorkTable::fromCopies(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                           int columns, const std::function<bool(qint64, qint64)>& goOn, WorkTable* table,
                           Made* made, QString* error) {
    static int opened = 0;
    const QString readerName = QString("grid_reader_%1").arg(++opened);
    QString openError;
    // A second connection on the same file, so the copies are temporary tables of this connection
    // alone.
    if (!Db::open(readerName, db.databaseName(), &openError)) {
        if (error) *error = openError;
        return false;
    }
    // Closed with its copies unless it comes to hold the work table.
    WorkTable reader(newTableName(), readerName, true);
    const QSqlDatabase copies = reader.db();
    QStringList tables;
    qint64 rows = 0;
    try {
        tables = Db::tablesRead(db, sql);
        for (const QString& t : tables)
            rows += Db::scalar(db, QString("SELECT COALESCE(MAX(rowid), 0) FROM main.\"%1\"").arg(t))
                        .toLongLong();
    } catch (const DbError& e) {
        if (error) *error = SteppedRead::firstLine(e.reason());
        return false;
    }
    const auto dropCopies = [&] {
        for (const QString& t : tables)
            Db::exec(copies, QString("DROP TABLE IF EXISTS temp.\"%1\"").arg(t));
    };
    // Copies the tables one after the other, each by its row numbers.
    int at = 0;
    // at is the table being copied and after the last rowid copied from it; both carry over from
    // step to step.
    qint64 after = 0;
    const auto copy = [&](qint64, int n) {
        while (at < tables.size()) {
            const QString t = tables[at];
            if (after == 0) // the copy's table, without its indexes yet
                Db::exec(copies, Db::tempCopyDdl(copies, t).value(0));
            // With after 0 and n 1000 on a table numbered 1 to 5000, last is 1000, so the step
            // copies rowids 1 to 1000.
            const QVariant last = Db::scalar(
                copies,
                QString(
                    "SELECT MAX(r) FROM (SELECT rowid AS r FROM main.\"%1\" WHERE rowid > ? ORDER BY rowid "
                    "LIMIT ?)")
                    .arg(t),
                {after, n});
            // This table is done: copying moves on to the next table, from its first rowid, within
            // the same step.
            if (last.isNull()) {
                ++at;
                after = 0;
                continue;
            }
            const int got = Db::exec(
                copies,
                QString("INSERT INTO temp.\"%1\" SELECT * FROM main.\"%1\" WHERE rowid > ? AND rowid <= ?")
                    .arg(t),
                {after, last});
            after = last.toLongLong();
            // A table with 300 rows left and n 1000 copies 300 but reports 1000.
            return qMax(got, 1) < n ? n : got; // a table's end is not the end of the work
        }
        // 0 comes only once every table is copied.
        return 0;
    };
    bool ok = false;
    try {
        SteppedRead::Outcome moment;
        ok = SteppedRead::run(copies,
                              {copy,
                               [&] {
                                   // Starting over: the copies go, and copying begins again at the
                                   // first table's first row.
                                   dropCopies();
                                   at = 0;
                                   after = 0;
                               },
                               [&](qint64 done) { return goOn(done, rows); }},
                              &moment, error);
        if (ok) {
            // The indexes of the smaller tables, where codes are looked up;
            // a large table is read through once, and indexing it would take
            // longer than that.
            for (const QString& t : tables)
                if (Db::scalar(copies, QString("SELECT COUNT(*) FROM temp.\"%1\"").arg(t)).toLongLong() <=
                    250000)
                    for (const QString& ddl : Db::tempCopyDdl(copies, t).mid(1))
                        Db::exec(copies, ddl);
            // Worked out over the copies alone: the window answers meanwhile.
            QElapsedTimer shown;
            shown.start();
            // During the long query, goOn(0, 0) is consulted at most once every 50 ms; between
            // those calls the handler just returns true.
            const Db::Progress steps(copies, [&] {
                if (shown.elapsed() < 50) return true;
                shown.restart();
                return goOn(0, 0);
            });
            // Unqualified names resolve to the temp copies first, so the statement reads the
            // copies, not the shared file, and fills the reader's work table.
            made->rows = keepRows(copies, reader.m_table, columns, sql, params);
            made->moment = moment;
        }
    } catch (const DbError& e) {
        ok = false;
        // A stop by the user is reported as SteppedRead::Stopped rather than the database's
        // reason.
        if (error) *error = Db::stopped(e) ? SteppedRead::Stopped : SteppedRead::firstLine(e.reason());
    }
    try {
        // The copies are removed on every path, and a failure here is ignored; on success only the
        // work table stays on the reader connection.
        dropCopies();
    } catch (const DbError&) {
    }
    // Only on success does the reader pass to the caller; otherwise its destructor closes the
    // reader connection.
    if (ok) *table = std::move(reader);
    return ok;
}
