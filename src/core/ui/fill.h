#pragma once
// Combos filled from the database: the values a column already holds, and the
// warehouses a user may choose; and the print queues the print service offers.

#include <QString>

class QComboBox;

namespace Fill {
// The distinct values of a column of `table`; the combo's own objectName is
// the column it lists.
void distinctValues(QComboBox* combo, const QString& table);
// "全部" (data "all") first and chosen, then every warehouse a user may
// choose, its name shown and its code as the item's data.
void warehouses(QComboBox* combo);
// Adds the queues of the print service; when it did not answer in time, the
// user, who waited for it, is told so.
void printQueues(QComboBox* combo);
} // namespace Fill
