/*
 * Shows rows in a table through a DataGridProxy, over either a window's own model or a
 * SqlPageModel that the grid creates from a statement. setQuery and setGroupedQuery store the
 * statement and run runQuery. runQuery turns the quick search into SQL, lets the database sort,
 * reads the rows and attaches the SQL model. setSourceModel switches to an outside model and
 * deletes the SQL one. m_columns lists the shown fields in order and hides the others; captions,
 * decimals and masks are kept per key(field). The footer and the filter row follow the header's
 * geometry, and model changes mark the footer stale.
 */
#include "core/ui/datagrid.h"

#include "core/data/dm.h"
#include "core/data/groupedsums.h"
#include "core/data/listorder.h"
#include "core/ui/datagridfilterrow.h"
#include "core/ui/datagridfooter.h"
#include "core/ui/datagridproxy.h"
#include "core/ui/datagridvalues.h"
#include "core/ui/sqlpagemodel.h"

#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSqlRecord>

using namespace DataGridValues;

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setObjectName("DBGridEh1");
    m_proxy = new DataGridProxy(this);
    // Sorting by EditRole compares raw values, so numbers sort as numbers rather than as display
    // text.
    m_proxy->setSortRole(Qt::EditRole);
    setModel(m_proxy);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The indicator stays hidden until a sort; sortByField shows it.
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);

    m_footer = new DataGridFooter(this);
    m_footer->setObjectName("DataGridFooter");
    m_footer->hide();
    m_filterRow = new DataGridFilterRow(this);
    // Any resize, move, header geometry change or horizontal scroll repaints the footer and
    // re-places the filter row, keeping both aligned with the columns.
    auto repaintFooter = [this] {
        m_footer->update();
        m_filterRow->place();
    };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, repaintFooter);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    // runQuery sets m_sizing for the whole statement read, so widths set during that read are not
    // recorded as set by hand.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int oldSize, int newSize) {
        // Hiding and showing a column resize it to and from 0; only a width given
        // from outside the grid (the user dragging a border) is kept.
        if (!m_sizing && oldSize > 0 && newSize > 0) m_sizedByHand.insert(key(fieldAt(c)));
    });

    // The footer goes stale when the rows the search keeps change; rows merely
    // fetched from a SQL statement change nothing (its footer comes from SQL).
    auto proxyChanged = [this] {
        // Skips only when the shown SQL rows are filtered by nothing in memory and
        // m_footerFiltered is false. In every other case the footer is marked stale.
        if (searchesSql() && !m_proxy->filtersInMemory() && !m_footerFiltered) return;
        invalidateFooter();
    };
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, proxyChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, proxyChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, proxyChanged);
    // A reset always marks the footer stale, whatever the source.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::invalidateFooter);
}

DataGrid::~DataGrid() {
    // Closing a grid shown on its own hides its header while the base classes
    // are torn down; the header and the rows still signal then, and nothing of
    // this grid may answer.
    horizontalHeader()->disconnect(this);
    horizontalScrollBar()->disconnect(this);
    m_proxy->disconnect(this);
}

QuickFilterModel* DataGrid::filterModel() const {
    return m_proxy;
}

void DataGrid::setPopupMenu(QMenu* menu) {
    m_popup = menu;
    setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // Drops the earlier handler first, so calling this again does not pop the menu up twice.
    disconnect(this, &QWidget::customContextMenuRequested, this, nullptr);
    if (menu)
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            // m_popup is read at request time, so the menu in force when the user clicks is the
            // one shown.
            if (m_popup) m_popup->popup(viewport()->mapToGlobal(p));
        });
}

// --- data -----------------------------------------------------------------

void DataGrid::attach(QAbstractItemModel* source) {
    // Removes every connection of the old source to this grid, lambdas included, before the new
    // one takes over.
    if (m_source && m_source != source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_proxy->setSourceModel(source);
    // The SQL model is excluded because runQuery sizes its columns and marks its footer itself.
    if (source && source != m_sqlModel) {
        // A window's own model: any change can move the footer; its first rows
        // and every reset size the columns unless a saved layout is in force,
        // and later lines widen what they no longer fit (footer sums included,
        // so the footer is marked stale first).
        connect(source, &QAbstractItemModel::dataChanged, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
        connect(source, &QAbstractItemModel::rowsInserted, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
        connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    // The inserted rows are the first ones when they are all the rows there are.
                    // For example, rows 0–4 into an empty model give 5 == 4 − 0 + 1 and size every
                    // column, while a later row 5 only widens columns.
                    if (m_source && m_source->rowCount() == last - first + 1)
                        autoSizeColumns();
                    else
                        widenColumnsFor(first, last);
                });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { autoSizeColumns(); });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    widenColumnsFor(from.row(), to.row());
                });
    }
    // Columns are applied before the filter row is rebuilt, so the filters are reapplied to the
    // new columns before the footer is marked stale.
    applyColumns();
    m_filterRow->rebuild();
    applyColumnFilters();
    invalidateFooter();
}

