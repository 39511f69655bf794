/*
 * Fills combo boxes from three sources: the distinct values of one database column, the warehouse
 * lists the data module loads, and the print queues the print service names.
 */
#include "core/ui/fill.h"

#include "core/data/dm.h"
#include "core/platform/rawprinter.h"
#include "core/ui/prompt.h"

#include <QComboBox>

namespace Fill {

// The column comes from the combo's objectName, so renaming the widget changes the query; the old
// items are cleared and the new ones keep the order the query returns.
void distinctValues(QComboBox* combo, const QString& table) {
    const QString column = combo->objectName();
    QSqlQuery q = dm->OpenSQL(QString("select distinct %1 from %2").arg(column, table));
    combo->clear();
    while (q.next())
        combo->addItem(q.value(0).toString());
}

void warehouses(QComboBox* combo) {
    QStringList codes, names;
    // Codes and names are parallel lists: entry i of one belongs to entry i of the other.
    dm->LoadWarehouseLists(codes, names);
    combo->clear();
    combo->addItem("全部", "all");
    for (int i = 0; i < codes.size(); ++i)
        combo->addItem(names[i], codes[i]);
    combo->setCurrentIndex(0);
}

// The combo is not cleared first, so the queues are appended after any items already there; only a
// NoAnswer trouble prompts the user.
void printQueues(QComboBox* combo) {
    PrintSpooler::Problem why;
    combo->addItems(RawPrintJob::printerNames(&why));
    if (why.trouble == PrintSpooler::Trouble::NoAnswer)
        Prompt::message(why.aboutService() + "，未能列出打印队列");
}

} // namespace Fill
