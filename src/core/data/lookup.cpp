/*
 * Holds the records of one query on a named connection in memory; rows() reads them on its first
 * call and refresh() drops them so the next call reads again.
 */
#include "core/data/lookup.h"

#include "core/data/db.h"

LookupTable::LookupTable(QString connection, QString sql)
    : m_connection(std::move(connection)), m_sql(std::move(sql)) {}

void LookupTable::refresh() {
    m_loaded = false;
    m_rows.clear();
}

const QVector<QSqlRecord>& LookupTable::rows() const {
    if (!m_loaded) {
        m_loaded = true;
        QSqlQuery q = Db::query(QSqlDatabase::database(m_connection), m_sql);
        while (q.next())
            m_rows.append(q.record());
    }
    return m_rows;
}
