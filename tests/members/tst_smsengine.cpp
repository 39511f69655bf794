// The GSM modem engine against a simulated modem on a pseudo-terminal: the
// PDU it builds (checked by gammu on the modem's side), the initialisation,
// retries and time-outs, reading, listing and deleting received messages.

#include "fakemodem.h"
#include "members/sms/sms_pud.h"
#include "testhome.h"

#include <QElapsedTimer>
#include <QSignalSpy>

// Qt Test runs each private slot as one test; a slot ending in _data supplies rows to the slot of
// the same name without that suffix, which then runs once per row.
class TestSmsEngine : public QObject {
    Q_OBJECT
  private slots:
    void pdu_data();
    void pdu();
    void semiOctets();
    void numberWithoutDigits();
    void sendsThroughModem();
    void sendWaitsForInitialisation();
    void errorRetriesOnce_data();
    void errorRetriesOnce();
    void silenceTimesOut();
    void failedPduGoesAgainFromCmgs();
    void newMessageIsReadAndDeleted_data();
    void newMessageIsReadAndDeleted();
    void announcementDuringReadWaits();
    void undecodablePduStays();
    void listing_data();
    void listing();
    void decodesPdu_data();
    void decodesPdu();
    void closedPort_data();
    void closedPort();
    void unpluggedPortClosesAtOnce();
};

namespace {
// An engine on the modem, initialised, with short timings.
struct Connected {
    // The fake modem is built from the behaviour object before the engine is pointed at its port.
    // The keys used in this file are replies, split, interject and store. Replies holds a queue of
    // answers for each command, used in order, and a null entry means no answer.
    explicit Connected(const QJsonObject& behaviour = {}) : modem(behaviour) {
        engine.setCommName(modem.port());
        // A 10 ms start delay lets setup begin almost as soon as setActive is called.
        engine.setStartDelay(10);
        // 51 ticks of 100 ms: a slow machine is not taken for a silent modem.
        engine.setTimerInterval(100);
        // Deletion after reading is on in every test built on this struct, so each read in the
        // expected logs is followed by at+cmgd.
        engine.setDelAfterRev(true);
    }
    // Returns false instead of failing, so callers can show the modem's own error. It succeeds
    // only when the port opened, the three setup commands reached the modem and the engine went
    // idle within 5 s.
    bool start() {
        if (!modem.ok()) return false;
        engine.setActive(true);
        // Active() is checked straight after setActive, before any waiting, because a port that
        // fails to open leaves it false at once, as closedPort shows.
        return engine.Active() && modem.waitForCommands(3) &&
               QTest::qWaitFor([&] { return engine.isIdle(); }, 5000);
    }
    // Declared before engine, so it is constructed first and destroyed last, after the engine that
    // uses its port.
    FakeModem modem;
    TSMSPDUproc engine;
};

// The setup in send order: echo off, PDU mode, then new-message announcements as +CMTI lines,
// which the receive tests inject by hand.
const QStringList InitCommands{"ate", "at+cmgf=0", "at+cnmi=2,1,0,0,0"};
const QString Ok = "\r\nOK\r\n";
// A refused command's final result code; each entry in a replies queue makes the modem refuse that
// command once.
const QString Error = "\r\nERROR\r\n";
} // namespace

// The first three rows share one PDU: the number is reduced to its digits and given 86 in front
// when it has only eleven, so all three name the same destination.
void TestSmsEngine::pdu_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("smsc");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<QString>("length");
    QTest::newRow("eleven digits") << "13800138000"
                                   << ""
                                   << "短信"
                                   << "0011000D91683108108300F00008000477ED4FE1"
                                   << "019";
    QTest::newRow("with 86") << "8613800138000"
                             << ""
                             << "短信"
                             << "0011000D91683108108300F00008000477ED4FE1"
                             << "019";
    QTest::newRow("dashes and blanks") << " 138-0013-8000 "
                                       << ""
                                       << "短信"
                                       << "0011000D91683108108300F00008000477ED4FE1"
                                       << "019";
    // The service centre adds its own prefix to the PDU but leaves the length at 019, so the
    // at+cmgs length counts only what follows that prefix.
    QTest::newRow("service centre") << "13800138000"
                                    << "+86 13800100500"
                                    << "短信"
                                    << "0891683108100005F011000D91683108108300F00008000477ED4FE1"
                                    << "019";
    // Two ASCII letters give the same length as two Chinese characters, so plain text goes in the
    // same two-octet coding.
    QTest::newRow("ascii") << "13800138000"
                           << ""
                           << "Hi"
                           << "0011000D91683108108300F00008000400480069"
                           << "019";
    // 71 units: one message holds 70.
    QTest::newRow("cut to 70 units") << "13800138000"
                                     << "" << QString(71, QChar(u'短'))
                                     << "0011000D91683108108300F00008008C" + QString("77ED").repeated(70)
                                     << "155";
}

