#pragma once
// How the data layer tells the user something (a refused right, a database
// that cannot be opened) without knowing about windows: the window side
// installs the handler at start; without one the text goes to stderr.

#include <QString>
#include <functional>

namespace Notice {
enum class Kind { Message, Error };
using Handler = std::function<void(Kind kind, const QString& text, const QString& caption)>;

void setHandler(Handler handler);
void message(const QString& text, const QString& caption = {});
void error(const QString& text, const QString& caption = "错误");
} // namespace Notice
