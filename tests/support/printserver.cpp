#include "printserver.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The print library keeps the server it read; this makes it read the
// environment again.
void pointAt(const QByteArray* server) {
    if (server)
        qputenv("CUPS_SERVER", *server);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}
} // namespace

StandInPrintServer::StandInPrintServer(Kind kind)
    : m_hadServer(qEnvironmentVariableIsSet("CUPS_SERVER")), m_server(qgetenv("CUPS_SERVER")) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        qFatal("no port for a stand-in print server");
    m_port = ntohs(address.sin_port);
    if (kind == Kind::Absent) {
        ::close(m_fd);
        m_fd = -1;
    } else if (::listen(m_fd, 64) != 0) {
        qFatal("a stand-in print server cannot listen");
    }
    if (kind == Kind::Closing)
        m_closer = std::thread([fd = m_fd] {
            for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0;)
                ::close(c);
        });
    const QByteArray server = service().toLatin1();
    pointAt(&server);
}

StandInPrintServer::~StandInPrintServer() {
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR); // ends the closer's accept
    if (m_closer.joinable()) m_closer.join();
    if (m_fd >= 0) ::close(m_fd);
    pointAt(m_hadServer ? &m_server : nullptr);
}

QString StandInPrintServer::service() const {
    return "127.0.0.1:" + QString::number(m_port);
}
