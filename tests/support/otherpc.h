#pragma once
// Another PC saving into the same database file: a connection of its own,
// on a thread of its own, holds the write lock (a save under way) for a
// while and then commits, as a second PC at the counter would.

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <thread>

class OtherPcSaving {
  public:
    // Returns once the write lock is held; it is let go `ms` milliseconds later.
    OtherPcSaving(const QString& path, int ms) {
        m_thread = std::thread([this, path, ms] {
            const QString name = "otherpc";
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
