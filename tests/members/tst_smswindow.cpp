// The SMS window driven through its controls against a simulated modem:
// pieces to one number and to a group, received messages, stored messages,
// errors, the port setting and the checks of the number.

#include "core/data/dm.h"
#include "core/data/inifile.h"
#include "core/platform/sound.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "fakemodem.h"
#include "memberfixture.h"
#include "members/sms/sms_pud.h"
#include "members/sms/smsproc.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Each test opens SMSForm through Windows::open and scripts it in a handler given to
// home.prompts.onDialog, which runs while the dialog is open. Values are copied out of the handler
// and compared after open returns.
class TestSmsWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void pieces();
    void prepareWithoutNumber();
    void numberLength_data();
    void numberLength();
    void sendsPiecesToOneNumber();
    void groupSendsEveryPieceToEachNumber();
    void groupSkipsBadNumbers();
    void storedNumbersByOneRule_data();
    void storedNumbersByOneRule();
    void receivedMessageAndReply();
    void readsStoredMessage();
    void errorStopsSending_data();
    void errorStopsSending();
    void sendOnClosedPort();
    void groupStopTellsWhoGotIt_data();
    void groupStopTellsWhoGotIt();
    void singleSendUnpluggedAsksBeforeSendingAgain();
    void portChosenFromListReconnects();

  private:
    // Sound files played during one test, in order, gathered by the recorder that init installs.
    QStringList m_sounds;
};

namespace {
// 准备 on the modem's port, with short timings, after typing the number when
// one is given; true once the modem is set up.
bool prepare(TSMSForm* w, const FakeModem& modem, const QString& number = {}) {
    // Short delay and tick as in the engine tests, set before Button1 so that setup uses them.
    w->Engine->setStartDelay(10);
    w->Engine->setTimerInterval(100);
    // Edit4 is typed only when a number is given; group sends and member-list sends call this
    // without one.
    if (!number.isEmpty()) User::type(w, "Edit4", number);
    User::type(w, "ComboBox1", modem.port());
    // Button1 is 准备. Success needs the engine active at once, the three setup commands sent and
    // the engine idle within 5 s.
    User::click(w, "Button1");
    return w->Engine->Active() && modem.waitForCommands(3) &&
           QTest::qWaitFor([&] { return w->Engine->isIdle(); }, 5000);
}

int open(const std::function<void(TSMSForm*)>& preset = {}) {
    return Windows::open("SMSForm", nullptr, [&](QDialog* d) {
        // The preset runs on the new dialog before the onDialog script, so numbers set here are
        // already in the form: groupSendsEveryPieceToEachNumber reads them from mmo1.
        if (preset) preset(static_cast<TSMSForm*>(d));
    });
}

// texts and numbers take those fields from each message as the fake modem decoded it.
QStringList texts(const QList<QJsonObject>& messages) {
    QStringList out;
    for (const QJsonObject& m : messages)
        out << m["text"].toString();
    return out;
}

QStringList numbers(const QList<QJsonObject>& messages) {
    QStringList out;
    for (const QJsonObject& m : messages)
        out << m["number"].toString();
    return out;
}

// 75 Chinese characters: 150 bytes.
const QString LongText = QString("会员生日快乐，本店全场八折优惠欢迎光临").repeated(4).left(75);
} // namespace

void TestSmsWindow::init() {
    m_sounds.clear();
    Sound::setRecorder([this](const QString& s) { m_sounds << s; });
}

void TestSmsWindow::cleanup() {
    // Removes the recorder, which captures this, so it does not stay installed after each test.
    Sound::setRecorder({});
}

