#include "core/ui/smswindow.h"

#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

#include <QStringList>

namespace {
// The SMS window's form name, as its class names it; the older name is tried too.
QString smsForm() {
    for (const char* name : {"SMSForm", "dx_frm"})
        if (Windows::hasFactory(name)) return name;
    return {};
}

void openSms(QWidget* parent, bool group, const QString& phone, const QStringList& phones) {
    const QString form = smsForm();
    if (form.isEmpty()) return;
    Windows::open(form, parent, [&](QDialog* w) {
        w->setProperty("GroupMode", group);
        if (group)
            w->setProperty("PhoneList", phones);
        else
            w->setProperty("Phone", phone);
    });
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
