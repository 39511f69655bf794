#include "core/platform/rawprinter.h"

#include "core/data/systemreason.h"
#include "core/platform/printerport.h"

#include <QFile>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A request waits for the print service in steps this long, asking each time
// whether its deadline has passed.
const double StepSeconds = 0.25;
// Taking back a job that must not print later gets this long of its own.
const int CancelMsec = 1000;
// How often a job that must be printed at once is asked after.
const int PollMsec = 100;
// After the print service did not answer, the first question of a job within
// this long waits only ProbeMsec: a service that has come back answers in a
// moment, one still silent does not hold the counter a second time (the
// drawer and then the receipt of one checkout).
const int SilentMemoryMsec = 30000;
const int ProbeMsec = 1000;
QDeadlineTimer silentUntil; // expired: the service answered last time

// Remembers whether the print service answered the last question.
void heard(const PrintSpooler::Problem& why) {
    silentUntil =
        why.trouble == PrintSpooler::Trouble::NoAnswer ? QDeadlineTimer(SilentMemoryMsec) : QDeadlineTimer();
}

// The wait for the first question of a job that may wait until `deadline`.
QDeadlineTimer firstWait(const QDeadlineTimer& deadline) {
    if (silentUntil.hasExpired()) return deadline;
    return qMin(deadline, QDeadlineTimer(ProbeMsec));
}

const char* noPasswordPrompt(const char*, http_t*, const char*, const char*, void*) {
    return nullptr; // never a password prompt: no permission is said as such
}

// The print service as the print library's settings name it.
QString serviceName() {
    const QString server = QString::fromUtf8(cupsServer());
    return server.startsWith('/') ? QString("本机") : server + ":" + QString::number(ippPort());
}

// The path of queue `queue` on the print service, and its URI.
QByteArray queuePath(const QString& queue) {
    return "/printers/" + QUrl::toPercentEncoding(queue);
}

QByteArray queueUri(const QString& queue) {
    return "ipp://localhost" + queuePath(queue);
}

// A connection to the print service whose every wait ends at `deadline`.
class Connection {
  public:
    explicit Connection(const QDeadlineTimer& deadline) : m_deadline(deadline) {
        cupsSetPasswordCB2(noPasswordPrompt, nullptr);
        if (m_deadline.hasExpired()) return;
        const int msec = int(qMax<qint64>(1, m_deadline.remainingTime()));
        m_http =
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr);
        if (m_http) httpSetTimeout(m_http, StepSeconds, &Connection::goOn, this);
    }
    ~Connection() {
        if (m_http) httpClose(m_http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A request about `queue` (none: about the service) with the user's name.
    static ipp_t* request(ipp_op_t op, const QString& queue = {}) {
        ipp_t* r = ippNewRequest(op);
        if (!queue.isEmpty())
            ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         queueUri(queue).constData());
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        return r;
    }

    // The answer to `request` (which is freed), or nullptr with why in *why.
    ipp_t* ask(ipp_t* request, const QByteArray& resource, PrintSpooler::Problem* why) {
        if (!reached(why)) {
            ippDelete(request);
            return nullptr;
        }
        ipp_t* answer = cupsDoRequest(m_http, request, resource.constData());
        return accepted(answer, why);
    }

    // Sends `request` (not freed) with `data` after it; the answer as ask().
    ipp_t* send(ipp_t* request, const QByteArray& resource, const QByteArray& data,
                PrintSpooler::Problem* why) {
        if (!reached(why)) return nullptr;
        // The length is that of the whole body: the request and the data after it.
        const size_t length = ippLength(request) + size_t(data.size());
        http_status_t status = cupsSendRequest(m_http, request, resource.constData(), length);
        if (status == HTTP_STATUS_CONTINUE)
            status = cupsWriteRequestData(m_http, data.constData(), size_t(data.size()));
        ipp_t* answer = cupsGetResponse(m_http, resource.constData());
        return accepted(answer, why);
    }

  private:
    static int goOn(http_t*, void* self) { return !static_cast<Connection*>(self)->m_deadline.hasExpired(); }

    bool reached(PrintSpooler::Problem* why) const {
        if (m_http && !m_deadline.hasExpired()) return true;
        // A refused connection returns at once; one that is never taken up
        // runs into the deadline.
        *why = {m_deadline.hasExpired() ? PrintSpooler::Trouble::NoAnswer : PrintSpooler::Trouble::NoService,
                serviceName(),
                {}};
        return false;
    }

    ipp_t* accepted(ipp_t* answer, PrintSpooler::Problem* why) const {
        const ipp_status_t status = cupsLastError();
        if (answer && status < IPP_STATUS_REDIRECTION_OTHER_SITE) return answer;
        ippDelete(answer);
        using T = PrintSpooler::Trouble;
        T trouble = T::Failed;
        if (m_deadline.hasExpired())
            trouble = T::NoAnswer;
        else if (!answer &&
                 (status == IPP_STATUS_ERROR_INTERNAL || status < IPP_STATUS_REDIRECTION_OTHER_SITE))
            trouble = T::NoAnswer; // the connection went before an answer came
        else if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
            trouble = T::NoService;
        else if (status == IPP_STATUS_ERROR_NOT_FOUND)
            trouble = T::NoSuchQueue;
        else if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            trouble = T::NotAccepting;
        else if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
                 status == IPP_STATUS_ERROR_NOT_AUTHORIZED ||
                 status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED)
            trouble = T::Forbidden;
        // The print library's text is English: only an unnamed failure keeps
        // something of it, its status code.
        const QString code = trouble == T::Failed && status >= IPP_STATUS_REDIRECTION_OTHER_SITE
                                 ? QString("错误代码0x%1").arg(int(status), 4, 16, QChar('0'))
                                 : QString();
        *why = {trouble, serviceName(), code};
        return nullptr;
    }

    QDeadlineTimer m_deadline;
    http_t* m_http = nullptr;
};