void TestSmsWindow::pieces() {
    // The expectations fit a budget of 70 in which an ASCII character takes one and a Chinese
    // character two. That gives 70 letters, 35 Chinese characters, or one letter with 34 Chinese
    // characters (69; a 35th would make 71).
    QCOMPARE(TSMSForm::FirstPiece(QString(80, 'a')), QString(70, 'a'));
    QCOMPARE(TSMSForm::FirstPiece(LongText), LongText.left(35));
    QCOMPARE(TSMSForm::FirstPiece("a" + QString(40, QChar(u'短'))), "a" + QString(34, QChar(u'短')));
    // A character outside the basic plane is never split.
    const QString emoji = QString::fromUtf8("\U0001F600");
    // The emoji takes two, like a Chinese character. After 69 letters it would make 71, so it is
    // left out whole; after 68 it fits at exactly 70.
    QCOMPARE(TSMSForm::FirstPiece(QString(69, 'a') + emoji), QString(69, 'a'));
    QCOMPARE(TSMSForm::FirstPiece(QString(68, 'a') + emoji), QString(68, 'a') + emoji);
}

void TestSmsWindow::prepareWithoutNumber() {
    TestHome home;
    bool focused = false, enabled = false;
    // The script clicks 准备 with text but no number. The refusal moves the focus to Edit4 and
    // leaves Button1 enabled for another try.
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        User::paste(w->Memo5, "短信");
        User::click(w, "Button1");
        focused = w->focusWidget() == w->Edit4;
        enabled = w->Button1->isEnabled();
        return 0;
    });
    open();
    QCOMPARE(home.prompts.texts(), QStringList{"用于发送的手机不能为空!"});
    QVERIFY(focused);
    QVERIFY(enabled);
}

// Digits are counted without dashes and blanks: 11 and 13 pass, 10 and 14 are refused and cleared.
// A leading 0086 with 11 digits passes, and with 12 does not. Letters never enter the field, so
// 138a0013b8000 ends as 11 digits and passes.
void TestSmsWindow::numberLength_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("10 digits") << "1380013800"
                               << "" << true;
    QTest::newRow("11 digits") << "13800138000"
                               << "13800138000" << false;
    QTest::newRow("13 digits") << "8613800138000"
                               << "8613800138000" << false;
    QTest::newRow("14 digits") << "86138001380001"
                               << "" << true;
    // Written as people write them, and sent to the digits.
    QTest::newRow("dashes") << "138-0013-8000"
                            << "138-0013-8000" << false;
    QTest::newRow("blanks") << "139 0000 0001"
                            << "139 0000 0001" << false;
    QTest::newRow("0086 prefix") << "0086 139 0000 0002"
                                 << "0086 139 0000 0002" << false;
    QTest::newRow("0086 and 14 digits") << "0086 139 0000 00021"
                                        << "" << true;
    QTest::newRow("10 digits with dashes") << "138-0013-800"
                                           << "" << true;
    QTest::newRow("letters are not taken") << "138a0013b8000"
                                           << "13800138000" << false;
}

void TestSmsWindow::numberLength() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, refused);
    TestHome home;
    QString text;
    bool focused = false;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        // The check happens on typing, with no button pressed; a refused number is emptied and
        // Edit4 keeps the focus.
        User::type(w, "Edit4", typed);
        text = w->Edit4->text();
        focused = w->focusWidget() == w->Edit4;
        return 0;
    });
    open();
    QCOMPARE(text, kept);
    QCOMPARE(home.prompts.texts(), refused ? QStringList{"请检查手机号码长度!"} : QStringList{});
    if (refused) QVERIFY(focused);
}

