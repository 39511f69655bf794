/*
 * Compares and writes edited rows so that a save touches only what the user changed. Values
 * compare as numbers at four decimals when either side is numeric and both read as numbers, else
 * as text with Null equal to empty. Update reads the row as it is now and throws Gone when it is
 * missing; its write() sends one UPDATE of the changed columns after checking that none of them
 * was changed meanwhile by another save. writeKeys applies the same diff to ini keys, and remove
 * deletes a keyed row after its refusal check.
 */
#include "core/data/recordedit.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/quantity.h"

#include <optional>

namespace {
// A number at the four decimals that amounts, quantities and points keep;
// nothing for a value that is no number.
std::optional<Quantity> number(const QVariant& v) {
    // Null counts as 0, so Null and 0 compare equal.
    if (v.isNull()) return Quantity();
    bool ok = false;
    v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Quantity::fromDb(v);
}

QVariant valueOf(const QSqlRecord& r, const QString& column) {
    return r.indexOf(column) >= 0 ? r.value(column) : QVariant();
}

// The value given for `column` (names compare without case, as the database's do).
std::optional<QVariant> valueOf(const RecordEdit::Values& values, const QString& column) {
    for (const auto& [c, v] : values)
        if (c.compare(column, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}
} // namespace

bool RecordEdit::same(const QVariant& a, const QVariant& b) {
    if (Db::isNumber(a) || Db::isNumber(b)) {
        const std::optional<Quantity> x = number(a), y = number(b);
        // Example: 0.8 and 0.7999999999999999 both round to 8000 ten-thousandths and are the same;
        // if either side does not read as a number, the text comparison below decides.
        if (x && y) return *x == *y;
    }
    const QString x = a.isNull() ? QString() : a.toString();
    const QString y = b.isNull() ? QString() : b.toString();
    // Null and empty text are equal here.
    return x == y;
}

RecordEdit::Values RecordEdit::changed(const Values& shown, const Values& values) {
    Values out;
    for (const auto& [column, value] : values) {
        const std::optional<QVariant> before = valueOf(shown, column);
        // A column missing from `shown` counts as changed.
        if (!before || !same(*before, value)) out.append({column, value});
    }
    return out;
}

QVariant RecordEdit::Shown::value(const QString& column) const {
    // Looks in `shown` first, then in the stored record; a column in neither gives an invalid
    // QVariant.
    return valueOf(shown, column).value_or(valueOf(stored, column));
}

bool RecordEdit::Shown::changes(const QString& column, const QVariant& v) const {
    // An empty Shown reports every column as changed.
    return isEmpty() || !same(value(column), v);
}

QString RecordEdit::Shown::refusal(const QList<Check>& checks) const {
    for (const Check& c : checks) {
        // Checks run only on changed columns, so a bad value already stored and left alone is not
        // refused; the first non-empty refusal is returned.
        if (!changes(c.column, c.value)) continue;
        const QString refusal = c.refusal();
        if (!refusal.isEmpty()) return refusal;
    }
    return {};
}

RecordEdit::Shown::Check RecordEdit::required(const QString& column, const QVariant& value,
                                              const QString& message) {
    return {column, value, [value, message] {
                // Null or blank-only text gives `message`; any other value gives no refusal.
                return value.isNull() || value.toString().trimmed().isEmpty() ? message : QString();
            }};
}

QSqlRecord RecordEdit::read(const QString& table, const QString& keyColumn, const QVariant& key) {
    QSqlQuery q = dm->OpenSQL(QString("select * from %1 where %2 = ?").arg(table, keyColumn), {key});
    return q.next() ? q.record() : QSqlRecord();
}

RecordEdit::Update::Update(const QString& table, const QString& keyColumn, const QVariant& key,
                           const Shown& read)
    : m_table(table), m_keyColumn(keyColumn), m_key(key), m_read(read) {
    // Without a key column the table's first row is read, and the update later gets no where
    // clause.
    if (keyColumn.isEmpty()) {
        QSqlQuery q = dm->OpenSQL(QString("select * from %1 limit 1").arg(table));
        if (q.next()) m_now = q.record();
    } else {
        m_now = RecordEdit::read(table, keyColumn, key);
    }
    if (m_now.isEmpty()) throw Gone();
}

bool RecordEdit::Update::changes(const QString& column, const QVariant& value) const {
    // With nothing read, a column changes when it differs from the row as it is now.
    return m_read.isEmpty() ? !same(valueOf(m_now, column), value) : m_read.changes(column, value);
}

QStringList RecordEdit::Update::write(const Values& values) {
    // `base` is what the editor saw: the stored record, or the current row when nothing was read.
    const QSqlRecord& base = m_read.isEmpty() ? m_now : m_read.stored;
    QStringList columns;
    QVariantList params;
    for (const auto& [column, value] : values) {
        if (!changes(column, value)) continue;
        const QVariant now = valueOf(m_now, column);
        // Example: the editor saw A, another save wrote B, the user typed C; B differs from both A
        // and C, so Changed carries the current row. Had the other save also written C, the write
        // goes on.
        if (!same(now, valueOf(base, column)) && !same(now, value)) throw Changed(m_now);
        columns << column;
        params << value;
    }
    // No changed column means no statement and an empty list.
    if (columns.isEmpty()) return {};
    // Columns are joined as "a = ?, b = ?"; the key parameter is appended last to match the where
    // clause.
    QString sql = QString("update %1 set %2 = ?").arg(m_table, columns.join(" = ?, "));
    if (!m_keyColumn.isEmpty()) {
        sql += QString(" where %1 = ?").arg(m_keyColumn);
        params << m_key;
    }
    dm->ExecSQL(sql, params);
    return columns;
}

QStringList RecordEdit::write(const QString& table, const QString& keyColumn, const QVariant& key,
                              const Shown& read, const Values& values) {
    return Update(table, keyColumn, key, read).write(values);
}

QString RecordEdit::writeKeys(const QString& section, const Values& shown, const Values& values) {
    IniFile& ini = dm->RzRegIniFile1;
    for (const auto& [key, value] : changed(shown, values)) {
        const QString text =
            value.typeId() == QMetaType::Bool ? QString(value.toBool() ? "1" : "0") : value.toString();
        // Stops at the first failed key and returns the failure text; earlier keys were already
        // written.
        if (!ini.writeString(section, key, text)) return ini.writeFailure();
    }
    return {};
}

void RecordEdit::remove(const Deletion& deletion, const QVariant& key) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    // The code is read inside the transaction, so the refusal check, dependants and the delete all
    // work on the same row; an invalid result is taken as no row.
    const QVariant code = dm->Scalar(QString("select %1 from %2 where %3 = ?")
                                         .arg(deletion.codeColumn, deletion.table, deletion.keyColumn),
                                     {key});
    if (!code.isValid()) throw Gone();
    const QString refusal = deletion.refusal ? deletion.refusal(code.toString()) : QString();
    if (!refusal.isEmpty()) throw Refused(refusal);
    // dependants runs with the row's code before the row itself is deleted.
    if (deletion.dependants) deletion.dependants(code.toString());
    dm->ExecSQL(QString("delete from %1 where %2 = ?").arg(deletion.table, deletion.keyColumn), {key});
    t.commit();
}
