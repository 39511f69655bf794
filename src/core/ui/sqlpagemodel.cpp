#include "core/ui/sqlpagemodel.h"

#include "core/data/dm.h"
#include "core/ui/prompt.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

bool SqlPageModel::setQuery(const QString& sql, const QVariantList& params, const QString& connection,
                            QString* error) {
    beginResetModel();
    m_sql = sql;
    m_params = params;
    m_connection = connection;
    m_record.clear();
    m_rows.clear();
    m_more = false;
    const bool ok = read(FirstPage, error);
    if (!ok) {
        m_record.clear();
        m_rows.clear();
    }
    endResetModel();
    return ok;
}

void SqlPageModel::clear() {
    beginResetModel();
    m_sql.clear();
    m_params.clear();
    m_record.clear();
    m_rows.clear();
    m_more = false;
    endResetModel();
}

bool SqlPageModel::read(int limit, QString* error) {
    const QSqlDatabase db =
        m_connection.isEmpty() ? dm->ADOConnection1() : QSqlDatabase::database(m_connection);
    QVector<QVector<QVariant>> rows;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(QString("SELECT * FROM (%1) AS t LIMIT ? OFFSET ?").arg(m_sql));
        if (ok) {
            for (const QVariant& p : m_params)
                q.addBindValue(p);
            q.addBindValue(limit < 0 ? -1 : limit);
            q.addBindValue(int(m_rows.size()));
            ok = q.exec();
        }
        if (!ok) {
            if (error) *error = q.lastError().text();
            m_more = false;
            return false;
        }
        if (m_record.isEmpty()) m_record = q.record();
        const int cols = m_record.count();
        if (limit > 0) rows.reserve(limit);
        while (q.next()) {
            QVector<QVariant> row(cols);
            for (int c = 0; c < cols; ++c)
                row[c] = q.value(c);
            rows.append(std::move(row));
        }
        // The first row of a statement fills in types the declaration left open.
        if (m_rows.isEmpty() && !rows.isEmpty())
            for (int c = 0; c < cols; ++c)
                if (!m_record.field(c).metaType().isValid() && !rows[0][c].isNull()) {
                    QSqlField f = m_record.field(c);
                    f.setMetaType(rows[0][c].metaType());
                    m_record.replace(c, f);
                }
    } // the statement ends here
    m_more = limit >= 0 && rows.size() == limit;
    if (rows.isEmpty()) return true;
    const int first = m_rows.size();
    const bool resetting = first == 0; // inside setQuery's reset
    if (!resetting) beginInsertRows({}, first, first + rows.size() - 1);
    m_rows.append(std::move(rows));
    if (!resetting) endInsertRows();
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

// A later read that fails (another PC holding the database past the busy
// time-out) is told, and the rows read so far stay.
void SqlPageModel::readMore(int limit) {
    QString error;
    if (!read(limit, &error)) Prompt::error(error);
}

QStringList SqlPageModel::textFieldsOf(const QString& sql, const QVariantList& params,
                                       const QString& connection) {
    SqlPageModel probe;
    probe.m_sql = sql;
    probe.m_params = params;
    probe.m_connection = connection;
    probe.read(1, nullptr);
    return probe.textFields();
}

void SqlPageModel::fetchAll() {
    if (m_more) readMore(-1);
}

int SqlPageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SqlPageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_record.count();
}

QVariant SqlPageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (index.row() >= m_rows.size() || index.column() >= m_record.count()) return {};
    return m_rows[index.row()][index.column()];
}

QVariant SqlPageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_record.count())
        return m_record.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool SqlPageModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_more;
}

// Pages grow with the rows read, so that reading far down takes few statements.
void SqlPageModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_more) return;
    readMore(qBound(FirstPage, int(m_rows.size()), MaxPage));
}
