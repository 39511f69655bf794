#include "core/platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
Shell::Opener& opener() {
    static Shell::Opener o;
    return o;
}
} // namespace

bool Shell::open(const QString& target) {
    if (opener()) return opener()(target);
    const QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

void Shell::setOpener(const Opener& o) {
    opener() = o;
}
