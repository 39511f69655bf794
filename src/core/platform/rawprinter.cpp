#include "core/platform/rawprinter.h"

#include <QDir>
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

http_t* connectServer() {
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectMsec, nullptr);
    if (http) httpSetTimeout(http, ReplySeconds, nullptr, nullptr);
    return http;
}

QString cupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}
} // namespace

RawPrintJob::~RawPrintJob() {
    cancel();
}

bool RawPrintJob::isDevice(const QString& printer) {
    return QDir::isAbsolutePath(printer);
}

bool RawPrintJob::open(const QString& printer, const QString& document, QString* error) {
    cancel();
    m_printer = printer;
    if (isDevice(printer)) {
        // Never O_CREAT: a path that is not there is a printer that is not there.
        m_fd = ::open(QFile::encodeName(printer).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0) {
            if (error) *error = QString("%1: %2").arg(printer, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        m_open = true;
        return true;
    }
    auto* http = connectServer();
    if (!http) {
        if (error) *error = "CUPS: " + cupsError();
        return false;
    }
    const QByteArray name = printer.toUtf8();
    const QByteArray title = document.toUtf8();
    cups_option_t* options = nullptr;
    int count = cupsAddOption("raw", "true", 0, &options);
    const int job = cupsCreateJob(http, name.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0 || cupsStartDocument(http, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1) !=
                        HTTP_STATUS_CONTINUE) {
        if (error) *error = "CUPS: " + cupsError();
        if (job > 0) cupsCancelJob2(http, name.constData(), job, 0);
        httpClose(http);
        return false;
    }
    m_http = http;
    m_job = job;
    m_open = true;
    return true;
}

qint64 RawPrintJob::write(const QByteArray& bytes, QString* error) {
    if (!m_open) {
        if (error) *error = "no print job";
        return -1;
    }
    if (m_fd >= 0) {
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (error) *error = QString("%1: %2").arg(m_printer, QString::fromLocal8Bit(strerror(errno)));
                return -1;
            }
            done += n;
        }
        return done;
    }
    if (cupsWriteRequestData(static_cast<http_t*>(m_http), bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE) {
        if (error) *error = "CUPS: " + cupsError();
        return -1;
    }
    return bytes.size();
}

bool RawPrintJob::close(QString* error) {
    if (!m_open) return true;
    bool ok = true;
    if (m_fd >= 0) {
        if (::close(m_fd) != 0) {
            ok = false;
            if (error) *error = QString("%1: %2").arg(m_printer, QString::fromLocal8Bit(strerror(errno)));
        }
        m_fd = -1;
    } else {
        auto* http = static_cast<http_t*>(m_http);
        if (cupsFinishDocument(http, m_printer.toUtf8().constData()) > IPP_STATUS_OK_CONFLICTING) {
            ok = false;
            if (error) *error = "CUPS: " + cupsError();
        }
        httpClose(http);
        m_http = nullptr;
        m_job = 0;
    }
    m_open = false;
    return ok;
}

void RawPrintJob::cancel() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_http) {
        auto* http = static_cast<http_t*>(m_http);
        if (m_job > 0) cupsCancelJob2(http, m_printer.toUtf8().constData(), m_job, 0);
        httpClose(http);
    }
    m_http = nullptr;
    m_job = 0;
    m_open = false;
}

QStringList RawPrintJob::printerNames() {
    QStringList names;
    http_t* http = connectServer();
    if (!http) return names;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(http, &dests);
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance) names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(n, dests);
    httpClose(http);
    return names;
}
