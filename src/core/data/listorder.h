#pragma once
// The order of a list statement. Every statement a list reads by position
// ends with its ORDER BY, the row's key as its last term, and its terms name
// columns of its rows: so a search keeps that order, and a sort keeps it as
// its second key, and the rows worked out in a table come in the same order
// as those read by position.

#include <QString>
#include <QStringList>

namespace ListOrder {
// The terms of the ORDER BY that ends the statement (outside brackets and
// quotes, before a LIMIT), as written; empty when it has none.
QString terms(const QString& sql);
// The statement without the ORDER BY that ends it (one with a LIMIT stays
// whole): what a count or a sum reads, which need no order.
QString unordered(const QString& sql);
// Those terms over the statement's rows, as "SELECT * FROM (sql) AS t ORDER
// BY ..." may name them: each column without its table (`l.xsrq` -> `"xsrq"`),
// with its direction. Empty when a term names no column of `fields` (when
// `fields` is given).
QString overRows(const QString& sql, const QStringList& fields = {});
// `SELECT * FROM (sql) AS t` with `condition` (on t, may be empty), ordered
// by `first` (an ORDER BY term over t, may be empty) and then by the
// statement's own order (left inside when it names no column of the rows).
QString over(const QString& sql, const QString& condition, const QString& first,
             const QStringList& fields = {});
} // namespace ListOrder
