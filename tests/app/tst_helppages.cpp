// The help page, the feedback window with its form post (to a local HTTP
// server on 127.0.0.1 standing in for the maker's), the shipped manual, and
// the main window's menu items that open them and the users-and-rights window.

#include "app/mainformhy.h"
#include "app/shezhisp.h"
#include "app/sp.h"
#include "app/tj_hycx.h"
#include "app/zx.h"
#include "core/data/dm.h"
#include "core/platform/internet.h"
#include "core/platform/shell.h"
#include "core/ui/bmpbutton.h"
#include "core/ui/uresourceload.h"
#include "core/ui/windows.h"
#include "testhome.h"
#include "typing.h"
#include "user.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

namespace {
// A small HTTP server on the loopback address: records every request and
// answers each path as told (404 for a path it was not told of; none at all
// for a silent one).
class LocalServer : public QObject {
  public:
    struct Request {
        QByteArray method, path, contentType, body;
        // Splits the form body at each '&' and each pair at its first '=', turning '+' into a
        // space before percent-decoding. That order keeps an encoded "a%26b%3Dc" as the literal
        // value "a&b=c" rather than splitting it again.
        QMap<QString, QString> fields() const {
            QMap<QString, QString> out;
            for (const QByteArray& pair : body.split('&')) {
                const qsizetype eq = pair.indexOf('=');
                auto decode = [](QByteArray s) { return QUrl::fromPercentEncoding(s.replace('+', ' ')); };
                out.insert(decode(pair.left(eq)), decode(pair.mid(eq + 1)));
            }
            return out;
        }
    };
    // Answers are built by aggregate initialisation, so {200, "ok"} keeps the HTML content type,
    // while the picture passes "image/png" as a third value.
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
    };

    // Every complete request is kept here in arrival order, including those answered 404 and those
    // left silent.
    QList<Request> requests;
    // Keyed by the path exactly as it appears in the request line, so "/ok" and "/ok?x" would be
    // different entries.
    QHash<QByteArray, Answer> answers;
    // Paths that are recorded but never answered, so the client waits until its own timeout.
    QSet<QByteArray> silent;

