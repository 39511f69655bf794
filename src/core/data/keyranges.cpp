#include "core/data/keyranges.h"

#include "core/data/db.h"
#include "core/data/listorder.h"

#include <QRegularExpression>

bool KeyRanges::usable(const QString& sql) {
    static const QRegularExpression lastIsId(R"re((^|,)\s*(\w+\.)?"?id"?\s*(asc)?\s*$)re",
                                             QRegularExpression::CaseInsensitiveOption);
    // The halves of a union would each be read whole for every range.
    static const QRegularExpression union_(R"(\bunion\b)", QRegularExpression::CaseInsensitiveOption);
    return lastIsId.match(ListOrder::terms(sql)).hasMatch() && !union_.match(sql).hasMatch();
}

qint64 KeyRanges::last(const QSqlDatabase& db, const QString& sql) {
    qint64 last = 0;
    for (const QString& t : Db::tablesRead(db, sql))
        last = qMax(last, Db::scalar(db, QString("SELECT MAX(rowid) FROM main.\"%1\"").arg(t)).toLongLong());
    return last;
}

QString KeyRanges::inRange(const QString& sql) {
    return QString("SELECT * FROM (%1) AS s WHERE s.\"id\" > ? AND s.\"id\" <= ?")
        .arg(ListOrder::unordered(sql));
}
