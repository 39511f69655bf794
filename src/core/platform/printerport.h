#pragma once
// A printer or serial port opened as a file, as the cash drawer and the
// receipt printer use it. "LPT1".."LPT9" are /dev/lp0.., "COM1".. are
// /dev/ttyS0..; any other name is a path (tests use a plain file).

#include <QByteArray>
#include <QString>

namespace PrinterPort {
QString devicePath(const QString& port);
// Opens the port for writing (creating or truncating a file), writes, closes.
bool write(const QString& port, const QByteArray& bytes, QString* error = nullptr);
} // namespace PrinterPort
