#pragma once
// Rows of a statement worked out once into a table of their own (a work
// table), for a statement that works out all its rows before its first (a
// grouping, a sort, a merge) and for a list read whole. Every later page and
// the footer's sums then come from the work table, never from the statement
// again, and reading it holds no lock of the shared file.
//
// A statement that is worked out within the time a read may take is worked
// out at once, into a temporary table of its connection. A longer list is
// copied there by position in short reads of one moment (see SteppedRead). A
// longer grouping or sort is worked out on a connection of its own: the
// tables it reads are copied there in short reads of one moment, where the
// copies hide the tables, and the statement then runs over the copies without
// holding the file.

#include "core/data/steppedread.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

class WorkTable {
  public:
    WorkTable() = default;
    ~WorkTable();
    WorkTable(WorkTable&& other) noexcept;
    WorkTable& operator=(WorkTable&& other) noexcept;
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;

    struct Made {
        int rows = 0;                // rows worked out
        SteppedRead::Outcome moment; // of the rows read
    };
    enum class Steps {
        ByPosition, // a list read by position: its rows copied in steps
        FromCopies, // a grouping or sort: worked out over copies of its tables
    };
    // Works the `columns` columns of `sql` out on `db` (a table of that
    // connection alone) or, when that takes longer than a read may, in
    // `steps`; `unlimited`: the statement reads only rows worked out earlier,
    // so the read need not be short. False when it failed or the user stopped
    // it (*error: `SteppedRead::Stopped`).
    static bool workOut(const QSqlDatabase& db, const QString& sql, const QVariantList& params, int columns,
                        bool unlimited, Steps steps,
                        const std::function<bool(qint64 done, qint64 total)>& goOn, WorkTable* table,
                        Made* made, QString* error);
    // The same in one read alone: false when it takes longer than a read may
    // (nothing kept then); throws DbError when the statement fails.
    static bool inOneRead(const QSqlDatabase& db, const QString& sql, const QVariantList& params, int columns,
                          bool unlimited, WorkTable* table, Made* made);

    bool isEmpty() const { return m_table.isEmpty(); }
    // The connection that holds the table.
    QSqlDatabase db() const;
    QString connectionName() const { return m_connection; }
    // Reads rows by number: bind the number of the row before the first wanted, then how many.
    QString rowsSql() const;
    // The table as a FROM clause; its columns are c0, c1, ... in the statement's order.
    QString source() const;
    // Drops the table (with its connection, when it has one of its own).
    void drop();

  private:
    WorkTable(const QString& table, const QString& connection, bool ownConnection);
    static bool byPosition(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                           int columns, const std::function<bool(qint64, qint64)>& goOn, WorkTable* table,
                           Made* made, QString* error);
    static bool fromCopies(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                           int columns, const std::function<bool(qint64, qint64)>& goOn, WorkTable* table,
                           Made* made, QString* error);

    QString m_table;
    QString m_connection;
    bool m_ownConnection = false;
};