bool DataGrid::setQuery(const QString& sql, const QVariantList& params, QString* error,
                        const QString& connection, const ListShape& shape) {
    return setStatement(sql, params, error, connection, nullptr, shape);
}

bool DataGrid::setGroupedQuery(const GroupedQuery& grouping, QString* error) {
    return setStatement(grouping.sql(), grouping.params(), error, {}, &grouping,
                        {ListShape::Kind::Grouping, {}, {}});
}

bool DataGrid::setStatement(const QString& sql, const QVariantList& params, QString* error,
                            const QString& connection, const GroupedQuery* grouping, const ListShape& shape) {
    // Keeps its own copy of the grouping, so the caller's object need not live on.
    m_grouped = grouping ? std::make_shared<GroupedQuery>(*grouping) : nullptr;
    m_shape = shape;
    // The statement is later wrapped as a subquery and given an order, so trailing semicolons are
    // removed. For example, "select * from kc;;" becomes "select * from kc".
    m_sql = sql.trimmed();
    while (m_sql.endsWith(';'))
        m_sql.chop(1);
    m_params = params;
    m_connection = connection;
    // A new statement drops any earlier sort.
    m_sortField.clear();
    m_sortOrder = Qt::AscendingOrder;
    horizontalHeader()->setSortIndicatorShown(false);
    if (m_sqlModel) m_sqlModel->forgetWorkedOutRows();
    return runQuery(error, true);
}

// Columns sized to rows keep their widths: the rows read again are mostly
// the ones shown, and sizing every column to them again is a wait for nothing.
bool DataGrid::refresh() {
    if (!m_sqlModel) return false;
    m_sqlModel->forgetWorkedOutRows();
    // Returns false when no statement was ever set. Columns are sized only when the previous read
    // returned no rows.
    return runQuery(nullptr, m_sqlModel->rowCount() == 0);
}

bool DataGrid::searchesSql() const {
    // True only while the proxy sits on the grid's own SQL model.
    return m_sqlModel && m_source == m_sqlModel;
}

