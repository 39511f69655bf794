/*
 * Runs reads of the shared file in short pieces, all using one step time. inOneRead runs a single
 * read under that time limit and reports whether it finished. run drives the Steps chunk by chunk
 * and notes the change counter of each chunk's moment. When that counter differs between chunks,
 * the whole read starts over, up to the given number of tries.
 */
#include "core/data/steppedread.h"

#include "core/data/db.h"

#include <QElapsedTimer>

namespace {
int g_stepMs = 100;
} // namespace

void SteppedRead::setStepMs(int ms) {
    g_stepMs = ms;
}

int SteppedRead::stepMs() {
    return g_stepMs;
}

QString SteppedRead::firstLine(const QString& message) {
    return message.section('\n', 0, 0);
}

bool SteppedRead::inOneRead(const QSqlDatabase& db, const std::function<void()>& read, qint64* counter,
                            bool unlimited) {
    QElapsedTimer t;
    t.start();
    try {
        *counter = Db::readMoment(db, [&] {
            // The progress handler interrupts the statement once the step time has passed, unless
            // the read is unlimited.
            const Db::Progress limit(db, [&] { return unlimited || t.elapsed() < g_stepMs; });
            read();
            // Work that finished only after the limit had tripped still counts as stopped, so
            // nothing read past the limit is kept.
            if (limit.stopped()) throw DbError("interrupted");
        });
    } catch (const DbError& e) {
        // Only an interruption turns into false; any other failure reaches the caller.
        if (!Db::stopped(e)) throw;
        return false;
    }
    return true;
}

bool SteppedRead::run(const QSqlDatabase& db, const Steps& steps, Outcome* outcome, QString* error,
                      int tries) {
    for (int attempt = 1;; ++attempt) {
        steps.restart();
        qint64 first = -1;
        bool moved = false;
        int rows = FirstRows;
        for (qint64 offset = 0;;) {
            QElapsedTimer t;
            t.start();
            int got = 0;
            qint64 at;
            try {
                at = Db::readMoment(db, [&] { got = steps.chunk(offset, rows); });
            } catch (const DbError& e) {
                if (error) *error = firstLine(e.reason());
                return false;
            }
            if (first < 0) first = at;
            // A counter different from the first step's means a save came between steps. Before
            // the last try the steps start over; on the last try they carry on and are reported as
            // changed.
            if (at != first) {
                moved = true;
                if (attempt < tries) break;
            }
            offset += got;
            // A short chunk means the rows have run out.
            if (got < rows) break;
            // Steps sized to half the time a read may take, at most twice the
            // last: a quick step may have found its pages cached, and a step
            // that overshoots makes another PC's save wait.
            const qint64 us = qMax<qint64>(1, t.nsecsElapsed() / 1000);
            // Worked example with a 100 ms step: 256 rows that took 20000 µs give
            // 256·100·500/20000 = 640, capped at 512 (twice the last). 256 rows that took 100000
            // µs give 128, raised to 256.
            rows = int(qBound(qint64(FirstRows), qMin(qint64(rows) * g_stepMs * 500 / us, qint64(rows) * 2),
                              qint64(1) << 20));
            if (!steps.goOn(offset)) {
                if (error) *error = Stopped;
                return false;
            }
        }
        // The try is kept when it saw no change, or when it is the last try, whatever it saw.
        if (!moved || attempt >= tries) {
            outcome->changed = moved;
            outcome->counter = first;
            return true;
        }
    }
}
