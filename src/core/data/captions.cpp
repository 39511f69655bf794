/*
 * Reads renameable captions from the ini file and builds required-field messages.
 */
#include "core/data/captions.h"

#include "core/data/dm.h"

QString Captions::read(const QString& section, const QString& key, const QString& def) {
    return dm->RzRegIniFile1.readString(section, key, def);
}

QString Captions::required(const QString& section, const QString& key, const QString& def) {
    return read(section, key, def) + "为必填项";
}
