#pragma once
// The names of printer ports, as the cash drawer and the receipt printer are
// set: "LPT1".."LPT9" are /dev/lp0.., "COM1".. are /dev/ttyS0.., and an
// absolute path is the device itself (a USB receipt printer is /dev/usb/lp0;
// tests use a plain file). Any other name is a print queue (see rawprinter.h).

#include <QString>
#include <QStringList>

namespace PrinterPort {
QString devicePath(const QString& port);
// True for a port that names a device: a DOS port name or an absolute path.
bool isDevice(const QString& port);
// A DOS port name as it is offered, however it was written ("com2", "COM2:"
// are "COM2"); any other name as it is.
QString spelled(const QString& port);
// The DOS port names always offered: LPT1, COM1..COM4.
QStringList portNames();
// The receipt printer devices present under `root`: USB printers (usb/lp*),
// parallel ports (lp*) and USB serial ports (ttyUSB*, ttyACM*), each path
// once; a device one of portNames() already names is left out.
QStringList devicesPresent(const QString& root = "/dev");
} // namespace PrinterPort
