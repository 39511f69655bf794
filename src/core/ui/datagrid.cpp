#include "core/ui/datagrid.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/inifile.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/sqlpagemodel.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <xlsxwriter.h>

namespace {
QString key(const QString& field) {
    return field.toLower();
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Up to four places, no trailing zeros, never an exponent.
QString plainNumber(double v, int decimals) {
    if (decimals >= 0) return QString::number(v, 'f', decimals);
    QString s = QString::number(v, 'f', 4);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return s;
}

// Layout keys of the grid itself; field names never start with '@'.
const char* SortKey = "@sort";
const char* RowHeightKey = "@rowheight";
} // namespace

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
            if (isNumber(v)) return int(Qt::AlignRight | Qt::AlignVCenter);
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

// The filter row under the titles: one edit per column, placed under its title.
class DataGridFilterRow : public QWidget {
  public:
    explicit DataGridFilterRow(DataGrid* grid)
        : QWidget(grid), m_grid(grid), m_height(QLineEdit().sizeHint().height()) {
        hide();
    }

    bool on = false;

    int rowHeight() const { return m_height; }

    QLineEdit* edit(const QString& field) const { return m_edits.value(key(field)); }

    // One edit for each field of the model; the texts stay with their fields.
    void rebuild() {
        QHash<QString, QLineEdit*> kept;
        const int n = m_grid->m_source ? m_grid->m_source->columnCount() : 0;
        for (int c = 0; c < n; ++c) {
            const QString field = m_grid->fieldAt(c);
            QLineEdit* e = m_edits.take(key(field));
            if (!e) {
                e = new QLineEdit(this);
                e->setObjectName("filter_" + field);
                e->setText(m_grid->m_columnFilters.value(key(field)));
                connect(e, &QLineEdit::textChanged, m_grid,
                        [grid = m_grid, field](const QString& t) { grid->setColumnFilter(field, t); });
            }
            kept.insert(key(field), e);
        }
        qDeleteAll(m_edits);
        m_edits = kept;
        place();
    }

    void place() {
        if (!on) return;
        const QHeaderView* h = m_grid->horizontalHeader();
        const int n = m_grid->m_source ? m_grid->m_source->columnCount() : 0;
        for (int c = 0; c < n; ++c) {
            QLineEdit* e = m_edits.value(key(m_grid->fieldAt(c)));
            if (!e) continue;
            if (h->isSectionHidden(c)) {
                e->hide();
                continue;
            }
            e->setGeometry(h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            e->show();
        }
    }

    void clearTexts() {
        for (QLineEdit* e : std::as_const(m_edits)) {
            const QSignalBlocker block(e);
            e->clear();
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override { place(); }

  private:
    DataGrid* m_grid;
    int m_height;
    QHash<QString, QLineEdit*> m_edits; // by lower-case field
};

// The footer row under the rows, drawn cell by cell under the view's columns.
class DataGridFooter : public QWidget {
  public:
    explicit DataGridFooter(DataGrid* grid) : QWidget(grid), m_grid(grid) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor bg =
            m_grid->m_footerColor.isValid() ? m_grid->m_footerColor : palette().color(QPalette::Button);
        p.fillRect(rect(), bg);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        const QHeaderView* header = m_grid->horizontalHeader();
        p.setPen(palette().color(QPalette::ButtonText));
        for (int col = 0; col < header->count(); ++col) {
            if (header->isSectionHidden(col)) continue;
            const int x = header->sectionViewportPosition(col);
            const int w = header->sectionSize(col);
            if (x + w < 0 || x > width()) continue;
            const QRect cell(x, 0, w, height());
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.right(), 0, cell.right(), height());
            p.setPen(palette().color(QPalette::ButtonText));
            const QString text = m_grid->footerText(m_grid->fieldAt(col));
            if (!text.isEmpty()) p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
        }
    }

  private:
    DataGrid* m_grid;
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setObjectName("DBGridEh1");
    m_proxy = new DataGridProxy(this);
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
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);

    m_footer = new DataGridFooter(this);
    m_footer->hide();
    m_filterRow = new DataGridFilterRow(this);
    auto repaintFooter = [this] {
        m_footer->update();
        m_filterRow->place();
    };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, repaintFooter);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int oldSize, int newSize) {
        // Hiding and showing a column resize it to and from 0; only a width given
        // from outside the grid (the user dragging a border) is kept.
        if (!m_sizing && oldSize > 0 && newSize > 0) m_sizedByHand.insert(key(fieldAt(c)));
    });

    // The footer goes stale when the rows the search keeps change; rows merely
    // fetched from a SQL statement change nothing (its footer comes from SQL).
    auto proxyChanged = [this] {
        if (searchesSql() && !m_proxy->filtersInMemory() && !m_footerFiltered) return;
        invalidateFooter();
    };
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, proxyChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, proxyChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, proxyChanged);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::invalidateFooter);
}

