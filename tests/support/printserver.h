#pragma once
// A stand-in print server on this machine, where a real one cannot run in a
// test: one that takes each connection and never answers, one that closes
// each connection at once, or none at all (nothing listens on its port).
// While it lives the print library's own environment (CUPS_SERVER) names it,
// so the program reaches it as it would reach the shop's print server.

#include <QByteArray>
#include <QString>
#include <thread>

class StandInPrintServer {
  public:
    enum class Kind { Silent, Closing, Absent };
    explicit StandInPrintServer(Kind kind);
    ~StandInPrintServer();
    StandInPrintServer(const StandInPrintServer&) = delete;
    StandInPrintServer& operator=(const StandInPrintServer&) = delete;

    // "127.0.0.1:port", as the messages name the print service.
    QString service() const;

  private:
    int m_fd = -1;
    int m_port = 0;
    std::thread m_closer;
    bool m_hadServer = false;
    QByteArray m_server; // CUPS_SERVER before
};
