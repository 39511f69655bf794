#pragma once
// A lookup table of the data module (the shop's own row): the rows of one
// query kept in memory. Loaded on first use; a window that changes the table
// calls refresh() itself.

#include <QSqlRecord>
#include <QString>
#include <QVector>

class LookupTable {
  public:
    LookupTable(QString connection, QString sql);
    void refresh(); // forget the rows; the next use reads them again
    const QVector<QSqlRecord>& rows() const;
    QString sql() const { return m_sql; }

  private:
    QString m_connection, m_sql;
    mutable bool m_loaded = false;
    mutable QVector<QSqlRecord> m_rows;
};
