#include "masterdata/masterrecord.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QStringList>

QSqlRecord MasterRecord::load(const QString& table, int id) {
    QSqlQuery q = dm->OpenSQL(QString("select * from %1 where id = ?").arg(table), {id});
    return q.next() ? q.record() : QSqlRecord();
}

QString MasterRecord::save(const QString& table, int id, const QString& prefix, Values values,
                           const Adjust& adjust) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    const QString code =
        id == 0 ? dm->CodePrefix + dm->NewCode("bianhao", table, prefix)
                : dm->Scalar(QString("select bianhao from %1 where id = ?").arg(table), {id}).toString();
    if (adjust) adjust(code, values);
    QStringList columns;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << column;
        params << value;
    }
    if (id == 0) {
        columns << "bianhao";
        params << code;
        dm->ExecSQL(QString("insert into %1 (%2) values (%3)")
                        .arg(table, columns.join(", "), QStringList(columns.size(), "?").join(", ")),
                    params);
    } else {
        params << id;
        if (dm->ExecSQL(QString("update %1 set %2 = ? where id = ?").arg(table, columns.join(" = ?, ")),
                        params) == 0)
            throw DbError("记录已不存在");
    }
    t.commit();
    return code;
}

bool MasterRecord::usedIn(const QString& table, const QString& column, const QString& value) {
    return dm->Exists(QString("select 1 from %1 where %2 = ? limit 1").arg(table, column), {value});
}
