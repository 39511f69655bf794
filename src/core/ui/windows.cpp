/*
 * Holds three process-wide maps, each a function-local static keyed by form name. The first maps
 * form names to the open windows, which enter and leave maintain; the second to the typed openers,
 * stored as std::any; the third to the factories that open each form modally. The open windows are
 * held by QPointer, so a window destroyed without leave reads as nullptr in find.
 */
#include "core/ui/windows.h"

#include <QHash>

namespace {
QHash<QString, QPointer<QWidget>>& openWindows() {
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}
QHash<QString, std::any>& openers() {
    static QHash<QString, std::any> map;
    return map;
}
QHash<QString, Windows::Factory>& factories() {
    static QHash<QString, Windows::Factory> map;
    return map;
}
} // namespace

QWidget* Windows::find(const QString& formName) {
    return openWindows().value(formName);
}

void Windows::enter(const QString& formName, QWidget* window) {
    openWindows().insert(formName, window);
}

void Windows::leave(const QString& formName, QWidget* window) {
    auto it = openWindows().find(formName);
    // The entry is removed only when it still belongs to this window or its window is already
    // gone. A window leaving late thus never drops the entry of a newer window of the same form.
    if (it != openWindows().end() && (it.value() == window || it.value().isNull())) openWindows().erase(it);
}

void Windows::registerFactory(const QString& formName, const Factory& factory) {
    factories().insert(formName, factory);
}

bool Windows::hasFactory(const QString& formName) {
    return factories().contains(formName);
}

int Windows::open(const QString& formName, QWidget* parent, const Preset& preset) {
    auto it = factories().constFind(formName);
    if (it == factories().constEnd()) return -1;
    return it.value()(parent, preset);
}

std::any& Windows::opener(const QString& formName) {
    // operator[] inserts an empty std::any for an unserved form. The typed open then gets nullptr
    // from any_cast and returns -1.
    return openers()[formName];
}
