/*
 * Maps DOS-style printer port names to device paths, normalises their spelling, and lists the
 * printer devices present. The name functions share one case-insensitive pattern for LPTn and COMn
 * with an optional colon.
 */
#include "core/platform/printerport.h"

#include <QDir>
#include <QRegularExpression>

#include <cstring>

namespace {
const QRegularExpression& dosName() {
    // Numbers start at 1 with no leading zero, so LPT0 or COM01 are not DOS names and pass through
    // unchanged.
    static const QRegularExpression re("^(LPT|COM)([1-9][0-9]*):?$",
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
} // namespace

QString PrinterPort::devicePath(const QString& port) {
    const auto m = dosName().match(port.trimmed());
    if (!m.hasMatch()) return port;
    // Example: "com2:" gives COM and 2, so n = 1 and /dev/ttyS1, while LPT1 gives /dev/lp0.
    const int n = m.captured(2).toInt() - 1;
    return (m.captured(1).toUpper() == "LPT" ? "/dev/lp" : "/dev/ttyS") + QString::number(n);
}

QString PrinterPort::spelled(const QString& port) {
    const auto m = dosName().match(port.trimmed());
    return m.hasMatch() ? m.captured(1).toUpper() + m.captured(2) : port;
}

bool PrinterPort::isDevice(const QString& port) {
    return dosName().match(port.trimmed()).hasMatch() || QDir::isAbsolutePath(port.trimmed());
}

QStringList PrinterPort::portNames() {
    return {"LPT1", "COM1", "COM2", "COM3", "COM4"};
}

QStringList PrinterPort::devicesPresent(const QString& root) {
    // The devices the DOS names stand for, as they would lie under `root`.
    QStringList named;
    for (const QString& port : portNames())
        named << QDir::cleanPath(root + devicePath(port).mid(int(strlen("/dev"))));
    QStringList found;
    const auto scan = [&](const QString& folder, const QStringList& patterns) {
        const QDir dir(QDir::cleanPath(root + "/" + folder));
        for (const QString& name : dir.entryList(patterns, QDir::System | QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            if (!named.contains(path) && !found.contains(path)) found << path;
        }
    };
    scan("usb", {"lp*"});
    // The dev folder itself is scanned after usb. QDir::System is needed because device nodes are
    // not regular files.
    scan(".", {"lp*", "ttyUSB*", "ttyACM*"});
    return found;
}