    // Port 0 lets the system choose a free port; url() reads the chosen port back. Each accepted
    // socket gets its own readyRead handler feeding read().
    LocalServer() {
        if (!m_server.listen(QHostAddress::LocalHost, 0)) qFatal("no local port");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        });
    }
    QString url(const QString& path) const {
        return QString("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QStringList paths() const {
        QStringList out;
        for (const Request& r : requests)
            out << QString::fromLatin1(r.path);
        return out;
    }

  private:
    // One request can arrive over several readyRead calls, so bytes pile up per socket. Nothing is
    // parsed until the blank line after the headers has arrived and the whole body is present. For
    // example, headers ending at offset 100 with Content-Length 20 need 100 + 4 + 20 = 124 bytes.
    void read(QTcpSocket* s) {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buf.left(end).split('\n');
        Request r;
        // The request line "POST /ok HTTP/1.1" gives the method and the path as its first two
        // words.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        qsizetype length = 0;
        for (const QByteArray& l : lines) {
            const QByteArray low = l.trimmed().toLower();
            // Header names are matched in lower case. The length is parsed from the lowered line,
            // where digits are unchanged. The content type is cut from the original line so its
            // case is kept; 15 and 13 are the lengths of the two header names with their colons.
            if (low.startsWith("content-length:")) length = low.mid(15).trimmed().toLongLong();
            if (low.startsWith("content-type:")) r.contentType = l.trimmed().mid(13).trimmed();
        }
        // The body is still incomplete, so the buffer is kept for the next read.
        if (buf.size() < end + 4 + length) return;
        r.body = buf.mid(end + 4, length);
        // The finished request's buffer is dropped, so the map does not keep growing.
        m_buffers.remove(s);
        requests << r;
        // A silent path gets no reply and the connection stays open.
        if (silent.contains(r.path)) return;
        // A path with no answer gets a 404 with the body "not found"; feedbackOnShow relies on
        // this for "/none.png".
        const Answer a = answers.value(r.path, Answer{404, "not found"});
        s->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.contentType +
                 "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + a.body);
        // The reply says "Connection: close" and the socket is closed after writing, so each
        // request uses a connection of its own.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// A loopback address where nothing listens.
QString deadAddress() {
    // Binds a free loopback port and closes it at once, so a connection there is refused unless
    // something else takes the port in the meantime.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return QString("http://127.0.0.1:%1/gone").arg(port);
}

// A 40 by 20 picture; feedbackOnShow checks that the label shows exactly this size, which proves
// the downloaded bytes were used.
QByteArray pngPicture() {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

void setAddress(const QString& key, const QString& value) {
    // The tests set the addresses the windows use through the "web" section of this settings file,
    // so each endpoint can point at the local server.
    dm->RzRegIniFile1.writeString("web", key, value);
}

// Records what the desktop was asked to open, for as long as it lives.
struct OpenedRecorder {
    QStringList opened;
    // The opener records the target and returns true, so the caller sees a successful open. The
    // destructor installs an empty function again.
    OpenedRecorder() {
        Shell::setOpener([this](const QString& t) {
            opened << t;
            return true;
        });
    }
    ~OpenedRecorder() { Shell::setOpener({}); }
};

// Forces the online state for one scope; destruction passes nullopt to clear the forced value.
struct Online {
    explicit Online(bool on) { InternetState::setOnline(on); }
    ~Online() { InternetState::setOnline(std::nullopt); }
};

QLineEdit* edit(QWidget* d, const char* name) {
    // Returns null when the named control is not a line edit.
    return qobject_cast<QLineEdit*>(User::control(d, name));
}

// Opens the feedback window, runs `steps` in it and closes it with 关闭.
void inFeedback(TestHome& home, std::function<void(QDialog*)> steps) {
    // The steps may already have closed the window, for example by sending successfully. So 关闭 is
    // clicked only while it is still visible, and the dialog's own result is returned.
    home.prompts.onDialog("zx_frm", [steps](QDialog* d) {
        steps(d);
        if (d->isVisible()) User::click(d, "Button2");
        return d->result();
    });
    Windows::open("zx_frm");
}
} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT
  private slots:
    void feedbackOnShow_data();
    void feedbackOnShow();
    void sendChecks_data();
    void sendChecks();
    void send_data();
    void send();
    void requestTimesOut();
    void chatInQQ();
    void helpPage();
    void manualShipped();
    void menuOpensTheWindows();
};

void TestHelpPages::feedbackOnShow_data() {
    QTest::addColumn<bool>("online");
    // "served" points the picture address at "/ad.png" and "missing" at "/none.png"; empty leaves
    // it unset.
    QTest::addColumn<QString>("picture"); // "served", "missing" (404) or empty
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("offline") << false << "served" << false << "如果上网，此处可以看到本软件最新的优惠价格！"
                             << QStringList{};
    QTest::newRow("online") << true << "served" << true << "在线咨询" << QStringList{};
    QTest::newRow("no address") << true << "" << false << "在线咨询" << QStringList{};
    QTest::newRow("download fails") << true << "missing" << false << "在线咨询" << QStringList{"无法读取"};
}

// Only the "online" row shows the picture. The "missing" row expects exactly one message, and it
// starts with 无法读取.
void TestHelpPages::feedbackOnShow() {
    QFETCH(bool, online);
    QFETCH(QString, picture);
    QFETCH(bool, shown);
    QFETCH(QString, panel);
    QFETCH(QStringList, messages);
    TestHome home;
    Online state(online);
    LocalServer server;
    server.answers.insert("/ad.png", {200, pngPicture(), "image/png"});
    // With no picture address set, the window must not download anything.
    if (!picture.isEmpty()) setAddress("picture", server.url(picture == "served" ? "/ad.png" : "/none.png"));
    inFeedback(home, [&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("欢迎联系我们")); // the maker's own edition
        QCOMPARE(edit(d, "ms")->text(), UResourceLoad::oemValue("softvernew"));
        QVERIFY(!edit(d, "ms")->text().isEmpty());
        QCOMPARE(d->findChild<QPushButton*>("btnQQ")->text(), QString("通过QQ直接交谈或留言 800012345"));
        auto* image = d->findChild<QLabel*>("Image1");
        QCOMPARE(image->isVisible(), shown);
        if (shown) QCOMPARE(image->pixmap().size(), QSize(40, 20));
        QCOMPARE(d->findChild<QLabel*>("Panel1")->text(), panel);
    });
    QCOMPARE(home.prompts.shown.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(home.prompts.shown.at(i).text.startsWith(messages.at(i)),
                 qPrintable(home.prompts.texts().join('|')));
    // A download is attempted only when the window is online and a picture address exists;
    // offline, nothing reaches the server even with an address.
    QCOMPARE(server.requests.size(), online && !picture.isEmpty() ? 1 : 0);
    if (picture == "missing")
        QCOMPARE(home.prompts.lastText(), "无法读取" + server.url("/none.png") + "：网页不存在（HTTP 404）");
}

void TestHelpPages::sendChecks_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The offline check comes first: even with every field empty, the only message is the offline
    // one, and focus is not checked.
    QTest::newRow("offline, all empty") << false << ""
                                        << ""
                                        << ""
                                        << "您的电脑没上网，不能发送，请先上网。"
                                        << "";
    QTest::newRow("offline, all filled") << false << "会员管理"
                                         << "qq 123"
                                         << "价格?"
                                         << "您的电脑没上网，不能发送，请先上网。"
                                         << "";
    QTest::newRow("no product") << true << ""
                                << ""
                                << ""
                                << "请输入软件全称！！"
                                << "ms";
    // A contact of only spaces counts as empty, and the focus goes to the contact field.
    QTest::newRow("contact of blanks") << true << "会员管理"
                                       << "   "
                                       << "价格?"
                                       << "请输入您的邮件和QQ号码！！"
                                       << "name";
    QTest::newRow("no content") << true << "会员管理"
                                << "qq 123"
                                << ""
                                << "请输入您要反馈（或询问）的内容！！"
                                << "Memo1";
}

