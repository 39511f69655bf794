#pragma once
// A lookup table of the data module (goods, staff, warehouses, ...): the rows of
// one query kept in memory and found by code. Loaded on first use; a window that
// changes the table calls refresh() itself.

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

class LookupTable {
  public:
    LookupTable(QString connection, QString sql, QString keyColumn);
    void refresh(); // forget the rows; the next use reads them again
    const QVector<QSqlRecord>& rows() const;
    const QSqlRecord* find(const QString& code) const;
    QVariant value(const QString& code, const QString& column) const;
    QString text(const QString& code, const QString& column) const { return value(code, column).toString(); }
    QString sql() const { return m_sql; }

  private:
    void load() const;
    QString m_connection, m_sql, m_key;
    mutable bool m_loaded = false;
    mutable QVector<QSqlRecord> m_rows;
    mutable QHash<QString, int> m_index;
};
