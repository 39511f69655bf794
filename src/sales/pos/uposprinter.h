#pragma once
// The receipt printer: text lines sent to a printer as one raw job, with no
// driver formatting. Mode 0 prints, mode 1 only collects the lines (the
// receipt is composed that way before it is sent), any other mode swallows
// everything.

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class RawPrintJob;

class TqzvPOSPrinter {
  public:
    static constexpr const char* DocName = "qzvara POS Printer";

    explicit TqzvPOSPrinter(const QString& printerName);
    ~TqzvPOSPrinter();
    TqzvPOSPrinter(const TqzvPOSPrinter&) = delete;
    TqzvPOSPrinter& operator=(const TqzvPOSPrinter&) = delete;

    quint8 Mode = 0;

    // Mode 0 opens the job; false with ConnectError in *error when the printer
    // cannot be reached. Mode 1 empties Lines. The printer is a device or a
    // print queue, as RawPrintJob takes it.
    bool BeginDoc(QString* error = nullptr);
    // Nothing unless started. Mode 0 sends the bytes and a line feed and
    // returns how many were sent (-1 on failure); mode 1 collects the line.
    qint64 PrintLine(const QByteArray& text);
    // n lines of one blank.
    void FeedLines(int n);
    // Mode 0 ends the job (a queue gets it now); false with ConnectError in *error.
    bool EndDoc(QString* error = nullptr);

    const QList<QByteArray>& Lines() const { return m_lines; }

    // "无法连接打印机"<name>", 请检查打印机是否正常工作!", and on the next line
    // why: the device's or the print system's own reason.
    static QString ConnectError(const QString& printerName, const QString& reason = {});

  private:
    QString m_printerName;
    bool m_started = false;
    bool m_failed = false;
    QString m_reason; // why the first failed line failed
    QList<QByteArray> m_lines;
    std::unique_ptr<RawPrintJob> m_job;
};
