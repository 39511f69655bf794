#pragma once
// Opening the SMS window from a list (suppliers, staff, members, reminders):
// one number, or the numbers of every row the list shows, in list order (empty
// ones too). The SMS window is reached by form name; it takes the mode and the
// numbers through its properties "GroupMode", "Phone" and "PhoneList".

class DataGrid;
class QWidget;

namespace SmsWindow {
// 单独发短信: the current row's number.
void sendToCurrent(QWidget* parent, DataGrid* grid, const char* field = "shouji");
// 群发短信: the numbers of all rows shown; the current row stays current.
void sendToAll(QWidget* parent, DataGrid* grid, const char* field = "shouji");
} // namespace SmsWindow
