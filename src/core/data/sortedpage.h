#pragma once
// The first page of a long list sorted by one of its columns (a title
// clicked), without sorting every row in one read: the rows are taken in
// steps by ranges of their key `id` (the last term of every list's order),
// each step keeping only the keys of its best rows, and the page is then read
// by the sort itself over those few rows alone. The steps are of one moment.

#include "core/data/steppedread.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

namespace SortedPage {
// Reads the first `rows` rows of the sort `sql` (of a list whose order ends
// with its key, KeyRanges::usable): `page` reads them from the
// query handed to it, `count` counts every row, both at the moment of the
// steps. False when a read failed or the user stopped (*error).
bool read(const QSqlDatabase& db, const QString& sql, const QVariantList& params, int rows,
          const std::function<void(QSqlQuery& page)>& page, const std::function<void()>& count,
          const std::function<bool(qint64 done, qint64 total)>& goOn, SteppedRead::Outcome* moment,
          QString* error);
} // namespace SortedPage
