/*
 * Turns errno values and SQLite result codes into the Chinese reasons that messages show. It also
 * trims a reason's closing mark before more words follow it. Codes with no words of their own fall
 * back to the system's or the engine's text.
 */
#include "core/data/systemreason.h"

#include "core/data/db.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

QString SystemReason::ofErrno(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return "没有权限";
    case ENOENT:
        return "文件或文件夹不存在";
    case ENOTDIR:
        return "路径中的一段不是文件夹";
    case EISDIR:
        return "这是一个文件夹";
    case EEXIST:
        return "已经存在";
    case ENOSPC:
        return "磁盘已满";
    case EDQUOT:
        return "超出了磁盘配额";
    case EROFS:
        return "磁盘是只读的";
    case EIO:
        return "磁盘读写出错";
    case ENOLCK:
        return "不支持文件锁";
    case EBUSY:
        return "正被占用";
    case ENAMETOOLONG:
        return "文件名太长";
    case ENODEV:
    case ENXIO:
        return "设备不存在";
    case ELOOP:
        return "是不能使用的符号链接";
    case ENOTTY:
        return "不是串口或终端设备";
    case EINVAL:
        return "参数无效";
    case EAGAIN:
        return "暂时不能使用，请稍后再试";
    case EINTR:
        return "被中断";
    case ETIMEDOUT:
        return "超时";
    case EMFILE:
    case ENFILE:
        return "打开的文件太多";
    case ENOTEMPTY:
        return "文件夹不是空的";
    case EXDEV:
        return "不能跨磁盘移动";
    case ENOMEM:
        return "内存不足";
    case EPIPE:
    case ECONNRESET:
        return "连接已断开";
    case ECONNREFUSED:
        return "连接被拒绝";
    case ENETUNREACH:
    case EHOSTUNREACH:
        return "网络不通";
    default:
        // Any errno with no words of its own gets strerror's text, read in the local 8-bit
        // encoding.
        return "系统错误：" + QString::fromLocal8Bit(std::strerror(code));
    }
}

namespace {
QString ofSqliteCode(int code, const QString& text);
}

QString SystemReason::ofSqlite(int code, const QString& text, int systemCode) {
    const QString words = ofSqliteCode(code, text);
    // Only the low byte is compared, so an extended code falls under its primary code.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL: {
        if (systemCode == 0) return words;
        const QString why = ofErrno(systemCode);
        // For file-level failures the errno's reason is added in full-width brackets, unless it
        // repeats the engine's words: a full disk with ENOSPC gives just 磁盘已满.
        return why == words ? words : words + "（" + why + "）";
    }
    default:
        return words;
    }
}

QString SystemReason::clause(const QString& reason) {
    QString s = reason.trimmed();
    // Strips any run of trailing full-width 。！；， marks; ASCII marks such as '!' stay.
    while (!s.isEmpty() && QStringLiteral("。！；，").contains(s.back()))
        s.chop(1);
    return s;
}

namespace {
QString ofSqliteCode(int code, const QString& text) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "磁盘已满";
    case SQLITE_IOERR:
        return "磁盘读写出错";
    case SQLITE_CANTOPEN:
        return "文件无法打开";
    case SQLITE_READONLY:
        return "文件或其所在的文件夹是只读的";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "没有权限";
    case SQLITE_CORRUPT:
        return "文件已损坏";
    case SQLITE_NOTADB:
        return "不是数据库文件";
    case SQLITE_NOLFS:
        return "文件太大";
    case SQLITE_NOMEM:
        return "内存不足";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Busy and locked codes both give the Db::OtherPcWriting text.
        return Db::OtherPcWriting;
    default:
        // Unknown codes show the engine's message, or sqlite3_errstr's text for the code when none
        // was given.
        return "数据库错误：" + (text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : text);
    }
}
} // namespace

QString SystemReason::cannotWrite(const QString& file, int code) {
    const QString text = "不能写入文件 " + QDir::toNativeSeparators(file);
    // With errno 0 only the file is named, in the platform's native separators.
    return code == 0 ? text : text + "（" + ofErrno(code) + "）";
}
