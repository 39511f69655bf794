#pragma once
// A character device for tests, as a cash drawer or a printer on a serial
// line is one: a pseudo-terminal in raw mode, the device at path(), what was
// written to it read back from its other end. It goes with the object.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

class PseudoDevice {
  public:
    PseudoDevice() {
        m_far = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_far < 0 || ::grantpt(m_far) != 0 || ::unlockpt(m_far) != 0) return;
        m_path = QString::fromLocal8Bit(::ptsname(m_far));
        // Held open, so that what the program writes and closes stays to be read.
        m_hold = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios raw{};
        if (m_hold >= 0 && ::tcgetattr(m_hold, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(m_hold, TCSANOW, &raw);
        }
    }
    ~PseudoDevice() {
        if (m_hold >= 0) ::close(m_hold);
        if (m_far >= 0) ::close(m_far);
    }
    PseudoDevice(const PseudoDevice&) = delete;
    PseudoDevice& operator=(const PseudoDevice&) = delete;

    bool ok() const { return m_hold >= 0; }
    QString path() const { return m_path; }

    // What was written since the last call, waiting up to `msec` for a first byte.
    QByteArray received(int msec = 300) {
        QByteArray out;
        for (;;) {
            pollfd ready{m_far, POLLIN, 0};
            if (::poll(&ready, 1, out.isEmpty() ? msec : 20) <= 0) break;
            char buffer[256];
            const ssize_t n = ::read(m_far, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, n);
        }
        return out;
    }

  private:
    int m_far = -1;
    int m_hold = -1;
    QString m_path;
};

// A plain file where a device may be named: it holds Notes, which must stay.
struct PlainFile {
    static constexpr const char* Notes = "the shop's notes";
    explicit PlainFile(const QString& at) : path(at) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(Notes);
    }
    // Whether it still holds Notes and nothing else.
    bool untouched() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll() == Notes;
    }
    QString path;
};
