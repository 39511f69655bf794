#pragma once
// The GSM modem engine: AT commands in PDU mode over a serial port. It
// initialises the modem, sends SMS-SUBMIT messages in UCS-2, reads and deletes
// received SMS-DELIVER messages, retries a failed command once and watches for
// time-outs; everything it does is reported through its signals. It runs on
// the user-interface thread; its waits are timers.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QQueue>
#include <QSerialPort>
#include <QString>
#include <stdexcept>

class QTimer;

// An SMS request the engine refuses (an invalid destination, a closed port).
class SmsError : public std::runtime_error {
  public:
    explicit SmsError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

  private:
    QString m_message;
};

// One decoded incoming message.
struct TSMSMessage {
    QString smsc;
    QString phone;
    QString text;
    QDateTime time;
};

class TSMSPDUproc : public QObject {
    Q_OBJECT
  public:
    enum TTP_DCS { td7_Bit, td8_Bit, tdUCS2 };
    Q_ENUM(TTP_DCS)

    explicit TSMSPDUproc(QObject* parent = nullptr);
    ~TSMSPDUproc() override;

    TTP_DCS TP_DCS() const { return m_dcs; }
    void setTP_DCS(TTP_DCS dcs) { m_dcs = dcs; }
    // Service centre: empty clears it; otherwise the number rule.
    QString SMSC() const { return m_smsc; }
    void setSMSC(const QString& number);
    // Destination: the number rule; a number without digits raises "目标号码无效".
    QString TP_DA() const { return m_da; }
    void setTP_DA(const QString& number);
    void SetMessageText(const QString& text) { m_messageText = text; }
    QString MessageText() const { return m_messageText; }
    // The SMS-SUBMIT PDU of the current number and text, and its length for "at+cmgs=".
    QString PUDStr() const;
    QString CMGSLen() const;

    QString CommName() const { return m_commName; }
    void setCommName(const QString& name);
    qint32 BaudRate() const { return m_baud; }
    void setBaudRate(qint32 baud);
    QSerialPort::DataBits ByteSize() const { return m_dataBits; }
    void setByteSize(QSerialPort::DataBits bits);
    QSerialPort::Parity Parity() const { return m_parity; }
    void setParity(QSerialPort::Parity parity);
    QSerialPort::StopBits StopBits() const { return m_stopBits; }
    void setStopBits(QSerialPort::StopBits bits);
    // Whether the port is open. Activating opens it (an unopenable port is
    // shown as "串口：<name> 无法打开") and starts the initialisation after the
    // start delay; deactivating closes it and forgets the work in hand.
    bool Active() const;
    void setActive(bool active);
    bool DelAfterRev() const { return m_delAfterRev; }
    void setDelAfterRev(bool del) { m_delAfterRev = del; }

    // Timings: the time-out timer's interval and the silent ticks before a
    // command counts as failed, and the wait between opening the port and
    // the first command. Tests shorten them.
    int TimerInterval() const;
    void setTimerInterval(int ms);
    int TimeoutTicks() const { return m_timeoutTicks; }
    void setTimeoutTicks(int ticks) { m_timeoutTicks = ticks; }
    int StartDelay() const { return m_startDelay; }
    void setStartDelay(int ms) { m_startDelay = ms; }

    int State() const { return m_state; }
    int TryCount() const { return m_tryCount; }
    int MessageIndex() const { return m_messageIndex; }
    bool isIdle() const;
    // "串口：" + port + " 无法打开".
    QString PortError() const;
    // The same after the port failed to open, with why ("（没有这个设备）"):
    // the serial port's error in words, or else that of the system call that
    // failed (`systemCode`, its errno).
    QString OpenFailure(int systemCode = 0) const;
    // What the user is told when the open port went away (OnPortLost).
    QString PortLostText() const;
    // Whether a message was on its way when the port went away: handed to the
    // modem, not yet confirmed. It may have been sent.
    bool LostInFlight() const { return m_lostInFlight; }

    void InitModem();
    // Sends one message (its text cut to what one message holds). Starts at
    // once when the engine is idle, else when the work in hand is done.
    // Raises "目标号码无效" for a number without digits and the port error on a
    // closed port.
    void SendSMS(const QString& number, const QString& text);
    // Reads the first stored message (all stores, "at+cmgl=4").
    void ListStoredSMS();

    // The number rule: digits only, "86" in front unless they start with it.
    static QString NormalizeNumber(const QString& number);
    static QString SemiOctetEncode(const QString& digits);
    static QString SemiOctetDecode(const QString& octets);
    // Decodes an SMS-DELIVER PDU (hex); false when it is not one or is damaged.
    static bool DecodePDU(const QString& pdu, TSMSMessage& message);
    // The label of the final error of each state.
    static QString ErrorLabel(int state);

  signals:
    void OnRevMonitor(const QString& text);
    void OnSndMonitor(const QString& text);
    void OnError(const QString& label);
    void OnReceiveSMS(const QString& smsc, const QString& phone, const QString& info, const QDateTime& time);
    // The modem took the message ("OK" after the PDU).
    void OnSMSSent();
    // The modem did not answer a command, nor the same command once more.
    void OnNoAnswer();
    // The open port went away (the modem unplugged or without power): the
    // engine has closed it and dropped the work in hand.
    void OnPortLost();

  private:
    struct Outgoing {
        QString number;
        QString text;
    };

    void ModemReceive();
    void ModemTimeout();
    void PortFailed(QSerialPort::SerialPortError error);
    void handleLine(const QString& line);
    void promptReceived();
    void succeeded();
    void failed();
    void retryOrGiveUp();
    void giveUp();
    void startCommand(int state, const QString& command);
    void SendCommand(const QString& text, bool countTry = true);
    void beginSend(const Outgoing& out);
    void goIdle();
    void finishRead(const QString& pdu);
    void reopenPort();
    void applyPortSettings();
    void resetWork();

    QSerialPort* m_port;
    QTimer* m_timer;
    QTimer* m_startTimer;
    TTP_DCS m_dcs = tdUCS2;
    QString m_smsc;
    QString m_da;
    QString m_messageText;
    QString m_commName;
    qint32 m_baud = 4800;
    QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
    QSerialPort::Parity m_parity = QSerialPort::NoParity;
    QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;
    bool m_delAfterRev = false;
    int m_timeoutTicks = 51;
    int m_startDelay = 1100;

    int m_state = 0;
    int m_tryCount = 0;
    int m_tickCount = 0;
    int m_messageIndex = 0;      // the message in work
    QQueue<int> m_announced;     // indices announced by "+CMTI", waiting
    QQueue<Outgoing> m_outgoing; // sends waiting for the engine
    bool m_listWaiting = false;
    bool m_starting = false;
    QString m_lastCommand;
    QString m_cmgsCommand;
    QString m_pdu;
    QByteArray m_buffer;
    bool m_expectPdu = false;
    QString m_pduLine;
    int m_listedIndex = 0;
    bool m_lostInFlight = false;
};
