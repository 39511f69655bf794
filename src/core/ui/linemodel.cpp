/*
 * Holds each line as a vector of QVariant with one slot per field, in field order, and finds a
 * field's slot by a case-insensitive name match. The current line lives in m_current; the program
 * changes it only through setCurrentRow, which clamps it and emits currentRowSet. bindGrid wires
 * each grid both ways: the grid's own cursor moves update m_current quietly, and currentRowSet
 * moves every bound grid's cursor.
 */
#include "core/ui/linemodel.h"

#include "core/data/currency.h"
#include "core/ui/datagrid.h"

#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

LineModel::LineModel(const QStringList& fields, QObject* parent)
    : QAbstractTableModel(parent), m_fields(fields) {}

int LineModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no item has children.
    return parent.isValid() ? 0 : count();
}

int LineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // QList/QVector::value gives an invalid QVariant for an out-of-range row or column, so no
    // bounds check is needed here.
    return m_rows.value(index.row()).value(index.column());
}

QVariant LineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return m_fields.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int LineModel::column(const QString& field) const {
    // The first field whose name matches ignoring case wins, so "SPBIANHAO" finds "spbianhao".
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QVariant LineModel::value(int row, const QString& field) const {
    const int c = column(field);
    if (row < 0 || row >= count() || c < 0) return {};
    return m_rows[row][c];
}

void LineModel::setValue(int row, const QString& field, const QVariant& v) {
    const int c = column(field);
    // An unknown field or out-of-range row is ignored without a signal.
    if (row < 0 || row >= count() || c < 0) return;
    m_rows[row][c] = v;
    emit dataChanged(index(row, c), index(row, c));
}

int LineModel::append(const QVariantMap& values) {
    // Every slot starts Null; keys that name no field are dropped.
    QVector<QVariant> row(m_fields.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int c = column(it.key());
        if (c >= 0) row[c] = it.value();
    }
    const int r = count();
    beginInsertRows({}, r, r);
    m_rows.append(row);
    endInsertRows();
    setCurrentRow(r);
    return r;
}

void LineModel::remove(int row) {
    if (row < 0 || row >= count()) return;
    // The line that was after the deleted one (or the new last) becomes current,
    // whatever the grids did with their cursor meanwhile.
    const int next = row < m_current ? m_current - 1 : m_current;
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    endRemoveRows();
    // If the last line was removed, this lands on the new last line; on an empty model it gives
    // -1.
    setCurrentRow(qMin(next, count() - 1));
}

void LineModel::clear() {
    truncate(0);
}

void LineModel::truncate(int rows) {
    // A negative count clears everything; a count at or above the size changes nothing.
    rows = qMax(0, rows);
    if (rows >= count()) return;
    // Kept before the removal for the same reason as in remove: the grids may write m_current
    // while rows are dropped.
    const int current = m_current;
    beginRemoveRows({}, rows, count() - 1);
    m_rows.resize(rows);
    endRemoveRows();
    setCurrentRow(qMin(current, count() - 1));
}

int LineModel::find(const QString& field, const QVariant& v) const {
    const int c = column(field);
    if (c < 0) return -1;
    const QString wanted = v.toString();
    for (int r = 0; r < count(); ++r)
        if (GoodsLookup::sameCode(m_rows[r][c].toString(), wanted)) return r;
    return -1;
}

QList<GoodsLookup::BillLine> LineModel::goodsLines(int except) const {
    QList<GoodsLookup::BillLine> lines;
    for (int r = 0; r < count(); ++r)
        if (r != except)
            lines.append({value(r, "spbianhao").toString(), Quantity::fromDb(value(r, "shuliang"))});
    return lines;
}

double LineModel::sum(const QString& field) const {
    double total = 0;
    // Null or non-numeric values convert to 0 and add nothing.
    for (int r = 0; r < count(); ++r)
        total += value(r, field).toDouble();
    return total;
}

Currency LineModel::sumMoney(const QString& field) const {
    Currency total;
    for (int r = 0; r < count(); ++r)
        total += Currency::fromDb(value(r, field));
    return total;
}

QString LineModel::amountRefusal(int row, Currency amount, const QString& field) const {
    if (!amount.fits()) return lineBeyondMoney();
    Currency others = sumMoney(field);
    // The row's present amount is taken out so the replacement is counted once. Example: total
    // 100, row 2 holds 30, new amount 50, so 70 + 50 = 120 is checked. A row of -1 or out of range
    // subtracts nothing, as for an added line.
    if (row >= 0 && row < count()) others -= Currency::fromDb(value(row, field));
    if (!(others + amount).fits()) return beyondMoney("单据的合计金额");
    return {};
}

int LineModel::clamped(int row) const {
    // An out-of-range row falls back to the first line, not the nearest: with 3 lines, 5 and -1
    // both give 0; with none, -1.
    return row < 0 || row >= count() ? (count() > 0 ? 0 : -1) : row;
}

void LineModel::setCurrentRow(int row) {
    m_current = clamped(row);
    // Emitted even when the row is unchanged, so that every grid moves back onto it.
    emit currentRowSet(m_current);
}

void LineModel::bindGrid(DataGrid* grid) {
    grid->setSourceModel(this);
    // Null when the grid's model is no QSortFilterProxyModel; view rows then equal model rows.
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(grid->model());
    // The user's choice in the grid; the grid itself needs no telling.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, proxy](const QModelIndex& current) {
                // A cleared cursor leaves the current line as it was.
                if (!current.isValid()) return;
                // Written directly, without currentRowSet, so the grid's own move does not come
                // back to it.
                m_current = clamped(proxy ? proxy->mapToSource(current).row() : current.row());
            });
    connect(this, &LineModel::currentRowSet, grid, [this, grid, proxy](int row) {
        if (row < 0) return;
        const int viewRow = proxy ? proxy->mapFromSource(index(row, 0)).row() : row;
        // -1 means the line is filtered out of this view; a grid already on the row is left alone
        // so its cursor signal does not fire again.
        if (viewRow < 0 || (grid->currentIndex().isValid() && grid->currentIndex().row() == viewRow)) return;
        grid->selectViewRow(viewRow);
    });
}
