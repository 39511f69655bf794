/*
 * Both overloads take one path: the byte form wraps its data in a fill that succeeds only when
 * every byte is written, and QSaveFile puts the file in place only on commit.
 */
#include "core/data/wholefile.h"

#include "core/data/systemreason.h"

#include <QSaveFile>
#include <cerrno>

bool WholeFile::write(const QString& file, const QByteArray& data, QString* error) {
    return write(
        file, [&](QIODevice* out, QString*) { return out->write(data) == data.size(); }, error);
}

bool WholeFile::write(const QString& file, const std::function<bool(QIODevice*, QString*)>& fill,
                      QString* error) {
    QSaveFile out(file);
    errno = 0; // what the failing call leaves is the reason told
    if (!out.open(QIODevice::WriteOnly)) {
        if (error) *error = SystemReason::cannotWrite(file, errno);
        return false;
    }
    QString why;
    errno = 0;
    if (fill(&out, &why) && out.error() == QFileDevice::NoError) {
        errno = 0;
        if (out.commit()) return true;
    }
    // A reason from `fill` comes first; otherwise errno from the failed open, write or commit
    // names the cause.
    if (error) *error = why.isEmpty() ? SystemReason::cannotWrite(file, errno) : why;
    return false;
}
