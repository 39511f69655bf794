#pragma once
// Typing text that a keyboard alone cannot: Chinese text comes from an input
// method, which a test stands in for by pasting; and keys written as text.

#include "user.h"

#include <QApplication>
#include <QString>
#include <QTest>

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

namespace User {
// The keyboard alone, as `keyboard` does, where "\t" is Tab and "<" is
// Shift+Tab: "\t\t9<7<2023" is Tab, Tab, 9, Shift+Tab, 7, Shift+Tab, 2023.
inline void keys(const QString& keys) {
    for (const QChar c : keys) {
        if (c == '<') {
            QCoreApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (c == '\t') {
            keyboard(Qt::Key_Tab);
        } else {
            keyboard(QString(c));
        }
    }
}
} // namespace User
