#pragma once
// A part of the data grid, included only by the grid's own files.

#include "core/data/db.h"
#include "core/ui/datagrid.h"
#include "core/ui/datagridvalues.h"
#include "core/ui/quickfilter.h"

// The proxy between model and view: the quick search (in memory for a
// window's own model; over a statement the grid has the database search), the
// filter row, the sorting of models that are not SQL, captions and display texts.
class DataGridProxy : public QuickFilterModel {
  public:
    explicit DataGridProxy(DataGrid* grid) : QuickFilterModel(grid), m_grid(grid) {}

    bool searchesSource() const override { return m_grid->searchesSql(); }

    void setSearchText(const QString& text) override {
        if (!searchesSource()) {
            QuickFilterModel::setSearchText(text);
            return;
        }
        if (text == searchText()) return;
        storeSearchText(text);
        m_grid->runQuery(nullptr);
    }
    void keepSearchText(const QString& text) { storeSearchText(text); }

    // The filter row's conditions: source column and text.
    void setColumnFilters(const QList<QPair<int, QString>>& filters) {
        if (filters == m_columnFilters) return;
        m_columnFilters = filters;
        invalidateFilter();
    }
    // Rows are left out here rather than by the database.
    bool filtersInMemory() const {
        return (isFiltering() && !searchesSource()) || !m_columnFilters.isEmpty();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_grid->caption(m_grid->fieldAt(section));
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return QuickFilterModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            return m_grid->displayText(m_grid->fieldAt(index.column()),
                                       QuickFilterModel::data(index, Qt::EditRole));
        }
        if (role == Qt::TextAlignmentRole) {
            const QVariant v = QuickFilterModel::data(index, Qt::EditRole);
            if (Db::isNumber(v)) return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QuickFilterModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (m_grid->isEditable()) return QuickFilterModel::flags(index);
        return QuickFilterModel::flags(index) & ~Qt::ItemIsEditable;
    }

  protected:
    // Each condition of the filter row compares with the text the cell shows.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
        if (!QuickFilterModel::filterAcceptsRow(sourceRow, sourceParent)) return false;
        const QAbstractItemModel* m = sourceModel();
        for (const auto& [column, text] : m_columnFilters) {
            const QVariant v = m->data(m->index(sourceRow, column, sourceParent), Qt::EditRole);
            if (!m_grid->displayText(m_grid->fieldAt(column), v).contains(text, Qt::CaseInsensitive))
                return false;
        }
        return true;
    }

  private:
    DataGrid* m_grid;
    QList<QPair<int, QString>> m_columnFilters;
};
