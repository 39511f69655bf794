#include "core/platform/printerport.h"

#include <QFile>
#include <QRegularExpression>

QString PrinterPort::devicePath(const QString& port) {
    static const QRegularExpression dosName("^(LPT|COM)([1-9][0-9]*):?$",
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = dosName.match(port.trimmed());
    if (!m.hasMatch()) return port;
    const int n = m.captured(2).toInt() - 1;
    return (m.captured(1).toUpper() == "LPT" ? "/dev/lp" : "/dev/ttyS") + QString::number(n);
}

bool PrinterPort::write(const QString& port, const QByteArray& bytes, QString* error) {
    QFile f(devicePath(port));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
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
