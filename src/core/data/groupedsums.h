#pragma once
// A grouping of the lines of a range of dates (the statistics): the lines
// summed per key. One that is worked out within the time a read may take runs
// as one statement; a longer one is summed in short steps, each over the
// lines of a part of the range (the dates its step reaches, found on the date
// index), the partial sums merged at the end and the groups' rows (names,
// order) read from the merged sums. The steps make one pass: when other PCs
// save meanwhile, the figures are kept and said to have changed while read,
// rather than summed again and again.

#include "core/data/worktable.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct GroupedQuery {
    // The groups' rows over `%1`, a relation of the key `gk` and the summed
    // figures under their names, ordered by the key.
    QString rows;
    // The names of the summed figures.
    QStringList figures;
    // The lines, table by table (the halves of a union).
    struct Part {
        QString table;  // the table of the lines
        QString column; // its date column, indexed
        // "select <key> as gk, <figure> as <name>, ... from <table> where %1 ...":
        // `%1` stands for the range of dates, the values of the rest follow.
        QString lines;
        QVariantList params;
    };
    QList<Part> parts;
    QString from, to; // the range of dates, as stored

    // The grouping as one statement, with its values.
    QString sql() const;
    QVariantList params() const;
};

namespace GroupedSums {
// Works the grouping out into `table`, its `columns` columns as sql() gives
// them: in one read when that is short, else in steps of partial sums. False
// when a read failed or the user stopped it (*error: `SteppedRead::Stopped`).
bool workOut(const QSqlDatabase& db, const GroupedQuery& q, int columns,
             const std::function<bool(qint64 done, qint64 total)>& goOn, WorkTable* table,
             WorkTable::Made* made, QString* error);
} // namespace GroupedSums
