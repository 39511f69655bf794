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
    default:
        return "系统错误：" + QString::fromLocal8Bit(std::strerror(code));
    }
}

QString SystemReason::ofSqlite(int code, const QString& text) {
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
        return Db::OtherPcWriting;
    default:
        return "数据库错误：" + (text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : text);
    }
}

QString SystemReason::cannotWrite(const QString& file, int code) {
    const QString text = "不能写入文件 " + QDir::toNativeSeparators(file);
    return code == 0 ? text : text + "（" + ofErrno(code) + "）";
}
