#include "core/data/wholefile.h"

#include "core/data/systemreason.h"

#include <QSaveFile>
#include <cerrno>

bool WholeFile::write(const QString& file, const QByteArray& data, QString* error) {
    QSaveFile out(file);
    errno = 0; // what the failing call leaves is the reason told
    if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit()) return true;
    if (error) *error = SystemReason::cannotWrite(file, errno);
    return false;
}
