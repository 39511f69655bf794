/*
 * Gathers phone numbers and names from a DataGrid row by row and opens the SMS window through
 * Windows::open with a Numbers value, unmarked as a group for the current row, or marked for all
 * shown rows.
 */
#include "core/ui/smswindow.h"

#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

#include <QStringList>

namespace {
void openSms(QWidget* parent, bool group, const QStringList& phones, const QStringList& names) {
    Windows::open(SmsWindow::Window, parent, SmsWindow::Numbers{group, phones, names});
}
} // namespace

void SmsWindow::sendToCurrent(QWidget* parent, DataGrid* grid, const char* field, const char* nameField) {
    openSms(parent, false, {grid->currentValue(field).toString()},
            {grid->currentValue(nameField).toString()});
}

void SmsWindow::sendToAll(QWidget* parent, DataGrid* grid, const char* field, const char* nameField) {
    grid->fetchAll();
    QStringList phones, names;
    // No number is skipped, even an empty one, so phones[i] and names[i] stay paired by position
    // and in list order.
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        phones << grid->value(r, field).toString();
        names << grid->value(r, nameField).toString();
    }
    openSms(parent, true, phones, names);
}
