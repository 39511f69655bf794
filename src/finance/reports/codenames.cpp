#include "finance/reports/codenames.h"

QString CodeNames::join(const QString& table, const QString& alias, const QString& codeExpr,
                        const QStringList& columns) {
    QString inner = "select bianhao";
    for (const QString& c : columns)
        inner += QString(", max(%1) as %1").arg(c);
    return QString(" left join (%1 from %2 group by bianhao) %3 on %3.bianhao = %4")
        .arg(inner, table, alias, codeExpr);
}