DataGrid::~DataGrid() = default;

QuickFilterModel* DataGrid::filterModel() const {
    return m_proxy;
}

void DataGrid::setPopupMenu(QMenu* menu) {
    m_popup = menu;
    setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    disconnect(this, &QWidget::customContextMenuRequested, this, nullptr);
    if (menu)
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            if (m_popup) m_popup->popup(viewport()->mapToGlobal(p));
        });
}

// --- data -----------------------------------------------------------------

void DataGrid::attach(QAbstractItemModel* source) {
    if (m_source && m_source != source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_proxy->setSourceModel(source);
    if (source && source != m_sqlModel) {
        // A window's own model: any change can move the footer; its first rows
        // and every reset size the columns unless a saved layout is in force.
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    if (m_source && m_source->rowCount() == last - first + 1) autoSizeColumns();
                });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { autoSizeColumns(); });
        connect(source, &QAbstractItemModel::dataChanged, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
        connect(source, &QAbstractItemModel::rowsInserted, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
        connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::invalidateFooter,
                Qt::UniqueConnection);
    }
    applyColumns();
    m_filterRow->rebuild();
    applyColumnFilters();
    invalidateFooter();
}

bool DataGrid::setQuery(const QString& sql, const QVariantList& params, QString* error,
                        const QString& connection) {
    m_sql = sql.trimmed();
    while (m_sql.endsWith(';'))
        m_sql.chop(1);
    m_params = params;
    m_connection = connection;
    m_sortField.clear();
    m_sortOrder = Qt::AscendingOrder;
    horizontalHeader()->setSortIndicatorShown(false);
    return runQuery(error, true);
}

bool DataGrid::refresh() {
    if (!m_sqlModel) return false;
    return runQuery(nullptr, true);
}

bool DataGrid::searchesSql() const {
    return m_sqlModel && m_source == m_sqlModel;
}

