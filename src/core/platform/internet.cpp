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
std::optional<bool>& fixedState() {
    static std::optional<bool> s;
    return s;
}

QString decoded(const QByteArray& body, const QByteArray& contentType) {
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray charset = contentType.mid(at + 8).trimmed();
        const qsizetype end = charset.indexOf(';');
        if (end >= 0) charset.truncate(end);
        charset.replace("\"", "");
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

// Sends a request and waits for its reply without taking the user's clicks
// and keys meanwhile.
Http::Reply exchange(const std::function<QNetworkReply*(QNetworkAccessManager&)>& send) {
    QNetworkAccessManager manager;
    QNetworkReply* reply = send(manager);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    Http::Reply out;
    out.body = reply->readAll();
    out.text = decoded(out.body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    out.ok = reply->error() == QNetworkReply::NoError;
    if (!out.ok) out.error = reply->errorString();
    delete reply;
    return out;
}

QNetworkRequest request(const QString& url, int timeoutMs) {
    QNetworkRequest r{QUrl(url)};
    r.setTransferTimeout(timeoutMs);
    return r;
}
} // namespace

bool InternetState::online() {
    if (fixedState()) return *fixedState();
    static const bool loaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void InternetState::setOnline(std::optional<bool> state) {
    fixedState() = state;
}

Http::Reply Http::get(const QString& url, int timeoutMs) {
    return exchange([&](QNetworkAccessManager& m) { return m.get(request(url, timeoutMs)); });
}

Http::Reply Http::postForm(const QString& url, const QList<std::pair<QString, QString>>& fields,
                           int timeoutMs) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest r = request(url, timeoutMs);
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=UTF-8");
    return exchange([&](QNetworkAccessManager& m) { return m.post(r, body); });
}
