#pragma once
// The rows of a SQL statement for a view, read a page at a time. Every read
// runs the statement with LIMIT/OFFSET and finishes it before returning, so
// no statement stays open between the user's actions: an open list never
// holds the read lock that would keep another PC from saving.

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QVariantList>
#include <QVector>

class SqlPageModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Runs `sql` with bound `params` on the connection (the main database when
    // empty) and reads its first page. False, with no rows and no columns,
    // when the statement fails (*error says why).
    bool setQuery(const QString& sql, const QVariantList& params, const QString& connection = {},
                  QString* error = nullptr);
    void clear();
    // Reads every row not read yet, in one statement.
    void fetchAll();

    // The fields of the statement with their types.
    const QSqlRecord& record() const { return m_record; }
    // Fields that hold text (or whose type the engine does not say).
    QStringList textFields() const;
    // The text fields of a statement, from its first row.
    static QStringList textFieldsOf(const QString& sql, const QVariantList& params,
                                    const QString& connection = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Rows of the first read; later reads grow up to MaxPage.
    static constexpr int FirstPage = 256;
    static constexpr int MaxPage = 8192;

  private:
    // Appends up to `limit` rows (all when negative); false when the statement fails.
    bool read(int limit, QString* error);
    void readMore(int limit);

    QString m_sql;
    QVariantList m_params;
    QString m_connection;
    QSqlRecord m_record;
    QVector<QVector<QVariant>> m_rows;
    bool m_more = false;
};
