#include "core/data/sortedpage.h"

#include "core/data/db.h"
#include "core/data/keyranges.h"
#include "core/data/listorder.h"

#include <QSet>

bool SortedPage::read(const QSqlDatabase& db, const QString& sql, const QVariantList& params, int rows,
                      const std::function<void(QSqlQuery&)>& page, const std::function<void()>& count,
                      const std::function<bool(qint64, qint64)>& goOn, SteppedRead::Outcome* moment,
                      QString* error) {
    const QString order = ListOrder::terms(sql);
    const QString rowsOf = QString("(%1) AS s").arg(ListOrder::unordered(sql));
    qint64 last = 0;
    // The best rows of each range of keys, by the sort's own order.
    const QString best =
        QString("SELECT s.\"id\" FROM (%1) AS s ORDER BY %2 LIMIT ?").arg(KeyRanges::inRange(sql), order);
    QSet<qint64> candidates;
    const auto step = [&](qint64 offset, int span) {
        // The keys run up to the highest of the first step's moment.
        if (offset == 0) last = KeyRanges::last(db, sql);
        const qint64 low = offset;
        QSqlQuery q = Db::query(db, best, params + QVariantList{low, low + span, rows});
        while (q.next())
            candidates << q.value(0).toLongLong();
        q.finish();
        if (low + span < last) return span;
        // The last range: the page among the candidates, and the count, of this moment.
        QVariantList ids;
        QStringList marks;
        for (qint64 id : candidates) {
            ids << id;
            marks << "?";
        }
        QSqlQuery p = Db::query(db,
                                QString("SELECT * FROM %1 WHERE s.\"id\" IN (%2) ORDER BY %3 LIMIT ?")
                                    .arg(rowsOf, marks.isEmpty() ? QString("NULL") : marks.join(","), order),
                                params + ids + QVariantList{rows});
        page(p);
        count();
        return 0;
    };
    return SteppedRead::run(
        db, {step, [&] { candidates.clear(); }, [&](qint64 done) { return goOn(done, last); }}, moment,
        error);
}
