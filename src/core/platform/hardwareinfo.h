#pragma once
// Identification of this PC, behind the workstation number: the serial number
// of its first fixed disk, or failing that the system's machine id, or the
// processor's signature and feature flags.

#include <QString>

class THardwareInfo {
  public:
    // `root` is where /sys and /run are looked for; tests point it at a made-up tree.
    explicit THardwareInfo(const QString& root = "/") : m_root(root) {}

    // The serial number of the first fixed disk, trimmed; empty when none can be read.
    QString GetDiskSerial() const;
    // Mode 1: CPUID leaf 1 as EAX, EDX and ECX, each as 8 upper-case hex digits
    // (24 characters). Empty for other modes and on processors without CPUID.
    QString GetCpuInfo(int mode) const;
    // The system's machine id (/etc/machine-id); empty when there is none.
    QString GetSystemId() const;

  private:
    QString m_root;
};

// The identifier of the PC described by `info`: its disk serial, else the
// system's machine id, else its processor text.
QString MachineIdOf(const THardwareInfo& info);
// This PC's identifier. SHOP_MACHINE_ID, when set, stands in for it (several
// program instances acting as different PCs on one machine, as tests do).
QString GetMachineId();