QStringList texts(ipp_t* answer, const char* name) {
    QStringList out;
    for (ipp_attribute_t* a = ippFindAttribute(answer, name, IPP_TAG_ZERO); a;
         a = ippFindNextAttribute(answer, name, IPP_TAG_ZERO))
        for (int i = 0; i < ippGetCount(a); ++i)
            out << QString::fromUtf8(ippGetString(a, i, nullptr));
    return out;
}

void askFor(ipp_t* request, std::initializer_list<const char*> attributes) {
    const std::vector<const char*> names(attributes);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()),
                  nullptr, names.data());
}

class CupsSpooler : public PrintSpooler {
  public:
    bool queues(const QDeadlineTimer& deadline, QStringList* names, Problem* why) override {
        Connection c(deadline);
        ipp_t* request = Connection::request(IPP_OP_CUPS_GET_PRINTERS);
        askFor(request, {"printer-name"});
        ipp_t* answer = c.ask(request, "/", why);
        if (!answer && why->trouble == Trouble::NoSuchQueue) {
            *why = {}; // a service without queues
            return true;
        }
        if (!answer) return false;
        *names << texts(answer, "printer-name");
        ippDelete(answer);
        return true;
    }

    bool queueState(const QString& queue, const QDeadlineTimer& deadline, QueueState* state,
                    Problem* why) override {
        Connection c(deadline);
        ipp_t* request = Connection::request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
        askFor(request, {"printer-state", "printer-is-accepting-jobs", "printer-state-message",
                         "printer-state-reasons"});
        ipp_t* answer = c.ask(request, "/", why);
        if (!answer) return false;
        ipp_attribute_t* s = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM);
        state->stopped = s && ippGetInteger(s, 0) == IPP_PSTATE_STOPPED;
        ipp_attribute_t* a = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        state->accepting = !a || ippGetBoolean(a, 0);
        state->message = texts(answer, "printer-state-message").join(' ').trimmed();
        state->reasons = texts(answer, "printer-state-reasons");
        state->reasons.removeAll("none");
        ippDelete(answer);
        return true;
    }

    int submit(const QString& queue, const QString& title, const QByteArray& data,
               const QDeadlineTimer& deadline, Problem* why) override {
        Connection c(deadline);
        ipp_t* create = Connection::request(IPP_OP_CREATE_JOB, queue);
        ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                     title.toUtf8().constData());
        ipp_t* created = c.ask(create, queuePath(queue), why);
        if (!created) return 0;
        ipp_attribute_t* id = ippFindAttribute(created, "job-id", IPP_TAG_INTEGER);
        const int job = id ? ippGetInteger(id, 0) : 0;
        ippDelete(created);
        if (job <= 0) {
            *why = {Trouble::Failed, serviceName(), {}};
            return 0;
        }
        // One raw document, the job's last: only now may the job print.
        ipp_t* document = Connection::request(IPP_OP_SEND_DOCUMENT, queue);
        ippAddInteger(document, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        ippAddString(document, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     CUPS_FORMAT_RAW);
        ippAddBoolean(document, IPP_TAG_OPERATION, "last-document", 1);
        ipp_t* sent = c.send(document, queuePath(queue), data, why);
        ippDelete(document);
        if (!sent) {
            cancel(queue, job);
            return 0;
        }
        ippDelete(sent);
        return job;
    }

    bool jobState(const QString& queue, int job, const QDeadlineTimer& deadline, JobState* state,
                  Problem* why) override {
        Connection c(deadline);
        ipp_t* request = Connection::request(IPP_OP_GET_JOB_ATTRIBUTES, queue);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        askFor(request, {"job-state"});
        ipp_t* answer = c.ask(request, "/", why);
        if (!answer) return false;
        ipp_attribute_t* s = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
        const int value = s ? ippGetInteger(s, 0) : IPP_JSTATE_PENDING;
        // A job stopped while printing has been started: part of it may be out.
        *state = value == IPP_JSTATE_COMPLETED                                   ? JobState::Done
                 : value == IPP_JSTATE_CANCELED || value == IPP_JSTATE_ABORTED   ? JobState::Dropped
                 : value == IPP_JSTATE_PROCESSING || value == IPP_JSTATE_STOPPED ? JobState::Printing
                                                                                 : JobState::Waiting;
        ippDelete(answer);
        return true;
    }

    void cancel(const QString& queue, int job) override {
        Connection c{QDeadlineTimer(CancelMsec)};
        ipp_t* request = Connection::request(IPP_OP_CANCEL_JOB, queue);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        Problem ignored;
        ippDelete(c.ask(request, queuePath(queue), &ignored));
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
    silentUntil = QDeadlineTimer();
}

