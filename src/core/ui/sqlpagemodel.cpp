#include "core/ui/sqlpagemodel.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/prompt.h"
#include "core/ui/stepprogress.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTimer>
#include <QtDebug>

namespace {
int g_stepMs = 100;

// Another PC may change the data during a read in steps; after this many
// tries the figures of the last are shown, and said to have changed.
constexpr int Tries = 3;

const QString Stopped = "已停止读取数据。";

// Sums read by position for longer than this are worked out whole instead.
constexpr int WholeAfterMs = 3000;

// Reads the rows of a statement run on `q`; the query ends with this read.
QVector<QVector<QVariant>> readAll(QSqlQuery& q, const QSqlRecord& fields) {
    QVector<QVector<QVariant>> rows;
    const int cols = fields.count();
    while (q.next()) {
        QVector<QVariant> row(cols);
        for (int c = 0; c < cols; ++c) {
            row[c] = q.value(c);
            // An untyped column of a work table gives its nulls no type.
            if (row[c].isNull() && fields.field(c).metaType().isValid())
                row[c] = QVariant(fields.field(c).metaType());
        }
        rows.append(std::move(row));
    }
    q.finish();
    return rows;
}

// The first row of a statement fills in types the declaration left open.
void typesFromRow(QSqlRecord& record, const QVector<QVariant>& row) {
    for (int c = 0; c < record.count() && c < row.size(); ++c)
        if (!record.field(c).metaType().isValid() && !row[c].isNull()) {
            QSqlField f = record.field(c);
            f.setMetaType(row[c].metaType());
            record.replace(c, f);
        }
}

QString newTableName() {
    static int made = 0;
    return QString("grid_rows_%1").arg(++made);
}

QString sumsSql(const QStringList& columns, const QString& source) {
    QString sql = "SELECT COUNT(*)";
    for (const QString& c : columns)
        sql += QString(", SUM(ROUND(%1 * 10000))").arg(c);
    return sql + " FROM " + source;
}
} // namespace

void SqlPageModel::setStepMs(int ms) {
    g_stepMs = ms;
}

int SqlPageModel::stepMs() {
    return g_stepMs;
}

SqlPageModel::~SqlPageModel() {
    dropTable();
    dropBase();
}

QSqlDatabase SqlPageModel::db() const {
    return m_connection.isEmpty() ? dm->ADOConnection1() : QSqlDatabase::database(m_connection);
}

void SqlPageModel::reset() {
    dropTable();
    m_record.clear();
    m_pages.clear();
    m_recent.clear();
    m_total = 0;
    m_counter = -1;
    m_countAgain = false;
    m_changedWhileRead = false;
}

bool SqlPageModel::setQuery(const QString& sql, const QVariantList& params, const QString& connection,
                            QString* error) {
    beginResetModel();
    m_busy = true;
    QString over = sql, on = connection;
    QVariantList values = params;
    keepAsBase(&over, &values, &on);
    reset();
    m_sql = over;
    m_params = values;
    m_connection = on;
    const QSqlDatabase database = db();
    m_connectionName = database.connectionName();
    bool whole = false;
    try {
        whole = Db::worksOutAllRows(database, m_sql, m_params);
    } catch (const DbError&) {
        // read by position, which tells what is wrong
    }
    bool ok = true;
    Rows rows;
    if (whole) {
        // The fields, without working out a single row, then every row once.
        QSqlQuery q(database);
        q.setForwardOnly(true);
        ok = q.prepare(QString("SELECT * FROM (%1) AS t LIMIT 0").arg(m_sql));
        for (const QVariant& p : m_params)
            q.addBindValue(p);
        ok = ok && q.exec();
        if (ok)
            m_record = q.record();
        else if (error)
            *error = q.lastError().text();
        q.finish();
        ok = ok && keepAllRows(&m_total, error) && readPage(0, &rows, error, &m_record);
    } else {
        // The count and the first page of one moment.
        try {
            m_counter = Db::readMoment(database, [&] {
                rows = pageRows(0, &m_record);
                m_total =
                    rows.size() < FirstPage
                        ? int(rows.size())
                        : Db::scalar(database, QString("SELECT COUNT(*) FROM (%1) AS t").arg(m_sql), m_params)
                              .toInt();
            });
        } catch (const DbError& e) {
            ok = false;
            if (error) *error = e.message().section('\n', 0, 0); // the database's words, not the statement
        }
    }
    if (ok) {
        if (!rows.isEmpty()) typesFromRow(m_record, rows[0]);
        if (whole) m_total = qMax(m_total, int(rows.size()));
        keep(0, std::move(rows));
    }
    if (!ok) reset();
    m_busy = false; // the views read the rows again at the reset's end
    endResetModel();
    return ok;
}

