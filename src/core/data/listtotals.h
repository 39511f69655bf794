#pragma once
// The footer's figures of a list: the number of its rows and the sums of some
// of its columns, in ten-thousandths so that money adds up exactly, all of one
// moment. Each row's value is summed as the list shows it, at its column's
// places (shownFigure), however the rows are read. A list whose figures are read within the time a read may
// take is summed in one read; a longer one in steps over its rows by position.

#include "core/data/listshape.h"
#include "core/data/steppedread.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace ListTotals {
// "SELECT COUNT(*), SUM(shown_units(c, places)), ... FROM source": `decimals`
// are the places each column shows (-1, or none given: four).
QString sumsSql(const QStringList& columns, const QString& source, const QList<int>& decimals = {});

struct Figures {
    qint64 count = 0;
    QList<qint64> sums; // one per column
    SteppedRead::Outcome moment;
};
enum class Result {
    Read,
    Failed,         // *error says why
    Stopped,        // by the user
    SlowByPosition, // steps by position take too long: work the rows out whole instead
};
// The count and the sums of `columns` (expressions over the statement's
// fields) of all rows of `sql`; `rows` is about how many there are, for the
// progress; `goOn` is asked between steps. `unlimited`: the statement reads
// rows worked out on a connection that holds no lock of the file.
Result read(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
            const QStringList& columns, qint64 rows, bool unlimited,
            const std::function<bool(qint64 done, qint64 total)>& goOn, Figures* figures, QString* error,
            const QList<int>& decimals = {}, ListShape::Kind kind = ListShape::Kind::Plain);
// The same over the rows of a merge: each half summed by ranges of its keys,
// the steps of all the halves of one moment (a union of them could not be
// stepped so).
Result readHalves(const QSqlDatabase& db, const QList<ListShape::Half>& halves, const QStringList& columns,
                  const std::function<bool(qint64 done, qint64 total)>& goOn, Figures* figures,
                  QString* error, const QList<int>& decimals = {});
// The same over a table that holds the rows, read whole at once.
Figures ofTable(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                const QList<int>& decimals = {});
} // namespace ListTotals
