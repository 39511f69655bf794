/*
 * Drives a GSM modem over a serial port with AT commands in PDU mode, building and parsing the
 * PDUs itself. Work moves through numbered states. States 1 to 3 initialise the modem (ate,
 * at+cmgf=0, at+cnmi). States 4 and 5 send a message: at+cmgs, then the PDU after the "> " prompt.
 * State 6 reads, 7 deletes and 8 lists. ModemReceive splits replies into lines for handleLine,
 * which ends a command in succeeded or failed; both lead back to goIdle, which starts the waiting
 * work. m_timer counts silent ticks, and port errors close the port through a queued call.
 */
#include "members/sms/sms_pud.h"

#include "core/data/clock.h"
#include "core/data/systemreason.h"
#include "core/ui/prompt.h"

#include <QTimer>

#include <cerrno>

namespace {
// The GSM 7-bit default alphabet; 0x1B is the escape into the extension table.
const char16_t GsmAlphabet[] = u"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞ\x1b"
                               u"ÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
                               u"¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§"
                               u"¿abcdefghijklmnopqrstuvwxyzäöñüà";
static_assert(sizeof(GsmAlphabet) / sizeof(char16_t) == 129, "128 characters and the terminator");

// An extension-table character: `code` is the septet that follows the 0x1B escape.
struct ExtChar {
    int code;
    char16_t ch;
};
const ExtChar GsmExtension[] = {{0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
                                {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'€'}};

QString hexByte(int v) {
    // Gives two upper-case hex digits of the low byte: 26 gives "1A", 300 gives "2C".
    return QString("%1").arg(v & 0xFF, 2, 16, QChar('0')).toUpper();
}

// Septets of a text in the default alphabet (extension characters take two;
// a character it lacks becomes '?').
QList<int> toSeptets(const QString& text) {
    QList<int> out;
    for (QChar c : text) {
        // A linear search of the default table; index 0x1B is skipped because that septet is the
        // escape, not a character.
        int code = -1;
        for (int i = 0; i < 128; ++i)
            if (GsmAlphabet[i] == c.unicode() && i != 0x1B) {
                code = i;
                break;
            }
        if (code >= 0) {
            out << code;
            continue;
        }
        bool ext = false;
        for (const ExtChar& e : GsmExtension)
            if (e.ch == c.unicode()) {
                out << 0x1B << e.code;
                ext = true;
                break;
            }
        if (!ext) out << 0x3F;
    }
    return out;
}

QByteArray pack7Bit(const QList<int>& septets) {
    QByteArray out;
    // Bits fill from the low end, so septet n starts at bit 7n of the output. For "hi", 0x68 and
    // 0x69 give the octets E8 and 34.
    int acc = 0, bits = 0;
    for (int s : septets) {
        acc |= (s & 0x7F) << bits;
        bits += 7;
        while (bits >= 8) {
            out.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) out.append(char(acc & 0xFF));
    return out;
}

// Septet i of packed user data (each octet's bits carried over in GSM order).
int septetAt(const QByteArray& data, int i) {
    const int bit = i * 7;
    const int byte = bit / 8, shift = bit % 8;
    // With a shift of 0 or 1 the septet lies in one octet; otherwise its high bits come from the
    // next octet. For septet 1 of E8 34, 0xE8 >> 7 is 1 and 0x34 << 1 is 0x68, together 0x69.
    int v = (quint8(data[byte]) >> shift);
    if (shift > 1 && byte + 1 < data.size()) v |= quint8(data[byte + 1]) << (8 - shift);
    return v & 0x7F;
}

QString septetsToText(const QByteArray& data, int from, int count) {
    QString out;
    // `count` is an end index, not a length.
    for (int i = from; i < count; ++i) {
        const int s = septetAt(data, i);
        // An escape takes the following septet with it, and an unknown extension code becomes a
        // space. An escape in last place is read from the default table.
        if (s == 0x1B && i + 1 < count) {
            const int e = septetAt(data, ++i);
            QChar c(u' ');
            for (const ExtChar& x : GsmExtension)
                if (x.code == e) c = QChar(x.ch);
            out += c;
        } else {
            out += QChar(GsmAlphabet[s]);
        }
    }
    return out;
}

QString toHex(const QByteArray& b) {
    return QString::fromLatin1(b.toHex()).toUpper();
}
} // namespace

TSMSPDUproc::TSMSPDUproc(QObject* parent)
    : QObject(parent), m_port(new QSerialPort(this)), m_timer(new QTimer(this)),
      m_startTimer(new QTimer(this)) {
    // The timer ticks once a second; ModemTimeout counts the ticks against m_timeoutTicks.
    m_timer->setInterval(1000);
    m_startTimer->setSingleShot(true);
    connect(m_port, &QSerialPort::readyRead, this, &TSMSPDUproc::ModemReceive);
    connect(m_timer, &QTimer::timeout, this, &TSMSPDUproc::ModemTimeout);
    connect(m_port, &QSerialPort::errorOccurred, this, &TSMSPDUproc::PortFailed);
    // Initialisation starts only if the port is still open when the start delay ends.
    connect(m_startTimer, &QTimer::timeout, this, [this] {
        m_starting = false;
        if (m_port->isOpen()) InitModem();
    });
}

TSMSPDUproc::~TSMSPDUproc() {
    setActive(false);
}

QString TSMSPDUproc::NormalizeNumber(const QString& number) {
    QString digits;
    for (QChar c : number)
        if (c >= u'0' && c <= u'9') digits += c;
    // "12-34" gives "861234", and "8612" stays as it is. Text without digits gives empty text,
    // which the setters and SendSMS reject.
    if (digits.isEmpty() || digits.startsWith("86")) return digits;
    return "86" + digits;
}

void TSMSPDUproc::setSMSC(const QString& number) {
    m_smsc = NormalizeNumber(number);
}

void TSMSPDUproc::setTP_DA(const QString& number) {
    const QString n = NormalizeNumber(number);
    if (n.isEmpty()) throw SmsError("目标号码无效");
    m_da = n;
}

QString TSMSPDUproc::SemiOctetEncode(const QString& digits) {
    QString d = digits.trimmed();
    // Pads an odd count with F, then swaps each pair: "12345" gives "2143F5".
    if (d.size() % 2) d += 'F';
    for (int i = 0; i + 1 < d.size(); i += 2)
        std::swap(d[i], d[i + 1]);
    return d;
}

QString TSMSPDUproc::SemiOctetDecode(const QString& octets) {
    QString d = octets;
    for (int i = 0; i + 1 < d.size(); i += 2)
        std::swap(d[i], d[i + 1]);
    // Drops the padding after the swap, so "2143F5" gives "12345".
    d.remove('F');
    d.remove('f');
    return d;
}

QString TSMSPDUproc::PUDStr() const {
    QString pdu;
    if (m_smsc.isEmpty()) {
        pdu = "00";
    } else {
        // The length counts the 91 type octet plus the digit octets, so 13 digits give 1 + 7 = 8.
        const int octets = 1 + (m_smsc.size() + 1) / 2;
        pdu = hexByte(octets) + "91" + SemiOctetEncode(m_smsc);
    }
    // First octet 11 is an SMS-SUBMIT with a relative validity period, and 00 is the message
    // reference. The destination length counts digits, not octets.
    pdu += "1100";
    pdu += hexByte(m_da.size()) + "91" + SemiOctetEncode(m_da);
    // Protocol identifier 00; each case then adds the coding octet, a validity octet 00 and the
    // user data length.
    pdu += "00";
    switch (m_dcs) {
    case tdUCS2: {
        // One message holds 70 UTF-16 units; a surrogate pair is never split.
        QString text = m_messageText.left(70);
        if (text.size() == 70 && text.at(69).isHighSurrogate()) text.chop(1);
        // The length is in octets, two per UTF-16 unit.
        pdu += "0800" + hexByte(text.size() * 2);
        for (QChar c : text)
            pdu += QString("%1").arg(c.unicode(), 4, 16, QChar('0')).toUpper();
        break;
    }
    case td7_Bit: {
        QList<int> septets = toSeptets(m_messageText).mid(0, 160);
        // A cut ending on the escape would leave an extension character half sent, so the escape
        // is dropped.
        if (septets.size() == 160 && septets.last() == 0x1B) septets.removeLast();
        // Here the length counts septets, not octets.
        pdu += "0000" + hexByte(septets.size()) + toHex(pack7Bit(septets));
        break;
    }
    case td8_Bit: {
        const QByteArray bytes = m_messageText.toUtf8().left(140);
        pdu += "0400" + hexByte(bytes.size()) + toHex(bytes);
        break;
    }
    }
    return pdu;
}

QString TSMSPDUproc::CMGSLen() const {
    // This is PUDStr's octet count without the service-centre part, given as three digits. With no
    // centre, only the "00" octet is removed. A 13-digit centre removes 9 octets in all. A count
    // of 23 gives "023".
    int len = PUDStr().size() / 2 - 1;
    if (!m_smsc.isEmpty()) len -= 1 + (m_smsc.size() + 1) / 2;
    return QString("%1").arg(len, 3, 10, QChar('0'));
}

bool TSMSPDUproc::DecodePDU(const QString& pduText, TSMSMessage& m) {
    const QString hex = pduText.trimmed();
    // Empty text, an odd length or any non-hex character is rejected before any octet is read.
    if (hex.isEmpty() || hex.size() % 2) return false;
    for (QChar c : hex)
        if (!isxdigit(c.toLatin1())) return false;
    const QByteArray b = QByteArray::fromHex(hex.toLatin1());
    auto octet = [&](int i) { return int(quint8(b[i])); };
    auto hexAt = [&](int i, int n) { return hex.mid(i * 2, n * 2).toUpper(); };
    int pos = 0;
    // The length includes the type octet, so the number is in the scLen - 1 octets after it.
    const int scLen = octet(pos++);
    if (pos + scLen > b.size()) return false;
    m.smsc = scLen > 1 ? SemiOctetDecode(hexAt(pos + 1, scLen - 1)) : QString();
    pos += scLen;
    if (pos + 2 > b.size()) return false;
    const int first = octet(pos++);
    if ((first & 0x03) != 0) return false; // not an SMS-DELIVER
    // 0x40 flags a user data header.
    const bool hasHeader = first & 0x40;
    const int digits = octet(pos++);
    // The sender length counts digits, so 11 digits take 6 octets.
    const int addrOctets = (digits + 1) / 2;
    // Checks there is room for the type octet, the address, the protocol and coding octets, the
    // 7-octet time stamp and the length octet.
    if (pos + 1 + addrOctets + 2 + 7 + 1 > b.size()) return false;
    const int type = octet(pos++);
    // An alphanumeric sender is packed 7-bit text; its semi-octet count gives digits * 4 / 7
    // septets, so 14 gives 8.
    if ((type & 0x70) == 0x50) // alphanumeric sender
        m.phone = septetsToText(b.mid(pos, addrOctets), 0, digits * 4 / 7);
    else
        m.phone = SemiOctetDecode(hexAt(pos, addrOctets));
    pos += addrOctets;
    ++pos; // protocol identifier
    const QString dcsText = hexAt(pos, 1);
    const int dcs = octet(pos++);
    enum { Seven, Eight, Ucs2 } coding = Ucs2;
    bool decimal = false;
    // Coding text whose two hex digits are both decimal is read as a decimal number: 0 is 7-bit,
    // 15 is 8-bit and any other value is UCS-2, so "08" is UCS-2. Otherwise, the F0 group uses bit
    // 2 and other groups use bits 2 and 3.
    const int dcsDecimal = dcsText.toInt(&decimal, 10);
    if (decimal) {
        coding = dcsDecimal == 0 ? Seven : dcsDecimal == 15 ? Eight : Ucs2;
    } else if ((dcs & 0xF0) == 0xF0) {
        coding = (dcs & 0x04) ? Eight : Seven;
    } else {
        const int alphabet = (dcs >> 2) & 0x03;
        coding = alphabet == 0 ? Seven : alphabet == 1 ? Eight : Ucs2;
    }
    // Six swapped pairs give yyMMddHHmmss, with "20" put before the year; the seventh octet is
    // skipped.
    const QString ts = SemiOctetDecode(hexAt(pos, 6));
    pos += 7;
    const QDateTime when = QDateTime::fromString("20" + ts.left(12), "yyyyMMddHHmmss");
    // A time stamp that does not parse takes the current time.
    m.time = when.isValid() ? when : Clock::now();
    const int udl = octet(pos++);
    const QByteArray ud = b.mid(pos);
    m.text.clear();
    if (udl == 0) return true;
    // The header's first octet is its own length, so the header spans that value plus one octet.
    const int headerOctets = hasHeader && !ud.isEmpty() ? quint8(ud[0]) + 1 : 0;
    switch (coding) {
    case Seven: {
        // udl counts septets including the header. Text starts after the header and its fill bits,
        // so a 6-octet header skips 7 septets.
        if (ud.size() < (udl * 7 + 7) / 8 || headerOctets * 8 > udl * 7) return false;
        m.text = septetsToText(ud, (headerOctets * 8 + 6) / 7, udl);
        break;
    }
    case Ucs2: {
        // udl counts octets here, and the text is read as big-endian pairs after the header.
        if (ud.size() < udl || headerOctets > udl) return false;
        for (int i = headerOctets; i + 1 < udl; i += 2)
            m.text += QChar(char16_t((quint8(ud[i]) << 8) | quint8(ud[i + 1])));
        break;
    }
    case Eight:
        if (ud.size() < udl) return false;
        break;
    }
    return true;
}

// The label names the state a command was in when it finally failed; state 0 gets empty text.
QString TSMSPDUproc::ErrorLabel(int state) {
    switch (state) {
    case 1:
        return "ATE发送错误";
    case 2:
        return "AT+CMGF发送错误";
    case 3:
        return "AT+CNMI发送错误";
    case 4:
        return "AT+CMGS_1发送错误";
    case 5:
        return "AT+CMGS_2发送错误";
    case 6:
        return "AT+CMGR发送错误";
    case 7:
        return "AT+CMGD发送错误";
    case 8:
        return "AT+CGML发送错误";
    }
    return {};
}

// --- port ---

bool TSMSPDUproc::Active() const {
    return m_port->isOpen();
}

QString TSMSPDUproc::PortError() const {
    return "串口：" + m_commName + " 无法打开";
}

// The port that did not open, with the reason the system gave in the shop's
// words; `systemCode` is the errno of the call that failed.
QString TSMSPDUproc::OpenFailure(int systemCode) const {
    QString why;
    switch (m_port->error()) {
    case QSerialPort::NoError:
        break;
    case QSerialPort::DeviceNotFoundError:
        why = "没有这个设备";
        break;
    case QSerialPort::PermissionError:
        why = "没有使用权限，或正被别的程序使用";
        break;
    case QSerialPort::OpenError:
        why = "已经打开";
        break;
    case QSerialPort::UnsupportedOperationError:
        // A plain file or a device that is no serial line (/dev/null).
        why = "不是串口设备";
        break;
    case QSerialPort::TimeoutError:
        why = "没有响应";
        break;
    default:
        why = systemCode != 0 ? SystemReason::ofErrno(systemCode) : QString("串口出错");
        break;
    }
    return why.isEmpty() ? PortError() : PortError() + "（" + why + "）";
}

QString TSMSPDUproc::PortLostText() const {
    return "串口：" + m_commName + " 已断开。请检查短信猫的连线和电源，再点击“准备　短信猫”。";
}

// A device that goes away fails the next read or write at once (a USB modem
// unplugged or without power): the port is closed then, rather than each
// command waiting out its time-out against a port that no longer answers.
// Closed once the port has finished telling, not inside its own read or write.
void TSMSPDUproc::PortFailed(QSerialPort::SerialPortError error) {
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                      error == QSerialPort::WriteError;
    if (!gone || !m_port->isOpen()) return;
    m_lostInFlight = m_state == 5; // the message handed over, its "OK" not come
    // m_lostInFlight is taken first because resetWork sets m_state to 0. The reset also stops both
    // timers and drops the queued work at once.
    resetWork();
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If the port was closed meanwhile, for instance by setActive(false), nothing more
            // happens and OnPortLost is not sent.
            if (!m_port->isOpen()) return;
            resetWork();
            m_port->close();
            emit OnPortLost();
        },
        Qt::QueuedConnection);
}

