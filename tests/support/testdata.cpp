/*
 * Helpers that read and write the test database through the data module `dm`: counting rows,
 * reading query results as text, turning stored or written amounts into Currency, summing stock,
 * and inserting goods rows built column by column. Table and column names pass through identifier,
 * which stops the test program on anything but word characters, while values go as bound
 * parameters. A GoodsRow keeps its columns in the order they were first named and inserts them all
 * in one statement.
 */
#include "testdata.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace TestData {
namespace {
// A table or column name written in a test: a plain identifier, never text to splice.
const QString& identifier(const QString& name) {
    // Anchored at both ends, so "sp" or "kc_2" passes, while "sp; drop" or "sp sp" stops the test
    // program.
    static const QRegularExpression plain("^\\w+$");
    if (!plain.match(name).hasMatch()) qFatal("not a plain name: %s", qPrintable(name));
    return name;
}
} // namespace

int rows(const QString& table, const QString& where, const QVariantList& params) {
    // `where` is spliced in as written, so any value in it must be a ? placeholder bound from
    // `params`.
    return dm->Scalar("select count(*) from " + identifier(table) + " where " + where, params).toInt();
}

QList<QStringList> queryRows(const QString& sql, const QVariantList& params) {
    QList<QStringList> out;
    QSqlQuery q = dm->OpenSQL(sql, params);
    while (q.next()) {
        QStringList row;
        // The column count comes from each row's record, and each value is taken as QVariant text.
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        out << row;
    }
    return out;
}

QStringList joinedRows(const QString& sql, const QVariantList& params) {
    QStringList out;
    for (const QStringList& row : queryRows(sql, params))
        out << row.join('|');
    return out;
}

Currency money(const QVariant& stored) {
    return Currency::fromDb(stored);
}

Currency cash(const QString& text) {
    const std::optional<Currency> amount = Currency::tryParse(text);
    // A failed parse stops the test program instead of returning an amount.
    if (!amount) qFatal("not an amount: %s", qPrintable(text));
    return *amount;
}

double stock(const QString& goods, const QString& warehouse) {
    const QVariant sum = dm->Scalar("select sum(kcshuliang) from kc where spbianhao = ? and ckbianhao = ?",
                                    {goods, warehouse});
    // A sum over no rows is SQL NULL, which becomes NaN; NaN equals nothing, so a test expecting 0
    // fails when the row is missing.
    return sum.isNull() ? std::nan("") : sum.toDouble();
}

GoodsRow::GoodsRow(const QString& code, const QString& name)
    : m_columns{{"bianhao", code}, {"mingcheng", name}, {"sfjkc", "是"}, {"sfkb", "否"}} {}

GoodsRow& GoodsRow::with(const QString& column, const QVariant& value) {
    // Names compare case-insensitively, so with("LSJIA", 5) after with("lsjia", 4) replaces the
    // value instead of adding a second column.
    for (auto& [name, v] : m_columns)
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            v = value;
            return *this;
        }
    // Only new names are checked; the four starting names are fixed in the constructor.
    m_columns.append({identifier(column), value});
    return *this;
}

void GoodsRow::insert() const {
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : m_columns) {
        names << name;
        values << value;
    }
    // Names and values were appended in the same order, so each value binds to its own column.
    dm->ExecSQL("insert into sp (" + names.join(", ") + ") values (" + InPlaceholders(names.size()) + ")",
                values);
}
} // namespace TestData
