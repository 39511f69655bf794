/*
 * Fills a warehouse combo from warehouseChoice, passing the caller's codes through and selecting
 * the first entry.
 */
#include "stock/warehousecombo.h"

#include "stock/stockquery.h"

#include <QComboBox>

void StockList::fillWarehouses(QComboBox* combo, QStringList& codes) {
    const QStringList names = warehouseChoice(codes);
    combo->clear();
    combo->addItems(names);
    combo->setCurrentIndex(0);
}
