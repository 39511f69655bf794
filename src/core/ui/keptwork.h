#pragma once
// What a window shows after a save was refused because another PC changed
// the record meanwhile: the fields that PC changed show anew, every other
// field keeps what the user typed or chose there, so nothing typed is lost
// and it still counts as the user's change at the next 确定.

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace KeptWork {
// Shows `now` through `show` (which also notes it as the record read) in the
// controls of `window` that show it otherwise than `before`, the record read
// earlier, and in those the user can no longer change; every other control
// gets back what the user left in it. Returns the captions of the fields
// shown anew because their value changed.
QStringList showChanged(QWidget* window, const QSqlRecord& before, const QSqlRecord& now,
                        const std::function<void(const QSqlRecord&)>& show);
// The refusal's message naming those fields and saying that the rest is kept.
QString message(const QString& refusal, const QStringList& fields);
} // namespace KeptWork
