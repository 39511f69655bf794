/*
 * Sends a typed text through the engine to one number or, line by line, to a group list, in pieces
 * of at most PieceBytes bytes. Each next piece or recipient starts only when the engine's SMSSent
 * signal confirms the one before. Error, time-out and lost-port signals stop the send. A stopped
 * group keeps the numbers that took the whole text and how far the number in hand got, so a later
 * 发送 with the same text resumes there, asking first about a piece that may already have arrived.
 * Incoming messages are listed one a line, and clicking one copies its sender into the number
 * field.
 */
#include "members/sms/smsproc.h"

#include "core/data/mobile.h"
#include "core/platform/app.h"
#include "core/platform/sound.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/sms/sms_pud.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSerialPortInfo>
#include <QTextBlock>
#include <QVBoxLayout>

TSMSForm* SMSForm = nullptr;
static Windows::Register<TSMSForm> reg("SMSForm", SMSForm);
static Windows::Serve numbers(SmsWindow::Window, SMSForm, &TSMSForm::SetNumbers);

namespace {
const char* const Instructions = "1、设置短信猫使用的端口；2、 点击 “准备 短信猫” 进行连接 3、输入“发送内容” "
                                 " 4、“发送 短信”  进行短信发送。";
// The byte budget FirstPiece measures against, so 35 Chinese characters fill a piece, as do 70
// ASCII ones.
constexpr int PieceBytes = 70;
const char* const NoAnswerText =
    "短信猫没有应答（通讯超时）。请检查短信猫的电源、连线和所选的端口，再点击“准备　短信猫”。";

QPlainTextEdit* NamedMemo(QWidget* parent, const char* name, bool readOnly = false) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(readOnly);
    return m;
}

QWidget* Captioned(QWidget* parent, const QString& caption, QWidget* control) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, box));
    v->addWidget(control);
    return box;
}
} // namespace