void TestSmsWindow::sendsPiecesToOneNumber() {
    TestHome home;
    FakeModem modem;
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    QString last;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        // The number is typed with a dash and a blank, and the modem still sees +8613800138000.
        if (!prepare(w, modem, "138-0013 8000")) return 0;
        User::paste(w->Memo5, LongText);
        // Button2 is 发送. The script waits for three messages, then 300 ms for the window to
        // update.
        User::click(w, "Button2");
        modem.waitForMessages(3);
        QTest::qWait(300);
        last = w->Memo1->toPlainText();
        return 0;
    });
    open();
    const QList<QJsonObject> sent = modem.messages();
    QCOMPARE(texts(sent), (QStringList{LongText.left(35), LongText.mid(35, 35), LongText.mid(70)}));
    QCOMPARE(numbers(sent), QStringList(3, "+8613800138000"));
    // Lengths follow the engine's rule of two per character from 019 for two characters: 35 give
    // 019 + 33×2 = 085, and the five-character tail 019 + 3×2 = 025.
    QCOMPARE(modem.commands().mid(3),
             (QStringList{"at+cmgs=085", "PDU", "at+cmgs=085", "PDU", "at+cmgs=025", "PDU"}));
    // Memo1 ends up showing the last piece sent.
    QCOMPARE(last, LongText.mid(70));
    // One sound for each message the modem took.
    QCOMPARE(m_sounds, QStringList(3, "Sound/捌.wav"));
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestSmsWindow::groupSendsEveryPieceToEachNumber() {
    TestHome home;
    FakeModem modem;
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    const QString text = LongText.left(40); // pieces of 35 and 5 characters
    QString list, status;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        // The list is read before preparing; the empty second entry shows as a blank line.
        list = w->mmo1->toPlainText();
        if (!prepare(w, modem)) return 0;
        User::paste(w->Memo5, text);
        User::click(w, "Button2");
        modem.waitForMessages(6);
        QTest::qWait(300);
        status = w->RzStatusPane1->text();
        return 0;
    });
    open([](TSMSForm* w) {
        w->SetNumbers({true, QStringList{"13900000001", "", "13900000002", "13900000003"}, {}});
    });
    QCOMPARE(list, QString("13900000001\n\n13900000002\n13900000003"));
    const QList<QJsonObject> sent = modem.messages();
    // Each number gets both pieces before the next number starts. The empty line is skipped
    // without a prompt and only named in the status pane.
    QCOMPARE(numbers(sent), (QStringList{"+8613900000001", "+8613900000001", "+8613900000002",
                                         "+8613900000002", "+8613900000003", "+8613900000003"}));
    const QString p1 = text.left(35), p2 = text.mid(35);
    QCOMPARE(texts(sent), (QStringList{p1, p2, p1, p2, p1, p2}));
    QCOMPARE(status, QString("第2行号码为空，已跳过"));
    QCOMPARE(m_sounds, QStringList(6, "Sound/捌.wav"));
    QVERIFY(home.prompts.shown.isEmpty());
}

// A number that is not one mobile number is named and skipped; the others
// still get the message, and two numbers on one line are never glued into one.
void TestSmsWindow::groupSkipsBadNumbers() {
    TestHome home;
    FakeModem modem;
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    QString status;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        if (!prepare(w, modem)) return 0;
        User::paste(w->Memo5, "周末八折");
        User::click(w, "Button2");
        // Four messages go out; the script then waits for the end prompt before reading the
        // status.
        modem.waitForMessages(4);
        (void)QTest::qWaitFor([&] { return !home.prompts.shown.isEmpty(); }, 5000);
        status = w->RzStatusPane1->text();
        return 0;
    });
    open([](TSMSForm* w) {
        // Accepted forms here are dashes and surrounding blanks. Refused are letters, two numbers
        // joined by a comma, and a three-digit number.
        w->SetNumbers({true,
                       QStringList{"13900000001", "abc", "138-0013-8000", "13900000003,13900000004",
                                   " 139 0000 0002 ", "139", "13900000005"},
                       {}});
    });
    QCOMPARE(numbers(modem.messages()),
             (QStringList{"+8613900000001", "+8613800138000", "+8613900000002", "+8613900000005"}));
    // The status names each skipped line by its row, in list order.
    QCOMPARE(status, QString("第2行号码“abc”无效，第4行号码“13900000003,13900000004”无效，"
                             "第6行号码“139”无效，已跳过"));
    // At the end every line not sent to can be read, however many.
    QCOMPARE(home.prompts.texts(), QStringList{"群发结束，以下3个号码没有发送：\n第2行号码“abc”无效\n"
                                               "第4行号码“13900000003,13900000004”无效\n第6行号码“139”无效"});
}

