#include "core/ui/datagrid.h"

#include "core/data/dm.h"
#include "core/data/inifile.h"
#include "core/ui/datagridfilterrow.h"
#include "core/ui/datagridfooter.h"
#include "core/ui/datagridproxy.h"
#include "core/ui/datagridvalues.h"
#include "core/ui/prompt.h"
#include "core/ui/sqlpagemodel.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

using namespace DataGridValues;

namespace {
// Layout keys of the grid itself; field names never start with '@'.
const char* SortKey = "@sort";
const char* RowHeightKey = "@rowheight";
} // namespace

// --- layout ---------------------------------------------------------------
// One key per field: "visual position,width,visible"; "@sort": "field,A|D";
// "@rowheight": the height of the rows.

void DataGrid::applyDefaultLayout() {
    m_layoutSaved = false;
    applyColumns();
    m_sizedByHand.clear();
    // Measured on the rows shown: a grid not shown yet (a window being made)
    // is measured when it shows, at its size and with its rows.
    autoSizeColumns();
}

// The width a column needs for `contents` (its widest cell), its title and its
// footer, never wider than half the window.
int DataGrid::columnWidthFor(int viewColumn, int contents) const {
    const int widest = qMax(60, window()->width() / 2);
    const QString footer = m_footers.isEmpty() ? QString() : footerText(fieldAt(viewColumn));
    // The footer draws its text 2 pixels in from each border and centred.
    const int footerWidth = footer.isEmpty() ? 0 : m_footer->fontMetrics().horizontalAdvance(footer) + 8;
    return qMin(widest, std::max({contents, horizontalHeader()->sectionSizeHint(viewColumn), footerWidth}));
}

void DataGrid::sizeColumnsToContents(bool all) {
    if (!m_source) return;
    {
        const QScopedValueRollback guard(m_sizing, true);
        QHeaderView* h = horizontalHeader();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c)) continue;
            if (!all && m_sizedByHand.contains(key(fieldAt(c)))) continue;
            h->resizeSection(c, columnWidthFor(c, sizeHintForColumn(c)));
        }
        if (all) m_sizedByHand.clear();
    }
    fillWidth();
}

// A window's own lines (a document's) spread over the grid's width: the room
// the columns leave is shared among those not sized by hand, in proportion
// to their widths; columns wider than the grid take the room from the widest
// (a long name is cut short rather than a figure pushed out of sight). Lists
// of statements keep their columns as wide as needed.
void DataGrid::fillWidth() {
    if (m_layoutSaved || !m_source || m_source == m_sqlModel || !isVisible()) return;
    QHeaderView* h = horizontalHeader();
    QList<int> shared;
    int total = 0, sharedWidth = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c)) continue;
        total += h->sectionSize(c);
        if (m_sizedByHand.contains(key(fieldAt(c)))) continue;
        shared << c;
        sharedWidth += h->sectionSize(c);
    }
    int spare = viewport()->width() - total;
    if (shared.isEmpty() || sharedWidth <= 0) return;
    const QScopedValueRollback guard(m_sizing, true);
    if (spare < 0) {
        const int widest = *std::max_element(shared.begin(), shared.end(), [h](int a, int b) {
            return h->sectionSize(a) < h->sectionSize(b);
        });
        const int least = qMax(100, h->sectionSizeHint(widest));
        if (h->sectionSize(widest) > least)
            h->resizeSection(widest, qMax(least, h->sectionSize(widest) + spare));
        return;
    }
    if (spare == 0) return;
    const int room = spare;
    for (int i = 0; i < shared.size(); ++i) {
        const int c = shared[i];
        const int extra =
            i == shared.size() - 1 ? spare : int(qint64(room) * h->sectionSize(c) / sharedWidth);
        spare -= extra;
        h->resizeSection(c, h->sectionSize(c) + extra);
    }
}

void DataGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    // Narrowed or widened with its window: the lines fit the new width again.
    if (e->size().width() != e->oldSize().width() && !m_layoutSaved && m_source && m_source != m_sqlModel &&
        isVisible() && !m_sizePending)
        sizeColumnsToContents(false);
}

// Lines added to or changed in a window's own model widen the columns their
// values (or the footer's sums) no longer fit; nothing narrows under the user.
void DataGrid::widenColumnsFor(int firstSourceRow, int lastSourceRow) {
    if (m_layoutSaved || !m_source) return;
    if (!isVisible()) {
        m_sizePending = true;
        return;
    }
    const QScopedValueRollback guard(m_sizing, true);
    QHeaderView* h = horizontalHeader();
    // A bulk fill is measured on its first rows, as sizeHintForColumn measures a page.
    const int last = qMin(lastSourceRow, firstSourceRow + 199);
    const int gridLine = showGrid() ? 1 : 0;
    bool widened = false;
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || m_sizedByHand.contains(key(fieldAt(c)))) continue;
        int contents = 0;
        for (int r = firstSourceRow; r <= last; ++r) {
            const QModelIndex i = m_proxy->mapFromSource(m_source->index(r, c));
            if (i.isValid()) contents = qMax(contents, sizeHintForIndex(i).width() + gridLine);
        }
        const int needed = columnWidthFor(c, contents);
        if (needed > h->sectionSize(c)) {
            h->resizeSection(c, needed);
            widened = true;
        }
    }
    // Room given out before no longer fits: the columns are measured again.
    if (widened && h->length() > viewport()->width()) sizeColumnsToContents(false);
}

