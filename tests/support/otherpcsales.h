#pragma once
// For the benches: another PC saving sales while a list is read.

#include "core/data/db.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <thread>

// Another PC saving a sale of five lines (of today, so in the list's range)
// every `everyMs` on a connection and thread of its own, waiting for the
// lock up to the busy time-out as the program's saves do.
class OtherPcSales {
  public:
    OtherPcSales(const QString& path, int everyMs) {
        m_thread = std::thread([this, path, everyMs] {
            const QString name = "otherpcsales";
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
                db.setDatabaseName(path);
                db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(Db::busyTimeout()));
                if (!db.open()) qFatal("the other PC cannot open the database");
                for (int n = 0; !m_stop; ++n) {
                    QElapsedTimer t;
                    t.start();
                    QSqlQuery q(db);
                    bool ok = q.exec("BEGIN IMMEDIATE");
                    for (int i = 0; ok && i < 5; ++i)
                        ok = q.exec(
                            QString("insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, "
                                    "zhekou, xjjine, ywybianhao, khbianhao, avgprice, sfpf, xsrq, tcds) "
                                    "values ('OPC%1', 'SP%2', 'CK1', 30, 1, 1, 30, 'YWY1', 'KH1', 18, "
                                    "'销售', '2025-12-31', 1)")
                                .arg(n)
                                .arg(i + 1));
                    ok = ok && q.exec("COMMIT");
                    if (!ok) {
                        q.exec("ROLLBACK");
                        ++m_failed;
                    }
                    const double ms = double(t.nsecsElapsed()) / 1e6;
                    if (ms > m_slowest) m_slowest = ms;
                    ++m_saves;
                    QThread::msleep(everyMs);
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    ~OtherPcSales() { stop(); }
    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    double slowestMs() const { return m_slowest; }
    int saves() const { return m_saves; }
    int failed() const { return m_failed; }

  private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_slowest{0};
    std::atomic<int> m_saves{0};
    std::atomic<int> m_failed{0};
};
