#pragma once
// A raw print job: bytes handed to a printer unchanged, without driver
// formatting (receipt printers take plain text and their own control codes).
// A printer name that is an absolute path is a device, as a USB receipt
// printer appears (/dev/usb/lp0): it is written directly and must already
// exist. Any other name is a CUPS queue, reached with short time-outs so that
// a missing server or printer is an error, never a hang.

#include <QByteArray>
#include <QString>
#include <QStringList>

class RawPrintJob {
  public:
    RawPrintJob() = default;
    ~RawPrintJob(); // an unfinished job is cancelled
    RawPrintJob(const RawPrintJob&) = delete;
    RawPrintJob& operator=(const RawPrintJob&) = delete;

    // Starts a job named `document` on `printer`; false with the reason in *error.
    bool open(const QString& printer, const QString& document, QString* error = nullptr);
    bool isOpen() const { return m_open; }
    // Sends bytes of the job; returns the number written, -1 on failure.
    qint64 write(const QByteArray& bytes, QString* error = nullptr);
    // Ends the job (the spooler prints it; nobody waits for the paper).
    bool close(QString* error = nullptr);

    // The queues the CUPS server offers (empty without a server).
    static QStringList printerNames();
    static bool isDevice(const QString& printer);

  private:
    void cancel();
    bool m_open = false;
    QString m_printer;
    void* m_http = nullptr; // http_t of the CUPS job
    int m_job = 0;
    int m_fd = -1; // the device
};
