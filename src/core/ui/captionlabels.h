#pragma once
// The dialogs' labels captioned from "data/sys.ini" (see core/data/captions.h).

#include "core/data/captions.h"

class QWidget;

namespace Captions {
// Every label under `root` named "Rz" + key takes [section] key, default its
// own designed text.
void applyToLabels(QWidget* root, const QString& section);
} // namespace Captions