QString PrintSpooler::reasonsInWords(const QStringList& reasons, bool stopped) {
    static const QList<std::pair<QString, QString>> words{
        {"paused", "已暂停"},
        {"offline", "打印机离线"},
        {"media-empty", "打印机缺纸"},
        {"media-needed", "打印机缺纸"},
        {"toner-empty", "墨粉用完"},
        {"door-open", "打印机的门没有关好"},
        {"cover-open", "打印机盖没有盖好"},
        {"media-jam", "打印机卡纸"},
    };
    QStringList said;
    for (QString reason : reasons) {
        // "media-empty-error", "offline-report": the same reason at its level.
        for (const char* level : {"-report", "-warning", "-error"})
            if (reason.endsWith(level)) reason.chop(int(strlen(level)));
        if (stopped && reason == "paused") continue;
        for (const auto& [keyword, text] : words)
            if (reason == keyword && !said.contains(text)) said << text;
    }
    return said.join("，");
}

QString PrintSpooler::Problem::aboutService() const {
    const QString more = detail.trimmed().isEmpty() ? QString() : "（" + detail.trimmed() + "）";
    const QString name = "打印服务（" + service + "）";
    switch (trouble) {
    case Trouble::NoService:
        return "无法连接" + name + "，打印服务没有运行或网络不通";
    case Trouble::NoAnswer:
        return name + "没有应答";
    case Trouble::Forbidden:
        return "没有权限使用" + name + more;
    default:
        return name + "出错" + more;
    }
}

