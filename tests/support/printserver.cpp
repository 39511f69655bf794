/*
 * Runs a small IPP server on a loopback port for tests of the CUPS printing path. It lists its
 * fixed queues, reports their state, and creates, fills, cancels and reports jobs, recording each
 * one. The constructor binds a free port, then, by kind, closes it again, accepts and drops
 * clients, serves them on one thread, or just listens; it finally points CUPS_SERVER at the port,
 * and the destructor restores the old setting. serve handles the HTTP framing and passes each body
 * to answer, which decodes and encodes IPP through libcups callbacks; m_lock guards m_jobs between
 * answer on the thread and jobs() on the caller's.
 */
#include "printserver.h"

#include <QUrl>
#include <QtGlobal>

#include <arpa/inet.h>
#include <cstring>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
// The print library keeps the server it read; this makes it read the
// environment again.
void pointAt(const QByteArray* server) {
    // A null server unsets the variable, as when none was set before.
    if (server)
        qputenv("CUPS_SERVER", *server);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

struct Reading {
    const QByteArray* data;
    qsizetype at = 0;
};

ssize_t readIpp(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto* r = static_cast<Reading*>(context);
    // Copies at most what is left of the body and returns 0 once it is all read.
    const qsizetype n = qMin(qsizetype(bytes), r->data->size() - r->at);
    memcpy(buffer, r->data->constData() + r->at, size_t(n));
    r->at += n;
    return n;
}

ssize_t writeIpp(void* context, ipp_uchar_t* buffer, size_t bytes) {
    // Every byte is appended, so a write always reports full success.
    static_cast<QByteArray*>(context)->append(reinterpret_cast<const char*>(buffer), qsizetype(bytes));
    return ssize_t(bytes);
}

void sendAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        // MSG_NOSIGNAL keeps a client that hung up from raising SIGPIPE; after an error the rest
        // is not sent.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0) return;
        done += n;
    }
}

// The queue a request names in its printer-uri.
QString queueOf(ipp_t* request) {
    ipp_attribute_t* uri = ippFindAttribute(request, "printer-uri", IPP_TAG_URI);
    const QString path = uri ? QUrl(QString::fromUtf8(ippGetString(uri, 0, nullptr))).path() : QString();
    // For example, a path of /printers/Office gives "Office"; any other path gives an empty name.
    return path.startsWith("/printers/") ? path.mid(int(strlen("/printers/"))) : QString();
}

int jobOf(ipp_t* request) {
    ipp_attribute_t* id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER);
    // Gives 0 without a job-id, which answer counts as not found.
    return id ? ippGetInteger(id, 0) : 0;
}
} // namespace

StandInPrintServer::StandInPrintServer(Kind kind, const QList<Queue>& queues)
    : m_hadServer(qEnvironmentVariableIsSet("CUPS_SERVER")), m_server(qgetenv("CUPS_SERVER")),
      m_queues(queues) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port lets the system pick a free one, which getsockname reads back.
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
    if (kind == Kind::Closing || kind == Kind::Answering)
        m_thread = std::thread([this, kind] {
            // Closing drops each client with no reply; the loop ends once accept fails.
            for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0;) {
                if (kind == Kind::Answering) serve(client);
                ::close(client);
            }
        });
    const QByteArray server = service().toLatin1();
    pointAt(&server);
}

StandInPrintServer::~StandInPrintServer() {
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR); // ends the thread's accept
    // The thread is joined before the descriptor is closed, so accept never runs on a closed one.
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    // Restores the variable to its old value, or leaves it unset.
    pointAt(m_hadServer ? &m_server : nullptr);
}

QString StandInPrintServer::service() const {
    return "127.0.0.1:" + QString::number(m_port);
}

QList<StandInPrintServer::Job> StandInPrintServer::jobs() const {
    // Returns a copy taken under the lock, since the server thread appends to the list.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_jobs;
}

