#include "core/platform/printerport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
const QRegularExpression& dosName() {
    static const QRegularExpression re("^(LPT|COM)([1-9][0-9]*):?$",
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
} // namespace

QString PrinterPort::devicePath(const QString& port) {
    const auto m = dosName().match(port.trimmed());
    if (!m.hasMatch()) return port;
    const int n = m.captured(2).toInt() - 1;
    return (m.captured(1).toUpper() == "LPT" ? "/dev/lp" : "/dev/ttyS") + QString::number(n);
}

bool PrinterPort::isDevice(const QString& port) {
    return QDir::cleanPath(devicePath(port)).startsWith("/dev/");
}

bool PrinterPort::write(const QString& port, const QByteArray& bytes, QString* error) {
    QFile f(devicePath(port));
    // Run as root, creating a missing /dev/lp0 would make a plain file and
    // report success although no drawer opened.
    const QIODevice::OpenMode mode =
        isDevice(port) ? QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered
                       : QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    if (!f.open(mode)) {
        if (error) *error = QString("%1: %2").arg(f.fileName(), f.errorString());
        return false;
    }
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error) *error = QString("%1: %2").arg(f.fileName(), f.errorString());
        return false;
    }
    f.close();
    return true;
}
