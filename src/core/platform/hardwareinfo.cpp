#include "core/platform/hardwareinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
QString readLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

// Whole disks only: no loop, RAM, optical, mapper or RAID devices, nothing
// removable or on USB, so the choice stays put when a stick is plugged in.
bool isFixedDisk(const QString& name, const QString& dir) {
    static const char* const virtualKinds[] = {"loop", "ram", "zram", "sr", "dm-", "md", "fd", "nbd"};
    for (const char* kind : virtualKinds)
        if (name.startsWith(QLatin1String(kind))) return false;
    if (readLine(dir + "/removable") == "1") return false;
    return !QFileInfo(dir).canonicalFilePath().contains("/usb");
}

// The kernel shows the serial in sysfs for NVMe, SCSI and virtio disks; udev
// keeps it for ATA disks, whose sysfs entry has none.
QString serialOf(const QString& root, const QString& dir) {
    for (const char* file : {"/device/serial", "/serial"}) {
        const QString s = readLine(dir + file);
        if (!s.isEmpty()) return s;
    }
    const QString dev = readLine(dir + "/dev");
    if (dev.isEmpty()) return {};
    QFile udev(QDir(root).filePath("run/udev/data/b" + dev));
    if (!udev.open(QIODevice::ReadOnly)) return {};
    while (!udev.atEnd()) {
        const QString line = QString::fromLatin1(udev.readLine()).trimmed();
        if (line.startsWith("E:ID_SERIAL_SHORT=")) return line.mid(18).trimmed();
    }
    return {};
}
} // namespace

QString THardwareInfo::GetDiskSerial() const {
    const QString blockDir = QDir(m_root).filePath("sys/block");
    const QStringList names = QDir(blockDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString dir = blockDir + '/' + name;
        if (!isFixedDisk(name, dir)) continue;
        return serialOf(m_root, dir); // the first fixed disk only, serial or not
    }
    return {};
}

QString THardwareInfo::GetCpuInfo(int mode) const {
    if (mode != 1) return {};
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return {};
    auto hex = [](unsigned v) { return QString::number(v, 16).toUpper().rightJustified(8, '0'); };
    return hex(eax) + hex(edx) + hex(ecx);
#else
    return {};
#endif
}

QString THardwareInfo::GetSystemId() const {
    return readLine(QDir(m_root).filePath("etc/machine-id"));
}

QString MachineIdOf(const THardwareInfo& info) {
    QString id = info.GetDiskSerial();
    if (id.isEmpty()) id = info.GetSystemId();
    if (id.isEmpty()) id = info.GetCpuInfo(1);
    return id;
}

QString GetMachineId() {
    const QString given = qEnvironmentVariable("SHOP_MACHINE_ID");
    if (!given.isEmpty()) return given;
    return MachineIdOf(THardwareInfo());
}
