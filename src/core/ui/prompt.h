#pragma once
// The one way the program asks and tells: every message box, question, input
// box, file dialog and modal window goes through here. In the running program
// these are plain Qt dialogs; a test installs its own Prompt::Handler that
// records what was shown, gives scripted answers and drives modal windows
// through their named controls.

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace Prompt {
using Buttons = QMessageBox::StandardButtons;
using Button = QMessageBox::StandardButton;

enum class Kind { Information, Warning, Critical, Question };

struct Box {
    Kind kind = Kind::Information;
    QString text;
    QString caption;
    Buttons buttons = QMessageBox::Ok;
    Button defaultButton = QMessageBox::NoButton;
};

class Handler {
  public:
    virtual ~Handler() = default;
    virtual Button box(const Box& b) = 0;
    virtual bool input(const QString& caption, const QString& label, QString& value) = 0;
    virtual QString openFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    // `selectedFilter`, when given, receives the entry of `filter` the user chose.
    virtual QString saveFile(const QString& caption, const QString& dir, const QString& filter,
                             QString* selectedFilter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& dir) = 0;
    virtual int exec(QDialog* dialog) = 0;
};

// Replaces the handler (nullptr restores the real dialogs); returns the old one.
Handler* setHandler(Handler* handler);

// A plain message with an OK button; the caption is the window title.
void message(const QString& text, const QString& caption = {});
void warning(const QString& text, const QString& caption = "警告");
void error(const QString& text, const QString& caption = "错误");
// A question; returns the button pressed. Enter takes `defaultButton`; where
// none is given, the harmless answer: Cancel when offered, else No, so that a
// scanner's Enter (or a key pressed once too often) never says Yes.
Button question(const QString& text, const QString& caption = "提示",
                Buttons buttons = QMessageBox::Yes | QMessageBox::No,
                Button defaultButton = QMessageBox::NoButton);
// Yes/No question, true for Yes; No is the default.
bool confirm(const QString& text, const QString& caption = "提示");
// An input box; false when cancelled. `value` holds the default on entry.
bool input(const QString& caption, const QString& label, QString& value);
// File dialogs; an empty result means cancelled.
QString openFile(const QString& caption, const QString& dir = {}, const QString& filter = {});
QString saveFile(const QString& caption, const QString& dir = {}, const QString& filter = {});
// A save dialog for a type of file: a name typed with an extension of one of
// the filters' patterns asks for that filter's type; any other name gets the
// chosen filter's extension appended. Returns the name and sets *filterIndex
// to the entry of `filter` (";;"-separated, from 0) that the name now asks for.
// Empty when cancelled.
QString saveFileAs(const QString& caption, const QString& dir, const QString& filter, int* filterIndex);
QString chooseFolder(const QString& caption, const QString& dir = {});
// Shows a window modally and returns its result (QDialog::Accepted/Rejected).
int exec(QDialog* dialog);
} // namespace Prompt