void TestSmsWindow::storedNumbersByOneRule_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("told");
    const QString single = "RzBitBtn3", group = "RzBitBtn4"; // 单独发短信, 群发短信
    QTest::newRow("one, +86 and blanks")
        << single << "+86 138 0013 8000" << QStringList{"+8613800138000"} << QStringList();
    QTest::newRow("all, +86 and blanks")
        << group << "+86 138 0013 8000" << QStringList{"+8613800138000"} << QStringList();
    QTest::newRow("one, dashes") << single << "138-0013-8000" << QStringList{"+8613800138000"}
                                 << QStringList();
    // "00" is the international prefix as "+" is.
    QTest::newRow("all, 0086 and blanks")
        << group << "0086 139 0000 0002" << QStringList{"+8613900000002"} << QStringList();
    // Five digits are refused from both buttons. Sent alone, the prompt names the member; in the
    // group summary, the row is named as well.
    QTest::newRow("one, five digits")
        << single << "12345" << QStringList() << QStringList{"张三的手机号码“12345”无效"};
    // The walk-in customer, listed first, has no number.
    QTest::newRow("all, five digits")
        << group << "12345" << QStringList()
        << QStringList{"群发结束，以下1个号码没有发送：\n第2行张三的号码“12345”无效"};
}

// A member's stored mobile number goes by one rule whether sent to alone or
// with the others from the member list; one it refuses is told with whose it is.
void TestSmsWindow::storedNumbersByOneRule() {
    QFETCH(QString, button);
    QFETCH(QString, stored);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, told);
    TestHome home;
    // Member KH1, named 张三, with the number under test in the last field.
    addMember({"KH1", "C1", "张三", CardKind1, "使用", "", 0, 0, 0, 0, "", stored});
    FakeModem modem;
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        if (!prepare(w, modem)) return 0;
        User::paste(w->Memo5, "周末八折");
        User::click(w, "Button2");
        // When messages are expected no prompt is, so the wait that follows is cut to 300 ms. When
        // nothing is sent a prompt must come, and it gets 5 s.
        if (!sent.isEmpty()) modem.waitForMessages(int(sent.size()));
        (void)QTest::qWaitFor([&] { return !home.prompts.shown.isEmpty(); }, sent.isEmpty() ? 5000 : 300);
        return 0;
    });
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* d) {
        // Selects the member's row before clicking the button; the member window is then closed
        // with Rejected.
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "KH1");
        User::click(d, button);
        return int(QDialog::Rejected);
    });
    // The button clicked inside the member window opens SMSForm, whose handler above does the
    // sending.
    Windows::open("kh_jiben_frm");
    QCOMPARE(numbers(modem.messages()), sent);
    QCOMPARE(home.prompts.texts(), told);
}

void TestSmsWindow::receivedMessageAndReply() {
    TestHome home;
    FakeModem modem;
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    QString line, number;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        if (!prepare(w, modem, "13800138000")) return 0;
        modem.inject(QJsonObject{{"3", StoredMessage("+8613912345678", "你好")}},
                     {"\r\n+CMTI: \"SM\",3\r\n"});
        (void)QTest::qWaitFor([&] { return !w->Memo4->toPlainText().isEmpty(); }, 5000);
        // Memo4 gets one line: service centre, sender, text and time, separated by two blanks
        // each.
        line = w->Memo4->toPlainText();
        // Clicking the received line copies its sender into Edit4 as the number to reply to.
        User::click(w, "Memo4");
        number = w->Edit4->text();
        // Waits for at+cmgd=3 too, so the deletion has gone out before the dialog closes.
        modem.waitForCommands(5);
        return 0;
    });
    open();
    QCOMPARE(line, QString("8613800100500  8613912345678  你好  2024-03-05 10:11:12"));
    QCOMPARE(number, QString("8613912345678"));
    // One receive sound and no send sound.
    QCOMPARE(m_sounds, QStringList{"Sound/tc.wav"});
    QCOMPARE(modem.commands().mid(3), (QStringList{"at+cmgr=3", "at+cmgd=3"}));
}

