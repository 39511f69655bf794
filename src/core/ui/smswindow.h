#pragma once
// Opening the SMS window from a list (suppliers, staff, members, reminders):
// one number, or the numbers of every row the list shows, in list order (empty
// ones too). The SMS window, of a later folder, is opened by its kind with the
// numbers.

#include "core/ui/windows.h"

#include <QStringList>

class DataGrid;
class QWidget;

namespace SmsWindow {
// What the SMS window is opened on: one number, or the numbers of a group.
struct Numbers {
    bool group = false;
    QString phone;
    QStringList phones;
};
inline constexpr Windows::Kind<Numbers> Window{"SMSForm"};

// 单独发短信: the current row's number.
void sendToCurrent(QWidget* parent, DataGrid* grid, const char* field = "shouji");
// 群发短信: the numbers of all rows shown; the current row stays current.
void sendToAll(QWidget* parent, DataGrid* grid, const char* field = "shouji");
} // namespace SmsWindow
