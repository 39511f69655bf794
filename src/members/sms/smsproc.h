#pragma once
// The SMS window: sends a typed text through the GSM modem to one number or
// to a list of numbers, piece by piece, shows the messages that arrive and
// reads the messages stored in the modem. The lists open it by its kind
// (SmsWindow::Window) on the numbers it sends to and whose they are. Numbers
// typed and numbers handed over go by the one mobile rule (core/data/mobile.h).

#include "core/data/inifile.h"
#include "core/ui/smswindow.h"
#include "core/ui/workwindow.h"

#include <QSet>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSMSPDUproc;

class TSMSForm : public WorkWindow {
    Q_OBJECT
  public:
    explicit TSMSForm(QWidget* parent = nullptr);
    ~TSMSForm() override;

    QLabel* RzLabel3;
    QPlainTextEdit* Memo5; // 发送内容
    QLineEdit* Edit4;      // 单独发送的号码
    QPlainTextEdit* mmo1;  // 群发号码列表
    QPlainTextEdit* Memo1; // 正在发送内容
    QPlainTextEdit* Memo4; // 接收到的消息
    QComboBox* ComboBox1;  // 端口选择
    QPushButton* Button1;  // 准备　短信猫
    QPushButton* Button2;  // 发送　短信
    QPushButton* btn1;     // 读联机前短信
    QLabel* RzStatusPane1; // the status text

    TSMSPDUproc* Engine;
    IniFile Settings; // "dxSet.ini"

    bool GroupMode() const { return m_groupMode; }
    void SetGroupMode(bool group) { m_groupMode = group; }
    QString Phone() const { return m_phone; }
    void SetPhone(const QString& phone);
    QStringList PhoneList() const { return m_phoneList; }
    void SetPhoneList(const QStringList& phones) { m_phoneList = phones; }
    // The mode and the numbers its opener hands it.
    void SetNumbers(const SmsWindow::Numbers& numbers);

    QString PendingText;
    QString CurrentPiece;
    int RecipientIndex = 0;
    bool GroupStarted = false;

    // Moves the next piece of PendingText (at most 70 bytes: 1 for a
    // character below U+0080, 2 for any other) into CurrentPiece.
    void NextPiece();
    // The first piece of `text` under that rule.
    static QString FirstPiece(const QString& text);

  public slots:
    void FormShow() override;
    void ComboBox1Change(int index);
    void Button1Click();
    void Button2Click();
    void btn1Click();
    void SndMonitor(const QString& text);
    void ErrMonitor(const QString& label);
    void SMSSent();
    void NoAnswer();
    void PortLost();
    void RecSMS(const QString& smsc, const QString& phone, const QString& info, const QDateTime& time);
    void Memo4Click(int line);
    void Edit4Exit();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void sendPiece(const QString& number);
    void sendToRecipient();
    void groupDone();
    void stopSending(const QString& status);
    bool stopGroup(const QString& status, bool inFlight = false);
    bool askUnsure();
    void tellGroupStopped();
    QString groupTally() const;
    void showStatus(const QString& text);
    QString numberRefusal(const QString& number) const;
    QString lineOwner(int line, const QString& number) const;
    QString lineRefusal(int line, const QString& number) const;
    QString lineNamed(int line, const QString& number) const;

    bool m_groupMode = false;
    QString m_phone;
    QStringList m_phoneList;
    QString m_name;         // whose Phone is
    QStringList m_nameList; // whose each number of PhoneList is
    bool m_sending = false;
    QString m_text;        // the whole text being sent
    QString m_single;      // the single number, empty in group sending
    QStringList m_numbers; // the group's lines
    QStringList m_skipped; // the group's lines not sent to, as told in the status
    QStringList m_invalid; // those of them that hold something, told at the end
    // A group send that stopped before its end (the modem silent, its port
    // gone, a message refused) is told with who got the message; 发送 with
    // the same text then passes over the numbers that took it, and the number
    // in hand gets the pieces it did not take.
    QSet<QString> m_received; // the numbers that took every piece of m_text
    QSet<QString> m_earlier;  // those of them passed over by this run
    int m_piecesTaken = 0;    // pieces the modem took for the number in hand
    // A piece on its way when the modem went away may have been received:
    // 发送 again asks before sending it a second time.
    struct Partial {
        QString digits; // the number in hand at the stop
        QString rest;   // the text it did not get
        int pieces = 0; // the pieces it got
        int unsure = 0; // the length of the piece at the front of rest that may have arrived
        QString named;  // its line as the tally names it
    } m_partial;
    struct Unsure {
        QString digits; // the single number whose message was on its way
        QString text;
    } m_singleUnsure;
    struct Stopped {
        QString text;
        QString reason;
        bool told = false;
    };
    std::optional<Stopped> m_stopped;
    bool m_checkingEdit4 = false;
};
extern TSMSForm* SMSForm;
