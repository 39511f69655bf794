#include "core/data/recordedit.h"

#include "core/data/dm.h"

#include <cmath>
#include <optional>

namespace {
// A number at the four decimals that amounts, quantities and points keep.
std::optional<qint64> fourDecimals(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return std::llround(d * 10000);
}
} // namespace

bool RecordEdit::same(const QVariant& a, const QVariant& b) {
    if (Db::isNumber(a) || Db::isNumber(b)) {
        const std::optional<qint64> x = fourDecimals(a), y = fourDecimals(b);
        if (x && y) return *x == *y;
    }
    const QString x = a.isNull() ? QString() : a.toString();
    const QString y = b.isNull() ? QString() : b.toString();
    return x == y;
}

RecordEdit::Values RecordEdit::changed(const QSqlRecord& read, const Values& values) {
    Values out;
    for (const auto& [column, value] : values)
        if (!same(read.value(column), value)) out.append({column, value});
    return out;
}

QSqlRecord RecordEdit::read(const QString& table, const QString& keyColumn, const QVariant& key) {
    QSqlQuery q = dm->OpenSQL(QString("select * from %1 where %2 = ?").arg(table, keyColumn), {key});
    return q.next() ? q.record() : QSqlRecord();
}

QStringList RecordEdit::write(const QString& table, const QString& keyColumn, const QVariant& key,
                              const QSqlRecord& readBefore, const Values& values) {
    const QSqlRecord now = read(table, keyColumn, key);
    if (now.isEmpty()) throw Gone();
    const QSqlRecord& base = readBefore.isEmpty() ? now : readBefore;
    const Values toWrite = changed(base, values);
    for (const auto& [column, value] : toWrite)
        if (!same(now.value(column), base.value(column)) && !same(now.value(column), value))
            throw Changed(now);
    if (toWrite.isEmpty()) return {};
    QStringList columns;
    QVariantList params;
    for (const auto& [column, value] : toWrite) {
        columns << column;
        params << value;
    }
    params << key;
    dm->ExecSQL(QString("update %1 set %2 = ? where %3 = ?").arg(table, columns.join(" = ?, "), keyColumn),
                params);
    return columns;
}

void RecordEdit::remove(const Deletion& deletion, const QVariant& key) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    const QVariant code = dm->Scalar(QString("select %1 from %2 where %3 = ?")
                                         .arg(deletion.codeColumn, deletion.table, deletion.keyColumn),
                                     {key});
    if (!code.isValid()) throw Gone();
    const QString refusal = deletion.refusal ? deletion.refusal(code.toString()) : QString();
    if (!refusal.isEmpty()) throw Refused(refusal);
    if (deletion.dependants) deletion.dependants(code.toString());
    dm->ExecSQL(QString("delete from %1 where %2 = ?").arg(deletion.table, deletion.keyColumn), {key});
    t.commit();
}