// Each row expects a single 提示 message, no request to the server and an unchanged title. Content
// is typed only when the row gives some, so Memo1 keeps its starting text otherwise.
void TestHelpPages::sendChecks() {
    QFETCH(bool, online);
    QFETCH(QString, product);
    QFETCH(QString, contact);
    QFETCH(QString, content);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestHome home;
    Online state(online);
    LocalServer server;
    server.answers.insert("/a", {200, "ok"});
    setAddress("feedback1", server.url("/a"));
    QString focused, caption;
    inFeedback(home, [&](QDialog* d) {
        User::fill(d, "ms", product);
        User::fill(d, "name", contact);
        if (!content.isEmpty()) User::fill(d, "Memo1", content);
        User::click(d, "Button1");
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        caption = d->windowTitle();
    });
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QCOMPARE(home.prompts.shown.first().caption, QString("提示"));
    if (!focus.isEmpty()) QCOMPARE(focused, focus);
    QCOMPARE(caption, QString("欢迎联系我们"));
    QVERIFY(server.requests.isEmpty());
}

// As the rows show, when the first address is set both configured endpoints are posted to. The
// result follows the first reply unless the first failed by HTTP error or by being unreachable;
// then it follows the second. With no first address nothing is sent at all. A dead endpoint never
// appears in "posted" because no server records it.
void TestHelpPages::send_data() {
    // Each endpoint: "ok", "refused" (a reply holding 错误信息), "error" (HTTP 500),
    // "dead" (nothing listens), "" (not configured).
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("posted");
    QTest::newRow("both answer") << "ok"
                                 << "refused"
                                 << "发送成功！" << QStringList{"/ok", "/refused"};
    QTest::newRow("first refuses") << "refused"
                                   << "ok"
                                   << "发送不成功！" << QStringList{"/refused", "/ok"};
    QTest::newRow("first fails, second answers") << "error"
                                                 << "ok"
                                                 << "发送成功！" << QStringList{"/error", "/ok"};
    QTest::newRow("first unreachable, second refuses") << "dead"
                                                       << "refused"
                                                       << "发送不成功！" << QStringList{"/refused"};
    QTest::newRow("both fail") << "error"
                               << "dead"
                               << "发送不成功！" << QStringList{"/error"};
    QTest::newRow("only the first") << "ok"
                                    << ""
                                    << "发送成功！" << QStringList{"/ok"};
    QTest::newRow("no first endpoint") << ""
                                       << "ok"
                                       << "发送不成功！" << QStringList{};
}

