#pragma once
// How a picker hands its choice back. Each caller window registers, in its own
// file, how it takes the choice of a picker (keyed by the picker's and its own
// form name); the picker hands the choice to the first open window of its fixed
// order of callers that registered one. A plain caller takes the chosen
// record's display text and code, and puts them into its edit: the text shown,
// the code in the edit's hint (the tool tip), where the caller reads it when it
// saves or queries.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <type_traits>

class QLineEdit;

namespace Picker {
// The plain hand-over: the chosen record's display text and its code.
using Take = std::function<void(const QString& text, const QString& code)>;

// The hand-overs registered with `picker`, by caller form name. Each holds a
// Take, or the picker's own kind where it hands more (the member record).
QHash<QString, std::any>& callers(const QString& picker);

template <class TakeKind = Take>
void addCaller(const QString& picker, const QString& form, std::type_identity_t<TakeKind> take) {
    callers(picker).insert(form, std::move(take));
}

// The hand-over `form` registered with `picker`; empty when it registered none
// of that kind.
template <class TakeKind = Take> TakeKind caller(const QString& picker, const QString& form) {
    const QHash<QString, std::any>& all = callers(picker);
    const auto it = all.constFind(form);
    const TakeKind* take = it == all.cend() ? nullptr : std::any_cast<TakeKind>(&*it);
    return take ? *take : TakeKind();
}

// The first window of `order` that is open and registered a hand-over with
// `picker`; empty when there is none.
QString firstCaller(const QString& picker, const QStringList& order);

// Hands the choice to the first caller of `order`; returns its form name, or
// an empty string when none of them is open (nothing is handed over).
template <class TakeKind = Take, class... Choice>
QString handOver(const QString& picker, const QStringList& order, const Choice&... choice) {
    const QString form = firstCaller(picker, order);
    if (const TakeKind take = caller<TakeKind>(picker, form)) take(choice...);
    return form;
}

// The edit shows `text` and holds `code` in its hint.
void setChoice(QLineEdit* edit, const QString& text, const QString& code);
QString code(const QLineEdit* edit);
void clear(QLineEdit* edit);

// The plain hand-over of a window held in its typed global `window`: the
// choice goes into its edit `edit`, while the window is open.
template <class W, class Base> Take into(W*& window, QLineEdit* Base::*edit) {
    W** held = &window;
    return [held, edit](const QString& text, const QString& code) {
        if (*held) setChoice((*held)->*edit, text, code);
    };
}

// A caller window's file registers its plain hand-over at start-up:
// `static Picker::Register r("picker_frm", "caller_frm", Picker::into(caller_frm, &Tcaller_frm::edit));`
struct Register {
    Register(const QString& picker, const QString& form, Take take) {
        addCaller(picker, form, std::move(take));
    }
};

// The edit shows the login's own staff member, when the login has one that exists.
void setLoginStaff(QLineEdit* edit);
// A read-only choice edit opens its picker when clicked, as its button does.
void openOnClick(QLineEdit* edit, std::function<void()> open);

// Document views take their document from the callers in their order, the last
// open one winning; empty when none is open.
QString lastOpen(const QStringList& forms);
// A list that document views take their document from registers how it tells
// the serial of its current row.
void serveCurrentDocument(const QString& listForm, const std::function<QString()>& serial);
// The current document of the last open list of `forms` that serves one; empty when none.
QString currentDocument(const QStringList& forms);
} // namespace Picker
