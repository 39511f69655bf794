#include "masterdata/masterrecord.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QStringList>

QSqlRecord MasterRecord::load(const QString& table, int id) {
    return RecordEdit::read(table, "id", id);
}

QString MasterRecord::save(const QString& table, int id, const QString& prefix, Values values,
                           const QSqlRecord& read, const Adjust& adjust) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    QString code;
    if (id == 0) {
        code = dm->CodePrefix + dm->NewCode("bianhao", table, prefix);
    } else {
        const QVariant stored = dm->Scalar(QString("select bianhao from %1 where id = ?").arg(table), {id});
        if (!stored.isValid()) throw RecordEdit::Gone();
        code = stored.toString();
    }
    if (adjust) adjust(code, values);
    if (id == 0) {
        QStringList columns;
        QVariantList params;
        for (const auto& [column, value] : values) {
            columns << column;
            params << value;
        }
        columns << "bianhao";
        params << code;
        dm->ExecSQL(QString("insert into %1 (%2) values (%3)")
                        .arg(table, columns.join(", "), QStringList(columns.size(), "?").join(", ")),
                    params);
    } else {
        RecordEdit::write(table, "id", id, read, values);
    }
    t.commit();
    return code;
}

bool MasterRecord::usedIn(const QString& table, const QString& column, const QString& value) {
    return dm->Exists(QString("select 1 from %1 where %2 = ? limit 1").arg(table, column), {value});
}