void TestHelpPages::send() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(QStringList, posted);
    TestHome home;
    Online state(true);
    LocalServer server;
    server.answers.insert("/ok", {200, "<html>谢谢您的反馈</html>"});
    server.answers.insert("/refused", {200, "<html>错误信息：内容太短</html>"});
    server.answers.insert("/error", {500, "<html>错误</html>"});
    // Maps each kind to its address: empty stays unset, "dead" gets a closed port, and the rest
    // get a path on the local server.
    auto address = [&](const QString& kind) {
        return kind.isEmpty() ? QString() : kind == "dead" ? deadAddress() : server.url("/" + kind);
    };
    setAddress("feedback1", address(first));
    setAddress("feedback2", address(second));
    QString caption, contact;
    bool sendEnabled = false;
    inFeedback(home, [&](QDialog* d) {
        // The '&' and '=' in the contact and the newline in the content check that the form
        // encoding survives the round trip through fields().
        User::fill(d, "name", "0571-88886666 李 a&b=c");
        User::fill(d, "Memo1", "请问价格？\n第二行");
        User::click(d, "Button1");
        caption = d->windowTitle();
        sendEnabled = d->findChild<QPushButton*>("Button1")->isEnabled();
    });
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QCOMPARE(home.prompts.shown.first().kind, Prompt::Kind::Warning);
    QCOMPARE(home.prompts.shown.first().caption, QString("提示"));
    // Only a successful send changes the window title; the send button must be enabled again in
    // either case.
    QCOMPARE(caption,
             message == "发送成功！" ? QString("向开发商反馈信息（在线即可发送）") : QString("欢迎联系我们"));
    QVERIFY(sendEnabled);
    QCOMPARE(server.paths(), posted);
    for (const LocalServer::Request& r : server.requests) {
        QCOMPARE(r.method, QByteArray("POST"));
        QVERIFY(r.contentType.startsWith("application/x-www-form-urlencoded"));
        const QMap<QString, QString> f = r.fields();
        // QMap keys come out sorted, so this checks the exact set of four fields, not the order
        // they were sent in.
        QCOMPARE(f.keys(), (QStringList{"Submit", "content", "title", "writer"}));
        QCOMPARE(f.value("title"), UResourceLoad::oemValue("softvernew"));
        QCOMPARE(f.value("writer"), QString("0571-88886666 李 a&b=c"));
        QCOMPARE(f.value("content"), QString("请问价格？\n第二行"));
        QCOMPARE(f.value("Submit"), QString("发送"));
    }
}

// The silent path never answers, so only the explicit 300 ms timeout can end the call. Finishing
// within 5 s shows it was used instead of the 10 s default that TimeoutMs holds.
void TestHelpPages::requestTimesOut() {
    TestHome home;
    LocalServer server;
    server.silent.insert("/slow");
    QElapsedTimer t;
    t.start();
    const Http::Reply r = Http::postForm(server.url("/slow"), {{"a", "1"}}, 300);
    QVERIFY(!r.ok);
    QVERIFY(t.elapsed() < 5000);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(Http::TimeoutMs, 10000);
}

void TestHelpPages::chatInQQ() {
    TestHome home;
    OpenedRecorder shell;
    QStringList asked;
    // The first pass reports QQ as missing and expects the message; the second reports it
    // installed and expects one link opened. The probe is asked for "tencent" on each click.
    for (const bool installed : {false, true}) {
        Shell::setSchemeProbe([&](const QString& scheme) {
            asked << scheme;
            return installed;
        });
        inFeedback(home, [](QDialog* d) { User::click(d, "btnQQ"); });
    }
    Shell::setSchemeProbe({});
    QCOMPARE(asked, (QStringList{"tencent", "tencent"}));
    QCOMPARE(home.prompts.texts(), QStringList{"此计算机没有安装 QQ软件 !"});
    QCOMPARE(shell.opened.size(), 1);
    const QUrl link(shell.opened.first());
    QCOMPARE(link.scheme(), QString("tencent"));
    QVERIFY(shell.opened.first().contains("uin=800012345"));
    // The site field is percent-encoded in the link, so it is decoded before comparing.
    QVERIFY(QUrl::fromPercentEncoding(shell.opened.first().toLatin1()).contains("Site=岚樟软件公司"));
}

