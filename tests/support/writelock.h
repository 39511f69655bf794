#pragma once
// Keeps a file or folder from being written while it lives, even for root
// (who ignores permissions, but not the immutable attribute).

#include <QFile>
#include <QProcess>
#include <QString>
#include <unistd.h>

class WriteLock {
  public:
    explicit WriteLock(const QString& path) : m_path(path) {
        if (::geteuid() == 0)
            m_locked = QProcess::execute("chattr", {"+i", path}) == 0;
        else
            m_locked = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~WriteLock() {
        if (!m_locked) return;
        if (::geteuid() == 0)
            QProcess::execute("chattr", {"-i", m_path});
        else
            QFile::setPermissions(m_path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool locked() const { return m_locked; }

  private:
    QString m_path;
    bool m_locked = false;
};
