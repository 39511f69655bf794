#pragma once
// Window variables and the opening protocol. Every window class has its typed
// global that holds the instance exactly while the window is open, and an entry
// under its form name (its objectName) in this registry; a window of an earlier
// folder opens one of a later folder (a picker, a settlement) through the
// registry, by its kind, never by include.

#include "core/ui/prompt.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <any>
#include <functional>
#include <type_traits>

namespace Windows {
// The open window of that form name, or nullptr.
QWidget* find(const QString& formName);
// Whether a window of that form name is open.
inline bool isOpen(const QString& formName) {
    return find(formName) != nullptr;
}
void enter(const QString& formName, QWidget* window);
void leave(const QString& formName, QWidget* window);

using Preset = std::function<void(QDialog*)>;
using Factory = std::function<int(QWidget* parent, const Preset& preset)>;
// A later folder registers how to open its window by form name.
void registerFactory(const QString& formName, const Factory& factory);
bool hasFactory(const QString& formName);
// Opens the window of that form name modally; returns its result, or -1 when
// no such window is known.
int open(const QString& formName, QWidget* parent = nullptr, const Preset& preset = {});

// A window that an earlier folder opens with one typed value (a picker with its
// receiver, a settlement with its supplier): its kind, declared once in core
// (core/ui/windowkinds.h), names the form and the value's type, so an opener
// cannot misspell the form or hand a value of another type; the build refuses
// either.
template <class Arg> struct Kind { const char* form; };
std::any& opener(const QString& formName);
template <class Arg> using OpenWith = std::function<int(QWidget* parent, const Arg& arg)>;
// The window's own file serves its kind: how it opens with the value.
template <class Arg> void serve(Kind<Arg> kind, std::type_identity_t<OpenWith<Arg>> open) {
    opener(kind.form) = std::move(open);
}
// Opens the window of that kind with the value; -1 when none serves it.
template <class Arg> int open(Kind<Arg> kind, QWidget* parent, const std::type_identity_t<Arg>& arg) {
    const auto* open = std::any_cast<OpenWith<Arg>>(&opener(kind.form));
    return open && *open ? (*open)(parent, arg) : -1;
}

// Holds a window in its variable for as long as the slot lives: sets the typed
// global and the registry entry, and on leaving (also by an exception) frees
// the window and clears both.
template <class W> class Slot {
  public:
    Slot(W*& var, W* window) : m_var(var) {
        m_var = window;
        m_name = window->objectName();
        enter(m_name, window);
    }
    ~Slot() {
        W* w = m_var;
        leave(m_name, w);
        m_var = nullptr;
        delete w;
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

  private:
    W*& m_var;
    QString m_name;
};

// The opening protocol: create into the window variable, preset, show modally,
// free, clear.
template <class W>
int showModal(W*& var, QWidget* parent = nullptr, const std::function<void(W*)>& preset = {}) {
    Slot<W> slot(var, new W(parent));
    if (preset) preset(var);
    return Prompt::exec(var);
}

// Registers W's opening protocol under its form name: `Windows::Register<T...> r("form", var);`
template <class W> struct Register {
    Register(const QString& formName, W*& var) {
        W** slot = &var;
        registerFactory(formName, [slot](QWidget* parent, const Preset& preset) {
            return showModal<W>(*slot, parent, [&preset](W* w) {
                if (preset) preset(w);
            });
        });
    }
};

// Serves a kind at start-up, in the window's own file:
// `static Windows::Serves s(Picker::Warehouse, &Tck_jiben_frm::choose);`
template <class Arg> struct Serves {
    Serves(Kind<Arg> kind, std::type_identity_t<OpenWith<Arg>> open) { serve<Arg>(kind, std::move(open)); }
};

// Serves a kind through a typed setter of W (or of its base), in W's own file:
// `static Windows::Serve s(Windows::SupplierSettlement, ghswldk_frm, &Tghswldk_frm::setParty);`
template <class W, class Arg, class Base> struct Serve {
    Serve(Kind<Arg> kind, W*& var, void (Base::*set)(const Arg&)) {
        W** slot = &var;
        serve<Arg>(kind, [slot, set](QWidget* parent, const Arg& arg) {
            return showModal<W>(*slot, parent, [&](W* w) { (w->*set)(arg); });
        });
    }
};
} // namespace Windows
