#pragma once
// A long read done in short steps: between two steps the windows answer, and
// once it takes a while a progress window shows how far it is, with 停止.
// While that window is up it keeps the other windows from starting more work.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

class StepProgress {
  public:
    explicit StepProgress(const QString& text);
    ~StepProgress();
    StepProgress(const StepProgress&) = delete;
    StepProgress& operator=(const StepProgress&) = delete;

    // Between two steps: `done` of `total` (0 when not known). False once the
    // user stopped the work.
    bool step(qint64 done, qint64 total);
    bool stopped() const { return m_stopped; }

    // How long the work runs before its window shows, in ms.
    static constexpr int ShowAfter = 400;

  private:
    QString m_text;
    QElapsedTimer m_started;
    QPointer<QProgressDialog> m_dialog;
    bool m_stopped = false;
};
