#pragma once
// The goods attribute tree, offered instead of the category tree when
// [othertreeview] tree2 is off: four groups (type, maker, origin, unit) under
// their [sp] captions, each with the values its goods column holds.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace GoodsGroupTree {
// Fills the tree with the four groups and their values; the first group is selected.
void build(QTreeWidget* tree);
// The goods column of a value node (empty for a group node or none).
QString columnOf(const QTreeWidgetItem* node);
} // namespace GoodsGroupTree