void SqlPageModel::clear() {
    beginResetModel();
    reset();
    dropBase();
    m_sql.clear();
    m_params.clear();
    endResetModel();
}

// Worked out at once when that is short; otherwise the tables the statement
// reads are copied in short reads of one moment into a connection of the
// grid's own, where the copies hide the tables, and the statement is worked
// out there over the copies without holding the file.
bool SqlPageModel::keepAllRows(int* rows, QString* error) {
    const QString table = newTableName();
    bool stopped = false;
    try {
        QElapsedTimer t;
        t.start();
        m_counter = Db::readMoment(db(), [&] {
            // Rows worked out earlier are read without holding the file.
            const Db::Progress limit(db(), [&] { return !m_base.table.isEmpty() || t.elapsed() < g_stepMs; });
            *rows = Db::keepRows(db(), table, m_record.count(), m_sql, m_params);
            if (limit.stopped()) throw DbError("interrupted");
        });
        m_table = table;
        return true;
    } catch (const DbError& e) {
        if (!Db::stopped(e)) {
            if (error) *error = e.message().section('\n', 0, 0); // the database's words, not the statement
            return false;
        }
        stopped = true;
    }
    try {
        Db::dropKeptRows(db(), table);
    } catch (const DbError&) {
    }
    return stopped && workOutFromCopies(table, rows, error);
}

bool SqlPageModel::workOutFromCopies(const QString& table, int* kept, QString* error) {
    static int opened = 0;
    m_reader = QString("grid_reader_%1").arg(++opened);
    QString openError;
    if (!Db::open(m_reader, db().databaseName(), &openError)) {
        if (error) *error = openError;
        m_reader.clear();
        return false;
    }
    const QSqlDatabase reader = QSqlDatabase::database(m_reader);
    QStringList tables;
    qint64 rows = 0;
    try {
        tables = Db::tablesRead(db(), m_sql);
        for (const QString& t : tables)
            rows += Db::scalar(db(), QString("SELECT COALESCE(MAX(rowid), 0) FROM main.\"%1\"").arg(t))
                        .toLongLong();
    } catch (const DbError& e) {
        if (error) *error = e.message().section('\n', 0, 0);
        return false;
    }
    StepProgress progress("正在统计数据……");
    const auto dropCopies = [&] {
        for (const QString& t : tables)
            Db::exec(reader, QString("DROP TABLE IF EXISTS temp.\"%1\"").arg(t));
    };
    // Copies the tables one after the other, each by its row numbers.
    int at = 0;
    qint64 after = 0;
    const auto copy = [&](int, int n) {
        while (at < tables.size()) {
            const QString t = tables[at];
            if (after == 0) // the copy's table, without its indexes yet
                Db::exec(reader, Db::tempCopyDdl(reader, t).value(0));
            const QVariant last = Db::scalar(
                reader,
                QString(
                    "SELECT MAX(r) FROM (SELECT rowid AS r FROM main.\"%1\" WHERE rowid > ? ORDER BY rowid "
                    "LIMIT ?)")
                    .arg(t),
                {after, n});
            if (last.isNull()) {
                ++at;
                after = 0;
                continue;
            }
            const int got = Db::exec(
                reader,
                QString("INSERT INTO temp.\"%1\" SELECT * FROM main.\"%1\" WHERE rowid > ? AND rowid <= ?")
                    .arg(t),
                {after, last});
            after = last.toLongLong();
            return qMax(got, 1) < n ? n : got; // a table's end is not the end of the work
        }
        return 0;
    };
    qint64 counter = -1;
    bool ok = false;
    try {
        ok = inSteps(
            reader, progress, rows, copy,
            [&] {
                dropCopies();
                at = 0;
                after = 0;
            },
            &counter, error);
        if (ok) {
            // The indexes of the smaller tables, where codes are looked up;
            // a large table is read through once, and indexing it would take
            // longer than that.
            for (const QString& t : tables)
                if (Db::scalar(reader, QString("SELECT COUNT(*) FROM temp.\"%1\"").arg(t)).toLongLong() <=
                    250000)
                    for (const QString& ddl : Db::tempCopyDdl(reader, t).mid(1))
                        Db::exec(reader, ddl);
            // Worked out over the copies alone: the window answers meanwhile.
            QElapsedTimer shown;
            shown.start();
            const Db::Progress steps(reader, [&] {
                if (shown.elapsed() < 50) return true;
                shown.restart();
                return progress.step(0, 0);
            });
            *kept = Db::keepRows(reader, table, m_record.count(), m_sql, m_params);
            m_table = table;
            m_counter = counter;
        }
    } catch (const DbError& e) {
        ok = false;
        if (error) *error = Db::stopped(e) ? Stopped : e.message().section('\n', 0, 0);
    }
    try {
        dropCopies();
    } catch (const DbError&) {
    }
    return ok;
}