void TestHelpPages::helpPage() {
    TestHome home;
    Online state(true);
    OpenedRecorder shell;
    LocalServer server;
    server.answers.insert("/ad.png", {200, pngPicture(), "image/png"});
    setAddress("picture", server.url("/ad.png"));
    setAddress("homepage", "https://maker.example/");
    const QStringList videos{"https://maker.example/v1", "https://maker.example/v2",
                             "https://maker.example/v3", "https://maker.example/v4", ""};
    for (int i = 0; i < videos.size(); ++i)
        setAddress(QString("video%1").arg(i + 1), videos.at(i));
    bool feedbackOpened = false;
    home.prompts.onDialog("zx_frm", [&](QDialog* d) {
        feedbackOpened = true;
        User::click(d, "Button2");
        return d->result();
    });
    home.prompts.onDialog("sp_frm", [&](QDialog* d) {
        // QCOMPARE and QVERIFY return from the enclosing function on failure, and this handler
        // must return an int. So the checks sit in a void lambda, and the dialog result is still
        // returned afterwards.
        [&] {
            QCOMPARE(d->windowTitle(), QString("欢迎联系我们"));
            // The window is expected at the top-left corner of the work area.
            QCOMPARE(d->pos(), WorkArea::rect().topLeft());
            const struct {
                const char* name;
                const char* caption;
            } buttons[] = {{"RzBmpButton1", "会员管理视频帮助"},
                           {"RzBmpButton8", "商品设置视频帮助"},
                           {"RzBmpButton10", "会员设置视频帮助"},
                           {"RzBmpButton18", "销售管理视频帮助"},
                           {"RzBmpButton9", "其他功能视频帮助"}};
            for (const auto& b : buttons) {
                auto* button = d->findChild<BmpButton*>(b.name);
                QVERIFY(button);
                QCOMPARE(button->text(), QString(b.caption));
                QCOMPARE(button->tag(), 100);
                QVERIFY(button->hasBitmaps());
                // The five buttons are clicked in order. The fifth has an empty address, so it
                // opens nothing.
                User::click(d, b.name);
            }
            User::click(d, "Image1");
            User::click(d, "Button1");
        }();
        return d->result();
    });
    Windows::open("sp_frm");
    // In the order of the buttons; the one without an address does nothing.
    QCOMPARE(shell.opened, QStringList(videos.mid(0, 4)) << "https://maker.example/");
    QVERIFY(feedbackOpened);
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestHelpPages::manualShipped() {
    TestHome home;
    // The manual is named .doc but holds UTF-8 HTML, so it is read as text.
    QFile manual(home.path("help.doc"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(manual.readAll());
    QVERIFY(text.startsWith("<!DOCTYPE html>"));
    QVERIFY(text.contains("charset=utf-8"));
    for (const char* topic :
         {"安装", "第一次启动", "仓库", "入库单", "销售", "会员卡", "备份", "恢复", "qmsoft.dat"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    // The counter: its keys, the staff member, receipt and drawer settings, the
    // walk-in customer, member discounts, card payments and refunds.
    for (const char* topic :
         {"前台收银", "F2", "F3", "F4", "F5", "F9", "F10", "Esc", "挂单", "解挂", "关联业务员",
          "小票打印设置", "钱箱设置", "散客", "折扣设置", "打折类型", "合并支付", "退货模式", "颜色或型号"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    // What the PCs of one folder share, where the opening stock is entered,
    // Esc with a bill or held bills, the walk-in customer after a hold, the first build.
    for (const char* topic :
         {"小票打印机", "钱箱端口", "备份路径", "表格布局", "各台电脑自己的只有", "右键点击该商品的那一行",
          "还有挂单尚未解挂，是否放弃挂单并退出?", "此单尚未结账，是否放弃此单并退出?",
          "挂单（G）之后，顾客都回到散客", "第一次编译"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    // Shortcut keys are matched as whole table cells, so a letter that appears elsewhere in the
    // text does not count.
    for (const char* key :
         {"<td>N</td>", "<td>P</td>", "<td>E</td>", "<td>D</td>", "<td>C</td>", "<td>G</td>", "<td>H</td>",
          "<td>A</td>", "<td>B</td>", "<td>F6</td>", "<td>F7</td>", "<td>Tab</td>"})
        QVERIFY2(text.contains(QString::fromUtf8(key)), key);
    // Every button of both launcher pages is explained.
    Tshezhisp_frm goods;
    Ttj_hycx_frm statistics;
    // Each button caption found on the two launcher pages must appear as a table cell of its own,
    // so a button added to a page fails this test until the manual explains it.
    for (QWidget* page : {static_cast<QWidget*>(&goods), static_cast<QWidget*>(&statistics)})
        for (const BmpButton* b : page->findChildren<BmpButton*>())
            QVERIFY2(text.contains("<td>" + b->text() + "</td>"), qPrintable(b->text()));
}

void TestHelpPages::menuOpensTheWindows() {
    TestHome home;
    // LoginId is set before the main window is built, since the menu may depend on who is logged
    // in.
    dm->LoginId = 2;
    QStringList opened;
    for (const char* form : {"logpass_frm", "zx_frm", "sp_frm"})
        home.prompts.onDialog(form, [&opened](QDialog* d) {
            opened << d->objectName();
            // Escape closes each window, so the next menu item can be triggered.
            User::key(d, Qt::Key_Escape);
            return d->result();
        });
    TMainFormhy_frm w;
    // The three items must open the password, feedback and help windows in this order, and no
    // other dialog may appear.
    for (const char* item : {"N4", "N14", "N15"})
        User::trigger(&w, item);
    QCOMPARE(opened, (QStringList{"logpass_frm", "zx_frm", "sp_frm"}));
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
