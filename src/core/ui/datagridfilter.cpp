/*
 * Keeps the per-column filters: the texts live in m_columnFilters by lower-case field.
 * setColumnFilter mirrors each text into the filter row's edit, and applyColumnFilters hands the
 * proxy (source column, text) pairs.
 */
#include "core/ui/datagridfilterrow.h"

#include "core/ui/datagridproxy.h"
#include "core/ui/datagridvalues.h"

#include <QMenu>
#include <algorithm>

using namespace DataGridValues;

// --- filter row -----------------------------------------------------------

void DataGrid::addFilterItems(QMenu* menu, const char* showName, const char* hideName) {
    QAction* show = menu->addAction("显示过滤");
    // The object names come from the caller, so a window can find these two actions under names of
    // its own.
    show->setObjectName(showName);
    QAction* hide = menu->addAction("取消过滤");
    hide->setObjectName(hideName);
    connect(show, &QAction::triggered, this, &DataGrid::showFilterRow);
    connect(hide, &QAction::triggered, this, &DataGrid::hideFilterRow);
}

void DataGrid::showFilterRow() {
    m_filterRow->on = true;
    m_filterRow->rebuild();
    updateGeometries();
    // place runs again after updateGeometries, because the section positions it reads may have
    // changed.
    m_filterRow->place();
}

void DataGrid::hideFilterRow() {
    m_filterRow->on = false;
    // The edits are cleared with their signals blocked, so the filters are dropped once below, not
    // once per edit.
    m_filterRow->clearTexts();
    m_columnFilters.clear();
    applyColumnFilters();
    updateGeometries();
}

bool DataGrid::isFilterRowShown() const {
    return m_filterRow->on;
}

QLineEdit* DataGrid::filterEdit(const QString& field) const {
    return m_filterRow->edit(field);
}

void DataGrid::setColumnFilter(const QString& field, const QString& text) {
    // Whitespace-only text removes the condition; any other text is kept as typed.
    if (text.trimmed().isEmpty())
        m_columnFilters.remove(key(field));
    else
        m_columnFilters.insert(key(field), text);
    // When called from code, the edit is brought in line with the text; the blocker stops its
    // textChanged from calling back in.
    if (QLineEdit* e = filterEdit(field); e && e->text() != text) {
        const QSignalBlocker block(e);
        e->setText(text);
    }
    applyColumnFilters();
}

// The conditions hold for every row, so a statement is read to its end first.
void DataGrid::applyColumnFilters() {
    QList<QPair<int, QString>> filters;
    for (auto it = m_columnFilters.cbegin(); it != m_columnFilters.cend(); ++it) {
        // Fields the current model lacks are skipped.
        const int c = sourceColumn(it.key());
        if (c >= 0) filters.append({c, it.value()});
    }
    // Sorting by column gives the proxy the same list whatever the hash order.
    std::sort(filters.begin(), filters.end());
    if (!filters.isEmpty()) fetchAll();
    m_proxy->setColumnFilters(filters);
}