// Runs the statement with the search and the sort in force; a search that
// finds nothing is dropped, so that all rows show again.
bool DataGrid::runQuery(QString* error, bool sizeColumns) {
    QString text = m_proxy->searchText();
    const bool rerun = searchesSql();
    // The layout is captured only when the same SQL model is read again, and it is restored after
    // the read.
    const LayoutState kept = rerun ? captureLayout() : LayoutState{};
    if (!m_sqlModel) {
        // The SQL model and its connections are created once, on the first read.
        m_sqlModel = new SqlPageModel(this);
        connect(m_sqlModel, &SqlPageModel::readAgain, this, &DataGrid::invalidateFooter);
        // A list scrolled to its end stays there when other PCs add rows to it.
        connect(m_sqlModel, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
            // The list follows its end only when it can scroll and its scroll bar is at the bottom
            // before the insert.
            m_followEnd = verticalScrollBar()->maximum() > 0 &&
                          verticalScrollBar()->value() == verticalScrollBar()->maximum();
        });
        connect(m_sqlModel, &SqlPageModel::readAgain, this, [this] {
            if (m_followEnd) scrollToBottom();
            m_followEnd = false;
        });
    }
    bool ok = false;
    {
        // m_sizing is true until the block ends and rolls back on exit. Resizes from attach,
        // applyColumns and applyLayout are therefore not taken as set by hand.
        const QScopedValueRollback guard(m_sizing, true);
        // Runs at most twice: the second pass, after a search found nothing, runs with empty
        // search text.
        for (;;) {
            m_shownSql = m_sql;
            m_shownParams = m_params;
            if (!text.isEmpty()) {
                // The fields of the rows shown, when they are of this statement: a
                // grouping is not worked out again for them. Else the statement is
                // read first as any list is, and the search then reads its rows.
                const bool known =
                    rerun && m_readSql == m_sql && m_readParams == m_params && m_sqlModel->rowCount() > 0;
                if (!known &&
                    !m_sqlModel->setQuery(m_sql, m_params, m_connection, error, m_grouped.get(), m_shape)) {
                    // Clearing m_readSql forces a fresh read next time.
                    m_readSql.clear();
                    break;
                }
                const QStringList columns = m_sqlModel->textFields();
                const QuickSearch search = QuickSearchSql(m_sql, m_params, columns, text);
                m_shownSql = search.sql;
                m_shownParams = search.params;
                // With no text fields to search, the search becomes a statement with no rows. The
                // loop then drops the search text.
                if (columns.isEmpty()) m_shownSql = QString("select * from (%1) as t where 0 = 1").arg(m_sql);
            }
            // A sort keeps the statement's own order as its second key.
            QString sql = m_shownSql;
            // Quotes in the field name are removed before it is quoted. For example, field a"b
            // sorts as "ab" DESC.
            if (!m_sortField.isEmpty())
                sql = ListOrder::over(m_shownSql, {},
                                      QString("\"%1\" %2")
                                          .arg(QString(m_sortField).remove('"'),
                                               m_sortOrder == Qt::AscendingOrder ? "ASC" : "DESC"));
            // A search or a sort over the rows of halves reads them put together.
            ListShape over;
            // Merge and Union lists are searched or sorted as one Union over both halves.
            if (m_shape.kind == ListShape::Kind::Merge || m_shape.kind == ListShape::Kind::Union)
                over.kind = ListShape::Kind::Union;
            ok =
                m_sqlModel->setQuery(sql, m_shownParams, m_connection, error,
                                     sql == m_sql ? m_grouped.get() : nullptr, sql == m_sql ? m_shape : over);
            // Records the statement just read, for the known test on the next run.
            m_readSql = ok ? m_sql : QString();
            m_readParams = m_params;
            // A search that finds nothing is cleared and the loop runs again, so all rows show.
            if (ok && !text.isEmpty() && m_sqlModel->rowCount() == 0) {
                text.clear();
                continue;
            }
            break;
        }
        // The proxy keeps the search text that actually applied, which is empty when the search
        // was dropped.
        m_proxy->keepSearchText(text);
        // On the first read the SQL model is attached. Later reads reapply columns, layout and
        // filters to the model already attached.
        if (m_source != m_sqlModel) {
            attach(m_sqlModel);
        } else {
            applyColumns();
            if (rerun) applyLayout(kept);
            m_filterRow->rebuild();
            applyColumnFilters();
            invalidateFooter();
        }
    }
    // Sizing runs after the guard has ended.
    if (sizeColumns) autoSizeColumns();
    return ok;
}

