/*
 * Opens paths and URLs with the desktop's default program and asks xdg-mime whether a link scheme
 * has a handler; a function set by tests answers instead when present.
 */
#include "core/platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
Shell::Opener& opener() {
    static Shell::Opener o;
    return o;
}
Shell::SchemeProbe& schemeProbe() {
    static Shell::SchemeProbe p;
    return p;
}
} // namespace

bool Shell::open(const QString& target) {
    if (opener()) return opener()(target);
    // No "://" means a local path, opened as a file URL.
    const bool local = !target.contains("://");
    if (local && !QFileInfo::exists(target)) return false; // the desktop would fail without a word
    return QDesktopServices::openUrl(local ? QUrl::fromLocalFile(target) : QUrl(target));
}

void Shell::setOpener(const Opener& o) {
    opener() = o;
}

bool Shell::handlesScheme(const QString& scheme) {
    if (schemeProbe()) return schemeProbe()(scheme);
    QProcess xdg;
    xdg.start("xdg-mime", {"query", "default", "x-scheme-handler/" + scheme});
    // A failed start, a run past five seconds or a nonzero exit all count as no handler.
    if (!xdg.waitForFinished(5000) || xdg.exitStatus() != QProcess::NormalExit || xdg.exitCode() != 0)
        return false;
    return !xdg.readAllStandardOutput().trimmed().isEmpty();
}

void Shell::setSchemeProbe(const SchemeProbe& probe) {
    schemeProbe() = probe;
}