// Runs the statement with the search and the sort in force; a search that
// finds nothing is dropped, so that all rows show again.
bool DataGrid::runQuery(QString* error, bool sizeColumns) {
    QString text = m_proxy->searchText();
    const bool rerun = searchesSql();
    const LayoutState kept = rerun ? captureLayout() : LayoutState{};
    if (!m_sqlModel) m_sqlModel = new SqlPageModel(this);
    bool ok = false;
    {
        const QScopedValueRollback guard(m_sizing, true);
        for (;;) {
            m_shownSql = m_sql;
            m_shownParams = m_params;
            if (!text.isEmpty()) {
                const QStringList columns = SqlPageModel::textFieldsOf(m_sql, m_params, m_connection);
                const QuickSearch search = QuickSearchSql(m_sql, m_params, columns, text);
                m_shownSql = search.sql;
                m_shownParams = search.params;
                if (columns.isEmpty()) m_shownSql = QString("select * from (%1) as t where 0 = 1").arg(m_sql);
            }
            QString sql = m_shownSql;
            if (!m_sortField.isEmpty())
                sql = QString("SELECT * FROM (%1) AS t ORDER BY \"%2\" %3")
                          .arg(m_shownSql, QString(m_sortField).remove('"'),
                               m_sortOrder == Qt::AscendingOrder ? "ASC" : "DESC");
            ok = m_sqlModel->setQuery(sql, m_shownParams, m_connection, error);
            if (ok && !text.isEmpty() && m_sqlModel->rowCount() == 0) {
                text.clear();
                continue;
            }
            break;
        }
        m_proxy->keepSearchText(text);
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
    if (sizeColumns) autoSizeColumns();
    return ok;
}

void DataGrid::setEditable(bool editable) {
    m_editable = editable;
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void DataGrid::setSourceModel(QAbstractItemModel* model) {
    m_sql.clear();
    m_params.clear();
    m_sortField.clear();
    m_proxy->sort(-1);
    horizontalHeader()->setSortIndicatorShown(false);
    attach(model);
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
        setCaption(field, caption);
    }
    setColumns(fields);
}

int DataGrid::sourceColumn(const QString& field) const {
    if (!m_source || field.isEmpty()) return -1;
    if (m_source == m_sqlModel) return m_sqlModel->record().indexOf(field);
    for (int c = 0; c < m_source->columnCount(); ++c)
        if (m_source->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// View columns are the model's columns (the proxy keeps them); the grid's
// fields are shown, the others stay hidden.
int DataGrid::viewColumn(const QString& field) const {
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
        const bool listed = m_columns.isEmpty() || m_columns.contains(f, Qt::CaseInsensitive);
        h->setSectionHidden(c, !listed || m_defaultHidden.contains(key(f)));
    }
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
    if (c >= 0) emit m_proxy->headerDataChanged(Qt::Horizontal, c, c);
}

QString DataGrid::caption(const QString& field) const {
    return m_captions.value(key(field), field);
}

void DataGrid::setCaptionFromIni(const QString& field, const QString& section, const QString& def) {
    setCaption(field, dm->RzRegIniFile1.readString(section, field, def.isEmpty() ? field : def));
}

void DataGrid::setFieldVisible(const QString& field, bool visible) {
    const int c = viewColumn(field);
    if (c < 0) return;
    if (visible && !m_columns.isEmpty() && !m_columns.contains(field, Qt::CaseInsensitive)) return;
    horizontalHeader()->setSectionHidden(c, !visible);
    m_footer->update();
}

bool DataGrid::isFieldVisible(const QString& field) const {
    const int c = viewColumn(field);
    return c >= 0 && !horizontalHeader()->isSectionHidden(c);
}

void DataGrid::setHiddenByDefault(const QString& field, bool hidden) {
    m_defaultHidden.removeAll(key(field));
    if (hidden) m_defaultHidden << key(field);
    setFieldVisible(field, !hidden);
}

void DataGrid::hideSelectedColumn() {
    const int c = currentIndex().column();
    if (c >= 0) setFieldVisible(fieldAt(c), false);
}

void DataGrid::showAllColumns() {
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
    return m_proxy->rowCount() == 0 && !m_proxy->canFetchMore({});
}

void DataGrid::fetchAll() {
    if (searchesSql()) m_sqlModel->fetchAll(); // one statement for the rest
    while (m_proxy->canFetchMore({}))
        m_proxy->fetchMore({});
}

bool DataGrid::locate(const QString& field, const QVariant& value) {
    const int c = sourceColumn(field);
    if (c < 0) return false;
    const QString wanted = value.toString();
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
    viewRow = qBound(0, viewRow, rows - 1);
    int column = 0;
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
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(c, order);
}

// --- footer ---------------------------------------------------------------

void DataGrid::setFooter(const QString& field, FooterKind kind, const QString& text) {
    for (int i = 0; i < m_footers.size(); ++i)
        if (m_footers[i].field.compare(field, Qt::CaseInsensitive) == 0) m_footers.removeAt(i--);
    m_footers.append({field, kind, text});
    m_footer->show();
    updateGeometries();
    invalidateFooter();
}

void DataGrid::clearFooters() {
    m_footers.clear();
    m_footer->hide();
    updateGeometries();
}

void DataGrid::setFooterColor(const QColor& color) {
    m_footerColor = color;
    m_footer->update();
}

void DataGrid::invalidateFooter() {
    m_footerDirty = true;
    m_footer->update();
    emit footerChanged();
}

void DataGrid::computeFooter() const {
    if (!m_footerDirty) return;
    m_footerDirty = false;
    m_footerFiltered = m_proxy->filtersInMemory();
    m_count = 0;
    m_sums.clear();
    if (!m_source) return;
    QStringList sumFields;
    for (const Footer& f : m_footers)
        if (f.kind == FooterKind::Sum && sourceColumn(f.field) >= 0) sumFields << f.field;

    // A short statement already read whole (a search that found a few rows) is
    // counted in memory rather than run again.
    const bool readWhole = m_sqlModel && !m_sqlModel->canFetchMore() && m_sqlModel->rowCount() <= 5000;
    if (searchesSql() && !m_proxy->filtersInMemory() && !readWhole) {
        // Over all rows of the statement, fetched or not: one aggregate query.
        // Sums are taken in ten-thousandths so that money adds up exactly.
        QString sql = "SELECT COUNT(*)";
        for (const QString& f : sumFields)
            sql += QString(", SUM(ROUND(\"%1\" * 10000))").arg(QString(f).remove('"'));
        sql += QString(" FROM (%1) AS t").arg(m_shownSql);
        const QSqlDatabase db =
            m_connection.isEmpty() ? dm->ADOConnection1() : QSqlDatabase::database(m_connection);
        QSqlQuery q(db);
        if (q.prepare(sql)) {
            for (const QVariant& p : m_shownParams)
                q.addBindValue(p);
            if (q.exec() && q.next()) {
                m_count = q.value(0).toInt();
                for (int i = 0; i < sumFields.size(); ++i)
                    m_sums.insert(key(sumFields[i]), Currency::fromRaw(qRound64(q.value(i + 1).toDouble())));
            }
        }
        return;
    }
    // A window's own model or a search in force: the rows the proxy keeps.
    auto* self = const_cast<DataGrid*>(this);
    const QSignalBlocker block(self); // fetching must not mark the footer stale again
    self->fetchAll();
    m_footerDirty = false;
    m_count = m_proxy->rowCount();
    for (const QString& f : sumFields) {
        const int c = sourceColumn(f);
        Currency sum;
        for (int r = 0; r < m_count; ++r)
            sum += Currency::fromDb(m_proxy->index(r, c).data(Qt::EditRole));
        m_sums.insert(key(f), sum);
    }
}

Currency DataGrid::footerSum(const QString& field) const {
    computeFooter();
    return m_sums.value(key(field));
}

int DataGrid::footerCount() const {
    computeFooter();
    return m_count;
}

QString DataGrid::footerText(const QString& field) const {
    for (const Footer& f : m_footers) {
        if (f.field.compare(field, Qt::CaseInsensitive) != 0) continue;
        switch (f.kind) {
        case FooterKind::Text:
            return f.text;
        case FooterKind::Count:
            return QString::number(footerCount());
        case FooterKind::Sum: {
            const int decimals = m_decimals.value(key(field), -1);
            const Currency s = footerSum(field);
            return decimals >= 0 ? s.toString(qMin(decimals, 4)) : plainNumber(s.toDouble(), -1);
        }
        }
    }
    return {};
}

// The table places the titles right above the rows; the filter row, when
// shown, goes between them, and the footer below the rows.
void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    if (!m_footer) return;
    const int h = m_footers.isEmpty() ? 0 : verticalHeader()->defaultSectionSize() + 2;
    const int f = m_filterRow->on ? m_filterRow->rowHeight() : 0;
    QHeaderView* header = horizontalHeader();
    const int titles = header->isHidden() ? 0 : qMax(header->minimumHeight(), header->sizeHint().height());
    const QMargins m = viewportMargins();
    if (m.bottom() != h || m.top() != titles + f) setViewportMargins(m.left(), titles + f, m.right(), h);
    const QRect vg = viewport()->geometry();
    if (!header->isHidden()) header->setGeometry(vg.left(), vg.top() - f - titles, vg.width(), titles);
    m_filterRow->setGeometry(vg.left(), vg.top() - f, vg.width(), f);
    m_filterRow->setVisible(f > 0);
    m_footer->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), h);
    m_footer->setVisible(h > 0);
    m_footer->update();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx) m_footer->update();
}

