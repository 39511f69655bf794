// The drawer pulse, the receipt and the list of queues against print servers
// that fail as real ones do, reached through the print library's own settings
// (CUPS_SERVER): one that takes the connection and never answers, one that
// closes it at once, and none at all. Each gives up within a few seconds and
// says why in words naming the queue.

#include "core/data/dm.h"
#include "core/platform/rawprinter.h"
#include "printserver.h"
#include "sales/pos/posreceipt.h"
#include "testhome.h"

#include <QElapsedTimer>
#include <QTest>

class TestPrintService : public QObject {
    Q_OBJECT
  private slots:
    void failingServer_data();
    void failingServer();
};

void TestPrintService::failingServer_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("service"); // what is said of it, after its name
    QTest::addColumn<int>("msec");        // the longest wait allowed
    // A server that never answers is waited for some seconds (a busy one
    // may answer late); the bound is generous for a loaded machine.
    QTest::newRow("takes the connection, never answers")
        << int(StandInPrintServer::Kind::Silent) << "没有应答" << 8000;
    QTest::newRow("closes at once") << int(StandInPrintServer::Kind::Closing) << "没有应答" << 2000;
    QTest::newRow("nothing listens") << int(StandInPrintServer::Kind::Absent)
                                     << "，打印服务没有运行或网络不通" << 2000;
}

void TestPrintService::failingServer() {
    QFETCH(int, kind);
    QFETCH(QString, service);
    QFETCH(int, msec);
    TestHome home;
    StandInPrintServer server{StandInPrintServer::Kind(kind)};
    const QString name = QString(kind == int(StandInPrintServer::Kind::Absent) ? "无法连接" : "") + "打印服务（" +
                         server.service() + "）" + service;
    const QString queue = "打印队列\"TM-T20\"：" + name;
    QElapsedTimer timer;

    // The drawer settings' list of queues.
    timer.start();
    PrintSpooler::Problem why;
    QVERIFY(RawPrintJob::printerNames(&why).isEmpty());
    QVERIFY2(timer.elapsed() < msec, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(why.aboutService(), name);

    // The drawer.
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", "TM-T20");
    timer.start();
    QString error;
    QVERIFY(!dm->OpenCashDrawer(&error));
    QVERIFY2(timer.elapsed() < msec, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(error, queue);

    // The receipt.
    timer.start();
    QVERIFY(!PosReceipt::Print("TM-T20", "text\r\n"));
    QVERIFY2(timer.elapsed() < msec, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(home.prompts.texts(),
             QStringList{"无法连接打印机\"TM-T20\", 请检查打印机是否正常工作!\n" + queue});
}

QTEST_MAIN(TestPrintService)
#include "tst_printservice.moc"
