#pragma once
// A simulated GSM modem for the SMS tests: a socat pseudo-terminal pair, the
// program's end at port(), fakemodem.py answering on the other end. What the
// modem received is read back from its log (messages decoded by gammu). The
// processes end with the object.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

class FakeModem {
  public:
    explicit FakeModem(const QJsonObject& behaviour = {}) {
        static int serial = 0;
        const QString tag = QString("%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        m_port = m_dir.filePath("modem-" + tag);
        const QString far = m_dir.filePath("far-" + tag);
        write("behaviour.json", behaviour);
        m_socat.start("socat", {"pty,raw,echo=0,link=" + m_port, "pty,raw,echo=0,link=" + far});
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(m_port) && QFileInfo::exists(far); }, 5000)) {
            m_error = "socat made no pseudo-terminals: " + m_socat.readAllStandardError();
            return;
        }
        // Held open so that socat keeps the line while the program closes and reopens it.
        m_hold = ::open(QFile::encodeName(m_port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const QString python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const QString script = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/fakemodem.py";
        m_script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_script.start(python, {script, far, m_dir.path(), QString::number(m_socat.processId())});
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(m_dir.filePath("ready")); }, 10000))
            m_error = "the modem script did not start";
    }
    ~FakeModem() {
        if (m_hold >= 0) ::close(m_hold);
        for (QProcess* p : {&m_script, &m_socat}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(3000);
        }
    }
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    // The modem unplugged: the line ends, and the program's end of it fails
    // its next read.
    void unplug() {
        m_socat.kill();
        m_socat.waitForFinished(3000);
    }

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString port() const { return m_port; }

    // Everything received, in order: {"cmd": ...} or {"pdu": ..., "number", "text", "smsc"}.
    QList<QJsonObject> log() const {
        QList<QJsonObject> out;
        QFile f(m_dir.filePath("log.jsonl"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
        return out;
    }
    // The commands received; a message shows as "PDU".
    QStringList commands() const {
        QStringList out;
        for (const QJsonObject& o : log())
            out << (o.contains("cmd") ? o["cmd"].toString() : QString("PDU"));
        return out;
    }
    QList<QJsonObject> messages() const {
        QList<QJsonObject> out;
        for (const QJsonObject& o : log())
            if (o.contains("pdu")) out << o;
        return out;
    }
    bool waitForCommands(int count, int ms = 8000) const {
        return QTest::qWaitFor([&] { return commands().size() >= count; }, ms);
    }
    bool waitForMessages(int count, int ms = 8000) const {
        return QTest::qWaitFor([&] { return messages().size() >= count; }, ms);
    }
    // Adds stored messages, then writes the texts (unsolicited lines).
    void inject(const QJsonObject& store, const QStringList& texts) {
        QJsonObject o;
        o["store"] = store;
        o["write"] = QJsonArray::fromStringList(texts);
        const QString name = QString("inject-%1.json").arg(++m_injected, 4, 10, QChar('0'));
        write(name + ".tmp", o);
        QFile::rename(m_dir.filePath(name + ".tmp"), m_dir.filePath(name));
    }

  private:
    void write(const QString& name, const QJsonObject& o) {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(QJsonDocument(o).toJson());
    }

    QTemporaryDir m_dir;
    QString m_port;
    QString m_error;
    QProcess m_socat;
    QProcess m_script;
    int m_hold = -1;
    int m_injected = 0;
};

// A stored message as the modem's script makes it (a gammu SMS-DELIVER).
inline QJsonObject StoredMessage(const QString& number, const QString& text, const QString& coding = {}) {
    QJsonObject m{{"number", number}, {"text", text}};
    if (!coding.isEmpty()) m["coding"] = coding;
    return m;
}
