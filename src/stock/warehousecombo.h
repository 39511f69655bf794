#pragma once
// The warehouse combo of the stock windows.

#include <QStringList>

class QComboBox;

namespace StockList {
// Fills the combo with StockList::warehouseChoice, "全部库存" chosen; the
// codes go to `codes`.
void fillWarehouses(QComboBox* combo, QStringList& codes);
} // namespace StockList
