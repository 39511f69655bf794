#include "core/data/listtotals.h"

#include "core/data/db.h"
#include "core/data/keyranges.h"
#include "core/data/listorder.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace {
// Sums read by position for longer than this are worked out whole instead.
constexpr int WholeAfterMs = 3000;

// Adds one read's count and sums to `total`; returns the count.
int add(QSqlQuery q, QList<qint64>& total) {
    if (!q.next()) return 0;
    for (int i = 0; i < total.size(); ++i)
        total[i] += qRound64(q.value(i).toDouble());
    return q.value(0).toInt();
}

ListTotals::Figures figuresOf(const QList<qint64>& total) {
    ListTotals::Figures f;
    f.count = total.value(0);
    f.sums = total.mid(1);
    return f;
}
} // namespace

QString ListTotals::sumsSql(const QStringList& columns, const QString& source, const QList<int>& decimals) {
    QString sql = "SELECT COUNT(*)";
    for (int i = 0; i < columns.size(); ++i) {
        const int places = decimals.value(i, -1);
        sql +=
            QString(", SUM(shown_units(%1, %2))").arg(columns[i]).arg(places < 0 || places > 4 ? 4 : places);
    }
    return sql + " FROM " + source;
}

ListTotals::Result ListTotals::readHalves(const QSqlDatabase& db, const QList<ListShape::Half>& halves,
                                          const QStringList& columns,
                                          const std::function<bool(qint64, qint64)>& goOn, Figures* figures,
                                          QString* error, const QList<int>& decimals) {
    const QString fields = columns.isEmpty() ? QString("1") : columns.join(", ");
    QStringList chunks;
    for (const ListShape::Half& h : halves)
        chunks << sumsSql(columns,
                          QString("(SELECT %1 FROM (%2) AS s) AS c").arg(fields, KeyRanges::inRange(h.sql)),
                          decimals);
    QList<qint64> total(columns.size() + 1, 0);
    // The keys of the halves one after another: a step's range may reach into two.
    QList<qint64> lasts;
    qint64 all = 0;
    SteppedRead::Outcome moment;
    const bool done = SteppedRead::run(
        db,
        {[&](qint64 offset, int n) {
             if (offset == 0) {
                 lasts.clear();
                 all = 0;
                 for (const ListShape::Half& h : halves) {
                     lasts << KeyRanges::last(db, h.sql);
                     all += lasts.last();
                 }
             }
             qint64 base = 0;
             for (int i = 0; i < halves.size(); ++i) {
                 const qint64 from = qMax<qint64>(offset - base, 0),
                              to = qMin<qint64>(offset + n - base, lasts[i]);
                 if (from < to)
                     add(Db::query(db, chunks[i], halves[i].params + QVariantList{from, to}), total);
                 base += lasts[i];
             }
             return offset + n < all ? n : 0;
         },
         [&] { total.fill(0); }, [&](qint64 done) { return goOn(done, all); }},
        &moment, error);
    if (!done) return error && *error == SteppedRead::Stopped ? Result::Stopped : Result::Failed;
    *figures = figuresOf(total);
    figures->moment = moment;
    return Result::Read;
}

ListTotals::Figures ListTotals::ofTable(const QSqlDatabase& db, const QString& table,
                                        const QStringList& columns, const QList<int>& decimals) {
    QList<qint64> total(columns.size() + 1, 0);
    add(Db::query(db, sumsSql(columns, table, decimals)), total);
    return figuresOf(total);
}

ListTotals::Result ListTotals::read(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                                    const QStringList& columns, qint64 rows, bool unlimited,
                                    const std::function<bool(qint64, qint64)>& goOn, Figures* figures,
                                    QString* error, const QList<int>& decimals, ListShape::Kind kind) {
    // Sums need no order: summed by position, the steps take the rows as the
    // engine reads them, which at one moment is one way.
    const QString all = QString("(%1) AS t").arg(ListOrder::unordered(sql));
    const QString& source = all;
    QList<qint64> total(columns.size() + 1, 0);
    try {
        qint64 counter = -1;
        if (SteppedRead::inOneRead(
                db, [&] { add(Db::query(db, sumsSql(columns, all, decimals), params), total); }, &counter,
                unlimited)) {
            *figures = figuresOf(total);
            figures->moment.counter = counter;
            return Result::Read;
        }
    } catch (const DbError& e) {
        if (error) *error = SteppedRead::firstLine(e.reason());
        return Result::Failed;
    }
    // Only the summed fields of each row: the others (names looked up by
    // code) are not worked out for the sums.
    const QString fields = columns.isEmpty() ? QString("1") : columns.join(", ");
    // A list is summed by ranges of its rows' keys, the steps taking as long
    // wherever they are; any other statement by position.
    const bool byKeys = KeyRanges::usable(sql, kind);
    qint64 lastKey = 0;
    const QString chunk =
        byKeys ? sumsSql(columns,
                         QString("(SELECT %1 FROM (%2) AS s) AS c").arg(fields, KeyRanges::inRange(sql)),
                         decimals)
               : sumsSql(columns, QString("(SELECT %1 FROM %2 LIMIT ? OFFSET ?) AS c").arg(fields, source),
                         decimals);
    QElapsedTimer spent;
    spent.start();
    bool slow = false;
    SteppedRead::Outcome moment;
    const bool done = SteppedRead::run(
        db,
        {[&](qint64 offset, int n) {
             if (byKeys) {
                 // The keys run up to the highest of the first step's moment.
                 if (offset == 0) lastKey = KeyRanges::last(db, sql);
                 add(Db::query(db, chunk, params + QVariantList{offset, offset + n}), total);
                 return offset + n < lastKey ? n : 0;
             }
             // A statement that works its rows out to pass them by (a merge)
             // is slow by position: worked out whole instead.
             if (spent.elapsed() > WholeAfterMs) {
                 slow = true;
                 throw DbError("interrupted");
             }
             return add(Db::query(db, chunk, params + QVariantList{n, offset}), total);
         },
         [&] { total.fill(0); }, [&](qint64 done) { return goOn(done, byKeys ? lastKey : rows); }},
        &moment, error);
    if (slow) return Result::SlowByPosition;
    if (!done) return error && *error == SteppedRead::Stopped ? Result::Stopped : Result::Failed;
    *figures = figuresOf(total);
    figures->moment = moment;
    return Result::Read;
}
