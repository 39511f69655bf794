#pragma once
// The list filter behind the quick search: a proxy over a list's model that
// keeps the rows in which any text column contains the search text.

#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariantList>

class QuickFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The columns searched; by default every text column of a SQL model
    // (every column of any other model).
    void setTextColumns(const QList<int>& columns) { m_columns = columns; }
    QList<int> textColumns() const;

    // Empty switches the filter off.
    virtual void setSearchText(const QString& text);
    QString searchText() const { return m_text; }
    bool isFiltering() const { return !m_text.isEmpty(); }
    // True when the source model does the search itself (a grid asking the
    // database), so that its rows need not all be read first.
    virtual bool searchesSource() const { return false; }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    void storeSearchText(const QString& text) { m_text = text; }

  private:
    QString m_text;
    QList<int> m_columns;
    mutable QList<int> m_effective;
};

// The quick search of the lists: keeps the rows holding the trimmed text,
// every row searched, not only those fetched so far; an empty text, or one
// found nowhere, shows all rows again.
void ApplyQuickFilter(QuickFilterModel* model, const QString& text);

// The quick search done by the database, for lists too long to search in
// memory: the rows of `sql` in which any of `columns` contains `text` (as the
// engine's LIKE compares; % and _ are only text), in the order of `sql`.
struct QuickSearch {
    QString sql;
    QVariantList params;
};
QuickSearch QuickSearchSql(const QString& sql, const QVariantList& params, const QStringList& columns,
                           const QString& text);