// HTTP requests with a length, one after the other, until the client closes.
void StandInPrintServer::serve(int client) {
    QByteArray in;
    const auto fill = [&](qsizetype bytes) {
        while (in.size() < bytes) {
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            in.append(buffer, n);
        }
        return true;
    };
    for (;;) {
        qsizetype end;
        // Reads until a blank line ends the headers, asking fill for at least one more byte each
        // time.
        while ((end = in.indexOf("\r\n\r\n")) < 0)
            if (!fill(in.size() + 1)) return;
        // The headers are lowercased so that names match in any case; the four bytes of the blank
        // line go with them.
        const QByteArray head = in.left(end).toLower();
        in.remove(0, end + 4);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            // mid(15) skips "content-length:"; without that header the body is taken as empty.
            if (line.startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
            // This goes out before the body is read, since a client waiting for it would otherwise
            // never send the body that fill waits for.
            if (line.startsWith("expect:") && line.contains("100-continue"))
                sendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        if (!fill(length)) return;
        // Any bytes past the length stay in `in` for the next request on the connection.
        const QByteArray reply = answer(in.left(length));
        in.remove(0, length);
        sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                            QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
    }
}

// The answer to one IPP request, as a CUPS server gives it.
QByteArray StandInPrintServer::answer(const QByteArray& body) {
    ipp_t* request = ippNew();
    Reading reading{&body};
    // After this, reading.at is the first byte past the IPP attributes.
    ippReadIO(&reading, readIpp, 1, nullptr, request);
    ipp_t* response = ippNewResponse(request);
    // Held to the end of the answer, covering every read and write of m_jobs.
    std::lock_guard<std::mutex> hold(m_lock);
    const QString name = queueOf(request);
    const Queue* queue = nullptr;
    for (const Queue& q : m_queues)
        if (q.name.compare(name, Qt::CaseInsensitive) == 0) queue = &q;
    const ipp_op_t op = ippGetOperation(request);
    if (op == IPP_OP_CUPS_GET_PRINTERS) {
        for (const Queue& q : m_queues) {
            // The separators put each printer-name in a group of its own.
            if (&q != &m_queues.first()) ippAddSeparator(response);
            ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr,
                         q.name.toUtf8().constData());
        }
    } else if (!queue) {
        // Every operation other than the printer list needs a known queue in printer-uri.
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
    } else if (op == IPP_OP_GET_PRINTER_ATTRIBUTES) {
        ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state",
                      queue->stopped ? IPP_PSTATE_STOPPED : IPP_PSTATE_IDLE);
        ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", queue->accepting);
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-state-message", nullptr,
                     queue->message.toUtf8().constData());
        QList<QByteArray> reasons;
        // A stopped queue reports "paused" first; a queue with no reasons reports just "none".
        if (queue->stopped) reasons << "paused";
        for (const QString& r : queue->reasons)
            reasons << r.toUtf8();
        if (reasons.isEmpty()) reasons << "none";
        // The pointers borrow from reasons, which stays alive through the call.
        std::vector<const char*> keywords;
        for (const QByteArray& r : reasons)
            keywords.push_back(r.constData());
        ippAddStrings(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons",
                      int(keywords.size()), nullptr, keywords.data());
    } else if (op == IPP_OP_CREATE_JOB && !queue->accepting) {
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
    } else if (op == IPP_OP_CREATE_JOB) {
        ipp_attribute_t* title = ippFindAttribute(request, "job-name", IPP_TAG_NAME);
        // The job id is its place in m_jobs plus one, so the third job gets id 3; its document
        // comes later with Send-Document.
        m_jobs.append({queue->name, QString::fromUtf8(title ? ippGetString(title, 0, nullptr) : ""), {}});
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", int(m_jobs.size()));
    } else if (jobOf(request) < 1 || jobOf(request) > m_jobs.size()) {
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
    } else {
        Job& job = m_jobs[jobOf(request) - 1];
        // The document is everything in the body after the IPP attributes.
        if (op == IPP_OP_SEND_DOCUMENT) job.data = body.mid(reading.at);
        if (op == IPP_OP_CANCEL_JOB) job.cancelled = true;
        if (op == IPP_OP_GET_JOB_ATTRIBUTES)
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state",
                          job.cancelled       ? IPP_JSTATE_CANCELED
                          : queue->printsJobs ? IPP_JSTATE_COMPLETED
                          : queue->slow       ? IPP_JSTATE_PROCESSING
                                              : IPP_JSTATE_PENDING);
    }
    QByteArray out;
    // The response is encoded before both messages are freed.
    ippWriteIO(&out, writeIpp, 1, nullptr, response);
    ippDelete(response);
    ippDelete(request);
    return out;
}