void TestSmsWindow::readsStoredMessage() {
    TestHome home;
    // The store is filled before the engine connects, so the message is already there when btn1
    // lists.
    FakeModem modem(QJsonObject{{"store", QJsonObject{{"2", StoredMessage("+8613912345678", "早上好")}}}});
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    QString line;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        if (!prepare(w, modem, "13800138000")) return 0;
        // btn1 lists the stored messages with at+cmgl=4; the message read at index 2 is then
        // deleted.
        User::click(w, "btn1");
        (void)QTest::qWaitFor([&] { return !w->Memo4->toPlainText().isEmpty(); }, 5000);
        line = w->Memo4->toPlainText();
        modem.waitForCommands(5);
        return 0;
    });
    open();
    // Only the leading fields are fixed; the time field is not compared.
    QVERIFY2(line.startsWith("8613800100500  8613912345678  早上好  "), qPrintable(line));
    QCOMPARE(modem.commands().mid(3), (QStringList{"at+cmgl=4", "at+cmgd=2"}));
}

void TestSmsWindow::errorStopsSending_data() {
    QTest::addColumn<QJsonObject>("replies");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("pdus");
    QTest::addColumn<int>("cmgs"); // times the first piece's "at+cmgs=" went
    QTest::addColumn<QStringList>("messages");
    // The first PDU gets ERROR and its resend a CMS error. Both attempts reach the modem, giving
    // two PDUs and two at+cmgs=085, and there is no prompt, only the status.
    QTest::newRow("message refused twice")
        << QJsonObject{{"pdu", QJsonArray{"\r\nERROR\r\n", "\r\n+CMS ERROR: 500\r\n"}}} << "AT+CMGS_2发送错误"
        << 2 << 2 << QStringList();
    // Told at the first time-out, not after waiting once more.
    QTest::newRow("no answer") << QJsonObject{{"at+cmgs", QJsonArray{QJsonValue(), QJsonValue()}}}
                               << "通讯超时" << 0 << 1
                               << QStringList{
                                      "短信猫没有应答（通讯超时）。请检查短信猫的电源、连线和所选的端口，"
                                      "再点击“准备　短信猫”。"};
}

void TestSmsWindow::errorStopsSending() {
    QFETCH(QJsonObject, replies);
    QFETCH(QString, status);
    QFETCH(int, pdus);
    QFETCH(int, cmgs);
    QFETCH(QStringList, messages);
    TestHome home;
    FakeModem modem(QJsonObject{{"replies", replies}});
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    QString shown;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        if (!prepare(w, modem, "13800138000")) return 0;
        // The tick is cut to 10 ms after setup, so 51 ticks end in about half a second.
        w->Engine->setTimerInterval(10);
        User::paste(w->Memo5, LongText);
        User::click(w, "Button2");
        (void)QTest::qWaitFor(
            [&] {
                // Waits for both the status and the expected number of prompts, then 300 ms more
                // so that a late resend would show.
                return w->RzStatusPane1->text() == status && home.prompts.shown.size() >= messages.size();
            },
            5000);
        QTest::qWait(300);
        shown = w->RzStatusPane1->text();
        return 0;
    });
    open();
    QCOMPARE(shown, status);
    QCOMPARE(modem.messages().size(), pdus);
    // Sending stops on the first piece, so every at+cmgs=085 counted belongs to it, although the
    // second piece has the same length.
    QCOMPARE(modem.commands().count("at+cmgs=085"), cmgs); // the first piece only
    QCOMPARE(home.prompts.texts(), messages);
}

