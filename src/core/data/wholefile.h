#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside
// it, which takes the file's place only once complete, so a failed write
// leaves the file there before as it was.

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace WholeFile {
// Writes `data` as `file`; false with the reason, naming the file, in *error
// (SystemReason::cannotWrite).
bool write(const QString& file, const QByteArray& data, QString* error = nullptr);
// Writes what `fill` writes to `out` as `file`, as it comes (a long export is
// never held whole). When `fill` returns false nothing is put in place: with
// its own reason in *error, or with none when a write to `out` failed (the
// reason of that failure is told then).
bool write(const QString& file, const std::function<bool(QIODevice* out, QString* error)>& fill,
           QString* error = nullptr);
} // namespace WholeFile
