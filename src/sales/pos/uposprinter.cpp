/*
 * Runs a raw print job through BeginDoc, PrintLine and EndDoc, or in mode 1 collects the lines
 * instead. A failed line marks the job, so EndDoc discards it and reports the first failure's
 * reason.
 */
#include "sales/pos/uposprinter.h"

#include "core/platform/rawprinter.h"

TqzvPOSPrinter::TqzvPOSPrinter(const QString& printerName) : m_printerName(printerName) {}

TqzvPOSPrinter::~TqzvPOSPrinter() = default;

QString TqzvPOSPrinter::ConnectError(const QString& printerName, const QString& reason) {
    const QString text = "无法连接打印机\"" + printerName + "\", 请检查打印机是否正常工作!";
    return reason.isEmpty() ? text : text + "\n" + reason;
}

bool TqzvPOSPrinter::BeginDoc(QString* error) {
    // Each document starts with no failure and no reason, so a reused printer reports only this
    // document's problems.
    m_failed = false;
    m_reason.clear();
    if (Mode == 0) {
        m_job = std::make_unique<RawPrintJob>();
        QString reason;
        if (!m_job->open(m_printerName, DocName, &reason)) {
            m_job.reset();
            if (error) *error = ConnectError(m_printerName, reason);
            return false;
        }
    } else if (Mode == 1) {
        m_lines.clear();
    }
    m_started = true;
    return true;
}

qint64 TqzvPOSPrinter::PrintLine(const QByteArray& text) {
    if (!m_started) return 0;
    if (Mode == 0) {
        // Only the first failure is given somewhere to put its reason, so m_reason keeps why the
        // first failed line failed.
        const qint64 n = m_job->write(text + '\n', m_failed ? nullptr : &m_reason);
        if (n < 0) m_failed = true;
        return n;
    }
    if (Mode == 1) m_lines.append(text);
    return 0;
}

void TqzvPOSPrinter::FeedLines(int n) {
    for (int i = 0; i < n; ++i)
        PrintLine(" ");
}

bool TqzvPOSPrinter::EndDoc(QString* error) {
    if (!m_started) return true;
    m_started = false;
    // Collecting and the other modes have no job to close, so they always succeed.
    if (Mode != 0 || !m_job) return true;
    // After a failed line the job is dropped: a queue gets none of it, never half.
    QString reason;
    const bool closed = !m_failed && m_job->close(&reason);
    m_job.reset();
    if (!closed) {
        if (error) *error = ConnectError(m_printerName, m_failed ? m_reason : reason);
        return false;
    }
    return true;
}
