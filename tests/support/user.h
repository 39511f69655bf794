#pragma once
// Acting as a user would: a test types only into controls that are shown,
// enabled and writable, and clicks only what is shown and enabled. Anything
// else ends the test with a message naming the control, since a hidden or
// disabled field that should be reachable is a fault the tests must see.
//
// Controls are found by objectName below a window:
//   User::type(window, "shuliang", "2.5");
//   User::click(window, "RzBitBtn1");

#include <QString>

class QAction;
class QWidget;

namespace User {
// The named control below `root` (any QWidget or QAction); ends the test when missing.
QWidget* control(QWidget* root, const QString& name);

// Replaces the text of a line edit, combo box with an edit, spin box or text
// edit by typing it key by key, then leaves the field as Tab would.
void type(QWidget* root, const QString& name, const QString& text);
void type(QWidget* control, const QString& text);
// Types without leaving the field (a search box that reacts on each key).
void typeKeys(QWidget* control, const QString& text);
// Pastes text into the field with Ctrl+V, past any key filter.
void paste(QWidget* control, const QString& text);
// Presses a key on a shown, enabled control.
void key(QWidget* control, int key, int modifiers = 0);
// The keyboard alone: types ASCII text, or presses a key, into whatever has
// the focus now, as a cashier does without the mouse; ends the test when
// nothing has the focus.
void keyboard(const QString& text);
void keyboard(int key);

// Clicks a button (or any shown, enabled control) with the mouse.
void click(QWidget* root, const QString& name);
void click(QWidget* control);
// Clicks a text field (a line edit, spin box or date edit) with the mouse just
// before the character at `position` of its text, as a user clicks into a part
// of it; the field gets the focus as a click gives it.
void clickText(QWidget* control, int position);
// Ticks or unticks a check box or radio button by clicking it.
void check(QWidget* root, const QString& name, bool on);
// Picks the item with this text in a combo box.
void choose(QWidget* root, const QString& name, const QString& itemText);
// Clicks the tab with this text of a tab widget or tab bar, as a user brings a page to the front.
void chooseTab(QWidget* root, const QString& tabWidgetName, const QString& tabText);
// Triggers a menu or tool-bar action that is visible and enabled.
void trigger(QWidget* root, const QString& actionName);
void trigger(QAction* action);

// True when a user could reach the control (shown and enabled).
bool reachable(const QWidget* control);
} // namespace User
