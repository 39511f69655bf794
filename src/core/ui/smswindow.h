#pragma once
// Opening the SMS window from a list (suppliers, staff, members, reminders):
// one number, or the numbers of every row the list shows, in list order (empty
// ones too), each with the name of its row, so that a stored number the window
// cannot send to is told by whose it is. The SMS window, of a later folder, is
// opened by its kind with the numbers and their names.

#include "core/ui/windows.h"

#include <QStringList>

class DataGrid;
class QWidget;

namespace SmsWindow {
// What the SMS window is opened on: one number (the first), or the numbers
// of a group, and whose each number is.
struct Numbers {
    bool group = false;
    QStringList phones;
    QStringList names;
};
inline constexpr Windows::Kind<Numbers> Window{"SMSForm"};

// 单独发短信: the current row's number.
void sendToCurrent(QWidget* parent, DataGrid* grid, const char* field = "shouji",
                   const char* nameField = "mingcheng");
// 群发短信: the numbers of all rows shown; the current row stays current.
void sendToAll(QWidget* parent, DataGrid* grid, const char* field = "shouji",
               const char* nameField = "mingcheng");
} // namespace SmsWindow
