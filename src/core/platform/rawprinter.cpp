#include "core/platform/rawprinter.h"

#include "core/platform/printerport.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Long enough for a server on this machine or the shop's network, short
// enough that the counter never waits on a dead one.
const int ConnectMsec = 3000;
const double ReplySeconds = 10.0;

QString cupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

class CupsSpooler : public PrintSpooler {
  public:
    bool queues(QStringList* names, QString* error) override {
        http_t* http = connectServer(error);
        if (!http) return false;
        cups_dest_t* dests = nullptr;
        const int n = cupsGetDests2(http, &dests);
        const bool ok = n > 0 || cupsLastError() <= IPP_STATUS_OK_CONFLICTING ||
                        cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND; // a server without queues
        if (!ok && error) *error = cupsError();
        for (int i = 0; i < n; ++i)
            if (!dests[i].instance) *names << QString::fromUtf8(dests[i].name);
        cupsFreeDests(n, dests);
        httpClose(http);
        return ok;
    }

    Result send(const QString& queue, const QString& title, const QByteArray& data,
                QString* reason) override {
        http_t* http = connectServer(reason);
        if (!http) return Result::Failed;
        const QByteArray name = queue.toUtf8();
        const QByteArray jobTitle = title.toUtf8();
        cups_option_t* options = nullptr;
        const int count = cupsAddOption("raw", "true", 0, &options);
        const int job = cupsCreateJob(http, name.constData(), jobTitle.constData(), count, options);
        cupsFreeOptions(count, options);
        if (job <= 0) {
            const bool missing = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
            if (reason) *reason = cupsError();
            httpClose(http);
            return missing ? Result::NoSuchQueue : Result::Failed;
        }
        const bool sent =
            cupsStartDocument(http, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1) ==
                HTTP_STATUS_CONTINUE &&
            cupsWriteRequestData(http, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE &&
            cupsFinishDocument(http, name.constData()) <= IPP_STATUS_OK_CONFLICTING;
        if (!sent) {
            if (reason) *reason = cupsError();
            cupsCancelJob2(http, name.constData(), job, 0);
        }
        httpClose(http);
        return sent ? Result::Sent : Result::Failed;
    }

  private:
    static http_t* connectServer(QString* error) {
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                    ConnectMsec, nullptr);
        if (http)
            httpSetTimeout(http, ReplySeconds, nullptr, nullptr);
        else if (error)
            *error = QString("无法连接打印服务 %1（%2）").arg(QString::fromUtf8(cupsServer()), cupsError());
        return http;
    }
};

PrintSpooler* installed = nullptr;
} // namespace

PrintSpooler& PrintSpooler::current() {
    static CupsSpooler cups;
    return installed ? *installed : cups;
}

void PrintSpooler::install(PrintSpooler* spooler) {
    installed = spooler;
}

RawPrintJob::~RawPrintJob() {
    drop();
}

QString RawPrintJob::notAPrinter(const QString& name) {
    return "\"" + name + "\"既不是打印机设备，也不是打印队列";
}

bool RawPrintJob::open(const QString& printer, const QString& title, QString* error) {
    drop();
    m_printer = printer.trimmed();
    m_title = title;
    if (m_printer.isEmpty()) {
        if (error) *error = notAPrinter(m_printer);
        return false;
    }
    if (PrinterPort::isDevice(m_printer)) {
        const QString path = PrinterPort::devicePath(m_printer);
        // Never O_CREAT: a path that is not there is a printer that is not
        // there. Opened without waiting for a serial line's carrier, then
        // written blocking.
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0 || ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            if (error) *error = QString("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
            drop();
            return false;
        }
    }
    m_open = true;
    return true;
}

qint64 RawPrintJob::write(const QByteArray& bytes, QString* error) {
    if (!m_open) {
        if (error) *error = "no print job";
        return -1;
    }
    if (m_fd < 0) {
        m_data += bytes;
        return bytes.size();
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error)
                *error = QString("%1: %2").arg(PrinterPort::devicePath(m_printer),
                                               QString::fromLocal8Bit(strerror(errno)));
            return -1;
        }
        done += n;
    }
    return done;
}

bool RawPrintJob::close(QString* error) {
    if (!m_open) return true;
    bool ok = true;
    if (m_fd >= 0) {
        if (::close(m_fd) != 0) {
            ok = false;
            if (error)
                *error = QString("%1: %2").arg(PrinterPort::devicePath(m_printer),
                                               QString::fromLocal8Bit(strerror(errno)));
        }
        m_fd = -1;
    } else {
        QString reason;
        switch (PrintSpooler::current().send(m_printer, m_title, m_data, &reason)) {
        case PrintSpooler::Result::Sent:
            break;
        case PrintSpooler::Result::NoSuchQueue:
            ok = false;
            if (error) *error = notAPrinter(m_printer) + "（" + reason + "）";
            break;
        case PrintSpooler::Result::Failed:
            ok = false;
            if (error) *error = "打印队列\"" + m_printer + "\"：" + reason;
            break;
        }
    }
    drop();
    return ok;
}

bool RawPrintJob::print(const QString& printer, const QString& title, const QByteArray& bytes,
                        QString* error) {
    RawPrintJob job;
    return job.open(printer, title, error) && job.write(bytes, error) >= 0 && job.close(error);
}

void RawPrintJob::drop() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_data.clear();
    m_open = false;
}

QStringList RawPrintJob::printerNames(QString* error) {
    QStringList names;
    if (!PrintSpooler::current().queues(&names, error)) names.clear();
    return names;
}
