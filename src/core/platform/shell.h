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

// Whether the desktop has a program for links of this scheme (xdg-mime's
// default handler of x-scheme-handler/<scheme>).
bool handlesScheme(const QString& scheme);
// Tests answer the question themselves; an empty function asks the desktop again.
using SchemeProbe = std::function<bool(const QString& scheme)>;
void setSchemeProbe(const SchemeProbe& probe);
} // namespace Shell
