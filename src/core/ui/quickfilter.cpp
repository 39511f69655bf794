#include "core/ui/quickfilter.h"

#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>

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
    if (m_text.isEmpty()) return true;
    const QAbstractItemModel* m = sourceModel();
    for (int c : m_effective) {
        const QVariant v = m->data(m->index(sourceRow, c, sourceParent));
        if (!v.isNull() && v.toString().contains(m_text, Qt::CaseInsensitive)) return true;
    }
    return false;
}

QuickSearch QuickSearchSql(const QString& sql, const QVariantList& params, const QStringList& columns,
                           const QString& text) {
    QString pattern = text;
    pattern.replace("!", "!!").replace("%", "!%").replace("_", "!_");
    pattern = "%" + pattern + "%";
    QStringList tests;
    QVariantList all = params;
    for (const QString& c : columns) {
        tests << QString("t.%1 like ? escape '!'").arg(c);
        all << pattern;
    }
    return {QString("select * from (%1) as t where %2").arg(sql, tests.join(" or ")), all};
}
