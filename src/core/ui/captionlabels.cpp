/*
 * Sets each descendant label whose object name is "Rz" plus a non-empty key to that key's entry in
 * the section, defaulting to its current text.
 */
#include "core/ui/captionlabels.h"

#include <QLabel>

void Captions::applyToLabels(QWidget* root, const QString& section) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.size() > 2 && name.startsWith("Rz"))
            label->setText(read(section, name.mid(2), label->text()));
    }
}