void DataGrid::setEditable(bool editable) {
    m_editable = editable;
    // When editable, a double click, the edit key or any typed key starts editing, and single
    // cells are selected instead of whole rows.
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void DataGrid::setSourceModel(QAbstractItemModel* model) {
    // Clears every piece of statement state. sort(-1) restores the source's own row order.
    m_grouped.reset();
    m_shape = {};
    m_sql.clear();
    m_params.clear();
    m_sortField.clear();
    m_proxy->sort(-1);
    horizontalHeader()->setSortIndicatorShown(false);
    attach(model);
    // The SQL model is deleted only after attach has moved the proxy off it.
    if (m_sqlModel && model != m_sqlModel) {
        delete m_sqlModel;
        m_sqlModel = nullptr;
    }
}

// --- columns --------------------------------------------------------------

void DataGrid::setColumns(const QStringList& fields) {
    m_columns = fields;
    applyColumns();
}

void DataGrid::setTitledColumns(const QList<QPair<QString, QString>>& fieldsAndCaptions) {
    QStringList fields;
    for (const auto& [field, caption] : fieldsAndCaptions) {
        fields << field;
        // Captions are set before the columns are applied.
        setCaption(field, caption);
    }
    setColumns(fields);
}

int DataGrid::sourceColumn(const QString& field) const {
    if (!m_source || field.isEmpty()) return -1;
    // On the SQL model a field is found by its record index; on other models by the first header
    // text that matches case-insensitively.
    if (m_source == m_sqlModel) return m_sqlModel->record().indexOf(field);
    for (int c = 0; c < m_source->columnCount(); ++c)
        if (m_source->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// View columns are the model's columns (the proxy keeps them); the grid's
// fields are shown, the others stay hidden.
int DataGrid::viewColumn(const QString& field) const {
    // The proxy keeps the source's columns, so a source column is also the view's logical column.
    return sourceColumn(field);
}

QString DataGrid::fieldAt(int viewColumn) const {
    if (!m_source || viewColumn < 0 || viewColumn >= m_source->columnCount()) return {};
    if (m_source == m_sqlModel) return m_sqlModel->record().fieldName(viewColumn);
    return m_source->headerData(viewColumn, Qt::Horizontal).toString();
}

QStringList DataGrid::fields() const {
    QStringList out;
    if (!m_source) return out;
    const QHeaderView* h = horizontalHeader();
    const QStringList wanted = m_columns;
    // Walks the header's visual order, so the list follows columns the user moved. Listed fields
    // are included even when hidden.
    for (int v = 0; v < h->count(); ++v) {
        const QString f = fieldAt(h->logicalIndex(v));
        if (wanted.isEmpty() || wanted.contains(f, Qt::CaseInsensitive)) out << f;
    }
    return out;
}

void DataGrid::applyColumns() {
    if (!m_source) return;
    QHeaderView* h = horizontalHeader();
    const int n = m_source->columnCount();
    for (int c = 0; c < n; ++c) {
        const QString f = fieldAt(c);
        // With no m_columns every field is listed. A field hidden by default stays hidden even
        // when listed.
        const bool listed = m_columns.isEmpty() || m_columns.contains(f, Qt::CaseInsensitive);
        h->setSectionHidden(c, !listed || m_defaultHidden.contains(key(f)));
    }
    // Moves the listed fields to the front in listed order, and fields missing from the model take
    // no slot. For example, columns {b, a} over a, b, c show b, a, c.
    int target = 0;
    for (const QString& f : m_columns) {
        const int c = sourceColumn(f);
        if (c < 0) continue;
        h->moveSection(h->visualIndex(c), target++);
    }
}

void DataGrid::setCaption(const QString& field, const QString& caption) {
    m_captions.insert(key(field), caption);
    const int c = viewColumn(field);
    // Emitting the proxy's signal makes the header read this column's caption again.
    if (c >= 0) emit m_proxy->headerDataChanged(Qt::Horizontal, c, c);
}

QString DataGrid::caption(const QString& field) const {
    // A field with no caption shows its own name.
    return m_captions.value(key(field), field);
}

void DataGrid::setCaptionFromIni(const QString& field, const QString& section, const QString& def) {
    // The ini key is the field name. An empty default falls back to the field name.
    setCaption(field, dm->RzRegIniFile1.readString(section, field, def.isEmpty() ? field : def));
}

void DataGrid::setFieldVisible(const QString& field, bool visible) {
    const int c = viewColumn(field);
    if (c < 0) return;
    // A field outside m_columns is never shown.
    if (visible && !m_columns.isEmpty() && !m_columns.contains(field, Qt::CaseInsensitive)) return;
    horizontalHeader()->setSectionHidden(c, !visible);
    m_footer->update();
}

bool DataGrid::isFieldVisible(const QString& field) const {
    const int c = viewColumn(field);
    return c >= 0 && !horizontalHeader()->isSectionHidden(c);
}

void DataGrid::setHiddenByDefault(const QString& field, bool hidden) {
    // Removing the key before appending keeps m_defaultHidden free of duplicates.
    m_defaultHidden.removeAll(key(field));
    if (hidden) m_defaultHidden << key(field);
    setFieldVisible(field, !hidden);
}

void DataGrid::hideSelectedColumn() {
    const int c = currentIndex().column();
    if (c >= 0) setFieldVisible(fieldAt(c), false);
}

void DataGrid::showAllColumns() {
    // fields() includes hidden fields, so columns hidden by default or by hand all show again.
    for (const QString& f : fields())
        setFieldVisible(f, true);
}

void DataGrid::setDecimals(const QString& field, int decimals) {
    m_decimals.insert(key(field), decimals);
}

void DataGrid::setDisplayMask(const QString& field, const QString& mask) {
    m_masks.insert(key(field), mask);
    viewport()->update();
}

QString DataGrid::displayText(const QString& field, const QVariant& value) const {
    // A null value shows nothing. A mask replaces any non-empty value with the mask text itself.
    if (value.isNull()) return {};
    if (const auto mask = m_masks.constFind(key(field)); mask != m_masks.constEnd())
        return value.toString().isEmpty() ? QString() : *mask;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return plainNumber(value.toDouble(), m_decimals.value(key(field), -1));
    return value.toString();
}

// --- rows -----------------------------------------------------------------

int DataGrid::rowCountShown() const {
    return m_proxy->rowCount();
}

int DataGrid::currentSourceRow() const {
    const QModelIndex i = currentIndex();
    if (!i.isValid()) return -1;
    // Maps through the proxy, so a sorted or filtered view row gives its row in the model.
    return m_proxy->mapToSource(i).row();
}

QVariant DataGrid::rawValue(int viewRow, int sourceCol) const {
    if (!m_source || sourceCol < 0 || viewRow < 0 || viewRow >= m_proxy->rowCount()) return {};
    return m_proxy->index(viewRow, sourceCol).data(Qt::EditRole);
}

QVariant DataGrid::value(int viewRow, const QString& field) const {
    return rawValue(viewRow, sourceColumn(field));
}

QVariant DataGrid::currentValue(const QString& field) const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? value(i.row(), field) : QVariant();
}

bool DataGrid::isEmpty() const {
    // The grid counts as empty only when it has no rows and nothing is left to fetch.
    return m_proxy->rowCount() == 0 && !m_proxy->canFetchMore({});
}

bool DataGrid::rowsChangedWhileRead() const {
    return searchesSql() && m_sqlModel->changedWhileRead();
}

bool DataGrid::fetchAll(QString* error) {
    // The SQL model reads all its rows first, then the proxy fetches until nothing is left.
    if (searchesSql() && !m_sqlModel->fetchAll(error)) return false; // every row of one moment
    while (m_proxy->canFetchMore({}))
        m_proxy->fetchMore({});
    return true;
}

bool DataGrid::locate(const QString& field, const QVariant& value) {
    const int c = sourceColumn(field);
    if (c < 0) return false;
    const QString wanted = value.toString();
    // Fetches more rows only when the search runs past the rows loaded. Values are compared as
    // text, so 5 matches "5".
    for (int row = 0;; ++row) {
        while (row >= m_proxy->rowCount() && m_proxy->canFetchMore({}))
            m_proxy->fetchMore({});
        if (row >= m_proxy->rowCount()) return false;
        if (m_proxy->index(row, c).data(Qt::EditRole).toString() == wanted) return selectViewRow(row);
    }
}

bool DataGrid::selectViewRow(int viewRow) {
    while (viewRow >= m_proxy->rowCount() && m_proxy->canFetchMore({}))
        m_proxy->fetchMore({});
    const int rows = m_proxy->rowCount();
    if (rows == 0) return false;
    // An out-of-range row is clamped, so row 99 of 10 rows selects row 9.
    viewRow = qBound(0, viewRow, rows - 1);
    int column = 0;
    // Picks the first visible column, falling back to the last one.
    while (column < m_proxy->columnCount() - 1 && horizontalHeader()->isSectionHidden(column))
        ++column;
    setCurrentIndex(m_proxy->index(viewRow, column));
    scrollTo(currentIndex());
    return true;
}

// --- sorting --------------------------------------------------------------

void DataGrid::onTitleClicked(int viewColumn) {
    const QString field = fieldAt(viewColumn);
    if (field.isEmpty()) return;
    // A click on the field already sorted ascending sorts it descending; any other click sorts
    // ascending.
    const Qt::SortOrder order =
        (field.compare(m_sortField, Qt::CaseInsensitive) == 0 && m_sortOrder == Qt::AscendingOrder)
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    sortByField(field, order);
    emit titleClicked(field);
}

void DataGrid::sortByField(const QString& field, Qt::SortOrder order) {
    const int c = sourceColumn(field);
    if (c < 0) return;
    m_sortField = field;
    m_sortOrder = order;
    if (searchesSql()) {
        // Sorted by the database, so the order covers rows not fetched yet.
        runQuery(nullptr);
    } else {
        m_proxy->sort(c, order);
    }
    // The indicator is shown on the sorted column after either kind of sort.
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(c, order);
}