// CMGSLen grows by two per character. It is 019 for two characters and 155 for the 70 kept out of
// 71, which is 136 more for 68 more characters.
void TestSmsEngine::pdu() {
    QFETCH(QString, number);
    QFETCH(QString, smsc);
    QFETCH(QString, text);
    QFETCH(QString, pdu);
    QFETCH(QString, length);
    // A fresh engine with no port builds the PDU and its length from setSMSC, setTP_DA and
    // SetMessageText alone.
    TSMSPDUproc e;
    e.setSMSC(smsc);
    e.setTP_DA(number);
    e.SetMessageText(text);
    QCOMPARE(e.PUDStr(), pdu);
    QCOMPARE(e.CMGSLen(), length);
}

void TestSmsEngine::semiOctets() {
    // Digits are swapped in pairs and an odd count is padded with F, so 123 becomes 21 then F3.
    // Decoding swaps them back and drops the F.
    QCOMPARE(TSMSPDUproc::SemiOctetEncode("123"), QString("21F3"));
    QCOMPARE(TSMSPDUproc::SemiOctetEncode("8613800138000"), QString("683108108300F0"));
    QCOMPARE(TSMSPDUproc::SemiOctetDecode("683108108300F0"), QString("8613800138000"));
}

void TestSmsEngine::numberWithoutDigits() {
    TSMSPDUproc e;
    // Empty, blank-only and letters-only numbers are each refused with the same SmsError, so a
    // destination must carry at least one digit.
    for (const QString& n : {QString(), QString("  "), QString("abc")}) {
        try {
            e.setTP_DA(n);
            QFAIL("no error");
        } catch (const SmsError& err) {
            QCOMPARE(err.message(), QString("目标号码无效"));
        }
    }
    // Unlike the destination, an empty service centre is accepted, and it clears the value set
    // before it.
    e.setSMSC("13800100500");
    e.setSMSC("");
    QVERIFY(e.SMSC().isEmpty());
}

void TestSmsEngine::sendsThroughModem() {
    TestHome home;
    Connected c;
    // QVERIFY2 prints the modem's error text when start fails.
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    QCOMPARE(c.modem.commands(), InitCommands);
    QSignalSpy sent(&c.engine, &TSMSPDUproc::OnSMSSent);
    QSignalSpy errors(&c.engine, &TSMSPDUproc::OnError);
    c.engine.SendSMS("13800138000", "短信");
    // Waits on both sides: the modem must have decoded one message, and the engine must have
    // emitted OnSMSSent.
    QVERIFY(c.modem.waitForMessages(1));
    QVERIFY(QTest::qWaitFor([&] { return sent.count() == 1; }, 5000));
    // After the three setup commands the send takes two steps, the at+cmgs length and then the PDU
    // line, which shows in the log as PDU.
    QCOMPARE(c.modem.commands().mid(3), (QStringList{"at+cmgs=019", "PDU"}));
    const QJsonObject m = c.modem.messages().first();
    QCOMPARE(m["pdu"].toString(), QString("0011000D91683108108300F00008000477ED4FE1"));
    // The modem's decoding gives the destination in international form, with +86.
    QCOMPARE(m["number"].toString(), QString("+8613800138000"));
    QCOMPARE(m["text"].toString(), QString("短信"));
    QVERIFY(errors.isEmpty());
    QVERIFY(c.engine.isIdle());
}

void TestSmsEngine::sendWaitsForInitialisation() {
    TestHome home;
    Connected c;
    QVERIFY(c.modem.ok());
    c.engine.setActive(true);
    // Nothing waits for setup here. The log must still show all three setup commands before
    // at+cmgs, so the send is held back until initialisation ends.
    c.engine.SendSMS("13800138000", "短信"); // while the modem is still being set up
    QVERIFY(c.modem.waitForMessages(1));
    QCOMPARE(c.modem.commands(), InitCommands + QStringList({"at+cmgs=019", "PDU"}));
}

