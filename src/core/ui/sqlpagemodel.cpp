#include "core/ui/sqlpagemodel.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/prompt.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QtDebug>

namespace {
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
} // namespace

SqlPageModel::~SqlPageModel() {
    dropTable();
}

QSqlDatabase SqlPageModel::db() const {
    return m_connection.isEmpty() ? dm->ADOConnection1() : QSqlDatabase::database(m_connection);
}

void SqlPageModel::reset() {
    dropTable();
    m_record.clear();
    m_pages.clear();
    m_recent.clear();
    m_shown = 0;
    m_total = 0;
}

bool SqlPageModel::setQuery(const QString& sql, const QVariantList& params, const QString& connection,
                            QString* error) {
    beginResetModel();
    reset();
    m_sql = sql;
    m_params = params;
    m_connection = connection;
    const QSqlDatabase database = db();
    m_connectionName = database.connectionName();
    bool whole = false;
    try {
        whole = Db::worksOutAllRows(database, m_sql, m_params);
    } catch (const DbError&) {
        // read by position, which tells what is wrong
    }
    m_total = -1;
    bool ok = true;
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
        ok = ok && keepAllRows(error);
    }
    Rows rows;
    ok = ok && readPage(0, &rows, error, &m_record);
    if (ok) {
        if (!rows.isEmpty()) typesFromRow(m_record, rows[0]);
        if (m_total < 0 && rows.size() < FirstPage) m_total = rows.size();
        m_shown = m_total < 0 ? int(rows.size()) : qMin(m_total, int(FirstPage));
        keep(0, std::move(rows));
    }
    if (!ok) reset();
    endResetModel();
    return ok;
}

void SqlPageModel::clear() {
    beginResetModel();
    reset();
    m_sql.clear();
    m_params.clear();
    endResetModel();
}

bool SqlPageModel::keepAllRows(QString* error) {
    const QString table = newTableName();
    try {
        m_total = Db::keepRows(db(), table, m_record.count(), m_sql, m_params);
    } catch (const DbError& e) {
        if (error) *error = e.message().section('\n', 0, 0); // the database's words, not the statement
        return false;
    }
    m_table = table;
    return true;
}

void SqlPageModel::dropTable() {
    if (m_table.isEmpty()) return;
    const QString table = m_table;
    m_table.clear();
    if (!QSqlDatabase::contains(m_connectionName)) return;
    const QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!database.isOpen()) return;
    try {
        Db::dropKeptRows(database, table);
    } catch (const DbError&) {
        // Gone with its connection at the latest.
    }
}

bool SqlPageModel::readPage(int page, Rows* rows, QString* error, QSqlRecord* record) const {
    QSqlQuery q(db());
    q.setForwardOnly(true);
    bool ok;
    if (m_table.isEmpty()) {
        ok = q.prepare(QString("SELECT * FROM (%1) AS t LIMIT ? OFFSET ?").arg(m_sql));
        for (const QVariant& p : m_params)
            q.addBindValue(p);
        q.addBindValue(int(FirstPage));
        q.addBindValue(page * FirstPage);
    } else {
        ok = q.prepare(Db::keptRowsSql(m_table));
        q.addBindValue(page * FirstPage);
        q.addBindValue(int(FirstPage));
    }
    if (!ok || !q.exec()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    if (record && record->isEmpty()) *record = q.record();
    *rows = readAll(q, record ? *record : m_record);
    return true;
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

bool SqlPageModel::totals(const QStringList& fields, int* count, QList<qint64>* sums) const {
    sums->clear();
    if (fields.isEmpty() && m_total >= 0) {
        *count = m_total;
        return true;
    }
    QString sql = "SELECT COUNT(*)";
    for (const QString& f : fields) {
        const QString column = m_table.isEmpty() ? QString("\"%1\"").arg(QString(f).remove('"'))
                                                 : QString("c%1").arg(m_record.indexOf(f));
        sql += QString(", SUM(ROUND(%1 * 10000))").arg(column);
    }
    sql += " FROM " + (m_table.isEmpty() ? QString("(%1) AS t").arg(m_sql) : Db::keptRowsSource(m_table));
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return false;
    if (m_table.isEmpty())
        for (const QVariant& p : m_params)
            q.addBindValue(p);
    if (!q.exec() || !q.next()) return false;
    *count = q.value(0).toInt();
    for (int i = 0; i < fields.size(); ++i)
        sums->append(qRound64(q.value(i + 1).toDouble()));
    return true;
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

QStringList SqlPageModel::textFieldsOf(const QString& sql, const QVariantList& params,
                                       const QString& connection) {
    SqlPageModel probe;
    probe.m_sql = sql;
    probe.m_params = params;
    probe.m_connection = connection;
    QSqlQuery q(probe.db());
    q.setForwardOnly(true);
    if (!q.prepare(QString("SELECT * FROM (%1) AS t LIMIT 1").arg(sql))) return {};
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) return {};
    probe.m_record = q.record();
    const Rows rows = readAll(q, probe.m_record);
    if (!rows.isEmpty()) typesFromRow(probe.m_record, rows[0]);
    return probe.textFields();
}

void SqlPageModel::showRows(int rows) {
    if (rows <= m_shown) return;
    beginInsertRows({}, m_shown, rows - 1);
    m_shown = rows;
    endInsertRows();
}

void SqlPageModel::fetchAll() {
    while (m_total < 0)
        fetchMore();
    showRows(m_total);
}

int SqlPageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shown;
}

int SqlPageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_record.count();
}

QVariant SqlPageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (index.row() >= m_shown || index.column() >= m_record.count()) return {};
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

bool SqlPageModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && (m_total < 0 || m_shown < m_total);
}

// Read by position while that is cheap; further down from the work table, in
// growing steps, so that reaching far down takes few inserts of rows.
// A later read that fails (another PC holding the database past the busy
// time-out) is told, and the rows read so far stay.
void SqlPageModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    if (m_total < 0) {
        QString error;
        if (m_shown + FirstPage <= DirectRows) {
            const int next = m_shown / FirstPage;
            Rows rows;
            if (!readPage(next, &rows, &error)) {
                m_total = m_shown;
                Prompt::error(error);
                return;
            }
            const int n = rows.size();
            if (n < FirstPage) m_total = m_shown + n;
            keep(next, std::move(rows));
            showRows(m_shown + n);
            return;
        }
        if (!keepAllRows(&error)) {
            m_total = m_shown;
            Prompt::error(error);
            return;
        }
    }
    showRows(qMin(m_total, m_shown + qBound(int(FirstPage), m_shown, int(MaxPage))));
}
