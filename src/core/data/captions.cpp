#include "core/data/captions.h"

#include "core/data/dm.h"

#include <QLabel>

QString Captions::read(const QString& section, const QString& key, const QString& def) {
    return dm->RzRegIniFile1.readString(section, key, def);
}

void Captions::applyToLabels(QWidget* root, const QString& section) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.size() > 2 && name.startsWith("Rz"))
            label->setText(read(section, name.mid(2), label->text()));
    }
}

QString Captions::required(const QString& section, const QString& key, const QString& def) {
    return read(section, key, def) + "为必填项";
}
