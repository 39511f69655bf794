#pragma once
// The rows of a SQL statement for a view, read a page at a time. The rows of
// the statement are counted first, so the view has its full length at once
// and a drag of the scroll bar goes anywhere; each page is then read straight
// from the statement by its position, a short read finished before returning.
//
// The model is the glue of a few pieces, each of its own file:
// - PageCache (core/data/pagecache.h): the window of pages kept in memory;
// - SteppedRead (core/data/steppedread.h): reads held to a short time, and
//   longer reads done in short steps of one moment;
// - ListTotals (core/data/listtotals.h): the footer's count and sums;
// - WorkTable (core/data/worktable.h): rows worked out once into a table.
// Every read tells the file's change counter: when the data changed after the
// rows were counted, the rows are counted and read again, so a page never
// shows rows of two moments.
//
// A statement that works out all its rows before its first (a grouping, a
// sort, a merge), and any statement read whole (an export), is worked out once
// into a work table; every later page and the footer's sums then come from
// that table. A statement over such a statement (a search or a sort of its
// rows) is read from the table, not worked out again.

#include "core/data/groupedsums.h"
#include "core/data/listshape.h"
#include "core/data/pagecache.h"
#include "core/data/worktable.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariantList>
#include <optional>

class SqlPageModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    ~SqlPageModel() override;

    // Runs `sql` with bound `params` on the connection (the main database when
    // empty), counts its rows and reads its first page. False, with no rows and
    // no columns, when the statement fails or the user stopped it (*error says
    // why). `grouped`: `sql` is that grouping, worked out by its partial sums
    // when it takes longer than a read may. `shape`: what the statement is,
    // as its list built it (a merge is read half by half).
    bool setQuery(const QString& sql, const QVariantList& params, const QString& connection = {},
                  QString* error = nullptr, const GroupedQuery* grouped = nullptr,
                  const ListShape& shape = {});
    void clear();
    // The next statement is worked out from the file again, even when it
    // reads the rows worked out for this one (a list read again after a change).
    void forgetWorkedOutRows() { m_afresh = true; }
    // Makes every row readable, of one moment (an export, a printout, the
    // filter row): held in memory when they are read in one short read, else
    // worked out into a work table from copies of the tables made in short
    // steps; read again when the data changed since. The rows of a grouping or a sort worked out whole keep
    // the moment they were worked out at. False when they could not be read
    // (or the user stopped): the reason in *error, else shown.
    bool fetchAll(QString* error = nullptr);
    // Said when every row is asked for while the rows are being read.
    static inline const QString Busy = "正在读取数据，请稍候再试。";
    // Every row of `sql` (no parameters), read as a grid reads a long list: in
    // short reads of one moment, never holding the file while the caller
    // works through them. False, with *error, when the statement fails.
    static bool rowsOf(const QString& sql, QList<QVariantList>* rows, QString* error);

    // The fields of the statement with their types.
    const QSqlRecord& record() const { return m_record; }
    // Fields that hold text (or whose type the engine does not say).
    QStringList textFields() const;

    // The number of all rows of the statement and the sums of `fields` in
    // ten-thousandths, each row's value taken at the places its field shows
    // (`decimals`, one per field; -1: four), of the moment the rows were
    // read; false when the statement fails or the user stopped it.
    bool totals(const QStringList& fields, const QList<int>& decimals, int* count, QList<qint64>* sums) const;
    // Whether the last figures could not be read at one moment because other
    // PCs kept changing the data meanwhile.
    bool changedWhileRead() const { return m_changedWhileRead; }
    // Rows held in memory now, and whether the rows come from a work table.
    int rowsKept() const { return m_pages.rowsKept(); }
    bool keepsRowsInTable() const { return !m_table.isEmpty(); }
    // Whether it is reading its rows or their figures now (a long read lets
    // the windows answer meanwhile): its figures are of no moment yet.
    bool isReading() const { return m_busy || m_summing; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows of one read.
    static constexpr int FirstPage = PageCache::PageRows;

  signals:
    // The rows were counted and read again (another PC changed them): the
    // footer's figures must be read again too.
    void readAgain();

  private:
    using Rows = PageCache::Rows;
    QSqlDatabase db() const;
    QString countSql() const; // counts the rows of the statement
    QVariantList countParams() const;
    // Page `page` of a merge, read after the last keys of the page before it
    // (found from the nearest page read before when not known); throws DbError.
    Rows mergedPage(int page, QSqlRecord* record) const;
    void takeMerged(QList<QVariantList>* after, int rows, Rows* keep, QSqlRecord* record) const;
    void passTo(int page) const;
    // The rows of page `page`, read by position or from the work table; the
    // fields of the statement into an empty `record`.
    bool readPage(int page, Rows* rows, QString* error, QSqlRecord* record = nullptr) const;
    Rows pageRows(int page, QSqlRecord* record) const; // throws DbError
    // Works the statement out into the work table (*rows of it); false when
    // it fails or the user stopped it.
    bool keepAllRows(WorkTable::Steps steps, int columns, int* rows, QString* error);
    // Reads every row in one short read of one moment into the pages kept;
    // false when they take longer or are more than the pages kept hold.
    bool readWhole();
    void emitReadAgain();
    // Whether the file changed since the rows were read.
    bool fileChanged() const;
    // The first page of a sort of a long list, read in steps (SortedPage);
    // false when a read failed or the user stopped it.
    bool readSortedFirstPage(QSqlRecord* record, Rows* rows, int* total, QString* error);
    // Works out the rest of a sort of which the first page alone was read;
    // false when that failed or the user stopped (the reason in *error, else shown).
    bool workOutRest(QString* error = nullptr);
    // Makes the rows worked out for the statement the base of `*sql` when
    // `*sql` reads them: `*sql`, `*params` and `*connection` then read the table.
    void keepAsBase(QString* sql, QVariantList* params, QString* connection);
    void dropBase();
    void reset();
    // Asks for the rows to be counted again once the events at hand are done.
    void countAgainLater() const;
    // Counts the rows again after another PC's change, and reads the pages again.
    void countAgain();
    // Makes the view's length `rows`.
    void resize(int rows);

    QString m_sql;
    QVariantList m_params;
    QString m_connection;
    std::optional<GroupedQuery> m_grouped; // the statement is this grouping
    ListShape m_shape;
    // A merge: the keys of the last row taken from each half (empty: none
    // yet) by the end of a page, of the moment the rows were counted at.
    mutable QMap<int, QList<QVariantList>> m_after;
    QSqlRecord m_record;
    WorkTable m_table; // the rows worked out, empty while read from the statement
    // Rows worked out earlier that the statement reads: the statement they
    // are of, with its values, the table and the connection that holds it.
    struct Base {
        QString sql;
        QVariantList params;
        QString connection; // as setQuery names it
        QStringList fields; // the table's columns named as the statement's
        WorkTable table;
    } m_base;
    bool m_afresh = false;             // forgetWorkedOutRows() asked for it
    int m_total = 0;                   // all rows of the statement
    qint64 m_counter = -1;             // the file's change counter when they were counted
    mutable bool m_countAgain = false; // asked for, not done yet
    mutable bool m_whole = false;      // every row held in the pages, of one moment
    bool m_copied = false;             // every row of a list copied into the work table, of one moment
    bool m_firstPageOnly = false;      // a sort of which the first page alone was read, in steps
    mutable bool m_restAsked = false;  // its rest asked for by a view
    bool m_busy = false;               // working out the rows in steps
    mutable bool m_summing = false;    // reading the totals in steps
    mutable bool m_changedWhileRead = false;
    mutable PageCache m_pages;
};
