#pragma once
// A printer or serial port opened as a file, as the cash drawer and the
// receipt printer use it. "LPT1".."LPT9" are /dev/lp0.., "COM1".. are
// /dev/ttyS0..; any other name is a path (tests use a plain file).

#include <QByteArray>
#include <QString>

namespace PrinterPort {
QString devicePath(const QString& port);
// True for a port that names a device (a DOS port name or a path under /dev/).
bool isDevice(const QString& port);
// Opens the port for writing, writes, closes. A device is opened only when it
// exists, never created: a PC without the port gets the error, not a new file.
// Any other path is created or truncated. False with "path: reason" in *error.
bool write(const QString& port, const QByteArray& bytes, QString* error = nullptr);
} // namespace PrinterPort