// Each row queues that many ERROR replies for at+cmgf=0. One is absorbed by a single resend and
// setup goes on to at+cnmi. Two stop setup after the second attempt, with one OnError label and no
// at+cnmi.
void TestSmsEngine::errorRetriesOnce_data() {
    QTest::addColumn<int>("errors");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("one error") << 1 << QStringList{"ate", "at+cmgf=0", "at+cmgf=0", "at+cnmi=2,1,0,0,0"}
                               << QStringList{};
    QTest::newRow("two errors") << 2 << QStringList{"ate", "at+cmgf=0", "at+cmgf=0"}
                                << QStringList{"AT+CMGF发送错误"};
}

void TestSmsEngine::errorRetriesOnce() {
    QFETCH(int, errors);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, labels);
    TestHome home;
    QJsonArray replies;
    for (int i = 0; i < errors; ++i)
        replies << Error;
    Connected c(QJsonObject{{"replies", QJsonObject{{"at+cmgf=0", replies}}}});
    QVERIFY(c.modem.ok());
    QSignalSpy errorSpy(&c.engine, &TSMSPDUproc::OnError);
    c.engine.setActive(true);
    QVERIFY(c.modem.waitForCommands(expected.size()));
    QVERIFY(QTest::qWaitFor([&] { return c.engine.isIdle(); }, 5000));
    // The extra wait after going idle lets a late command or error signal reach the logs before
    // they are compared.
    QTest::qWait(100);
    QCOMPARE(c.modem.commands(), expected);
    QStringList got;
    for (const QList<QVariant>& args : errorSpy)
        got << args.at(0).toString();
    QCOMPARE(got, labels);
}

// A modem that stays silent is told at the first time-out: the command is
// not sent again to wait as long once more.
void TestSmsEngine::silenceTimesOut() {
    TestHome home;
    // Two silent entries are queued, so a resend would go unanswered too; the point is that no
    // resend goes out at all.
    Connected c(QJsonObject{{"replies", QJsonObject{{"at+cmgf=0", QJsonArray{QJsonValue(), QJsonValue()}}}}});
    QVERIFY(c.modem.ok());
    // TimeoutTicks is 51 with the 100 ms interval set in Connected. Cutting the interval to 10 ms
    // gives about 510 ms until the time-out.
    QCOMPARE(c.engine.TimeoutTicks(), 51);
    c.engine.setTimerInterval(10);
    QSignalSpy errorSpy(&c.engine, &TSMSPDUproc::OnError);
    QSignalSpy noAnswer(&c.engine, &TSMSPDUproc::OnNoAnswer);
    QSignalSpy monitor(&c.engine, &TSMSPDUproc::OnSndMonitor);
    c.engine.setActive(true);
    QVERIFY(c.modem.waitForCommands(2));
    QElapsedTimer t;
    t.start();
    // Timing starts only after at+cmgf=0 has reached the modem, when some ticks may already have
    // passed, so the bound below is 400 ms rather than 510.
    QVERIFY(QTest::qWaitFor([&] { return noAnswer.count() == 1; }, 5000));
    // 51 ticks of 10 ms without an answer.
    QVERIFY2(t.elapsed() >= 400, qPrintable(QString::number(t.elapsed())));
    QTest::qWait(1000); // ample time for a resend
    // The time-out gives exactly one OnError, with the same label as two ERROR replies in
    // errorRetriesOnce, one time-out line on the monitor and one OnNoAnswer.
    QCOMPARE(errorSpy.count(), 1);
    QCOMPARE(errorSpy.first().at(0).toString(), QString("AT+CMGF发送错误"));
    QStringList timeouts;
    for (const QList<QVariant>& args : monitor)
        if (args.at(0).toString() == "通讯超时") timeouts << args.at(0).toString();
    QCOMPARE(timeouts.size(), 1);
    QCOMPARE(noAnswer.count(), 1);
    // The log ends at at+cmgf=0: after the time-out neither that command nor at+cnmi is sent.
    QCOMPARE(c.modem.commands(), (QStringList{"ate", "at+cmgf=0"}));
    QVERIFY(c.engine.isIdle());
}

