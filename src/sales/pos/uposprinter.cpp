#include "sales/pos/uposprinter.h"

#include "core/platform/rawprinter.h"

TqzvPOSPrinter::TqzvPOSPrinter(const QString& printerName) : m_printerName(printerName) {}

TqzvPOSPrinter::~TqzvPOSPrinter() = default;

QString TqzvPOSPrinter::ConnectError(const QString& printerName) {
    return "无法连接打印机\"" + printerName + "\", 请检查打印机是否正常工作!";
}

bool TqzvPOSPrinter::BeginDoc(QString* error) {
    m_failed = false;
    if (Mode == 0) {
        m_job = std::make_unique<RawPrintJob>();
        if (!m_job->open(m_printerName, DocName)) {
            m_job.reset();
            if (error) *error = ConnectError(m_printerName);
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
        const qint64 n = m_job->write(text + '\n');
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
    if (Mode != 0 || !m_job) return true;
    const bool closed = m_job->close();
    m_job.reset();
    if (m_failed || !closed) {
        if (error) *error = ConnectError(m_printerName);
        return false;
    }
    return true;
}