// A search or a sort of rows worked out from copies reads the work table:
// the grouping is not worked out again, and the file is not read at all.
void SqlPageModel::keepAsBase(QString* sql, QVariantList* params, QString* connection) {
    // Where `*sql` reads statement `of` with its values first, else -1.
    const auto readsAt = [&](const QString& of, const QVariantList& values) {
        const qsizetype at = of.isEmpty() ? -1 : sql->indexOf("(" + of + ")");
        return at >= 0 && !sql->left(at).contains('?') && params->mid(0, values.size()) == values ? at : -1;
    };
    if (std::exchange(m_afresh, false)) {
        dropBase();
        return;
    }
    qsizetype at = m_base.table.isEmpty() ? -1 : readsAt(m_base.sql, m_base.params);
    if (at < 0) {
        at = m_table.isEmpty() || m_connection != *connection ? -1 : readsAt(m_sql, m_params);
        dropBase();
        if (at < 0) return;
        // Text compares without regard to case, as in the tables it came from.
        QStringList fields;
        for (int c = 0; c < m_record.count(); ++c)
            fields << QString("c%1 COLLATE NOCASE AS \"%2\"").arg(c).arg(m_record.fieldName(c).remove('"'));
        m_base = {m_sql, m_table, m_reader.isEmpty() ? m_connection : m_reader, m_params, fields,
                  !m_reader.isEmpty()};
        m_table.clear(); // kept by the base from now on
        m_reader.clear();
    }
    sql->replace(at, m_base.sql.size() + 2,
                 QString("(SELECT %1 FROM %2)").arg(m_base.fields.join(", "), Db::keptRowsSource(m_base.table)));
    *params = params->mid(m_base.params.size());
    *connection = m_base.connection;
}

void SqlPageModel::dropBase() {
    const Base base = std::exchange(m_base, {});
    if (base.table.isEmpty()) return;
    if (base.ownConnection) {
        Db::close(base.connection); // its work table with it
        return;
    }
    const QSqlDatabase database = base.connection.isEmpty() ? dm->ADOConnection1()
                                                            : QSqlDatabase::database(base.connection, false);
    if (!database.isOpen()) return;
    try {
        Db::dropKeptRows(database, base.table);
    } catch (const DbError&) {
        // Gone with its connection at the latest.
    }
}

QSqlDatabase SqlPageModel::tableDb() const {
    return m_reader.isEmpty() ? db() : QSqlDatabase::database(m_reader);
}

void SqlPageModel::dropTable() {
    const QString table = m_table;
    m_table.clear();
    if (!m_reader.isEmpty()) {
        Db::close(m_reader); // its work table with it
        m_reader.clear();
        return;
    }
    if (table.isEmpty() || !QSqlDatabase::contains(m_connectionName)) return;
    const QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!database.isOpen()) return;
    try {
        Db::dropKeptRows(database, table);
    } catch (const DbError&) {
        // Gone with its connection at the latest.
    }
}

SqlPageModel::Rows SqlPageModel::pageRows(int page, QSqlRecord* record) const {
    QSqlQuery q = m_table.isEmpty()
                      ? Db::query(db(), QString("SELECT * FROM (%1) AS t LIMIT ? OFFSET ?").arg(m_sql),
                                  m_params + QVariantList{int(FirstPage), page * FirstPage})
                      : Db::query(tableDb(), Db::keptRowsSql(m_table), {page * FirstPage, int(FirstPage)});
    if (record && record->isEmpty()) *record = q.record();
    return readAll(q, record ? *record : m_record);
}

// A page of the statement is read with the file's change counter; a page of
// the work table is of the moment the table was filled.
bool SqlPageModel::readPage(int page, Rows* rows, QString* error, QSqlRecord* record) const {
    try {
        if (!m_table.isEmpty()) {
            *rows = pageRows(page, record);
            return true;
        }
        const qint64 counter = Db::readMoment(db(), [&] { *rows = pageRows(page, record); });
        if (counter != m_counter && !m_countAgain) {
            m_countAgain = true;
            QTimer::singleShot(0, const_cast<SqlPageModel*>(this), &SqlPageModel::countAgain);
        }
    } catch (const DbError& e) {
        if (error) *error = e.message().section('\n', 0, 0);
        return false;
    }
    return true;
}

