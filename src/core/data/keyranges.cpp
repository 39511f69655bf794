/*
 * Decides whether a list can be stepped by ranges of its id key and builds what the steps need:
 * usable() checks the order's last term and the list's kind, last() gives the bound above every
 * key, and inRange() gives the statement each step binds its range to.
 */
#include "core/data/keyranges.h"

#include "core/data/db.h"
#include "core/data/listorder.h"

#include <QRegularExpression>

bool KeyRanges::usable(const QString& sql, ListShape::Kind kind) {
    static const QRegularExpression lastIsId(R"re((^|,)\s*(\w+\.)?"?id"?\s*(asc)?\s*$)re",
                                             QRegularExpression::CaseInsensitiveOption);
    return kind == ListShape::Kind::Plain && lastIsId.match(ListOrder::terms(sql)).hasMatch();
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
