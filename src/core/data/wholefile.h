#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside
// it, which takes the file's place only once complete, so a failed write
// leaves the file there before as it was.

#include <QByteArray>
#include <QString>

namespace WholeFile {
// Writes `data` as `file`; false with the reason, naming the file, in *error
// (SystemReason::cannotWrite).
bool write(const QString& file, const QByteArray& data, QString* error = nullptr);
} // namespace WholeFile
