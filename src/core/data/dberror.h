#pragma once
// What a failed statement throws, apart from the database layer (db.h) that
// throws it: a window that only catches and tells it needs no more.

#include <QString>
#include <stdexcept>

// A statement the database rejected. The message is the database's own text.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    // A failure the engine gave a result code to, with its own text.
    // `systemCode` is the errno of the system call that failed under it, if any.
    DbError(const QString& message, int code, const QString& engineText, int systemCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code),
          m_engineText(engineText), m_systemCode(systemCode) {}
    QString message() const { return m_message; }
    // Why, in the shop's words (SystemReason::ofSqlite) when the engine gave a
    // code; else the message.
    QString reason() const;

  private:
    QString m_message;
    int m_code = 0;
    QString m_engineText;
    int m_systemCode = 0;
};

namespace Db {
// What a statement that waited longer than the busy time-out for another PC's
// lock fails with.
inline const QString OtherPcWriting = "另一台电脑正在写入数据，请稍后再试。";
} // namespace Db
