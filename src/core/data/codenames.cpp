/*
 * Builds the subquery naming a code's value, or looks it up directly.
 */
#include "core/data/codenames.h"

#include "core/data/dm.h"

QString CodeNames::name(const QString& table, const QString& column, const QString& codeExpr) {
    // Example: ("sp", "mingcheng", "a.spbh") gives "(select max(sp.mingcheng) from sp where
    // sp.bianhao = a.spbh)".
    return QString("(select max(%2.%1) from %2 where %2.bianhao = %3)").arg(column, table, codeExpr);
}

QString CodeNames::of(const QString& table, const QString& code, const QString& column) {
    return dm->Scalar("select " + name(table, column, "?"), {code}).toString();
}
