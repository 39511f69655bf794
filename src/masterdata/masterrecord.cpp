/*
 * Reads and writes one master-data row by its id. save opens the transaction first, so the row's
 * code, the adjust callback and the write share it, and a throw before commit leaves nothing
 * written. An existing row is updated through RecordEdit::Update; a new row is inserted with a
 * fresh bianhao.
 */
#include "masterdata/masterrecord.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QStringList>

QSqlRecord MasterRecord::load(const QString& table, int id) {
    return RecordEdit::read(table, "id", id);
}

QString MasterRecord::save(const QString& table, int id, const QString& prefix, Values values,
                           const RecordEdit::Shown& read, const Adjust& adjust) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    if (id != 0) {
        RecordEdit::Update row(table, "id", id, read);
        // The code is taken from the row as it stands in the database now, not from the record the
        // editor showed.
        const QString code = row.now().value("bianhao").toString();
        if (adjust) adjust(code, values, &row);
        row.write(values);
        t.commit();
        return code;
    }
    const QString code = dm->CodePrefix + dm->NewCode("bianhao", table, prefix);
    if (adjust) adjust(code, values, nullptr);
    QStringList columns;
    QVariantList params;
    // Columns and ? placeholders follow the order of the values, with bianhao appended last. For
    // example, values {mingcheng, danwei} give insert into t (mingcheng, danwei, bianhao) values
    // (?, ?, ?).
    for (const auto& [column, value] : values) {
        columns << column;
        params << value;
    }
    columns << "bianhao";
    params << code;
    dm->ExecSQL(QString("insert into %1 (%2) values (%3)")
                    .arg(table, columns.join(", "), QStringList(columns.size(), "?").join(", ")),
                params);
    t.commit();
    return code;
}

bool MasterRecord::usedIn(const QString& table, const QString& column, const QString& value) {
    return dm->Exists(QString("select 1 from %1 where %2 = ? limit 1").arg(table, column), {value});
}
