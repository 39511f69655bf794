#pragma once
// Window variables and the opening protocol. Every window class has its typed
// global that holds the instance exactly while the window is open, and an entry
// under its form name (its objectName) in this registry; a window of an earlier
// folder reaches one of a later folder (a picker handing its choice back to its
// caller, a list opening a settlement) through the registry, never by include.

#include "core/ui/prompt.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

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
} // namespace Windows