void TestSmsEngine::failedPduGoesAgainFromCmgs() {
    TestHome home;
    // Both ERRORs go to the PDU line, so at+cmgs is accepted each time and only the PDU is
    // refused.
    Connected c(QJsonObject{{"replies", QJsonObject{{"pdu", QJsonArray{Error, Error}}}}});
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    QSignalSpy sent(&c.engine, &TSMSPDUproc::OnSMSSent);
    QSignalSpy errorSpy(&c.engine, &TSMSPDUproc::OnError);
    c.engine.SendSMS("13800138000", "短信");
    QVERIFY(QTest::qWaitFor([&] { return errorSpy.count() == 1; }, 5000));
    QCOMPARE(errorSpy.first().at(0).toString(), QString("AT+CMGS_2发送错误"));
    // The second attempt starts again from at+cmgs=019 instead of resending the PDU alone. Two
    // failed attempts end the send with one error.
    QCOMPARE(c.modem.commands().mid(3), (QStringList{"at+cmgs=019", "PDU", "at+cmgs=019", "PDU"}));
    QCOMPARE(sent.count(), 0);
    // The engine is free for the next message.
    c.engine.SendSMS("13800138000", "短信");
    // The two queued ERRORs are used up, so this third PDU is answered and OnSMSSent fires.
    QVERIFY(QTest::qWaitFor([&] { return sent.count() == 1; }, 5000));
}

// Split cuts a command's reply into separate writes, as the row names say: the +CMGR answer comes
// whole, with its final OK apart, or cut inside the PDU. The engine must join the pieces in each
// case.
void TestSmsEngine::newMessageIsReadAndDeleted_data() {
    QTest::addColumn<QJsonObject>("split");
    QTest::newRow("one write") << QJsonObject{};
    QTest::newRow("OK apart") << QJsonObject{{"at+cmgr", -8}};
    QTest::newRow("inside the PDU") << QJsonObject{{"at+cmgr", 40}};
}