void TestSmsWindow::sendOnClosedPort() {
    TestHome home;
    const QString port = home.path("no-such-port");
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        // There is no 准备 here: 发送 itself tries the port and fails.
        User::type(w, "ComboBox1", port);
        User::paste(w->Memo5, "短信");
        User::type(w, "Edit4", "13800138000");
        User::click(w, "Button2");
        return 0;
    });
    open();
    // Only the cannot-open text appears, with no reason in parentheses, and no sound plays because
    // nothing was sent.
    QCOMPARE(home.prompts.texts(), QStringList{"串口：" + port + " 无法打开"});
    QVERIFY(m_sounds.isEmpty());
}

void TestSmsWindow::groupStopTellsWhoGotIt_data() {
    QTest::addColumn<bool>("unplugged");
    QTest::addColumn<bool>("again"); // the piece on its way when unplugged sent again
    QTest::newRow("modem unplugged, the piece on its way passed over") << true << false;
    QTest::newRow("modem unplugged, the piece on its way sent again") << true << true;
    // The silent row has no unplug and no question, so again stays false.
    QTest::newRow("modem silent") << false << false;
}

// A group send that stops half-way (the modem's port gone, or no answer)
// names who got the message and who did not, and whose piece was on its way
// when the modem went away; 发送 again sends only to those who did not, the
// number in hand from the piece it did not get, asking first about a piece
// that may have arrived (No, the default, passes over it).
void TestSmsWindow::groupStopTellsWhoGotIt() {
    QFETCH(bool, unplugged);
    QFETCH(bool, again);
    TestHome home;
    // The fourth message (王五's second piece) is never answered.
    FakeModem modem(QJsonObject{
        {"replies", QJsonObject{{"pdu", QJsonArray{"default", "default", "default", QJsonValue()}}}}});
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    // The modem for the resend after an unplug, owned here so it outlives the handler.
    std::unique_ptr<FakeModem> replugged;
    // p1 and p2 are the 35- and 5-character pieces.
    const QString text = LongText.left(40), p1 = text.left(35), p2 = text.mid(35);
    QString status;
    // It stays -1 if the stop prompt never came.
    qint64 told = -1;
    QStringList afterStop, shownAfterStop;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        if (!prepare(w, modem)) return 0;
        // A closed port is told at once; silence after 51 short ticks.
        w->Engine->setTimerInterval(unplugged ? 1000 : 20);
        User::paste(w->Memo5, text);
        User::click(w, "Button2");
        // Four messages go out: both of 张三's pieces and both of 王五's, the last one unanswered.
        // 李四's line is skipped before any send.
        if (!modem.waitForMessages(4)) return 0;
        QElapsedTimer t;
        t.start();
        if (unplugged) modem.unplug();
        // The stop prompt is the first prompt of the send. It is timed from the unplug, or from
        // the fourth message when the modem stays silent.
        if (!QTest::qWaitFor([&] { return !home.prompts.shown.isEmpty(); }, 5000)) return 0;
        told = t.elapsed();
        QTest::qWait(200);
        status = w->RzStatusPane1->text();
        shownAfterStop = home.prompts.texts();
        // Cleared so that the resend's prompts are checked on their own.
        home.prompts.clear();
        // Sent again, on the modem plugged in again.
        FakeModem* now = &modem;
        if (unplugged) {
            replugged = std::make_unique<FakeModem>();
            now = replugged.get();
            // After an unplug the engine is prepared again on a fresh modem.
            if (!prepare(w, *now)) return 0;
        }
        // Counts the messages already on the modem, so that only the resend's messages are
        // collected.
        const int before = int(now->messages().size());
        // The queued answer is for the question about 王五's piece: Yes sends it again, and Enter
        // takes the default No.
        home.prompts.answers.enqueue(again ? QMessageBox::Yes : ScriptedPrompts::Enter);
        User::click(w, "Button2");
        // New messages expected: 赵六's two pieces, plus 王五's second piece unless it is passed over.
        now->waitForMessages(before + (unplugged && !again ? 2 : 3));
        (void)QTest::qWaitFor([&] { return !home.prompts.shown.isEmpty(); }, 5000);
        for (const QJsonObject& m : now->messages().mid(before))
            afterStop << m["number"].toString() + " " + m["text"].toString();
        return 0;
    });
    open([](TSMSForm* w) {
        // Four lines with names; 李四's number is refused.
        w->SetNumbers({true, QStringList{"13900000001", "abc", "13900000002", "13900000003"},
                       QStringList{"张三", "李四", "王五", "赵六"}});
    });
    QVERIFY2(told >= 0, "the stop was not told");
    // An unplug must be told within 2 s, while a silent modem on 1000 ms ticks would take 51 s.
    if (unplugged) QVERIFY2(told < 2000, qPrintable(QString::number(told)));
    QCOMPARE(numbers(modem.messages().mid(0, 4)),
             (QStringList{"+8613900000001", "+8613900000001", "+8613900000002", "+8613900000002"}));
    const QString reason =
        unplugged
            ? "串口：" + modem.port() + " 已断开。请检查短信猫的连线和电源，再点击“准备　短信猫”。"
            : "短信猫没有应答（通讯超时）。请检查短信猫的电源、连线和所选的端口，再点击“准备　短信猫”。";
    // After an unplug 王五 is listed as maybe received, with one piece delivered, and the resend
    // asks about him first. After silence he is listed as not sent, having only the first piece,
    // and gets the second again without a question.
    const QString tally =
        unplugged ? "\n群发已停止：1个号码已发送，2个号码没有发送，1个号码不知是否收到。\n"
                    "已发送：\n第1行 张三 13900000001\n"
                    "没有发送：\n第2行李四的号码“abc”无效\n"
                    "第4行 赵六 13900000003\n"
                    "不知是否收到：\n第3行 王五 13900000002（已收到前1段，第2段发送时短信猫断开）\n"
                    "发送内容不变时，再次点击“发送　短信”只发给没有发送的号码，不知是否收到的先问过再发。"
                  : "\n群发已停止：1个号码已发送，3个号码没有发送。\n"
                    "已发送：\n第1行 张三 13900000001\n"
                    "没有发送：\n第2行李四的号码“abc”无效\n"
                    "第3行 王五 13900000002（只收到前1段）\n"
                    "第4行 赵六 13900000003\n"
                    "发送内容不变时，再次点击“发送　短信”只发给没有发送的号码。";
    QCOMPARE(shownAfterStop, QStringList{reason + tally});
    QCOMPARE(status, unplugged ? QString("串口已断开") : QString("通讯超时"));
    // Nobody gets a piece twice but when the user says so.
    const QStringList rest{"+8613900000003 " + p1, "+8613900000003 " + p2};
    QCOMPARE(afterStop, unplugged && !again ? rest : QStringList{"+8613900000002 " + p2} + rest);
    const QString done = "群发结束，以下1个号码没有发送：\n第2行李四的号码“abc”无效";
    if (!unplugged) {
        QCOMPARE(home.prompts.texts(), QStringList{done});
        return;
    }
    QCOMPARE(home.prompts.texts(),
             (QStringList{"第3行 王五 13900000002：第2段短信在短信猫断开时正在发送，不知是否已经收到。\n"
                          "是否再发送这一段？",
                          done}));
    // The question defaults to No, so Enter passes over the piece.
    QCOMPARE(home.prompts.shown.first().defaultButton, QMessageBox::No);
}

