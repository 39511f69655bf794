#pragma once
// The names behind the codes of report lines (goods, warehouse, member, staff
// member), joined by code. A code kept twice in its table gives one name, so
// that it never doubles a line.

#include <QString>
#include <QStringList>

namespace CodeNames {
// " left join (...) alias on alias.bianhao = codeExpr": the listed columns of
// `table` under `alias`, one row per `bianhao`.
QString join(const QString& table, const QString& alias, const QString& codeExpr, const QStringList& columns);
} // namespace CodeNames
