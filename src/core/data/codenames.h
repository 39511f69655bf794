#pragma once
// The name (or another column) behind a code of a coded table: goods, warehouse,
// member, staff member, supplier. A code kept twice in its table gives the
// greatest of its values: the same on every engine and whichever row a plan
// reaches first, and never a doubled line. The program gives each row its own
// code, so for its data this is simply the row's value.

#include <QString>

namespace CodeNames {
// "(select max(table.column) from table where table.bianhao = codeExpr)": the
// value as a column of a statement (Null when no row has the code). Table,
// column and codeExpr are the program's own names, never typed text.
QString name(const QString& table, const QString& column, const QString& codeExpr);
// The same value for one code, looked up at once; empty when no row has it.
QString of(const QString& table, const QString& code, const QString& column = QStringLiteral("mingcheng"));
} // namespace CodeNames
