#include "core/ui/smswindow.h"

#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

#include <QStringList>

namespace {
void openSms(QWidget* parent, bool group, const QStringList& phones, const QStringList& names) {
    Windows::open("SMSForm", parent, [&](QDialog* w) {
        w->setProperty("GroupMode", group);
        if (group) {
            w->setProperty("NameList", names);
            w->setProperty("PhoneList", phones);
        } else {
            w->setProperty("Name", names.value(0));
            w->setProperty("Phone", phones.value(0));
        }
    });
}
} // namespace

void SmsWindow::sendToCurrent(QWidget* parent, DataGrid* grid, const char* field, const char* nameField) {
    openSms(parent, false, {grid->currentValue(field).toString()}, {grid->currentValue(nameField).toString()});
}

void SmsWindow::sendToAll(QWidget* parent, DataGrid* grid, const char* field, const char* nameField) {
    grid->fetchAll();
    QStringList phones, names;
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        phones << grid->value(r, field).toString();
        names << grid->value(r, nameField).toString();
    }
    openSms(parent, true, phones, names);
}
