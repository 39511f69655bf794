#pragma once
// The Internet connection state, as the desktop's network backend reports it,
// and the few plain HTTP requests of the help and feedback pages. The requests
// run to their end before they return (the window waits, as the user does),
// with a time-out.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class InternetState {
  public:
    // False only when the backend says the machine is disconnected; with no
    // backend, or an unknown state, the request itself will tell.
    static bool online();
    // Tests fix the state; std::nullopt asks the backend again.
    static void setOnline(std::optional<bool> state);
};

namespace Http {
const int TimeoutMs = 10000;

struct Reply {
    bool ok = false; // an answer with a success status arrived
    QByteArray body;
    QString text;  // the body as text, in the charset the answer names (UTF-8 when none)
    QString error; // why it failed
};

Reply get(const QString& url, int timeoutMs = TimeoutMs);
// An HTML form post: name=value pairs, application/x-www-form-urlencoded in UTF-8.
Reply postForm(const QString& url, const QList<std::pair<QString, QString>>& fields,
               int timeoutMs = TimeoutMs);
} // namespace Http
