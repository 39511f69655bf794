#include "core/ui/quickfilter.h"

#include "core/data/listorder.h"

#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <algorithm>

QList<int> QuickFilterModel::textColumns() const {
    if (!m_columns.isEmpty()) return m_columns;
    QList<int> out;
    if (auto* sql = qobject_cast<QSqlQueryModel*>(sourceModel())) {
        const QSqlRecord rec = sql->record();
        for (int i = 0; i < rec.count(); ++i)
            if (rec.field(i).metaType().id() == QMetaType::QString) out << i;
    } else if (sourceModel()) {
        for (int i = 0; i < sourceModel()->columnCount(); ++i)
            out << i;
    }
    return out;
}

void QuickFilterModel::setSearchText(const QString& text) {
    m_text = text;
    m_effective = textColumns();
    invalidateFilter();
}

bool QuickFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_text.isEmpty() || searchesSource()) return true;
    const QAbstractItemModel* m = sourceModel();
    for (int c : m_effective) {
        const QVariant v = m->data(m->index(sourceRow, c, sourceParent));
        if (!v.isNull() && v.toString().contains(m_text, Qt::CaseInsensitive)) return true;
    }
    return false;
}

// The engine's LIKE folds the case of ASCII letters only; a text without
// them is found the same way by instr, which is much quicker over many rows.
QuickSearch QuickSearchSql(const QString& sql, const QVariantList& params, const QStringList& columns,
                           const QString& text) {
    const bool letters =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 128; });
    QString pattern = text;
    if (letters) {
        pattern.replace("!", "!!").replace("%", "!%").replace("_", "!_");
        pattern = "%" + pattern + "%";
    }
    QStringList tests;
    QVariantList all = params;
    for (const QString& c : columns) {
        const QString column = QString(c).remove('"');
        tests << (letters ? QString("t.\"%1\" like ? escape '!'").arg(column)
                          : QString("instr(t.\"%1\", ?) > 0").arg(column));
        all << pattern;
    }
    // The rows keep the statement's order.
    return {ListOrder::over(sql, tests.join(" or "), {}), all};
}

void ApplyQuickFilter(QuickFilterModel* model, const QString& text) {
    QAbstractItemModel* source = model ? model->sourceModel() : nullptr;
    if (!source || source->rowCount() == 0) return;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        model->setSearchText({});
        return;
    }
    // The search covers every row, not only those fetched so far; a grid over
    // a statement has the database search them.
    if (!model->searchesSource())
        while (source->canFetchMore({}))
            source->fetchMore({});
    model->setSearchText(t);
    if (model->rowCount() == 0) model->setSearchText({}); // nothing found: show all rows
}
