#pragma once
// Why the system or the database engine says something failed, in the shop's
// words for the Chinese messages that tell it. The system's own (English)
// text follows only where ours would say less: "没有权限", "磁盘已满", but
// "系统错误：Invalid argument".

#include <QString>

namespace SystemReason {
// The reason of a failed system call (its errno).
QString ofErrno(int code);
// The reason of a failed SQLite call (its result code, extended or not);
// `text` is the engine's own message, told when we have no words for the code;
// `systemCode` the errno of the file call that failed under it, told beside.
QString ofSqlite(int code, const QString& text = {}, int systemCode = 0);
// A reason followed by more words after a comma: without its own closing
// mark (a Chinese full stop or the like; "#DIV/0!" keeps its "!"), so that
// two marks never meet ("…请稍后再试" + "，没有导入任何数据").
QString clause(const QString& reason);
// Said of file `file` that could not be written, with the reason of the
// failed system call (`code`, its errno) where there was one.
QString cannotWrite(const QString& file, int code = 0);
} // namespace SystemReason
