#pragma once
// Opening stock: the first stock rows of one goods, one quantity per
// warehouse, without the dialog that collects them.

#include <QList>
#include <QPair>
#include <QString>

namespace OpeningStock {
// Adds the quantity of every non-blank entry (warehouse code, typed text; not
// a number counts as 0, rounded to two decimals) to the goods' stock in that
// warehouse, all in one transaction. Returns the number of warehouses
// written; throws DbError.
int write(const QString& goods, const QList<QPair<QString, QString>>& quantities);
} // namespace OpeningStock