// A grid not shown yet sizes its columns when it is shown, once.
void DataGrid::autoSizeColumns() {
    if (m_layoutSaved) return;
    if (!isVisible()) {
        m_sizePending = true;
        return;
    }
    m_sizePending = false;
    sizeColumnsToContents(false);
}

// Sized once the window is shown at its size: the window is shown after its
// grids, and sizes itself when it is.
void DataGrid::showEvent(QShowEvent* e) {
    QTableView::showEvent(e);
    if (m_sizePending)
        QTimer::singleShot(0, this, [this] {
            if (m_sizePending) autoSizeColumns();
        });
}

DataGrid::LayoutState DataGrid::captureLayout() const {
    LayoutState st;
    const QHeaderView* h = horizontalHeader();
    for (const QString& f : fields()) {
        const int c = sourceColumn(f);
        st.cols.append({f, h->sectionSize(c), !h->isSectionHidden(c)});
    }
    st.sortField = m_sortField;
    st.sortOrder = m_sortOrder;
    return st;
}

// Columns the state does not name keep their place after the named ones.
void DataGrid::applyLayout(const LayoutState& st) {
    const QScopedValueRollback guard(m_sizing, true);
    QHeaderView* h = horizontalHeader();
    int target = 0;
    for (const ColState& col : st.cols) {
        const int c = sourceColumn(col.field);
        if (c < 0 || (!m_columns.isEmpty() && !m_columns.contains(col.field, Qt::CaseInsensitive))) continue;
        if (col.width > 0) h->resizeSection(c, col.width);
        h->setSectionHidden(c, !col.visible);
        h->moveSection(h->visualIndex(c), target++);
    }
    m_footer->update();
}

void DataGrid::restoreLayout(const IniFile& ini, const QString& section) {
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    if (!m_source) return;
    if (!ini.exists() || !ini.sectionExists(section)) {
        applyDefaultLayout();
        return;
    }
    m_layoutSaved = true;
    m_sizePending = false;
    applyColumns();
    struct Saved {
        ColState col;
        int pos;
    };
    QList<Saved> saved;
    for (const QString& f : fields()) {
        const QStringList parts = ini.readString(section, f).split(',');
        if (parts.size() < 3) continue;
        saved.append({{f, parts[1].toInt(), parts[2].trimmed() == "1"}, parts[0].toInt()});
    }
    std::stable_sort(saved.begin(), saved.end(),
                     [](const Saved& a, const Saved& b) { return a.pos < b.pos; });
    LayoutState st;
    for (const Saved& s : saved)
        st.cols.append(s.col);
    applyLayout(st);
    m_filterRow->place();
    const int rowHeight = ini.readInteger(section, RowHeightKey, 0);
    if (rowHeight > 0) {
        verticalHeader()->setDefaultSectionSize(rowHeight);
        updateGeometries();
    }

    const QStringList sort = ini.readString(section, SortKey).split(',');
    if (sort.size() == 2 && sourceColumn(sort[0]) >= 0) {
        const Qt::SortOrder o = sort[1] == "D" ? Qt::DescendingOrder : Qt::AscendingOrder;
        if (sort[0].compare(m_sortField, Qt::CaseInsensitive) != 0 || o != m_sortOrder)
            sortByField(sort[0], o);
    }
}

bool DataGrid::saveLayout(IniFile& ini, const QString& section) const {
    QDir().mkpath(QFileInfo(ini.path()).absolutePath());
    if (!ini.eraseSection(section)) return false;
    const LayoutState st = captureLayout();
    for (int i = 0; i < st.cols.size(); ++i) {
        const ColState& c = st.cols[i];
        if (!ini.writeString(section, c.field,
                             QString("%1,%2,%3").arg(i).arg(c.width).arg(c.visible ? 1 : 0)))
            return false;
    }
    if (!ini.writeInteger(section, RowHeightKey, verticalHeader()->defaultSectionSize())) return false;
    // The sort key is always written, so that even an empty grid leaves its section.
    const QString sort = st.sortField.isEmpty()
                             ? QString()
                             : st.sortField + (st.sortOrder == Qt::AscendingOrder ? ",A" : ",D");
    return ini.writeString(section, SortKey, sort);
}

void GridLayout::restore(DataGrid* grid, const QString& section) {
    if (grid && dm) grid->restoreLayout(dm->LayoutIni, section);
}

void GridLayout::save(DataGrid* grid, const QString& section) {
    if (grid && dm && grid->saveLayout(dm->LayoutIni, section))
        Prompt::message("列状态保存成功!");
    else
        Prompt::message("列状态保存失败!");
}

namespace {
class HideColumnPane : public QObject {
  public:
    HideColumnPane(QWidget* pane, DataGrid* grid) : QObject(pane), m_grid(grid) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonDblClick || !m_grid) return false;
        m_grid->hideSelectedColumn();
        return true;
    }

  private:
    QPointer<DataGrid> m_grid;
};
} // namespace

void GridLayout::hideColumnOnDoubleClick(QWidget* pane, DataGrid* grid) {
    pane->installEventFilter(new HideColumnPane(pane, grid));
}
