#pragma once
// The rows of a SQL statement for a view, read a page at a time. The rows of
// the statement are counted first, so the view has its full length at once
// and a drag of the scroll bar goes anywhere; each page is then read straight
// from the statement by its position, a short read finished before returning.
// No read holds the database file longer than about `stepMs()`: the file is
// shared by several PCs, and a long read would make every other PC's save wait.
//
// Only a window of pages stays in memory; a page scrolled out of it is read
// again when it is shown again. Every read tells the file's change counter:
// when another PC changed the data after the rows were counted, the rows are
// counted and read again, so a page never shows rows of two moments.
//
// A statement that works out all its rows before its first (a grouping, a
// sort, a merge), and any statement read whole (an export), is worked out once
// into a work table in short steps; every later page and the footer's sums
// then come from that table. A statement over such a statement (a search or
// a sort of its rows) is read from the table, not worked out again.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariantList>
#include <QVector>
#include <functional>

class StepProgress;

class SqlPageModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    ~SqlPageModel() override;

    // Runs `sql` with bound `params` on the connection (the main database when
    // empty), counts its rows and reads its first page. False, with no rows and
    // no columns, when the statement fails or the user stopped it (*error says why).
    bool setQuery(const QString& sql, const QVariantList& params, const QString& connection = {},
                  QString* error = nullptr);
    void clear();
    // The next statement is worked out from the file again, even when it
    // reads the rows worked out for this one (a list read again after a change).
    void forgetWorkedOutRows() { m_afresh = true; }
    // Makes every row readable in one pass (an export, a search in memory): a
    // long statement is copied into the work table in short steps, of one moment.
    void fetchAll();
    // Every row of `sql` (no parameters), read as a grid reads a long list: in
    // short reads of one moment, never holding the file while the caller
    // works through them. False, with *error, when the statement fails.
    static bool rowsOf(const QString& sql, QList<QVariantList>* rows, QString* error);

    // The fields of the statement with their types.
    const QSqlRecord& record() const { return m_record; }
    // Fields that hold text (or whose type the engine does not say).
    QStringList textFields() const;

    // The number of all rows of the statement and the sums of `fields` in
    // ten-thousandths, of the moment the rows were read; false when the
    // statement fails or the user stopped it.
    bool totals(const QStringList& fields, int* count, QList<qint64>* sums) const;
    // Whether the last figures could not be read at one moment because other
    // PCs kept changing the data meanwhile.
    bool changedWhileRead() const { return m_changedWhileRead; }
    // Rows held in memory now, and whether the rows come from a work table.
    int rowsKept() const;
    bool keepsRowsInTable() const { return !m_table.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows of one read.
    static constexpr int FirstPage = 256;
    // Pages kept in memory.
    static constexpr int KeptPages = 64;
    // How long one read may hold the database file, in ms (tests shorten it).
    static void setStepMs(int ms);
    static int stepMs();

  signals:
    // The rows were counted and read again (another PC changed them): the
    // footer's figures must be read again too.
    void readAgain();

  private:
    using Rows = QVector<QVector<QVariant>>;
    QSqlDatabase db() const;
    // The rows of page `page`, read by position or from the work table; the
    // fields of the statement into an empty `record`.
    bool readPage(int page, Rows* rows, QString* error, QSqlRecord* record = nullptr) const;
    Rows pageRows(int page, QSqlRecord* record) const; // throws DbError
    // Reads page `page` into the window.
    const Rows* page(int page) const;
    void keep(int page, Rows rows) const;
    // Runs `chunk(offset, rows)`, which reads rows from `offset` on and
    // returns how many it got, over the whole statement in short reads of one
    // moment; `restart` forgets a run spoilt by another PC's change. False
    // when a read failed or the user stopped (*error says which).
    bool inSteps(const QSqlDatabase& on, StepProgress& progress, qint64 total,
                 const std::function<int(int offset, int rows)>& chunk, const std::function<void()>& restart,
                 qint64* counter, QString* error) const;
    // Works the statement out into the work table (*rows of it); false when
    // it fails or the user stopped it.
    bool keepAllRows(int* rows, QString* error);
    bool workOutFromCopies(const QString& table, int* rows, QString* error);
    // The connection of the work table.
    QSqlDatabase tableDb() const;
    void dropTable();
    // Makes the rows worked out for the statement the base of `*sql` when
    // `*sql` reads them: `*sql`, `*params` and `*connection` then read the table.
    void keepAsBase(QString* sql, QVariantList* params, QString* connection);
    void dropBase();
    void reset();
    // Counts the rows again after another PC's change, and reads the pages again.
    void countAgain();
    // Makes the view's length `rows`.
    void resize(int rows);

    QString m_sql;
    QVariantList m_params;
    QString m_connection;
    QString m_connectionName; // resolved, for dropping the work table
    QSqlRecord m_record;
    QString m_table;                   // the work table, empty while read from the statement
    QString m_reader;                  // the grid's own connection holding it, when worked out there
    // Rows worked out earlier that the statement reads: the statement they
    // are of, with its values, the table and the connection that holds it.
    struct Base {
        QString sql, table, connection;
        QVariantList params;
        QStringList fields; // the table's columns named as the statement's
        bool ownConnection = false;
    } m_base;
    bool m_afresh = false; // forgetWorkedOutRows() asked for it
    int m_total = 0;                   // all rows of the statement
    qint64 m_counter = -1;             // the file's change counter when they were counted
    mutable bool m_countAgain = false; // asked for, not done yet
    bool m_busy = false;               // working out the rows in steps
    mutable bool m_summing = false;    // reading the totals in steps
    mutable bool m_changedWhileRead = false;
    mutable QHash<int, Rows> m_pages;
    mutable QList<int> m_recent; // page numbers, the last read last
};
