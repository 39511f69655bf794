#include "core/ui/goodsgrouptree.h"

#include "core/data/captions.h"
#include "core/data/dm.h"

#include <QTreeWidget>

namespace {
struct Group {
    const char* column;
    const char* caption;
};
// 产地 falls back to 厂家 when the settings lack its caption.
const Group Groups[] = {{"leixing", "类型"}, {"scchangjia", "厂家"}, {"candi", "厂家"}, {"danwei", "单位"}};
constexpr int ColumnRole = Qt::UserRole + 1;
} // namespace

void GoodsGroupTree::build(QTreeWidget* tree) {
    tree->clear();
    tree->setHeaderHidden(true);
    for (const Group& g : Groups) {
        auto* group = new QTreeWidgetItem(tree, {Captions::read("sp", g.column, g.caption)});
        // Column names are fixed here, never typed by the user.
        QSqlQuery q = dm->OpenSQL(
            QString("select distinct %1 from sp where coalesce(%1, '') <> '' order by %1").arg(g.column));
        while (q.next()) {
            auto* value = new QTreeWidgetItem(group, {q.value(0).toString()});
            value->setData(0, ColumnRole, QString(g.column));
        }
    }
    tree->setCurrentItem(tree->topLevelItem(0));
}

QString GoodsGroupTree::columnOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, ColumnRole).toString() : QString();
}
