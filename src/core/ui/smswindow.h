#pragma once
// Opening the SMS window from a list (suppliers, staff, members, reminders):
// one number, or the numbers of every row the list shows, in list order (empty
// ones too), each with the name of its row, so that a stored number the window
// cannot send to is told by whose it is. The SMS window is reached by form
// name; it takes the mode, the numbers and the names through its properties
// "GroupMode", "Phone" and "PhoneList", "Name" and "NameList".

class DataGrid;
class QWidget;

namespace SmsWindow {
// 单独发短信: the current row's number.
void sendToCurrent(QWidget* parent, DataGrid* grid, const char* field = "shouji",
                   const char* nameField = "mingcheng");
// 群发短信: the numbers of all rows shown; the current row stays current.
void sendToAll(QWidget* parent, DataGrid* grid, const char* field = "shouji",
               const char* nameField = "mingcheng");
} // namespace SmsWindow
