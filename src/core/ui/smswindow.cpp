#include "core/ui/smswindow.h"

#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

#include <QStringList>

namespace {
void openSms(QWidget* parent, bool group, const QString& phone, const QStringList& phones) {
    Windows::open(SmsWindow::Window, parent, SmsWindow::Numbers{group, group ? QString() : phone, phones});
}
} // namespace

void SmsWindow::sendToCurrent(QWidget* parent, DataGrid* grid, const char* field) {
    openSms(parent, false, grid->currentValue(field).toString(), {});
}

void SmsWindow::sendToAll(QWidget* parent, DataGrid* grid, const char* field) {
    grid->fetchAll();
    QStringList phones;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        phones << grid->value(r, field).toString();
    openSms(parent, true, {}, phones);
}