// A message to one number on its way when the modem is unplugged may have
// arrived: told so, and 发送 again asks first; No, the default, sends nothing.
void TestSmsWindow::singleSendUnpluggedAsksBeforeSendingAgain() {
    TestHome home;
    // The one PDU is never answered; with 1000 ms ticks the silence time-out is far longer than
    // the wait for the unplug.
    FakeModem modem(QJsonObject{{"replies", QJsonObject{{"pdu", QJsonArray{QJsonValue()}}}}});
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    std::unique_ptr<FakeModem> replugged;
    QStringList told, asked;
    int passedOver = -1, sentAgain = -1;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        if (!prepare(w, modem, "13800138000")) return 0;
        w->Engine->setTimerInterval(1000);
        User::paste(w->Memo5, "短信");
        User::click(w, "Button2");
        if (!modem.waitForMessages(1)) return 0;
        modem.unplug();
        if (!QTest::qWaitFor([&] { return !home.prompts.shown.isEmpty(); }, 5000)) return 0;
        // The text tells of the disconnect and names the number whose message was on its way.
        told = home.prompts.texts();
        home.prompts.clear();
        replugged = std::make_unique<FakeModem>();
        if (!prepare(w, *replugged)) return 0;
        // Enter answers the question with its default No, so nothing is sent.
        home.prompts.answers.enqueue(ScriptedPrompts::Enter);
        User::click(w, "Button2");
        QTest::qWait(500);
        passedOver = int(replugged->messages().size());
        asked = home.prompts.texts();
        // A wrong default is added to asked, so the comparison below fails unless the question
        // defaults to No.
        if (home.prompts.shown.size() == 1 && home.prompts.shown.first().defaultButton != QMessageBox::No)
            asked << "not No by default";
        // The second click asks again, is answered Yes this time, and the message goes once.
        home.prompts.answers.enqueue(QMessageBox::Yes);
        User::click(w, "Button2");
        replugged->waitForMessages(1);
        sentAgain = int(replugged->messages().size());
        return 0;
    });
    open();
    QCOMPARE(told, QStringList{"串口：" + modem.port() +
                               " 已断开。请检查短信猫的连线和电源，再点击“准备　短信猫”。\n"
                               "发往13800138000的短信在短信猫断开时正在发送，不知是否已经收到。"});
    const QString question =
        "上次发往13800138000的这条短信在短信猫断开时正在发送，不知是否已经收到。\n是否再发送一次？";
    QCOMPARE(asked, QStringList{question});
    QCOMPARE(passedOver, 0);
    QCOMPARE(sentAgain, 1);
    // Prompts were not cleared between the clicks, so the question shows twice, once for each
    // click.
    QCOMPARE(home.prompts.texts(), (QStringList{question, question}));
}

