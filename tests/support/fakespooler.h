#pragma once
// A print system for tests, in place of the CUPS server while it lives: the
// queues it offers and their states, every raw job it took, and the troubles
// a server has (a queue it does not know, a queue stopped or not accepting
// jobs, jobs that never get printed, no server at all or one that does not
// answer, jobs begun and never finished). It answers at once, whatever the deadline.

#include "core/platform/rawprinter.h"

#include <QHash>
#include <QList>
#include <QSet>

class FakeSpooler : public PrintSpooler {
  public:
    struct Job {
        QString queue;
        QString title;
        QByteArray data;
        bool cancelled = false;
    };
    static constexpr const char* Service = "localhost:631";

    QStringList names;                   // the queues offered
    QHash<QString, QString> stopped;     // queue -> its state message while stopped
    QHash<QString, QString> refusing;    // queue -> its state message while it takes no job
    QHash<QString, QStringList> reasons; // queue -> its printer-state-reasons
    QSet<QString> stuck;                 // queues whose jobs are never printed
    QSet<QString> slow;                  // queues whose jobs start printing and never finish
    Trouble down = Trouble::None;        // NoService or NoAnswer: the whole print service
    QList<Job> jobs;                     // every job taken, its id its place here + 1

    explicit FakeSpooler(const QStringList& queues = {}) : names(queues) { install(this); }
    ~FakeSpooler() override { install(nullptr); }
    FakeSpooler(const FakeSpooler&) = delete;
    FakeSpooler& operator=(const FakeSpooler&) = delete;

    // The jobs not taken back.
    QList<Job> queued() const {
        QList<Job> out;
        for (const Job& j : jobs)
            if (!j.cancelled) out << j;
        return out;
    }

    bool queues(const QDeadlineTimer&, QStringList* out, Problem* why) override {
        if (serviceDown(why)) return false;
        *out << names;
        return true;
    }

    bool queueState(const QString& queue, const QDeadlineTimer&, QueueState* state, Problem* why) override {
        if (serviceDown(why) || missing(queue, why)) return false;
        const QString name = known(queue);
        state->stopped = stopped.contains(name);
        state->accepting = !refusing.contains(name);
        state->message = stopped.value(name, refusing.value(name));
        state->reasons = reasons.value(name);
        return true;
    }

    int submit(const QString& queue, const QString& title, const QByteArray& data, const QDeadlineTimer&,
               Problem* why) override {
        if (serviceDown(why) || missing(queue, why)) return 0;
        if (refusing.contains(known(queue))) {
            *why = {Trouble::NotAccepting, Service, {}};
            return 0;
        }
        jobs.append({queue, title, data});
        return int(jobs.size());
    }

    bool jobState(const QString& queue, int job, const QDeadlineTimer&, JobState* state,
                  Problem* why) override {
        if (serviceDown(why)) return false;
        const Job& j = jobs.at(job - 1);
        *state = j.cancelled                                                      ? JobState::Dropped
                 : stuck.contains(known(queue)) || stopped.contains(known(queue)) ? JobState::Waiting
                 : slow.contains(known(queue))                                    ? JobState::Printing
                                                                                  : JobState::Done;
        return true;
    }

    void cancel(const QString&, int job) override {
        if (down == Trouble::None) jobs[job - 1].cancelled = true;
    }

  private:
    // Queue names as the print service takes them, in any case.
    QString known(const QString& queue) const {
        for (const QString& n : names)
            if (n.compare(queue, Qt::CaseInsensitive) == 0) return n;
        return {};
    }
    bool serviceDown(Problem* why) const {
        if (down == Trouble::None) return false;
        *why = {down, Service, {}};
        return true;
    }
    bool missing(const QString& queue, Problem* why) const {
        if (!known(queue).isEmpty()) return false;
        *why = {Trouble::NoSuchQueue, Service, {}};
        return true;
    }
};
