#include "core/data/lookup.h"

#include "core/data/db.h"

LookupTable::LookupTable(QString connection, QString sql, QString keyColumn)
    : m_connection(std::move(connection)), m_sql(std::move(sql)), m_key(std::move(keyColumn)) {}

void LookupTable::refresh() {
    m_loaded = false;
    m_rows.clear();
    m_index.clear();
}

void LookupTable::load() const {
    if (m_loaded) return;
    m_loaded = true;
    QSqlQuery q = Db::query(QSqlDatabase::database(m_connection), m_sql);
    while (q.next()) {
        const QSqlRecord r = q.record();
        if (!m_key.isEmpty()) m_index.insert(r.value(m_key).toString().toLower(), m_rows.size());
        m_rows.append(r);
    }
}

const QVector<QSqlRecord>& LookupTable::rows() const {
    load();
    return m_rows;
}

const QSqlRecord* LookupTable::find(const QString& code) const {
    load();
    auto it = m_index.constFind(code.toLower());
    return it == m_index.constEnd() ? nullptr : &m_rows[it.value()];
}

QVariant LookupTable::value(const QString& code, const QString& column) const {
    const QSqlRecord* r = find(code);
    return r ? r->value(column) : QVariant();
}
