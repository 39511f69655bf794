#pragma once
// A print system for tests, in place of the CUPS server while it lives: the
// queues it offers, every raw job it took, and the reasons it gives as a
// server does (a queue it does not know, a queue not accepting jobs, no
// server at all).

#include "core/platform/rawprinter.h"

#include <QHash>
#include <QList>

class FakeSpooler : public PrintSpooler {
  public:
    struct Job {
        QString queue;
        QString title;
        QByteArray data;
    };
    static constexpr const char* NoSuchQueue = "The printer or class does not exist.";

    QStringList names;                // the queues offered
    QHash<QString, QString> refusing; // queue -> why it takes no job
    QString down;                     // when set, the server cannot be reached, for this reason
    QList<Job> jobs;

    explicit FakeSpooler(const QStringList& queues = {}) : names(queues) { install(this); }
    ~FakeSpooler() override { install(nullptr); }
    FakeSpooler(const FakeSpooler&) = delete;
    FakeSpooler& operator=(const FakeSpooler&) = delete;

    bool queues(QStringList* out, QString* error) override {
        if (!down.isEmpty()) {
            if (error) *error = down;
            return false;
        }
        *out << names;
        return true;
    }

    Result send(const QString& queue, const QString& title, const QByteArray& data,
                QString* reason) override {
        if (!down.isEmpty()) {
            if (reason) *reason = down;
            return Result::Failed;
        }
        if (!names.contains(queue, Qt::CaseInsensitive)) {
            if (reason) *reason = NoSuchQueue;
            return Result::NoSuchQueue;
        }
        if (refusing.contains(queue)) {
            if (reason) *reason = refusing.value(queue);
            return Result::Failed;
        }
        jobs.append({queue, title, data});
        return Result::Sent;
    }
};
