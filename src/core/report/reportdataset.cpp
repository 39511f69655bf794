/*
 * Holds a report's data as named columns and rows of QVariant. It can be copied from an SQL query
 * or from any item model. Field names are looked up without regard to case through a lowercase
 * index, which is rebuilt whenever the field list grows. Computed fields are filled row by row
 * from a callback. The file also works out gross profit as amount less average price times
 * quantity, rounded once.
 */
#include "core/report/report.h"

#include "core/data/currency.h"
#include "core/data/shownfigure.h"

#include <QAbstractItemModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

// ---------------------------------------------------------------- datasets

ReportDataset::ReportDataset(const QStringList& fields) : m_fields(fields) {
    index();
}

// Keys are lowercased so fieldIndex ignores case; a name repeated in any case maps to its last
// column.
void ReportDataset::index() {
    m_index.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toLower(), i);
}

// Field names come from the record even when the query is inactive, so a failed query still yields
// the columns with no rows.
ReportDataset ReportDataset::fromQuery(QSqlQuery& query) {
    QStringList names;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    ReportDataset ds(names);
    if (!query.isActive()) return ds;
    auto take = [&] {
        QVector<QVariant> row(names.size());
        for (int i = 0; i < names.size(); ++i)
            row[i] = query.value(i);
        ds.m_rows.append(std::move(row));
    };
    // A forward-only query cannot rewind, so it is read from its current position. Any other query
    // is moved to first() so rows already stepped past are included too.
    if (query.isForwardOnly()) {
        while (query.next())
            take();
    } else if (query.first()) {
        do
            take();
        while (query.next());
    }
    return ds;
}

// Without given names, an SQL model supplies its record's field names and any other model supplies
// its horizontal header text.
ReportDataset ReportDataset::fromModel(const QAbstractItemModel* model, const QStringList& fieldNames) {
    const int cols = model->columnCount();
    QStringList names = fieldNames;
    if (names.isEmpty()) {
        const auto* sqlModel = qobject_cast<const QSqlQueryModel*>(model);
        for (int c = 0; c < cols; ++c)
            names << (sqlModel ? sqlModel->record().fieldName(c)
                               : model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    ReportDataset ds(names);
    // Columns beyond the names are dropped. Names beyond the columns stay as null cells in every
    // row.
    const int used = qMin(cols, int(names.size()));
    const int rows = model->rowCount();
    ds.m_rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row(names.size());
        for (int c = 0; c < used; ++c) {
            const QModelIndex ix = model->index(r, c);
            // The edit role usually holds the raw value; display text is used only when the model
            // gives nothing for it.
            QVariant v = model->data(ix, Qt::EditRole);
            row[c] = v.isValid() ? v : model->data(ix, Qt::DisplayRole);
        }
        ds.m_rows.append(std::move(row));
    }
    return ds;
}

int ReportDataset::fieldIndex(const QString& name) const {
    return m_index.value(name.toLower(), -1);
}

// Any out-of-range row or field, including the -1 from an unknown name, yields an invalid QVariant
// rather than failing.
QVariant ReportDataset::value(int row, int field) const {
    if (row < 0 || row >= m_rows.size() || field < 0) return {};
    const QVector<QVariant>& r = m_rows[row];
    return field < r.size() ? r[field] : QVariant();
}

void ReportDataset::appendRow(const QVector<QVariant>& row) {
    m_rows.append(row);
}

// An existing name, matched without case, is overwritten; otherwise the field is appended and
// indexed. Rows are filled in order and each result is stored at once, so f can read the computed
// values of rows before r, as a running total would.
void ReportDataset::setComputedField(const QString& name,
                                     const std::function<QVariant(const ReportDataset&, int)>& f) {
    int ix = fieldIndex(name);
    if (ix < 0) {
        m_fields << name;
        index();
        ix = int(m_fields.size()) - 1;
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        QVariant v = f(*this, r);
        // Rows added before the field existed are shorter, so they are widened first.
        if (m_rows[r].size() <= ix) m_rows[r].resize(ix + 1);
        m_rows[r][ix] = std::move(v);
    }
}

// ---------------------------------------------------------------- gross profit

namespace {
// Null, or text that is empty after trimming, counts as missing.
bool isMissing(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}
} // namespace

// With no average price the line is left blank, unlike value(), which then takes the whole amount
// as profit.
QVariant GrossProfit::line(const QVariant& xjjine, const QVariant& avgprice, const QVariant& shuliang) {
    if (isMissing(avgprice)) return {};
    return value(xjjine, avgprice, shuliang).toDouble();
}

Currency GrossProfit::value(const QVariant& xjjine, const QVariant& avgprice, const QVariant& shuliang,
                            int places) {
    // Worked out as the lists work out their 毛利 (amount less cost times
    // quantity), then rounded once, as they show it.
    const double cost = isMissing(avgprice) ? 0 : avgprice.toDouble() * shuliang.toDouble();
    return shownFigure(xjjine.toDouble() - cost, places);
}