void TestSmsEngine::newMessageIsReadAndDeleted() {
    QFETCH(QJsonObject, split);
    TestHome home;
    Connected c(QJsonObject{{"split", split}});
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    QSignalSpy received(&c.engine, &TSMSPDUproc::OnReceiveSMS);
    // The message is stored at index 3 and announced with the +CMTI line that setup asked the
    // modem for. The engine then reads that index and deletes it.
    c.modem.inject(QJsonObject{{"3", StoredMessage("+8613912345678", "你好，世界")}},
                   {"\r\n+CMTI: \"SM\",3\r\n"});
    // Five commands: the three setup ones, at+cmgr=3 and at+cmgd=3.
    QVERIFY(c.modem.waitForCommands(5));
    QVERIFY(QTest::qWaitFor([&] { return c.engine.isIdle(); }, 5000));
    QTest::qWait(100);
    QCOMPARE(c.modem.commands().mid(3), (QStringList{"at+cmgr=3", "at+cmgd=3"}));
    QCOMPARE(received.count(), 1);
    const QList<QVariant> m = received.first();
    // Signal arguments in order: service centre, sender, text and time stamp. Both numbers come
    // without the plus sign.
    QCOMPARE(m.at(0).toString(), QString("8613800100500"));
    QCOMPARE(m.at(1).toString(), QString("8613912345678"));
    QCOMPARE(m.at(2).toString(), QString("你好，世界"));
    QCOMPARE(m.at(3).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
}

void TestSmsEngine::announcementDuringReadWaits() {
    TestHome home;
    // A second announcement, for index 4, arrives between the pieces of the reply to at+cmgr=3,
    // while the engine is still collecting that reply.
    Connected c(QJsonObject{{"split", QJsonObject{{"at+cmgr=3", -8}}},
                            {"interject", QJsonObject{{"at+cmgr=3", "\r\n+CMTI: \"SM\",4\r\n"}}}});
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    QSignalSpy received(&c.engine, &TSMSPDUproc::OnReceiveSMS);
    c.modem.inject(QJsonObject{{"3", StoredMessage("+8613912345678", "第一条")},
                               {"4", StoredMessage("+8613912345679", "第二条")}},
                   {"\r\n+CMTI: \"SM\",3\r\n"});
    QVERIFY(c.modem.waitForCommands(7));
    QVERIFY(QTest::qWaitFor([&] { return c.engine.isIdle(); }, 5000));
    QTest::qWait(200);
    // Index 3 is read and deleted in full before index 4 is read, so the announcement that came
    // mid-read is handled afterwards and not lost.
    QCOMPARE(c.modem.commands().mid(3), (QStringList{"at+cmgr=3", "at+cmgd=3", "at+cmgr=4", "at+cmgd=4"}));
    QCOMPARE(received.count(), 2);
    QCOMPARE(received.at(0).at(2).toString(), QString("第一条"));
    QCOMPARE(received.at(1).at(2).toString(), QString("第二条"));
}

void TestSmsEngine::undecodablePduStays() {
    TestHome home;
    Connected c;
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    QSignalSpy received(&c.engine, &TSMSPDUproc::OnReceiveSMS);
    // A message the shop sent (SMS-SUBMIT), not one it received.
    c.modem.inject(QJsonObject{{"5", "0011000D91683108108300F00008000477ED4FE1"}},
                   {"\r\n+CMTI: \"SM\",5\r\n"});
    // Four commands: setup plus at+cmgr=5. No at+cmgd follows, although deletion after reading is
    // on, and no signal fires, so a message the engine cannot take as received stays in storage.
    QVERIFY(c.modem.waitForCommands(4));
    QVERIFY(QTest::qWaitFor([&] { return c.engine.isIdle(); }, 5000));
    QTest::qWait(200);
    QCOMPARE(c.modem.commands().mid(3), QStringList{"at+cmgr=5"});
    QCOMPARE(received.count(), 0);
}

// at+cmgl=4 asks for every stored message in PDU mode. In the first row only the message at index
// 2 is passed on and deleted; the one at 6 gets neither. An empty store gives only the listing
// command.
void TestSmsEngine::listing_data() {
    QTest::addColumn<QJsonObject>("store");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("two stored") << QJsonObject{{"2", StoredMessage("+8613912345678", "早")},
                                               {"6", StoredMessage("+8613912345679", "晚")}}
                                << QStringList{"at+cmgl=4", "at+cmgd=2"} << QStringList{"早"};
    QTest::newRow("empty store") << QJsonObject{} << QStringList{"at+cmgl=4"} << QStringList{};
}

void TestSmsEngine::listing() {
    QFETCH(QJsonObject, store);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, texts);
    TestHome home;
    Connected c(QJsonObject{{"store", store}});
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    QSignalSpy received(&c.engine, &TSMSPDUproc::OnReceiveSMS);
    QSignalSpy errorSpy(&c.engine, &TSMSPDUproc::OnError);
    c.engine.ListStoredSMS();
    // The count is the three setup commands plus the expected listing and deletion commands.
    QVERIFY(c.modem.waitForCommands(3 + expected.size()));
    QVERIFY(QTest::qWaitFor([&] { return c.engine.isIdle(); }, 5000));
    QTest::qWait(200);
    QCOMPARE(c.modem.commands().mid(3), expected);
    QStringList got;
    for (const QList<QVariant>& args : received)
        got << args.at(2).toString();
    QCOMPARE(got, texts);
    // No error even when the store is empty.
    QVERIFY(errorSpy.isEmpty());
}

void TestSmsEngine::decodesPdu_data() {
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<QString>("text");
    // Sixteen repeats make 160 characters, the most one 7-bit message holds.
    const QString seven = QString("0123456789").repeated(16);
    QTest::newRow("7-bit, 160") << StoredMessage("+8613912345678", seven, "Default_No_Compression") << seven;
    // [ ] { } and € come from the 7-bit extension table and travel as escape pairs; @ and £ are in
    // the basic table.
    QTest::newRow("7-bit, extension")
        << StoredMessage("+8613912345678", "Hello [world] {x} 10€ @£", "Default_No_Compression")
        << "Hello [world] {x} 10€ @£";
    QJsonObject ucsHeader = StoredMessage("+8613912345678", "分段短信");
    // The udh flag adds a user data header. The expected text is the message alone, so the header
    // must be skipped in both codings.
    ucsHeader["udh"] = true;
    QTest::newRow("UCS-2, header") << ucsHeader << "分段短信";
    QJsonObject sevenHeader = StoredMessage("+8613912345678", "part one", "Default_No_Compression");
    sevenHeader["udh"] = true;
    QTest::newRow("7-bit, header") << sevenHeader << "part one";
}