TSMSForm::TSMSForm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("SMSForm");
    setWindowTitle("短消息收发");
    resize(760, 560);

    // FormCreate
    Engine = new TSMSPDUproc(this);
    Settings.setPath(App::path("dxSet.ini"));

    RzLabel3 = new QLabel(this);
    RzLabel3->setObjectName("RzLabel3");
    Memo5 = NamedMemo(this, "Memo5");
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName("Edit4");
    // Accepts an optional leading plus sign followed by digits, spaces and hyphens, or nothing.
    // Whether the result is one mobile number is decided later by Mobile::digits.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression("\\+?[0-9\\s-]*"), Edit4));
    // Focus leaving the number field is caught in eventFilter, which checks the number through
    // Edit4Exit.
    Edit4->installEventFilter(this);
    mmo1 = NamedMemo(this, "mmo1");
    Memo1 = NamedMemo(this, "Memo1", true);
    Memo4 = NamedMemo(this, "Memo4", true);
    // Both the memo and its viewport are filtered, because mouse releases over the text reach the
    // viewport rather than the memo itself.
    Memo4->installEventFilter(this);
    Memo4->viewport()->installEventFilter(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true); // a device path may be typed
    // A typed path is not added to the list here; FormShow adds a saved name that the system did
    // not report.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumContentsLength(16);
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        ComboBox1->addItem(p.systemLocation());
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
    Button1 = NamedButton(this, "Button1", "准备　短信猫");
    Button2 = NamedButton(this, "Button2", "发送　短信");
    btn1 = NamedButton(this, "btn1", "读联机前短信");
    RzStatusPane1 = new QLabel(Instructions, this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    RzStatusPane1->setWordWrap(true);

    auto* top = Banner(this, {}, "RzPanel1");
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(RzLabel3, 0, Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->addWidget(Captioned(this, "发送内容：", Memo5), 0, 0);
    grid->addWidget(Captioned(this, "单独发送的号码：", Edit4), 1, 0);
    grid->addWidget(Captioned(this, "群发号码列表：", mmo1), 2, 0);
    grid->addWidget(Captioned(this, "正在发送内容：", Memo1), 3, 0);
    grid->addWidget(Captioned(this,
                              "接收到的消息：(点击某条,可以自动加载手机号码,您只要输入短信内容,就可以回复.)",
                              Memo4),
                    0, 1, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel("端口选择：", this));
    buttons->addWidget(ComboBox1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(btn1);
    buttons->addStretch();

    auto* v = new QVBoxLayout(this);
    v->addWidget(top);
    v->addLayout(grid, 1);
    v->addLayout(buttons);
    v->addWidget(RzStatusPane1);

    // activated fires only on a user's choice, so FormShow restoring the saved port does not
    // reopen the engine.
    connect(ComboBox1, &QComboBox::activated, this, &TSMSForm::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TSMSForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSMSForm::Button2Click);
    connect(btn1, &QPushButton::clicked, this, &TSMSForm::btn1Click);
    connect(Engine, &TSMSPDUproc::OnSndMonitor, this, &TSMSForm::SndMonitor);
    connect(Engine, &TSMSPDUproc::OnError, this, &TSMSForm::ErrMonitor);
    connect(Engine, &TSMSPDUproc::OnSMSSent, this, &TSMSForm::SMSSent);
    connect(Engine, &TSMSPDUproc::OnNoAnswer, this, &TSMSForm::NoAnswer);
    connect(Engine, &TSMSPDUproc::OnPortLost, this, &TSMSForm::PortLost);
    connect(Engine, &TSMSPDUproc::OnReceiveSMS, this, &TSMSForm::RecSMS);
}

TSMSForm::~TSMSForm() {
    // The port is closed before the window and its child engine go away.
    Engine->setActive(false);
}

void TSMSForm::SetNumbers(const SmsWindow::Numbers& numbers) {
    SetGroupMode(numbers.group);
    // In single mode only the first name and number are taken; value(0) gives an empty string when
    // a list is empty.
    if (numbers.group) {
        m_nameList = numbers.names;
        SetPhoneList(numbers.phones);
    } else {
        m_name = numbers.names.value(0);
        SetPhone(numbers.phones.value(0));
    }
}

void TSMSForm::SetPhone(const QString& phone) {
    // An unchanged number leaves Edit4 alone, so whatever the user has typed there stays.
    if (phone == m_phone) return;
    m_phone = phone;
    Edit4->setText(phone);
}

void TSMSForm::FormShow() {
    RzLabel3->setText(windowTitle());
    // The port's text is kept as well as its index: a typed device path
    // is not in the list the system reports.
    const QString name = Settings.readString("COM", "NAME");
    // A saved name wins over the saved index, because indexes shift when the system's port list
    // changes.
    if (!name.isEmpty()) {
        if (ComboBox1->findText(name) < 0) ComboBox1->addItem(name);
        ComboBox1->setCurrentIndex(ComboBox1->findText(name));
    } else {
        const int index = Settings.readInteger("COM", "PORT", 0);
        if (index >= 0 && index < ComboBox1->count()) ComboBox1->setCurrentIndex(index);
    }
    if (m_groupMode) mmo1->setPlainText(m_phoneList.join('\n'));
}

void TSMSForm::ComboBox1Change(int index) {
    // Choosing a port ends any send in progress, then reopens the engine on that port and
    // remembers both its index and its text.
    stopSending({});
    Engine->setActive(false);
    Engine->setCommName(ComboBox1->itemText(index));
    Engine->setActive(true);
    Settings.writeInteger("COM", "PORT", index);
    Settings.writeString("COM", "NAME", ComboBox1->itemText(index));
}

void TSMSForm::Button1Click() {
    // Disabled while the port is reopened, so a second click cannot start another open.
    Button1->setEnabled(false);
    Engine->setTP_DCS(TSMSPDUproc::tdUCS2);
    // Opening the modem is refused while neither a single number nor a group list is given.
    if (Edit4->text().trimmed().isEmpty() && mmo1->toPlainText().trimmed().isEmpty()) {
        Prompt::message("用于发送的手机不能为空!");
        Edit4->setFocus();
        Button1->setEnabled(true);
        return;
    }
    stopSending({});
    const QString port = ComboBox1->currentText().trimmed();
    Engine->setBaudRate(9600);
    Engine->setActive(false);
    Engine->setCommName(port);
    Engine->SetMessageText(Memo5->toPlainText());
    Engine->setDelAfterRev(true);
    Settings.writeString("COM", "NAME", port);
    // The index is written only when the typed port is in the list; a typed path is remembered by
    // name alone.
    if (ComboBox1->findText(port) >= 0) Settings.writeInteger("COM", "PORT", ComboBox1->findText(port));
    Engine->setActive(true);
    Button1->setEnabled(true);
    // Opening the port always abandons a group in progress.
    GroupStarted = false;
}

// Walks the text adding each character's cost and stops before the budget is passed. A high
// surrogate costs 2, and its pair is taken whole, so a pair is never split. Example: 40 Chinese
// characters give bytes 70 after 35 of them; the 36th would make 72, so 35 are returned. Since no
// single cost exceeds 70, a non-empty text always yields a non-empty piece.
QString TSMSForm::FirstPiece(const QString& text) {
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int cost = text.at(i).unicode() < 0x80 ? 1 : 2;
        if (bytes + cost > PieceBytes) break;
        bytes += cost;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

void TSMSForm::NextPiece() {
    CurrentPiece = FirstPiece(PendingText);
    // PendingText loses exactly what was taken; when it is empty, CurrentPiece is the last piece.
    PendingText.remove(0, CurrentPiece.size());
}

void TSMSForm::showStatus(const QString& text) {
    RzStatusPane1->setText(text);
}

void TSMSForm::stopSending(const QString& status) {
    // Leaves m_stopped, m_received and m_partial as they are, so a stopped group can still be
    // resumed and tallied. An empty status keeps the current status text.
    m_sending = false;
    GroupStarted = false;
    PendingText.clear();
    if (!status.isEmpty()) showStatus(status);
}

void TSMSForm::Button2Click() {
    // The checks run in order: empty text is ignored silently, then an invalid single number, then
    // no recipient at all, then a closed port. A filled single number takes priority over the
    // group list.
    const QString text = Memo5->toPlainText();
    if (text.trimmed().isEmpty()) return;
    const QString single = Mobile::digits(Edit4->text());
    const QStringList lines = mmo1->toPlainText().split('\n');
    if (single.isEmpty() && !Edit4->text().trimmed().isEmpty()) {
        // Refused as on leaving the field, which then has nothing more to say.
        const QString refusal = numberRefusal(Edit4->text());
        Edit4->clear();
        Prompt::message(refusal);
        Edit4->setFocus();
        return;
    }
    if (single.isEmpty() && mmo1->toPlainText().trimmed().isEmpty()) {
        Prompt::message("用于发送的手机不能为空!");
        Edit4->setFocus();
        return;
    }
    if (!Engine->Active()) {
        // The port's name is set first so that PortError speaks of the port now chosen.
        Engine->setCommName(ComboBox1->currentText().trimmed());
        Prompt::message(Engine->PortError());
        return;
    }
    if (!askUnsure()) return;
    showStatus(Instructions);
    m_text = text;
    m_sending = true;
    // A single send uses no resume state: pieces follow one another through SMSSent until
    // PendingText is empty.
    if (!single.isEmpty()) {
        m_single = single;
        PendingText = text;
        NextPiece();
        Memo1->setPlainText(CurrentPiece);
        sendPiece(single);
        return;
    }
    m_single.clear();
    // The same text as the stopped run resumes it: numbers that took the whole message go to
    // m_earlier and are passed over, while remaining in m_received so the tally still counts them.
    // A new text starts afresh.
    if (m_stopped && m_stopped->text == text) {
        m_earlier = m_received;
    } else {
        m_received.clear();
        m_earlier.clear();
        m_partial = {};
    }
    // The stop record is dropped once used, so a later stop records anew.
    m_stopped.reset();
    m_numbers = lines;
    m_skipped.clear();
    m_invalid.clear();
    RecipientIndex = 0;
    GroupStarted = true;
    sendToRecipient();
}

// The next number of the group from RecipientIndex on, from its first piece
// (the number a stopped send was in: from the piece it did not take). Empty
// lines and numbers that are not one mobile number are skipped and named in
// the status; numbers that took the message before a stop are passed over.
void TSMSForm::sendToRecipient() {
    const int before = m_skipped.size();
    QString digits;
    // A line with digits not sent to earlier ends the search. Earlier ones are passed over
    // silently. Lines without digits are refused: blank lines are named only in the status, other
    // lines also in the final message.
    for (; RecipientIndex < m_numbers.size(); ++RecipientIndex) {
        const QString number = m_numbers.at(RecipientIndex);
        digits = Mobile::digits(number);
        if (!digits.isEmpty() && !m_earlier.contains(digits)) break;
        if (!digits.isEmpty()) continue;
        const QString refusal = lineRefusal(RecipientIndex + 1, number);
        if (!number.trimmed().isEmpty()) m_invalid << refusal;
        m_skipped << refusal;
    }
    // Only lines skipped during this call are reported, using the count taken before the loop.
    if (m_skipped.size() > before) showStatus(m_skipped.join("，") + "，已跳过");
    // Also reached when every remaining line was skipped or had been sent to before.
    if (RecipientIndex >= m_numbers.size()) return groupDone();
    PendingText = m_text;
    m_piecesTaken = 0;
    // The partial remainder is used only for the number it belongs to, and once only.
    if (!m_partial.digits.isEmpty() && digits == m_partial.digits) {
        PendingText = m_partial.rest;
        m_piecesTaken = m_partial.pieces;
        m_partial = {};
    }
    NextPiece();
    Memo1->setPlainText(CurrentPiece);
    sendPiece(digits);
}

// The end of a group send: every number not sent to is named, one a line,
// as the status line cannot hold a long list.
void TSMSForm::groupDone() {
    m_sending = false;
    GroupStarted = false;
    if (!m_invalid.isEmpty())
        Prompt::message(QString("群发结束，以下%1个号码没有发送：\n").arg(m_invalid.size()) +
                        m_invalid.join('\n'));
}

void TSMSForm::sendPiece(const QString& number) {
    // The sound finishes before the message goes.
    Sound::play("Sound/捌.wav");
    try {
        // An engine refusal ends the whole send without recording a resume point, and the engine's
        // text is shown.
        Engine->SendSMS(number, CurrentPiece);
    } catch (const SmsError& e) {
        stopSending({});
        Prompt::message(e.message());
    }
}

void TSMSForm::SMSSent() {
    // Confirmations that arrive after a stop are ignored.
    if (!m_sending) return;
    ++m_piecesTaken;
    // In a group send the number is derived again from the list line at RecipientIndex.
    const QString number = m_single.isEmpty() ? Mobile::digits(m_numbers.at(RecipientIndex)) : m_single;
    if (!PendingText.isEmpty()) {
        NextPiece();
        Memo1->setPlainText(CurrentPiece);
        sendPiece(number);
        return;
    }
    if (!m_single.isEmpty()) {
        m_sending = false;
        return;
    }
    // A number is counted as received only after its last piece is confirmed.
    m_received << number;
    ++RecipientIndex;
    sendToRecipient();
}

// The commands sent are not shown; a time-out is told by NoAnswer.
void TSMSForm::SndMonitor(const QString&) {}

// A group send that the modem's failure stops keeps who got the message and
// the pieces the number in hand did not take; true when one was stopped.
bool TSMSForm::stopGroup(const QString& reason, bool inFlight) {
    // Works only during a group send. Example: with 150 ASCII characters sent as 70, 70 and 10, a
    // stop after the first confirmation with the second piece in flight records rest as the last
    // 80 characters, pieces 1 and unsure 70; without a piece in flight, unsure is 0.
    if (!m_sending || !GroupStarted) return false;
    m_partial = {};
    const QString number = m_numbers.at(RecipientIndex);
    if (m_piecesTaken > 0 || inFlight)
        m_partial = {Mobile::digits(number), CurrentPiece + PendingText, m_piecesTaken,
                     inFlight ? int(CurrentPiece.size()) : 0, lineNamed(RecipientIndex + 1, number)};
    m_stopped = Stopped{m_text, reason};
    return true;
}

// Before 发送 sends again what may have been received when the modem went
// away, the user says whether to; No, the default, passes over that piece.
// False when nothing is to be sent.
bool TSMSForm::askUnsure() {
    const QString text = Memo5->toPlainText();
    const QString single = Mobile::digits(Edit4->text());
    if (!single.isEmpty()) {
        // For a single number, the question is asked only for the same number and the same text as
        // at the lost port. Answering No sends nothing.
        if (m_singleUnsure.digits != single || m_singleUnsure.text != text) return true;
        if (!Prompt::confirm("上次发往" + single +
                             "的这条短信在短信猫断开时正在发送，不知是否已经收到。\n"
                             "是否再发送一次？"))
            return false;
        m_singleUnsure = {};
        return true;
    }
    // For a group, the question is asked only when resuming the same text with a piece in doubt.
    if (!m_stopped || m_stopped->text != text || m_partial.unsure == 0) return true;
    const bool again =
        Prompt::confirm(m_partial.named +
                        QString("：第%1段短信在短信猫断开时正在发送，不知是否已经收到。\n是否再发送这一段？")
                            .arg(m_partial.pieces + 1));
    // Answering No counts the doubtful piece as taken. Example: rest 80 with unsure 70 leaves rest
    // 10 and pieces 2.
    if (!again) {
        m_partial.rest.remove(0, m_partial.unsure);
        ++m_partial.pieces;
    }
    m_partial.unsure = 0;
    // If nothing is left, the number counts as having taken the whole message.
    if (m_partial.rest.isEmpty()) {
        m_received << m_partial.digits;
        m_partial = {};
    }
    return true;
}

void TSMSForm::tellGroupStopped() {
    // The told flag keeps each stop to one message, even though both ErrMonitor and NoAnswer may
    // lead here.
    if (!m_stopped || m_stopped->told) return;
    m_stopped->told = true;
    Prompt::message(m_stopped->reason + "\n" + groupTally());
}

// Who got the message and who did not, line by line of the group's list.
QString TSMSForm::groupTally() const {
    QStringList got, missed, unsure;
    // Each line is classified once, in this order: invalid, received, in doubt, partly sent, not
    // sent. A number repeated on several lines is counted on each of them.
    for (int i = 0; i < m_numbers.size(); ++i) {
        const QString number = m_numbers.at(i);
        const QString digits = Mobile::digits(number);
        if (digits.isEmpty()) {
            if (!number.trimmed().isEmpty()) missed << lineRefusal(i + 1, number);
        } else if (m_received.contains(digits)) {
            got << lineNamed(i + 1, number);
        } else if (digits == m_partial.digits && m_partial.unsure > 0) {
            const QString before =
                m_partial.pieces > 0 ? QString("已收到前%1段，").arg(m_partial.pieces) : QString();
            unsure << lineNamed(i + 1, number) +
                          QString("（%1第%2段发送时短信猫断开）").arg(before).arg(m_partial.pieces + 1);
        } else if (digits == m_partial.digits) {
            missed << lineNamed(i + 1, number) + QString("（只收到前%1段）").arg(m_partial.pieces);
        } else {
            missed << lineNamed(i + 1, number);
        }
    }
    QString out = QString("群发已停止：%1个号码已发送，%2个号码没有发送").arg(got.size()).arg(missed.size());
    if (!unsure.isEmpty()) out += QString("，%1个号码不知是否收到").arg(unsure.size());
    out += "。";
    if (!got.isEmpty()) out += "\n已发送：\n" + got.join('\n');
    if (!missed.isEmpty()) out += "\n没有发送：\n" + missed.join('\n');
    if (!unsure.isEmpty()) out += "\n不知是否收到：\n" + unsure.join('\n');
    out += "\n发送内容不变时，再次点击“发送　短信”只发给没有发送的号码";
    return out + (unsure.isEmpty() ? "。" : "，不知是否收到的先问过再发。");
}

// After the engine's error label a time-out follows at once (NoAnswer): a
// stopped group is told once both have come.
void TSMSForm::ErrMonitor(const QString& label) {
    // The queued call runs after the NoAnswer that follows at once, which only swaps the reason.
    // The group is then told once, with the time-out text. Without a NoAnswer it is told with the
    // label.
    if (stopGroup(label)) QMetaObject::invokeMethod(this, &TSMSForm::tellGroupStopped, Qt::QueuedConnection);
    stopSending(label);
}

void TSMSForm::NoAnswer() {
    // A stop already recorded by ErrMonitor but not yet told only gets its reason replaced; its
    // queued message then speaks, so nothing is shown here.
    const bool stopped = m_stopped && !m_stopped->told;
    if (stopped) m_stopped->reason = NoAnswerText;
    const bool group = !stopped && stopGroup(NoAnswerText);
    stopSending("通讯超时");
    if (group)
        tellGroupStopped();
    else if (!stopped)
        Prompt::message(NoAnswerText);
}

void TSMSForm::PortLost() {
    // The engine reports whether a piece was on its way. Only then is a single send marked as in
    // doubt for askUnsure.
    const bool inFlight = Engine->LostInFlight();
    const bool single = m_sending && !m_single.isEmpty() && inFlight;
    if (single) m_singleUnsure = {m_single, m_text};
    const bool group = stopGroup(Engine->PortLostText(), inFlight);
    stopSending("串口已断开");
    if (group)
        tellGroupStopped();
    else if (single)
        Prompt::message(Engine->PortLostText() + "\n发往" + m_single +
                        "的短信在短信猫断开时正在发送，不知是否已经收到。");
    else
        Prompt::message(Engine->PortLostText());
}

void TSMSForm::RecSMS(const QString& smsc, const QString& phone, const QString& info, const QDateTime& time) {
    Sound::play("Sound/tc.wav");
    QString text = info;
    // Line breaks become spaces so each message stays on one block, which Memo4Click relies on.
    text.replace('\n', ' ').replace('\r', ' ');
    // Fields are separated by two spaces.
    Memo4->appendPlainText(smsc + "  " + phone + "  " + text + "  " + time.toString("yyyy-MM-dd") + " " +
                           time.toString("HH:mm:ss"));
}

void TSMSForm::Memo4Click(int line) {
    const QTextBlock block = Memo4->document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    const QString text = block.text();
    // The sender is the text between the first two double spaces. If the service-centre field is
    // empty, the line starts with a double space and the number is still found.
    const int start = text.indexOf("  ");
    if (start < 0) return;
    const int end = text.indexOf("  ", start + 2);
    Edit4->setText(text.mid(start + 2, end < 0 ? -1 : end - start - 2).trimmed());
}

void TSMSForm::btn1Click() {
    try {
        // Failures are reported by the engine as SmsError and shown as messages.
        Engine->ListStoredSMS();
    } catch (const SmsError& e) {
        Prompt::message(e.message());
    }
}

// A number not sent to, told by whose it is when it is the one handed over.
QString TSMSForm::numberRefusal(const QString& number) const {
    // The owner's name is used only while the field still holds the number that was handed over.
    if (!m_name.isEmpty() && number.trimmed() == m_phone.trimmed())
        return m_name + "的手机号码“" + number.trimmed() + "”无效";
    return "请检查手机号码长度!";
}

// Whose the group's line (from 1) is: the name of the list's row when the
// line still holds its number.
QString TSMSForm::lineOwner(int line, const QString& number) const {
    // A name is returned only while that line still holds the handed-over number at the same row.
    // Editing the list so that lines shift gives an empty name instead of a wrong one.
    return m_phoneList.value(line - 1).trimmed() == number.trimmed() ? m_nameList.value(line - 1) : QString();
}

// A group's line (from 1) not sent to.
QString TSMSForm::lineRefusal(int line, const QString& number) const {
    const QString shown = number.trimmed();
    const QString name = lineOwner(line, number);
    const QString whose = name.isEmpty() ? QString("号码") : name + "的号码";
    if (shown.isEmpty()) return QString("第%1行%2为空").arg(line).arg(whose);
    return QString("第%1行%2“%3”无效").arg(line).arg(whose, shown);
}

// A group's line (from 1) as the tally names it: "第2行 张三 13900000002".
QString TSMSForm::lineNamed(int line, const QString& number) const {
    const QString name = lineOwner(line, number);
    return QString("第%1行 ").arg(line) + (name.isEmpty() ? QString() : name + " ") + number.trimmed();
}

// Leaving the number: empty (group sending) or a mobile number.
void TSMSForm::Edit4Exit() {
    if (Edit4->text().trimmed().isEmpty() || !Mobile::digits(Edit4->text()).isEmpty()) return;
    // The message box takes focus from Edit4; the flag keeps that second FocusOut from checking
    // again.
    m_checkingEdit4 = true;
    const QString refusal = numberRefusal(Edit4->text());
    Edit4->clear();
    Prompt::message(refusal);
    Edit4->setFocus();
    m_checkingEdit4 = false;
}

bool TSMSForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Edit4 && e->type() == QEvent::FocusOut && !m_checkingEdit4) {
        // Focus going to a popup, such as the context menu, does not count as leaving the field.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) Edit4Exit();
    } else if ((watched == Memo4 || watched == Memo4->viewport()) &&
               e->type() == QEvent::MouseButtonRelease) {
        const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // The position is mapped through global coordinates, because the event may come from the
        // memo or from its viewport, whose local coordinates differ.
        const QPoint at = Memo4->viewport()->mapFromGlobal(global);
        Memo4Click(Memo4->cursorForPosition(at).blockNumber());
    }
    return WorkWindow::eventFilter(watched, e);
}