QString PrintSpooler::Problem::about(const QString& queue) const {
    const QString more = detail.trimmed().isEmpty() ? QString() : "（" + detail.trimmed() + "）";
    const QString name = "打印队列\"" + queue + "\"";
    switch (trouble) {
    case Trouble::NoService:
    case Trouble::NoAnswer:
        return name + "：" + aboutService();
    case Trouble::NoSuchQueue:
        return RawPrintJob::notAPrinter(queue);
    case Trouble::Stopped:
        return name + "已停止" + more;
    case Trouble::NotAccepting:
        return name + "不接受打印任务" + more;
    case Trouble::Forbidden:
        return "没有权限使用" + name + more;
    case Trouble::Late:
        return name + "没有及时打印，已取消这一打印任务";
    case Trouble::Dropped:
        return name + "的打印任务被打印服务取消" + more;
    case Trouble::None:
    case Trouble::Failed:
        break;
    }
    return name + "出错" + more;
}

RawPrintJob::~RawPrintJob() {
    drop();
}

QString RawPrintJob::notAPrinter(const QString& name) {
    return "\"" + name + "\"既不是打印机设备，也不是打印队列";
}

namespace {
// A device as the messages name it: the port, and the path it stands for.
QString deviceName(const QString& printer) {
    const QString path = PrinterPort::devicePath(printer);
    return "\"" + printer + "\"" + (path == printer ? QString() : "（" + path + "）");
}
} // namespace

QString RawPrintJob::plainFile(const QString& printer) {
    return deviceName(printer) + "是普通文件，不是打印机设备";
}