void TestSmsEngine::decodesPdu() {
    QFETCH(QJsonObject, message);
    QFETCH(QString, text);
    TestHome home;
    Connected c;
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    QSignalSpy received(&c.engine, &TSMSPDUproc::OnReceiveSMS);
    c.modem.inject(QJsonObject{{"1", message}}, {"\r\n+CMTI: \"SM\",1\r\n"});
    QVERIFY(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
    QCOMPARE(received.first().at(2).toString(), text);
    // The sender comes without the plus sign, whichever coding is used.
    QCOMPARE(received.first().at(1).toString(), QString("8613912345678"));
}

void TestSmsEngine::closedPort_data() {
    QTest::addColumn<QString>("port"); // %home: the program folder
    QTest::addColumn<QString>("why");
    QTest::newRow("no such port") << "%home/no-such-port"
                                  << "没有这个设备";
    // The test creates this file itself, so the row finds something that exists but is no serial
    // line.
    QTest::newRow("a plain file") << "%home/notes.txt"
                                  << "不是串口设备";
    QTest::newRow("a device that is no serial line") << "/dev/null"
                                                     << "不是串口设备";
    // %home alone names the program folder itself.
    QTest::newRow("a folder") << "%home"
                              << "这是一个文件夹";
}

// A port that does not open is told with why, in words.
void TestSmsEngine::closedPort() {
    QFETCH(QString, port);
    QFETCH(QString, why);
    TestHome home;
    port.replace("%home", home.dir());
    // notes.txt is written empty for every row, because the plain-file row needs it; the other
    // rows ignore it.
    QFile notes(home.path("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    TSMSPDUproc e;
    e.setCommName(port);
    e.setActive(true);
    // Active() is false straight after setActive, so the failure is found at once and not on a
    // timer.
    QVERIFY(!e.Active());
    // There is exactly one prompt, naming the port with the reason in parentheses.
    QCOMPARE(home.prompts.texts(), QStringList{"串口：" + port + " 无法打开（" + why + "）"});
    try {
        e.SendSMS("13800138000", "短信");
        QFAIL("sent into a closed port");
    } catch (const SmsError& err) {
        // The SmsError text repeats the port but leaves out the reason.
        QCOMPARE(err.message(), "串口：" + port + " 无法打开");
    }
}

// A modem unplugged while a message is on its way: the port is closed at
// once, not after the time-out of a silent modem, and the engine takes no
// more work on it.
void TestSmsEngine::unpluggedPortClosesAtOnce() {
    TestHome home;
    // The PDU is never answered, so the send stays open until the unplug.
    Connected c(QJsonObject{{"replies", QJsonObject{{"pdu", QJsonArray{QJsonValue()}}}}});
    QVERIFY2(c.start(), qPrintable(c.modem.error()));
    c.engine.setTimerInterval(1000); // a silent modem is given up after 51 s
    QSignalSpy lost(&c.engine, &TSMSPDUproc::OnPortLost);
    QSignalSpy errors(&c.engine, &TSMSPDUproc::OnError);
    QSignalSpy sent(&c.engine, &TSMSPDUproc::OnSMSSent);
    c.engine.SendSMS("13800138000", "短信");
    QVERIFY(c.modem.waitForMessages(1));
    QElapsedTimer t;
    t.start();
    c.modem.unplug();
    QVERIFY(QTest::qWaitFor([&] { return lost.count() == 1; }, 5000));
    // Under 2 s, against a 51 s time-out, shows the loss was found from the port and not from the
    // timer.
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!c.engine.Active());
    // PortLostText keeps the message meant for the user after the signal.
    QCOMPARE(c.engine.PortLostText(),
             "串口：" + c.modem.port() + " 已断开。请检查短信猫的连线和电源，再点击“准备　短信猫”。");
    // This wait would catch a second OnPortLost, a late OnError or a belated OnSMSSent.
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(sent.count(), 0);
    // After the loss the engine is inactive, and a send fails just as on a port that never opened.
    try {
        c.engine.SendSMS("13800138000", "短信");
        QFAIL("sent into a port that went away");
    } catch (const SmsError& err) {
        QCOMPARE(err.message(), "串口：" + c.modem.port() + " 无法打开");
    }
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// this .cpp declares a Q_OBJECT class.
QTEST_MAIN(TestSmsEngine)
#include "tst_smsengine.moc"
