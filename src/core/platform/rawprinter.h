#pragma once
// A raw print job: bytes handed to a printer unchanged, without driver
// formatting (receipt printers take plain text and their own control codes,
// the cash drawer behind one its pulse). This is the one road to a receipt
// printer, for the receipt and the drawer alike. The printer is named as a
// port (printerport.h):
// - a device (a DOS port name or an absolute path) is written directly and
//   must already exist: a missing device is an error, never a new file;
// - any other name is a queue of the print system, which gets the bytes as
//   one raw job when the job is closed, once the queue says it takes jobs.
// Neither waits longer than WaitMsec for the printer or the print service, so
// the counter is never held by a printer that does not answer; a print
// service that did not answer a moment ago is given a second, not WaitMsec
// again, before the next job is told so.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

// The print system behind queue names: the CUPS server that the print
// library's own settings name (CUPS_SERVER, client.conf). Every call gives up
// at its deadline. Tests put their own in its place to see what reaches a
// queue.
class PrintSpooler {
  public:
    // Why the print system did not do what was asked.
    enum class Trouble {
        None,
        NoService,    // nothing answers where the print service should be
        NoAnswer,     // the print service was reached but did not answer in time
        NoSuchQueue,  // the print service has no queue of that name
        Stopped,      // the queue is stopped (the printer off or unplugged, or stopped by hand)
        NotAccepting, // the queue takes no jobs
        Forbidden,    // this user may not use the queue
        Late,         // a job that had to be printed at once was not, and was cancelled
        Dropped,      // the print system cancelled or aborted the job
        Failed,       // anything else the print system said
    };
    struct Problem {
        Trouble trouble = Trouble::None;
        QString service; // the print service asked, "127.0.0.1:631" or "本机"
        QString detail;  // more of why, in Chinese words, where it adds something
        // The reason in words a shop understands, naming `queue`.
        QString about(const QString& queue) const;
        // The same of the print service as a whole (its list of queues).
        QString aboutService() const;
    };
    // The printer-state-reasons a shop can act on, in words ("打印机缺纸"),
    // joined; the others left out. `stopped`: the queue is told as stopped
    // already, so its being paused adds nothing.
    static QString reasonsInWords(const QStringList& reasons, bool stopped);
    struct QueueState {
        bool stopped = false;
        bool accepting = true;
        QString message;     // printer-state-message, the print system's own (English) words
        QStringList reasons; // printer-state-reasons, "none" left out
    };
    // A job waits (pending or held), is being printed, is printed, or was
    // dropped.
    enum class JobState { Waiting, Printing, Done, Dropped };

    virtual ~PrintSpooler() = default;
    // The queues offered; false with why in *why.
    virtual bool queues(const QDeadlineTimer& deadline, QStringList* names, Problem* why) = 0;
    // What the queue says of itself; false with why in *why.
    virtual bool queueState(const QString& queue, const QDeadlineTimer& deadline, QueueState* state,
                            Problem* why) = 0;
    // One raw job titled `title`: its id, or 0 with why in *why. A job the
    // print system took only in part is cancelled before this returns.
    virtual int submit(const QString& queue, const QString& title, const QByteArray& data,
                       const QDeadlineTimer& deadline, Problem* why) = 0;
    // Whether job `job` of `queue` is printed yet; false with why in *why.
    virtual bool jobState(const QString& queue, int job, const QDeadlineTimer& deadline, JobState* state,
                          Problem* why) = 0;
    // Takes the job back, so that it never prints later.
    virtual void cancel(const QString& queue, int job) = 0;

    static PrintSpooler& current();
    // Puts `spooler` in place of the print system; nullptr brings it back.
    static void install(PrintSpooler* spooler);
};

class RawPrintJob {
  public:
    // The longest a job waits for a printer or the print service; taking back
    // a job that was not printed in time may add up to a second.
    static constexpr int WaitMsec = 4000;
    // What closing a job to a queue waits for: the job queued (a receipt is
    // printed whenever the printer gets to it), or printed (a drawer pulse
    // that did not go out at once is cancelled rather than fire later). A job
    // that must be printed goes to a device or a queue only: a plain file
    // named as its printer is refused and left as it is.
    enum class Until { Queued, Printed };

    RawPrintJob() = default;
    ~RawPrintJob(); // an unfinished job is dropped
    RawPrintJob(const RawPrintJob&) = delete;
    RawPrintJob& operator=(const RawPrintJob&) = delete;

    // Starts a job titled `title` on `printer`; false with the reason in *error.
    bool open(const QString& printer, const QString& title, QString* error = nullptr,
              Until until = Until::Queued);
    bool isOpen() const { return m_open; }
    // Sends bytes of the job; returns the number taken, -1 on failure.
    qint64 write(const QByteArray& bytes, QString* error = nullptr);
    // Ends the job (a queue gets it now); false with the reason in *error,
    // which names the printer. A job that must be printed and was still being
    // printed at the deadline is left to finish (taken back halfway, a
    // printer's command would swallow the start of the next job): false, with
    // *unconfirmed set, since it may well have been printed.
    bool close(QString* error = nullptr, bool* unconfirmed = nullptr);

    // A whole job at once.
    static bool print(const QString& printer, const QString& title, const QByteArray& bytes,
                      QString* error = nullptr, Until until = Until::Queued, bool* unconfirmed = nullptr);

    // The queues the print system offers; empty, with why in *why, when it
    // cannot be asked.
    static QStringList printerNames(PrintSpooler::Problem* why = nullptr);
    // Empty when the print service confirms the queue `name`; else why not,
    // naming it: the service cannot be reached, does not answer, or has no
    // such queue.
    static QString queueRefusal(const QString& name);
    // Said of a name that is neither a device nor a queue.
    static QString notAPrinter(const QString& name);
    // Said of a printer named as a device that is a plain file; empty when it
    // is not one (a device, a queue, a path not there).
    static QString plainFileRefusal(const QString& printer);

  private:
    void drop();
    QString deviceFailure(int error) const;
    static QString plainFile(const QString& printer);
    QString sendToQueue(bool* unconfirmed) const;
    bool m_open = false;
    Until m_until = Until::Queued;
    QString m_printer;
    QString m_title;
    QByteArray m_data; // a queue's job, sent whole on close
    int m_fd = -1;     // the device
    QDeadlineTimer m_deviceDeadline;
};
