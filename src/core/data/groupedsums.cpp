#include "core/data/groupedsums.h"

#include "core/data/db.h"

#include <QHash>
#include <QSqlQuery>
#include <QVector>

namespace {
QString quotedName(const QString& name) {
    return '"' + QString(name).remove('"') + '"';
}

// The range of dates as a condition of the lines.
QString between(const QString& column) {
    return column + " between ? and ?";
}

// A figure summed over several reads: null until a line gave it a value.
struct Sum {
    long double value = 0;
    bool any = false;
};
using Sums = QHash<QString, QVector<Sum>>;

QString newSumsTable() {
    static int made = 0;
    return QString("grid_sums_%1").arg(++made);
}
} // namespace

QString GroupedQuery::sql() const {
    QStringList lines;
    for (const Part& p : parts)
        lines << p.lines.arg(between(p.column));
    QStringList sums;
    for (const QString& f : figures)
        sums << QString("sum(%1) as %1").arg(quotedName(f));
    return rows.arg(
        QString("(select gk, %1 from (%2) s group by gk)").arg(sums.join(", "), lines.join(" union all ")));
}

QVariantList GroupedQuery::params() const {
    QVariantList out;
    for (const Part& p : parts)
        out << from << to << p.params;
    return out;
}

bool GroupedSums::workOut(const QSqlDatabase& db, const GroupedQuery& q, int columns,
                          const std::function<bool(qint64, qint64)>& goOn, WorkTable* table,
                          WorkTable::Made* made, QString* error) {
    // As one statement, when that is short.
    try {
        if (WorkTable::inOneRead(db, q.sql(), q.params(), columns, false, table, made)) return true;
    } catch (const DbError& e) {
        if (error) *error = SteppedRead::firstLine(e.reason());
        return false;
    }
    // In steps: each sums the lines of the next dates, as many as a read may take.
    QStringList sums;
    for (const QString& f : q.figures)
        sums << QString("sum(%1)").arg(quotedName(f));
    Sums merged;
    int part = 0;
    QString low = q.from;
    const auto step = [&](qint64, int rows) {
        while (part < q.parts.size()) {
            const GroupedQuery::Part& p = q.parts[part];
            // The date of the `rows`-th line on, where the next step starts;
            // a date of more lines than a step takes is taken whole.
            QVariant next =
                Db::scalar(db,
                           QString("select %1 from %2 where %1 >= ? and %1 <= ? order by %1 limit 1 offset ?")
                               .arg(p.column, p.table),
                           {low, q.to, rows});
            if (!next.isNull() && next.toString() == low)
                next = Db::scalar(
                    db, QString("select min(%1) from %2 where %1 > ? and %1 <= ?").arg(p.column, p.table),
                    {low, q.to});
            const bool last = next.isNull();
            const QString range =
                p.column + (last ? " >= ? and " + p.column + " <= ?" : " >= ? and " + p.column + " < ?");
            QSqlQuery r = Db::query(
                db, QString("select gk, %1 from (%2) s group by gk").arg(sums.join(", "), p.lines.arg(range)),
                QVariantList{low, last ? QVariant(q.to) : next} + p.params);
            while (r.next()) {
                QVector<Sum>& s = merged[r.value(0).toString()];
                s.resize(q.figures.size());
                for (int i = 0; i < s.size(); ++i)
                    if (!r.value(i + 1).isNull()) {
                        s[i].value += r.value(i + 1).toDouble();
                        s[i].any = true;
                    }
            }
            if (last) {
                ++part;
                low = q.from;
                continue;
            }
            low = next.toString();
            return rows;
        }
        return 0;
    };
    SteppedRead::Outcome moment;
    if (!SteppedRead::run(db,
                          {step,
                           [&] {
                               merged.clear();
                               part = 0;
                               low = q.from;
                           },
                           [&](qint64 done) { return goOn(done, 0); }},
                          &moment, error, 1))
        return false;

    // The merged sums into a table of this connection alone, its key indexed
    // for the order of the rows; the rows then read from it with their names.
    const QString sumsTable = newSumsTable();
    QStringList columnsDdl{"gk PRIMARY KEY"};
    for (const QString& f : q.figures)
        columnsDdl << quotedName(f);
    bool ok = false;
    try {
        Db::exec(db, QString("DROP TABLE IF EXISTS temp.%1").arg(sumsTable));
        Db::exec(db, QString("CREATE TEMP TABLE %1 (%2)").arg(sumsTable, columnsDdl.join(", ")));
        {
            // Rows of this connection alone: no lock of the shared file.
            Transaction t(db, Transaction::Deferred);
            QStringList marks(q.figures.size() + 1, "?");
            const QString insert =
                QString("INSERT INTO temp.%1 VALUES (%2)").arg(sumsTable, marks.join(", "));
            for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
                QVariantList values{it.key()};
                for (const Sum& s : it.value())
                    values << (s.any ? QVariant(double(s.value)) : QVariant());
                Db::exec(db, insert, values);
            }
            t.commit();
        }
        WorkTable::Made rows;
        ok = WorkTable::workOut(db, q.rows.arg("temp." + sumsTable), {}, columns, false,
                                WorkTable::Steps::ByPosition, goOn, table, &rows, error);
        if (ok) *made = {rows.rows, moment};
    } catch (const DbError& e) {
        if (error) *error = SteppedRead::firstLine(e.reason());
    }
    try {
        Db::exec(db, QString("DROP TABLE IF EXISTS temp.%1").arg(sumsTable));
    } catch (const DbError&) {
    }
    return ok;
}