QString RawPrintJob::plainFileRefusal(const QString& printer) {
    const QString name = printer.trimmed();
    if (!PrinterPort::isDevice(name)) return {};
    struct stat st;
    if (::stat(QFile::encodeName(PrinterPort::devicePath(name)).constData(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return {};
    return plainFile(name);
}

QString RawPrintJob::deviceFailure(int error) const {
    const QString device = "打印机设备" + deviceName(m_printer);
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "找不到" + device;
    case EACCES:
    case EPERM:
    case EROFS:
        return "没有权限使用" + device;
    case ETIMEDOUT:
        return device + "没有响应";
    default:
        return device + "无法使用（" + SystemReason::ofErrno(error) + "）";
    }
}

bool RawPrintJob::open(const QString& printer, const QString& title, QString* error, Until until) {
    drop();
    m_printer = printer.trimmed();
    m_title = title;
    m_until = until;
    if (m_printer.isEmpty()) {
        if (error) *error = notAPrinter(m_printer);
        return false;
    }
    if (PrinterPort::isDevice(m_printer)) {
        const QString path = PrinterPort::devicePath(m_printer);
        // Never O_CREAT: a path that is not there is a printer that is not
        // there. Opened and written without blocking, so that a serial line
        // without carrier or a printer that takes nothing is waited for only
        // as long as WaitMsec.
        m_deviceDeadline = QDeadlineTimer(WaitMsec);
        // A job that must be printed is not written into a plain file, which
        // is therefore opened without truncating it and looked at first.
        const int truncate = until == Until::Printed ? 0 : O_TRUNC;
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_WRONLY | truncate | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0) {
            if (error) *error = deviceFailure(errno);
            drop();
            return false;
        }
        struct stat st;
        if (until == Until::Printed && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (error) *error = plainFile(m_printer);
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
        if (n > 0) {
            done += n;
            continue;
        }
        int failure = n < 0 ? errno : EIO;
        if (failure == EINTR) continue;
        if ((failure == EAGAIN || failure == EWOULDBLOCK) && !m_deviceDeadline.hasExpired()) {
            pollfd ready{m_fd, POLLOUT, 0};
            const int r = ::poll(&ready, 1, int(qMax<qint64>(1, m_deviceDeadline.remainingTime())));
            if (r > 0) QThread::msleep(1); // a port whose driver says ready when it is not
            if (r >= 0 || errno == EINTR) continue;
            failure = errno;
        } else if (failure == EAGAIN || failure == EWOULDBLOCK) {
            failure = ETIMEDOUT;
        }
        if (error) *error = deviceFailure(failure);
        return -1;
    }
    return done;
}

QString RawPrintJob::sendToQueue(bool* unconfirmed) const {
    PrintSpooler& spooler = PrintSpooler::current();
    const QDeadlineTimer deadline(WaitMsec);
    using T = PrintSpooler::Trouble;
    PrintSpooler::Problem why;
    PrintSpooler::QueueState state;
    const bool answered = spooler.queueState(m_printer, firstWait(deadline), &state, &why);
    heard(why);
    if (!answered) return why.about(m_printer);
    // A stopped queue would keep the job and print it whenever it is started
    // again, with nobody at the counter: it gets none.
    if (state.stopped || !state.accepting) {
        const QString detail = PrintSpooler::reasonsInWords(state.reasons, state.stopped);
        return PrintSpooler::Problem{state.stopped ? T::Stopped : T::NotAccepting, {}, detail}.about(
            m_printer);
    }
    const int job = spooler.submit(m_printer, m_title, m_data, deadline, &why);
    heard(why);
    if (job <= 0) return why.about(m_printer);
    if (m_until == Until::Queued) return {};
    // Asked after until the deadline, then taken back unless it has started.
    bool started = false;
    for (;;) {
        PrintSpooler::JobState printed = PrintSpooler::JobState::Waiting;
        const bool asked = spooler.jobState(m_printer, job, deadline, &printed, &why);
        // The service took the job: a question that ran into the deadline
        // means the job was not printed in time, whatever kept the answer.
        if (!asked && why.trouble == T::NoAnswer && deadline.hasExpired()) why = {T::Late};
        heard(why);
        if (!asked) break;
        if (printed == PrintSpooler::JobState::Done) return {};
        if (printed == PrintSpooler::JobState::Dropped)
            return PrintSpooler::Problem{T::Dropped}.about(m_printer);
        started = started || printed == PrintSpooler::JobState::Printing;
        if (deadline.remainingTime() < PollMsec) {
            why = {T::Late};
            break;
        }
        QThread::msleep(PollMsec);
    }
    if (started) {
        // Being printed: it is at the printer already, and may be done.
        *unconfirmed = true;
        return "打印队列\"" + m_printer + "\"已开始打印，但打印服务没有及时确认打印完成";
    }
    spooler.cancel(m_printer, job);
    return why.about(m_printer);
}

bool RawPrintJob::close(QString* error, bool* unconfirmed) {
    bool maybePrinted = false;
    if (!m_open) return true;
    QString failure;
    if (m_fd >= 0) {
        if (::close(m_fd) != 0) failure = deviceFailure(errno);
        m_fd = -1;
    } else {
        failure = sendToQueue(&maybePrinted);
    }
    drop();
    if (error && !failure.isEmpty()) *error = failure;
    if (unconfirmed) *unconfirmed = maybePrinted;
    return failure.isEmpty();
}

bool RawPrintJob::print(const QString& printer, const QString& title, const QByteArray& bytes, QString* error,
                        Until until, bool* unconfirmed) {
    if (unconfirmed) *unconfirmed = false;
    RawPrintJob job;
    return job.open(printer, title, error, until) && job.write(bytes, error) >= 0 &&
           job.close(error, unconfirmed);
}

void RawPrintJob::drop() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_data.clear();
    m_open = false;
}

QStringList RawPrintJob::printerNames(PrintSpooler::Problem* why) {
    QStringList names;
    PrintSpooler::Problem problem;
    if (!PrintSpooler::current().queues(firstWait(QDeadlineTimer(WaitMsec)), &names, &problem)) names.clear();
    heard(problem);
    if (why) *why = problem;
    return names;
}

QString RawPrintJob::queueRefusal(const QString& name) {
    PrintSpooler::QueueState state;
    PrintSpooler::Problem why;
    const bool answered =
        PrintSpooler::current().queueState(name, firstWait(QDeadlineTimer(WaitMsec)), &state, &why);
    heard(why);
    return answered ? QString() : why.about(name);
}
