#pragma once
// Opening a document, folder or web address with the desktop's default
// program. Tests install an opener of their own to see what was opened.

#include <QString>
#include <functional>

namespace Shell {
using Opener = std::function<bool(const QString& target)>;
// Opens a local file or folder path, or a URL; false when nothing could open it.
bool open(const QString& target);
// Replaces the opener; an empty one restores the desktop's.
void setOpener(const Opener& opener);
} // namespace Shell
