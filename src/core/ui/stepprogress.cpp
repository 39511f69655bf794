/*
 * Runs between the steps of one long task. The constructor starts the clock. Until ShowAfter ms
 * have passed, each step only handles pending events other than user input; after that it creates
 * a modal dialog that shows progress and notices 停止.
 */
#include "core/ui/stepprogress.h"

#include <QApplication>
#include <QProgressDialog>

StepProgress::StepProgress(const QString& text) : m_text(text) {
    m_started.start();
}

StepProgress::~StepProgress() {
    delete m_dialog;
}

bool StepProgress::step(qint64 done, qint64 total) {
    // Once stopped, every later step returns false at once.
    if (m_stopped) return false;
    if (!m_dialog && m_started.elapsed() >= ShowAfter) {
        m_dialog = new QProgressDialog(m_text, "停止", 0, 1000, QApplication::activeWindow());
        m_dialog->setObjectName("StepProgress");
        m_dialog->setWindowTitle("请稍候");
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    if (m_dialog) {
        // Scales to the dialog's 0–1000 range and clamps it: 250 done of 1000 gives 250, and an
        // unknown total of 0 shows 0.
        m_dialog->setValue(total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0);
        QCoreApplication::processEvents();
        if (m_dialog->wasCanceled()) m_stopped = true;
    } else {
        // Until the window shows, nothing a user does may start more work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_stopped;
}