// --- filter row -----------------------------------------------------------

void DataGrid::addFilterItems(QMenu* menu, const char* showName, const char* hideName) {
    QAction* show = menu->addAction("显示过滤");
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
    m_filterRow->place();
}

void DataGrid::hideFilterRow() {
    m_filterRow->on = false;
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
    if (text.trimmed().isEmpty())
        m_columnFilters.remove(key(field));
    else
        m_columnFilters.insert(key(field), text);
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
        const int c = sourceColumn(it.key());
        if (c >= 0) filters.append({c, it.value()});
    }
    std::sort(filters.begin(), filters.end());
    if (!filters.isEmpty()) fetchAll();
    m_proxy->setColumnFilters(filters);
}

// --- layout ---------------------------------------------------------------
// One key per field: "visual position,width,visible"; "@sort": "field,A|D";
// "@rowheight": the height of the rows.

void DataGrid::applyDefaultLayout() {
    m_layoutSaved = false;
    m_sizePending = false;
    applyColumns();
    sizeColumnsToContents(true);
}

void DataGrid::sizeColumnsToContents(bool all) {
    if (!m_source) return;
    const QScopedValueRollback guard(m_sizing, true);
    QHeaderView* h = horizontalHeader();
    const int widest = qMax(60, window()->width() / 2);
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c)) continue;
        if (!all && m_sizedByHand.contains(key(fieldAt(c)))) continue;
        h->resizeSection(c, qMin(widest, qMax(sizeHintForColumn(c), h->sectionSizeHint(c))));
    }
    if (all) m_sizedByHand.clear();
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

