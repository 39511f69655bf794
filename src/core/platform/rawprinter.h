#pragma once
// A raw print job: bytes handed to a printer unchanged, without driver
// formatting (receipt printers take plain text and their own control codes,
// the cash drawer behind one its pulse). This is the one road to a receipt
// printer, for the receipt and the drawer alike. The printer is named as a
// port (printerport.h):
// - a device (a DOS port name or an absolute path) is written directly and
//   must already exist: a missing device is an error, never a new file;
// - any other name is a queue of the print system, which gets the bytes as
//   one raw job when the job is closed.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The print system behind queue names: the CUPS server, reached with short
// time-outs so that a missing server or printer is an error, never a hang.
// Tests put their own in its place to see what reaches a queue.
class PrintSpooler {
  public:
    enum class Result { Sent, NoSuchQueue, Failed };
    virtual ~PrintSpooler() = default;
    // The queues offered; false with the print system's reason in *error.
    virtual bool queues(QStringList* names, QString* error) = 0;
    // One raw job titled `title`; else the print system's reason in *reason.
    virtual Result send(const QString& queue, const QString& title, const QByteArray& data,
                        QString* reason) = 0;

    static PrintSpooler& current();
    // Puts `spooler` in place of the print system; nullptr brings it back.
    static void install(PrintSpooler* spooler);
};

class RawPrintJob {
  public:
    RawPrintJob() = default;
    ~RawPrintJob(); // an unfinished job is dropped
    RawPrintJob(const RawPrintJob&) = delete;
    RawPrintJob& operator=(const RawPrintJob&) = delete;

    // Starts a job titled `title` on `printer`; false with the reason in *error.
    bool open(const QString& printer, const QString& title, QString* error = nullptr);
    bool isOpen() const { return m_open; }
    // Sends bytes of the job; returns the number taken, -1 on failure.
    qint64 write(const QByteArray& bytes, QString* error = nullptr);
    // Ends the job (the spooler prints it; nobody waits for the paper); false
    // with the reason in *error, which names the printer.
    bool close(QString* error = nullptr);

    // A whole job at once.
    static bool print(const QString& printer, const QString& title, const QByteArray& bytes,
                      QString* error = nullptr);

    // The queues the print system offers; empty, with the print system's
    // reason in *error, when it cannot be asked.
    static QStringList printerNames(QString* error = nullptr);
    // Said of a name that is neither a device nor a queue.
    static QString notAPrinter(const QString& name);

  private:
    void drop();
    bool m_open = false;
    QString m_printer;
    QString m_title;
    QByteArray m_data; // a queue's job, sent whole on close
    int m_fd = -1;     // the device
};
