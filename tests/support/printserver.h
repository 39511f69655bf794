#pragma once
// A stand-in print server on this machine, where a real one cannot run in a
// test: one that takes each connection and never answers, one that closes
// each connection at once, none at all (nothing listens on its port), or one
// that answers the print library's requests for a few queues as a CUPS server
// does and keeps the jobs it takes. While it lives the print library's own
// environment (CUPS_SERVER) names it, so the program reaches it as it would
// reach the shop's print server.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

class StandInPrintServer {
  public:
    enum class Kind { Silent, Closing, Absent, Answering };
    // A queue of an answering server.
    struct Queue {
        QString name;
        bool stopped = false;
        bool accepting = true;
        QString message;        // its state message
        bool printsJobs = true; // false: its jobs wait, as for a printer that is off
        bool slow = false;      // with printsJobs false: its jobs start printing and never finish
        QStringList reasons;    // its state reasons beside "paused" of a stopped queue
    };
    struct Job {
        QString queue;
        QString title;
        QByteArray data;
        bool cancelled = false;
    };

    explicit StandInPrintServer(Kind kind, const QList<Queue>& queues = {});
    ~StandInPrintServer();
    StandInPrintServer(const StandInPrintServer&) = delete;
    StandInPrintServer& operator=(const StandInPrintServer&) = delete;

    // "127.0.0.1:port", as the messages name the print service.
    QString service() const;
    // The jobs an answering server took, its ids their places here + 1.
    QList<Job> jobs() const;

  private:
    void serve(int client);
    QByteArray answer(const QByteArray& body);

    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
    bool m_hadServer = false;
    QByteArray m_server; // CUPS_SERVER before
    mutable std::mutex m_lock;
    QList<Queue> m_queues;
    QList<Job> m_jobs;
};