void SqlPageModel::countAgain() {
    if (!m_countAgain) return;
    if (m_busy || m_summing) {
        QTimer::singleShot(50, this, &SqlPageModel::countAgain);
        return;
    }
    m_countAgain = false;
    if (!m_table.isEmpty() || m_sql.isEmpty()) return;
    int total = 0;
    try {
        m_counter = Db::readMoment(db(), [&] {
            total = Db::scalar(db(), QString("SELECT COUNT(*) FROM (%1) AS t").arg(m_sql), m_params).toInt();
        });
    } catch (const DbError& e) {
        qWarning() << "rows not counted:" << e.message();
        return;
    }
    m_pages.clear();
    m_recent.clear();
    resize(total);
    if (m_total > 0) emit dataChanged(index(0, 0), index(m_total - 1, qMax(0, int(m_record.count()) - 1)));
    emit readAgain();
}

void SqlPageModel::resize(int rows) {
    if (rows < m_total) {
        beginRemoveRows({}, rows, m_total - 1);
        m_total = rows;
        endRemoveRows();
    } else if (rows > m_total) {
        beginInsertRows({}, m_total, rows - 1);
        m_total = rows;
        endInsertRows();
    }
}

void SqlPageModel::keep(int page, Rows rows) const {
    m_pages.insert(page, std::move(rows));
    m_recent.removeOne(page);
    m_recent.append(page);
    while (m_recent.size() > KeptPages)
        m_pages.remove(m_recent.takeFirst());
}

const SqlPageModel::Rows* SqlPageModel::page(int page) const {
    auto it = m_pages.constFind(page);
    if (it != m_pages.constEnd()) {
        if (m_recent.last() != page) {
            m_recent.removeOne(page);
            m_recent.append(page);
        }
        return &it.value();
    }
    // Read while a view paints: a failure shows empty cells rather than a message.
    Rows rows;
    QString error;
    if (!readPage(page, &rows, &error)) {
        qWarning() << "rows not read:" << error;
        return nullptr;
    }
    keep(page, std::move(rows));
    return &m_pages[page];
}

int SqlPageModel::rowsKept() const {
    int n = 0;
    for (const Rows& rows : m_pages)
        n += rows.size();
    return n;
}

bool SqlPageModel::inSteps(const QSqlDatabase& on, StepProgress& progress, qint64 total,
                           const std::function<int(int, int)>& chunk, const std::function<void()>& restart,
                           qint64* counter, QString* error) const {
    for (int attempt = 1;; ++attempt) {
        restart();
        qint64 first = -1;
        bool moved = false;
        int rows = FirstPage;
        for (int offset = 0;;) {
            QElapsedTimer t;
            t.start();
            int got = 0;
            qint64 at;
            try {
                at = Db::readMoment(on, [&] { got = chunk(offset, rows); });
            } catch (const DbError& e) {
                if (error) *error = e.message().section('\n', 0, 0);
                return false;
            }
            if (first < 0) first = at;
            if (at != first) {
                moved = true;
                if (attempt < Tries) break;
            }
            offset += got;
            if (got < rows) break;
            // Steps sized to fill most of the time a read may take.
            const qint64 us = qMax<qint64>(1, t.nsecsElapsed() / 1000);
            // At most four times the last: a quick step may have found its pages cached.
            rows = int(qBound(qint64(FirstPage), qMin(qint64(rows) * g_stepMs * 700 / us, qint64(rows) * 4),
                              qint64(1) << 20));
            if (!progress.step(offset, total)) {
                if (error) *error = Stopped;
                return false;
            }
        }
        if (!moved || attempt >= Tries) {
            m_changedWhileRead = moved;
            *counter = first;
            return true;
        }
    }
}