void TestSmsWindow::portChosenFromListReconnects() {
    TestHome home;
    FakeModem modem;
    QVERIFY2(modem.ok(), qPrintable(modem.error()));
    // dxSet.ini in the program folder holds the port under COM/NAME, and the window reads it on
    // opening.
    IniFile settings(home.path("dxSet.ini"));
    settings.writeString("COM", "NAME", modem.port());
    QString chosen;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        w->Engine->setStartDelay(10);
        chosen = w->ComboBox1->currentText();
        // NAME is blanked before choosing, so finding the port there afterwards shows that the
        // choice wrote it.
        settings.writeString("COM", "NAME", "");
        // Choosing from the list connects straight away, without 准备, and the three setup commands
        // follow.
        User::choose(w, "ComboBox1", modem.port());
        modem.waitForCommands(3);
        return 0;
    });
    open();
    QCOMPARE(chosen, modem.port());
    QCOMPARE(modem.commands(), (QStringList{"ate", "at+cmgf=0", "at+cnmi=2,1,0,0,0"}));
    QCOMPARE(settings.readString("COM", "NAME"), modem.port());
    // The choice also writes a PORT entry.
    QVERIFY(settings.valueExists("COM", "PORT"));
    QVERIFY(home.prompts.shown.isEmpty());
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// this .cpp declares a Q_OBJECT class.
QTEST_MAIN(TestSmsWindow)
#include "tst_smswindow.moc"
