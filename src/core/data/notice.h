#pragma once
// How the layers below the windows (data, report) tell and ask the user
// something (a refused right, a database that cannot be opened, where to write
// an export) without knowing about windows: the window side installs the
// handlers at start; without them the text goes to stderr and nothing is
// asked (no, cancelled, no file, the window not shown).

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace Notice {
enum class Kind { Message, Warning, Error };
using Handler = std::function<void(Kind kind, const QString& text, const QString& caption)>;

void setHandler(Handler handler);
void message(const QString& text, const QString& caption = {});
void warning(const QString& text, const QString& caption = "警告");
void error(const QString& text, const QString& caption = "错误");

enum class Answer { Yes, No, Cancel };
struct Asker {
    std::function<Answer(const QString& text, const QString& caption, bool withCancel)> question;
    std::function<bool(const QString& caption, const QString& label, QString& value)> input;
    std::function<QString(const QString& caption, const QString& dir, const QString& filter)> saveFile;
    // Shows a window modally, known under its form name while it is open; its result.
    std::function<int(QDialog* window)> exec;
};
void setAsker(Asker asker);

// A Yes/No question (Yes/No/Cancel `withCancel`).
Answer question(const QString& text, const QString& caption = "提示", bool withCancel = false);
// An input box; false when cancelled. `value` holds the default on entry.
bool input(const QString& caption, const QString& label, QString& value);
// A save dialog; empty when cancelled.
QString saveFile(const QString& caption, const QString& dir = {}, const QString& filter = {});
int exec(QDialog* window);

// The opening protocol of a window of these layers: create into the window
// variable, preset, show modally, free, clear.
template <class W> int showModal(W*& var, QWidget* parent, const std::function<void(W*)>& preset = {}) {
    const std::unique_ptr<W> window(new W(parent));
    var = window.get();
    struct Clear {
        W*& var;
        ~Clear() { var = nullptr; }
    } clear{var};
    if (preset) preset(var);
    return exec(var);
}
} // namespace Notice
