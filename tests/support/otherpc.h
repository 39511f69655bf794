#pragma once
// Another PC on the same program folder: a connection of its own to the
// database file, as a second copy of the program would use while a window is
// open here. `OtherPc::exec` writes at once (its own transaction);
// `OtherPcSaving` holds the write lock for a while (a save under way) on a
// thread of its own, then commits; `OtherPcSavingEvery` saves again and again.

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

namespace OtherPc {
inline void exec(const QString& sql, const QVariantList& params = {}) {
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherpc");
        other.setDatabaseName(dm->ADOConnection1().databaseName());
        if (!other.open()) qFatal("the other PC cannot open the database");
        Db::exec(other, sql, params);
        other.close();
    }
    QSqlDatabase::removeDatabase("otherpc");
}
} // namespace OtherPc

class OtherPcSaving {
  public:
    // Returns once the write lock is held; it is let go `ms` milliseconds later.
    OtherPcSaving(const QString& path, int ms) {
        m_thread = std::thread([this, path, ms] {
            const QString name = "otherpcsaving";
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
                db.setDatabaseName(path);
                QSqlQuery q(db);
                m_held = db.open() && q.exec("BEGIN IMMEDIATE") &&
                         q.exec("insert into tceshi (t) values ('1')"); // its save under way
                QElapsedTimer held;
                held.start();
                m_locked.release();
                if (m_held) {
                    QThread::msleep(ms);
                    m_heldMs = held.elapsed();
                    m_held = q.exec("COMMIT");
                }
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        m_locked.acquire();
    }
    ~OtherPcSaving() { m_thread.join(); }
    OtherPcSaving(const OtherPcSaving&) = delete;
    OtherPcSaving& operator=(const OtherPcSaving&) = delete;

    // Whether it held the lock (and, once done, committed).
    bool held() const { return m_held; }
    // How long it held the lock; known once it is done.
    qint64 heldMs() const { return m_heldMs; }

  private:
    std::thread m_thread;
    QSemaphore m_locked;
    bool m_held = false;
    qint64 m_heldMs = 0;
};

// Another PC saving again and again, on a thread and connection of its own:
// `sql` with the values `values(n)` of its n-th save (n = 1, 2, ...), one save
// every `everyMs` (or, with `upToMs`, after a pause of `everyMs` to `upToMs`
// chosen at random each time), each waiting for the lock as a save does,
// until stop() or the end of its life.
class OtherPcSavingEvery {
  public:
    OtherPcSavingEvery(const QString& path, int everyMs, const QString& sql,
                       std::function<QVariantList(int n)> values, int upToMs = 0) {
        m_thread = std::thread([this, path, everyMs, upToMs, sql, values] {
            const QString name = "otherpcsavingevery";
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
                db.setDatabaseName(path);
                db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
                if (db.open())
                    while (!m_stop) {
                        QSqlQuery q(db);
                        q.prepare(sql);
                        for (const QVariant& v : values(m_saves + 1))
                            q.addBindValue(v);
                        if (q.exec())
                            ++m_saves;
                        else
                            ++m_failed;
                        q.finish();
                        QThread::msleep(upToMs > everyMs
                                            ? QRandomGenerator::global()->bounded(everyMs, upToMs + 1)
                                            : everyMs);
                    }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    ~OtherPcSavingEvery() { stop(); }
    OtherPcSavingEvery(const OtherPcSavingEvery&) = delete;
    OtherPcSavingEvery& operator=(const OtherPcSavingEvery&) = delete;

    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    // Saves made so far, and those that failed.
    int saves() const { return m_saves; }
    int failed() const { return m_failed; }

  private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_saves{0};
    std::atomic<int> m_failed{0};
};
