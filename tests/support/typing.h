#pragma once
// Typing text that a keyboard alone cannot: Chinese text comes from an input
// method, which a test stands in for by pasting.

#include "user.h"

#include <QString>

namespace User {
// Types `text` into the named field key by key when it is plain ASCII,
// otherwise pastes it (the field is cleared first either way).
inline void fill(QWidget* root, const QString& name, const QString& text) {
    bool keys = true;
    for (const QChar c : text)
        keys = keys && c.unicode() < 128;
    if (keys)
        type(root, name, text);
    else
        paste(control(root, name), text);
}
} // namespace User
