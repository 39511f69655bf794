/*
 * Reports whether the machine is online, and runs blocking HTTP GET and form POST requests. Both
 * requests build a QNetworkRequest with a transfer time-out through request() and hand a send
 * function to exchange(). exchange() waits in a local event loop, decodes the body by the reply's
 * charset and turns any error into a shop message through failure(). A state fixed by setOnline
 * takes precedence over the network backend in online().
 */
#include "core/platform/internet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>
#include <functional>

namespace {
// The state fixed by setOnline; empty means the backend is asked.
std::optional<bool>& fixedState() {
    static std::optional<bool> s;
    return s;
}

QString decoded(const QByteArray& body, const QByteArray& contentType) {
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        // Example: 'text/html; Charset="GBK"' is found through the lowered copy, whose offsets
        // match the original, and gives GBK once the quotes are removed.
        QByteArray charset = contentType.mid(at + 8).trimmed();
        const qsizetype end = charset.indexOf(';');
        if (end >= 0) charset.truncate(end);
        charset.replace("\"", "");
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    // An unknown charset name falls back to UTF-8, as when none is named.
    return QString::fromUtf8(body);
}

// Why `reply` failed, in the shop's words, naming its address.
QString failure(const QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status is 0 when no HTTP answer came, and then no code is added.
    const QString code = status > 0 ? "（HTTP " + QString::number(status) + "）" : QString();
    QString why;
    switch (reply.error()) {
    case QNetworkReply::HostNotFoundError:
        why = "找不到服务器";
        break;
    case QNetworkReply::ConnectionRefusedError:
        why = "服务器拒绝连接";
        break;
    case QNetworkReply::RemoteHostClosedError:
        why = "服务器断开了连接";
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // what a transfer's time-out ends in
        why = "服务器没有应答";
        break;
    case QNetworkReply::SslHandshakeFailedError:
        why = "无法建立安全连接";
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        why = "网络不通";
        break;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        why = "代理服务器出错";
        break;
    case QNetworkReply::ContentNotFoundError:
        why = "网页不存在" + code;
        break;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError:
        why = "没有权限" + code;
        break;
    default:
        // Other failures with an HTTP error status name that status; the rest keep Qt's own
        // English error text.
        why = status >= 400 ? "服务器出错" + code : "网络错误：" + reply.errorString();
        break;
    }
    return "无法读取" + reply.url().toString() + "：" + why;
}

// Sends a request and waits for its reply without taking the user's clicks
// and keys meanwhile.
Http::Reply exchange(const std::function<QNetworkReply*(QNetworkAccessManager&)>& send) {
    // The manager lives on this stack frame, so the reply is read and deleted before the function
    // returns.
    QNetworkAccessManager manager;
    QNetworkReply* reply = send(manager);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would never signal this loop, so the loop runs only when
    // it has not. Excluding user input keeps network and timer events flowing while clicks and
    // keys wait in the queue.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    Http::Reply out;
    out.body = reply->readAll();
    out.text = decoded(out.body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    // The body is read even on failure, so the text of an error page is still returned.
    out.ok = reply->error() == QNetworkReply::NoError;
    if (!out.ok) out.error = failure(*reply);
    delete reply;
    return out;
}

QNetworkRequest request(const QString& url, int timeoutMs) {
    QNetworkRequest r{QUrl(url)};
    // timeoutMs bounds how long the transfer may stall; the default TimeoutMs of 10000 allows ten
    // seconds.
    r.setTransferTimeout(timeoutMs);
    return r;
}
} // namespace

bool InternetState::online() {
    if (fixedState()) return *fixedState();
    // Loaded once per process. A failed load leaves info null, which counts as online, and so does
    // every reachability but Disconnected.
    static const bool loaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void InternetState::setOnline(std::optional<bool> state) {
    fixedState() = state;
}

Http::Reply Http::get(const QString& url, int timeoutMs) {
    // The lambda captures by reference, which holds because exchange calls it before get returns.
    return exchange([&](QNetworkAccessManager& m) { return m.get(request(url, timeoutMs)); });
}

Http::Reply Http::postForm(const QString& url, const QList<std::pair<QString, QString>>& fields,
                           int timeoutMs) {
    QByteArray body;
    // Example: the pair ("a b", "1&2") gives a%20b=1%262; pairs are joined with & in list order.
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest r = request(url, timeoutMs);
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=UTF-8");
    return exchange([&](QNetworkAccessManager& m) { return m.post(r, body); });
}
