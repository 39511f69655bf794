#pragma once
// The rows of a SQL statement for a view, read a page at a time. Every read
// runs a statement and finishes it before returning, so no statement stays
// open between the user's actions: an open list never holds the read lock
// that would keep another PC from saving.
//
// Only a window of pages stays in memory; a page scrolled out of it is read
// again when it is shown again. A statement that works out all its rows
// before its first (a grouping, a sort, a merge) is run once into a work table
// of the connection, and so is any statement read beyond its first pages:
// every later page is then read from that table by row number, so reading to
// the end neither keeps every row nor runs the statement again for each page.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariantList>
#include <QVector>

class SqlPageModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    ~SqlPageModel() override;

    // Runs `sql` with bound `params` on the connection (the main database when
    // empty) and reads its first page. False, with no rows and no columns,
    // when the statement fails (*error says why).
    bool setQuery(const QString& sql, const QVariantList& params, const QString& connection = {},
                  QString* error = nullptr);
    void clear();
    // Makes every row of the statement a row of the model (read as shown).
    void fetchAll();

    // The fields of the statement with their types.
    const QSqlRecord& record() const { return m_record; }
    // Fields that hold text (or whose type the engine does not say).
    QStringList textFields() const;
    // The text fields of a statement, from its first row.
    static QStringList textFieldsOf(const QString& sql, const QVariantList& params,
                                    const QString& connection = {});

    // The number of all rows of the statement, read or not, and the sums of
    // `fields` in ten-thousandths; false when the statement fails.
    bool totals(const QStringList& fields, int* count, QList<qint64>* sums) const;
    // Rows held in memory now, and whether the statement was run into a work table.
    int rowsKept() const;
    bool keepsRowsInTable() const { return !m_table.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Rows of one read, and of the first.
    static constexpr int FirstPage = 256;
    // Pages kept in memory.
    static constexpr int KeptPages = 64;
    // Rows a statement is read by position before it goes into a work table.
    static constexpr int DirectRows = 4096;
    // Rows shown more at most by one fetch (read as they are shown).
    static constexpr int MaxPage = 8192;

  private:
    using Rows = QVector<QVector<QVariant>>;
    QSqlDatabase db() const;
    // The rows of page `page`, read by position or from the work table; the
    // fields of the statement into an empty `record`.
    bool readPage(int page, Rows* rows, QString* error, QSqlRecord* record = nullptr) const;
    // Reads page `page` into the window.
    const Rows* page(int page) const;
    void keep(int page, Rows rows) const;
    // Runs the statement into the work table; false when it fails.
    bool keepAllRows(QString* error);
    void dropTable();
    void reset();
    void showRows(int rows);

    QString m_sql;
    QVariantList m_params;
    QString m_connection;
    QString m_connectionName; // resolved, for dropping the work table
    QSqlRecord m_record;
    QString m_table; // the work table, empty while read by position
    int m_shown = 0; // rows the view has
    int m_total = 0; // all rows of the statement, -1 while not known
    mutable QHash<int, Rows> m_pages;
    mutable QList<int> m_recent; // page numbers, the last read last
};
