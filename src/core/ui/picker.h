#pragma once
// How a picker hands its choice back: to the receiver its opener gave it when
// it opened it, and to nothing else. The receiver's type is the picker's kind
// of choice, so an opener that hands a receiver of another kind does not
// build. A plain receiver takes the chosen record's display text and code and
// puts them into an edit of the opener: the text shown, the code in the edit's
// hint (the tool tip), where the opener reads it when it saves or queries.

#include "core/ui/windows.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class QLineEdit;
class QSqlRecord;

namespace Picker {
// The plain receiver: the chosen record's display text and its code.
using Take = std::function<void(const QString& text, const QString& code)>;
// A receiver that may refuse the choice: it answers the refusal to show (the
// picker stays open for another choice), or nothing when it took it.
using TakeOrRefuse = std::function<QString(const QString& text, const QString& code)>;
// The member picker hands the member's whole record.
using TakeRecord = std::function<void(const QSqlRecord& record)>;

// What an opener hands the picker it opens: its receiver, and the size the
// picker opens at (empty: the list's own size).
template <class Receiver> struct Request {
    Receiver take;
    QSize size = {};
};
// The size of a picker opened from a document window.
inline constexpr QSize DocumentSize{767, 371};

// A picker opened by an earlier folder, by its kind (core/ui/windowkinds.h).
template <class Receiver>
int open(Windows::Kind<Request<Receiver>> kind, QWidget* parent, Receiver take, QSize size = {}) {
    return Windows::open(kind, parent, Request<Receiver>{std::move(take), size});
}

// The receiver that puts the choice into `edit` (while the edit lives).
Take into(QLineEdit* edit);
// The receiver that puts a chosen record's name `mingcheng` and code `bianhao` into `edit`.
TakeRecord recordInto(QLineEdit* edit);
// A plain receiver where a picker asks for one that may refuse: it refuses nothing.
TakeOrRefuse taking(Take take);

// The edit shows `text` and holds `code` in its hint.
void setChoice(QLineEdit* edit, const QString& text, const QString& code);
QString code(const QLineEdit* edit);
void clear(QLineEdit* edit);

// The edit shows the login's own staff member, when the login has one that exists.
void setLoginStaff(QLineEdit* edit);
// A read-only choice edit opens its picker when clicked, as its button does.
void openOnClick(QLineEdit* edit, std::function<void()> open);
} // namespace Picker