void TSMSPDUproc::applyPortSettings() {
    m_port->setBaudRate(m_baud);
    m_port->setDataBits(m_dataBits);
    m_port->setParity(m_parity);
    m_port->setStopBits(m_stopBits);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

void TSMSPDUproc::resetWork() {
    m_startTimer->stop();
    m_timer->stop();
    m_starting = false;
    m_state = 0;
    m_tryCount = 0;
    m_tickCount = 0;
    m_messageIndex = 0;
    m_announced.clear();
    m_outgoing.clear();
    m_listWaiting = false;
    m_buffer.clear();
    m_expectPdu = false;
    m_pduLine.clear();
}

void TSMSPDUproc::setActive(bool active) {
    // Every call starts over, dropping the work in hand and closing an open port, even when
    // `active` is true.
    resetWork();
    m_lostInFlight = false;
    if (m_port->isOpen()) m_port->close();
    if (!active) return;
    m_port->setPortName(m_commName);
    applyPortSettings();
    // With an empty name, the port error is shown and the port stays closed.
    if (m_commName.isEmpty()) {
        Prompt::message(PortError());
        return;
    }
    if (!m_port->open(QIODevice::ReadWrite)) {
        // errno is read as the argument, straight after the failed open.
        Prompt::message(OpenFailure(errno));
        return;
    }
    applyPortSettings();
    // The modem settles before the first command; sends wait for the start.
    m_starting = true;
    m_startTimer->start(m_startDelay);
}

void TSMSPDUproc::reopenPort() {
    // Only an open port is reopened; a closed one takes the new name at the next setActive(true).
    if (!m_port->isOpen()) return;
    m_port->close();
    m_port->setPortName(m_commName);
    if (!m_port->open(QIODevice::ReadWrite)) {
        // errno is saved first, since later calls may overwrite it.
        const int systemCode = errno;
        resetWork();
        Prompt::message(OpenFailure(systemCode));
        return;
    }
    applyPortSettings();
}

void TSMSPDUproc::setCommName(const QString& name) {
    const bool changed = name != m_commName;
    m_commName = name;
    if (changed) reopenPort();
}

void TSMSPDUproc::setBaudRate(qint32 baud) {
    // Takes effect at once on an open port and is kept for the next open.
    m_baud = baud;
    if (m_port->isOpen()) m_port->setBaudRate(baud);
}

void TSMSPDUproc::setByteSize(QSerialPort::DataBits bits) {
    m_dataBits = bits;
    if (m_port->isOpen()) m_port->setDataBits(bits);
}

void TSMSPDUproc::setParity(QSerialPort::Parity parity) {
    m_parity = parity;
    if (m_port->isOpen()) m_port->setParity(parity);
}

void TSMSPDUproc::setStopBits(QSerialPort::StopBits bits) {
    m_stopBits = bits;
    if (m_port->isOpen()) m_port->setStopBits(bits);
}

int TSMSPDUproc::TimerInterval() const {
    return m_timer->interval();
}

void TSMSPDUproc::setTimerInterval(int ms) {
    m_timer->setInterval(ms);
}

// --- commands ---

bool TSMSPDUproc::isIdle() const {
    return m_port->isOpen() && !m_starting && m_state == 0;
}

void TSMSPDUproc::SendCommand(const QString& text, bool countTry) {
    // startCommand sets m_tryCount to 0 first, so a first send makes it 1 and a resend makes it 2.
    if (countTry) ++m_tryCount;
    m_tickCount = 0;
    m_timer->start();
    m_port->write(text.toLatin1());
    emit OnSndMonitor(text);
}

void TSMSPDUproc::startCommand(int state, const QString& command) {
    m_state = state;
    m_tryCount = 0;
    m_lastCommand = command + "\r";
    // Clearing the read state keeps a PDU line or list index from an earlier command out of this
    // one.
    m_expectPdu = false;
    m_pduLine.clear();
    m_listedIndex = 0;
    SendCommand(m_lastCommand);
}

void TSMSPDUproc::InitModem() {
    startCommand(1, "ate");
}

void TSMSPDUproc::SendSMS(const QString& number, const QString& text) {
    const QString n = NormalizeNumber(number);
    if (n.isEmpty()) throw SmsError("目标号码无效");
    if (!m_port->isOpen()) throw SmsError(PortError());
    // If the engine is idle the send starts now; otherwise goIdle takes it when the work in hand
    // ends.
    m_outgoing.enqueue({n, text});
    if (isIdle()) goIdle();
}

void TSMSPDUproc::beginSend(const Outgoing& out) {
    m_da = out.number;
    m_messageText = out.text;
    m_pdu = PUDStr();
    // m_pdu is kept for promptReceived, and the cmgs line with its carriage return is kept for a
    // retry after the PDU fails.
    m_cmgsCommand = "at+cmgs=" + CMGSLen() + "\r";
    startCommand(4, "at+cmgs=" + CMGSLen());
}

void TSMSPDUproc::ListStoredSMS() {
    if (!m_port->isOpen()) throw SmsError(PortError());
    m_listWaiting = true;
    if (isIdle()) goIdle();
}

// Idle again: the next waiting work starts (sends, then the listing, then
// the announced messages).
void TSMSPDUproc::goIdle() {
    m_state = 0;
    m_messageIndex = 0;
    m_timer->stop();
    // Nothing starts during the start delay: the initialisation ends in goIdle at state 3, which
    // then takes the waiting work.
    if (!m_port->isOpen() || m_starting) return;
    if (!m_outgoing.isEmpty()) {
        beginSend(m_outgoing.dequeue());
    } else if (m_listWaiting) {
        m_listWaiting = false;
        startCommand(8, "at+cmgl=4");
    } else if (!m_announced.isEmpty()) {
        m_messageIndex = m_announced.dequeue();
        startCommand(6, "at+cmgr=" + QString::number(m_messageIndex));
    }
}

// --- replies ---

void TSMSPDUproc::ModemReceive() {
    const QByteArray chunk = m_port->readAll();
    if (chunk.isEmpty()) return;
    m_tickCount = 0;
    emit OnRevMonitor(QString::fromLatin1(chunk));
    m_buffer += chunk;
    // Replies are read as whole lines; the "> " prompt comes without a line end.
    for (;;) {
        int end = -1;
        for (int i = 0; i < m_buffer.size(); ++i)
            if (m_buffer[i] == '\r' || m_buffer[i] == '\n') {
                end = i;
                break;
            }
        if (end < 0) break;
        const QString line = QString::fromLatin1(m_buffer.left(end)).trimmed();
        m_buffer.remove(0, end + 1);
        if (!line.isEmpty()) handleLine(line);
        // A slot reached while handling a line may have closed the port and reset the engine, so
        // the loop stops.
        if (!m_port->isOpen()) return;
    }
    // In state 4, leftover text starting with '>' is the prompt, and the buffer is cleared before
    // the PDU goes.
    if (m_state == 4 && m_buffer.trimmed().startsWith('>')) {
        m_buffer.clear();
        promptReceived();
    }
}

void TSMSPDUproc::handleLine(const QString& line) {
    if (line.startsWith("+CMTI")) {
        const int comma = line.indexOf(',');
        // The index follows the comma; an index already in work or already queued is not queued
        // again.
        const int index = comma < 0 ? 0 : line.mid(comma + 1).trimmed().toInt();
        if (index > 0 && index != m_messageIndex && !m_announced.contains(index)) m_announced.enqueue(index);
        if (isIdle()) goIdle();
        return;
    }
    if (m_state == 4 && line.startsWith('>')) {
        promptReceived();
        return;
    }
    if (m_state == 6 || m_state == 8) {
        const bool header = line.startsWith(m_state == 6 ? "+CMGR:" : "+CMGL:");
        if (header) {
            // Only the first listed message is taken. Later "+CMGL:" headers leave m_expectPdu
            // false, so their PDU lines match neither OK nor ERROR and are dropped.
            if (m_state == 8 && m_listedIndex == 0) {
                const int colon = line.indexOf(':');
                const int comma = line.indexOf(',', colon);
                m_listedIndex = line.mid(colon + 1, comma < 0 ? -1 : comma - colon - 1).trimmed().toInt();
                m_expectPdu = true;
            } else if (m_state == 6) {
                m_expectPdu = true;
            }
            return;
        }
        if (m_expectPdu) {
            m_expectPdu = false;
            if (m_pduLine.isEmpty()) m_pduLine = line;
            return;
        }
    }
    if (line == "OK") {
        succeeded();
    } else if (line == "ERROR" || line.startsWith("+CMS ERROR") || line.startsWith("+CME ERROR")) {
        failed();
    }
}

void TSMSPDUproc::promptReceived() {
    m_state = 5;
    m_tickCount = 0;
    m_timer->start();
    // Ctrl-Z (26) ends the PDU. m_tryCount is not raised here, so a failed PDU can still be
    // retried once.
    m_port->write((m_pdu + QChar(26)).toLatin1());
    emit OnSndMonitor(m_pdu + QChar(26));
}

void TSMSPDUproc::succeeded() {
    // Each OK moves the state on: initialisation runs 1, 2, 3 and then goes idle. A sent PDU goes
    // idle before OnSMSSent, so slots see an idle engine.
    switch (m_state) {
    case 1:
        startCommand(2, "at+cmgf=0");
        break;
    case 2:
        startCommand(3, "at+cnmi=2,1,0,0,0");
        break;
    case 3:
        goIdle();
        break;
    case 5:
        goIdle();
        emit OnSMSSent();
        break;
    case 6:
        finishRead(m_pduLine);
        break;
    case 7:
        m_announced.removeAll(m_messageIndex);
        goIdle();
        break;
    case 8:
        if (m_listedIndex > 0) {
            m_messageIndex = m_listedIndex;
            // The listed message becomes the message in work and is taken off the queue, so a
            // "+CMTI" for it is not read twice.
            m_announced.removeAll(m_listedIndex);
            finishRead(m_pduLine);
        } else {
            goIdle(); // an empty store
        }
        break;
    default:
        break; // "OK" to nothing awaited (state 0, or before the prompt)
    }
}

void TSMSPDUproc::finishRead(const QString& pdu) {
    TSMSMessage m;
    // A message that cannot be decoded stays in the modem.
    if (pdu.isEmpty() || !DecodePDU(pdu, m)) {
        goIdle();
        return;
    }
    // The index is taken before the signal, since a slot may reset the engine; the port is checked
    // again afterwards.
    const int index = m_messageIndex;
    emit OnReceiveSMS(m.smsc, m.phone, m.text, m.time);
    if (!m_port->isOpen()) return;
    if (m_delAfterRev) {
        startCommand(7, "at+cmgd=" + QString::number(index));
        m_messageIndex = index;
    } else {
        goIdle();
    }
}

void TSMSPDUproc::failed() {
    // An error reply with no command waiting is ignored.
    if (m_state == 0) return;
    retryOrGiveUp();
}

// After an error reply, the same command once more; at the second failure
// the error label, and the engine is idle again.
void TSMSPDUproc::retryOrGiveUp() {
    if (m_tryCount != 1) return giveUp();
    m_expectPdu = false;
    m_pduLine.clear();
    m_listedIndex = 0;
    if (m_state == 5) { // a failed PDU goes again from "at+cmgs="
        m_state = 4;
        SendCommand(m_cmgsCommand);
    } else {
        SendCommand(m_lastCommand);
    }
}

void TSMSPDUproc::giveUp() {
    // The label is taken before goIdle sets the state to 0.
    const QString label = ErrorLabel(m_state);
    m_tryCount = 0;
    m_timer->stop();
    emit OnError(label);
    goIdle();
}

void TSMSPDUproc::ModemTimeout() {
    ++m_tickCount;
    // With the default 1000 ms interval and 51 ticks, a command waits about 51 seconds of silence.
    if (m_tickCount < m_timeoutTicks) return;
    m_tickCount = 0;
    m_timer->stop();
    // A modem silent this long does not answer a resend either (a powered-off
    // modem would keep the user waiting twice over): the command fails now.
    if (m_state != 0) giveUp();
    // The monitor note and OnNoAnswer go out even when no command was waiting.
    emit OnSndMonitor("通讯超时");
    emit OnNoAnswer();
}