bool SqlPageModel::totals(const QStringList& fields, int* count, QList<qint64>* sums) const {
    sums->clear();
    if (m_busy || m_summing) return false;
    const QScopedValueRollback summing(m_summing, true);
    if (fields.isEmpty() && m_counter >= 0 && !m_countAgain) {
        *count = m_total;
        return true;
    }
    QStringList columns;
    for (const QString& f : fields)
        columns << (m_table.isEmpty() ? QString("\"%1\"").arg(QString(f).remove('"'))
                                      : QString("c%1").arg(m_record.indexOf(f)));
    QList<qint64> total(fields.size() + 1, 0);
    // Adds one read's count and sums.
    const auto add = [&](QSqlQuery q) {
        if (!q.next()) return 0;
        for (int i = 0; i < total.size(); ++i)
            total[i] += qRound64(q.value(i).toDouble());
        return q.value(0).toInt();
    };
    try {
        if (!m_table.isEmpty()) {
            add(Db::query(tableDb(), sumsSql(columns, Db::keptRowsSource(m_table))));
        } else {
            // In one read when that is short, else in steps of one moment.
            const QString source = QString("(%1) AS t").arg(m_sql);
            qint64 counter = -1;
            bool stopped = false;
            try {
                QElapsedTimer t;
                t.start();
                counter = Db::readMoment(db(), [&] {
                    const Db::Progress limit(
                        db(), [&] { return !m_base.table.isEmpty() || t.elapsed() < g_stepMs; });
                    add(Db::query(db(), sumsSql(columns, source), m_params));
                    if (limit.stopped()) throw DbError("interrupted");
                });
                m_changedWhileRead = false;
            } catch (const DbError& e) {
                if (!Db::stopped(e)) throw;
                stopped = true;
            }
            if (stopped) {
                // Only the summed fields of each row: the others (names looked
                // up by code) are not worked out for the sums.
                const QString chunk =
                    sumsSql(columns, QString("(SELECT %1 FROM %2 LIMIT ? OFFSET ?) AS c")
                                         .arg(columns.isEmpty() ? QString("1") : columns.join(", "), source));
                QString error;
                QElapsedTimer spent;
                spent.start();
                bool whole = false;
                {
                    StepProgress progress("正在计算合计……");
                    const bool read = inSteps(
                        db(), progress, m_total,
                        [&](int offset, int rows) {
                            // A statement that works its rows out to pass them by (a
                            // merge) is slow by position: worked out whole instead.
                            if (spent.elapsed() > WholeAfterMs) {
                                whole = true;
                                throw DbError("interrupted");
                            }
                            return add(Db::query(db(), chunk, m_params + QVariantList{rows, offset}));
                        },
                        [&] { total.fill(0); }, &counter, &error);
                    if (!read && !whole) {
                        if (error != Stopped) qWarning() << "totals not read:" << error;
                        return false;
                    }
                }
                if (whole) {
                    m_summing = false;
                    const_cast<SqlPageModel*>(this)->fetchAll();
                    return !m_table.isEmpty() && totals(fields, count, sums);
                }
            }
            // Rows counted at another moment are counted and read again.
            if (counter != m_counter && !m_countAgain) {
                m_countAgain = true;
                QTimer::singleShot(0, const_cast<SqlPageModel*>(this), &SqlPageModel::countAgain);
            }
        }
    } catch (const DbError& e) {
        qWarning() << "totals not read:" << e.message();
        return false;
    }
    *count = int(total[0]);
    sums->append(total.mid(1));
    return true;
}

// Read whole from the statement, page after page would read past the start
// again for each page: worked out once into the work table instead.
bool SqlPageModel::rowsOf(const QString& sql, QList<QVariantList>* rows, QString* error) {
    SqlPageModel model;
    if (!model.setQuery(sql, {}, {}, error)) return false;
    model.fetchAll();
    rows->clear();
    rows->reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data();
        rows->append(row);
    }
    return true;
}

void SqlPageModel::fetchAll() {
    if (m_busy || !m_table.isEmpty() || m_sql.isEmpty() || m_total <= KeptPages * FirstPage) return;
    QScopedValueRollback busy(m_busy, true);
    int rows = 0;
    QString error;
    if (!keepAllRows(&rows, &error)) {
        dropTable();
        if (error != Stopped) Prompt::error(error);
        return;
    }
    m_countAgain = false;
    m_pages.clear();
    m_recent.clear();
    m_busy = false;
    busy.commit();
    resize(rows);
    if (m_total > 0) emit dataChanged(index(0, 0), index(m_total - 1, qMax(0, int(m_record.count()) - 1)));
    emit readAgain();
}

QStringList SqlPageModel::textFields() const {
    QStringList out;
    for (int c = 0; c < m_record.count(); ++c) {
        switch (m_record.field(c).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QByteArray:
        case QMetaType::Bool:
            break;
        default:
            out << m_record.fieldName(c);
        }
    }
    return out;
}

int SqlPageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_total;
}

int SqlPageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_record.count();
}

QVariant SqlPageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (index.row() >= m_total || index.column() >= m_record.count()) return {};
    const Rows* rows = page(index.row() / FirstPage);
    const int at = index.row() % FirstPage;
    if (!rows || at >= rows->size()) return {};
    return (*rows)[at][index.column()];
}

QVariant SqlPageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_record.count())
        return m_record.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
