#pragma once
// The names behind the codes of report lines (goods, warehouse, member, staff
// member), looked up by code through the table's index for each row read. A
// code kept twice in its table gives one name, so that it never doubles a line.

#include <QString>

namespace CodeNames {
// "(select max(column) from table where bianhao = codeExpr)": the column of
// the row of `table` whose code is `codeExpr` (Null when there is none).
QString name(const QString& table, const QString& column, const QString& codeExpr);
} // namespace CodeNames
