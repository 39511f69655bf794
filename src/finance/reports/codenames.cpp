/*
 * Builds the text of a scalar subquery that looks up one name column by code.
 */
#include "finance/reports/codenames.h"

QString CodeNames::name(const QString& table, const QString& column, const QString& codeExpr) {
    return QString("(select max(%2.%1) from %2 where %2.bianhao = %3)").arg(column, table, codeExpr);
}