void DataGrid::showEvent(QShowEvent* e) {
    QTableView::showEvent(e);
    if (m_sizePending) autoSizeColumns();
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

// --- export ---------------------------------------------------------------

QStringList DataGrid::exportFields() const {
    QStringList out;
    for (const QString& f : fields())
        if (isFieldVisible(f)) out << f;
    return out;
}

QList<QStringList> DataGrid::exportRows(const QStringList& cols) {
    fetchAll();
    QList<QStringList> rows;
    const int n = m_proxy->rowCount();
    rows.reserve(n);
    QList<int> sc;
    for (const QString& f : cols)
        sc << sourceColumn(f);
    for (int r = 0; r < n; ++r) {
        QStringList row;
        for (int i = 0; i < cols.size(); ++i)
            row << displayText(cols[i], rawValue(r, sc[i]));
        rows << row;
    }
    return rows;
}

bool DataGrid::exportTo(const QString& path, ExportFormat format, QString* error) {
    const QStringList cols = exportFields();
    QStringList titles;
    QStringList footer;
    for (const QString& f : cols) {
        titles << caption(f);
        footer << footerText(f);
    }
    const bool withFooter = hasFooter();

    if (format == ExportFormat::Xlsx) {
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        if (!wb) {
            if (error) *error = "不能创建文件 " + path;
            return false;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int c = 0; c < titles.size(); ++c)
            worksheet_write_string(ws, 0, c, titles[c].toUtf8().constData(), nullptr);
        fetchAll();
        const int n = m_proxy->rowCount();
        QList<int> sc;
        for (const QString& f : cols)
            sc << sourceColumn(f);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < cols.size(); ++c) {
                const QVariant v = rawValue(r, sc[c]);
                if (v.isNull()) continue;
                if (isNumber(v))
                    worksheet_write_number(ws, r + 1, c, v.toDouble(), nullptr);
                else
                    worksheet_write_string(ws, r + 1, c, displayText(cols[c], v).toUtf8().constData(),
                                           nullptr);
            }
        }
        if (withFooter)
            for (int c = 0; c < footer.size(); ++c)
                if (!footer[c].isEmpty())
                    worksheet_write_string(ws, n + 1, c, footer[c].toUtf8().constData(), nullptr);
        const lxw_error rc = workbook_close(wb);
        if (rc != LXW_NO_ERROR) {
            if (error) *error = QString::fromUtf8(lxw_strerror(rc));
            return false;
        }
        return true;
    }

    const QList<QStringList> rows = exportRows(cols);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    if (format == ExportFormat::Text) {
        auto line = [&out](QStringList cells) {
            for (QString& c : cells)
                c.replace('\t', ' ').replace('\n', ' ').remove('\r');
            out << cells.join('\t') << "\r\n";
        };
        line(titles);
        for (const QStringList& r : rows)
            line(r);
        if (withFooter) line(footer);
    } else {
        auto row = [&out](const QStringList& cells, const char* tag) {
            out << "<tr>";
            for (const QString& c : cells)
                out << '<' << tag << '>' << c.toHtmlEscaped() << "</" << tag << '>';
            out << "</tr>\n";
        };
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n";
        row(titles, "th");
        for (const QStringList& r : rows)
            row(r, "td");
        if (withFooter) row(footer, "td");
        out << "</table>\n</body></html>\n";
    }
    out.flush();
    file.close();
    if (file.error() != QFile::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool DataGrid::exportToFile(const QString& path, QString* writtenPath, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString target = path;
    ExportFormat format = ExportFormat::Xlsx;
    if (suffix == "txt")
        format = ExportFormat::Text;
    else if (suffix == "htm" || suffix == "html")
        format = ExportFormat::Html;
    else if (suffix == "xls")
        target = path + "x";
    else if (suffix != "xlsx")
        target = path + ".xlsx";
    if (writtenPath) *writtenPath = target;
    return exportTo(target, format, error);
}

void GridExport::ask(DataGrid* grid) {
    // The chosen filter decides the format, whatever the name typed ends in.
    static const DataGrid::ExportFormat formats[] = {
        DataGrid::ExportFormat::Xlsx, DataGrid::ExportFormat::Text, DataGrid::ExportFormat::Html};
    int chosen = 0;
    const QString file = Prompt::saveFileAs("导出", QDir::homePath(),
                                            "xls (*.xlsx);;txt (*.txt);;html (*.htm *.html)", &chosen);
    if (file.isEmpty()) return;
    QString error;
    if (!grid->exportTo(file, formats[qBound(0, chosen, 2)], &error)) Prompt::error("导出失败：" + error);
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
