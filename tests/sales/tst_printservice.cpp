// The drawer pulse, the receipt and the list of queues against stand-in print
// servers, reached through the print library's own settings (CUPS_SERVER): one
// that answers as a CUPS server does, with queues idle, stopped, refusing jobs
// or holding them; and servers that fail as real ones do: one that takes the
// connection and never answers, one that closes it at once, and none at all.
// Each failure ends within a few seconds and is said in words naming the queue.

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
    void answeringServer();
    void failingServer_data();
    void failingServer();
};

void TestPrintService::answeringServer() {
    TestHome home;
    using Queue = StandInPrintServer::Queue;
    StandInPrintServer server{
        StandInPrintServer::Kind::Answering,
        {Queue{"TM-T20"},
         Queue{"Off", true, true, "Unplugged or turned off", true, false, {"offline-report"}},
         Queue{"Rejecting",
               false,
               false,
               "paper out",
               true,
               false,
               {"media-empty-error", "media-needed-report"}},
         Queue{"Waiting", false, true, {}, false}, Queue{"Slow", false, true, {}, false, true}}};
    const QByteArray pulse("\x1B\x70\x00\x3C\xFF", 5);
    QCOMPARE(RawPrintJob::printerNames(), (QStringList{"TM-T20", "Off", "Rejecting", "Waiting", "Slow"}));
    QCOMPARE(RawPrintJob::queueRefusal("tm-t20"), QString());
    QCOMPARE(RawPrintJob::queueRefusal("Off"), QString());
    QCOMPARE(RawPrintJob::queueRefusal("Nope"), QString("\"Nope\"既不是打印机设备，也不是打印队列"));

    const auto drawer = [](const QString& port) {
        dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
        QString error;
        bool maybe = false;
        return dm->OpenCashDrawer(&error, &maybe) ? QString("opened") : (maybe ? "maybe: " : "") + error;
    };
    QCOMPARE(drawer("TM-T20"), QString("opened"));
    QCOMPARE(drawer("tm-t20"), QString("opened"));
    // In words, never the print service's English.
    QCOMPARE(drawer("Off"), QString("打印队列\"Off\"已停止（打印机离线）"));
    QCOMPARE(drawer("Rejecting"), QString("打印队列\"Rejecting\"不接受打印任务（打印机缺纸）"));
    QCOMPARE(drawer("Nope"), QString("\"Nope\"既不是打印机设备，也不是打印队列"));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(drawer("Waiting"), QString("打印队列\"Waiting\"没有及时打印，已取消这一打印任务"));
    QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
    // Begun but not finished at the deadline: left to finish, and told as
    // possibly done.
    timer.start();
    QCOMPARE(drawer("Slow"),
             QString("maybe: 钱箱指令已送到打印队列\"Slow\"，但打印服务没有及时确认完成，钱箱可能已经打开"));
    QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));

    // A receipt is left in the queue for the printer to take.
    QVERIFY(PosReceipt::Print("TM-T20", "text\r\n"));
    QVERIFY(PosReceipt::Print("Waiting", "text\r\n"));
    QVERIFY(home.prompts.shown.isEmpty());

    QStringList jobs;
    for (const StandInPrintServer::Job& j : server.jobs())
        jobs << j.queue + " " + j.title + " " + j.data.toHex() + (j.cancelled ? " cancelled" : "");
    QCOMPARE(jobs, (QStringList{"TM-T20 打开钱箱 " + pulse.toHex(), "TM-T20 打开钱箱 " + pulse.toHex(),
                                "Waiting 打开钱箱 " + pulse.toHex() + " cancelled",
                                "Slow 打开钱箱 " + pulse.toHex(),
                                "TM-T20 qzvara POS Printer " + QByteArray("text\r\n\n").toHex(),
                                "Waiting qzvara POS Printer " + QByteArray("text\r\n\n").toHex()}));
}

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
    const QString name = QString(kind == int(StandInPrintServer::Kind::Absent) ? "无法连接" : "") +
                         "打印服务（" + server.service() + "）" + service;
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
