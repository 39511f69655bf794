/*
 * Builds the printouts of saved sales: billPrintout fills a report template with the head and line
 * rows of one serial, salePrintout picks the sale or return template from the head's kind, and
 * Sale::billPrintout passes straight through to salePrintout.
 */
#include "sales/printouts.h"

#include "core/data/dm.h"

#include <QSqlQuery>

Report SavedSales::billPrintout(const QString& templateName, const Tables& tables, const QString& serial,
                                const QString& inWords) {
    Report report(templateName);
    report.setCompanyAndStaff();
    report.setGoodsCaptions();
    QSqlQuery h = dm->OpenSQL(headSql(tables), {serial});
    const ReportDataset head = ReportDataset::fromQuery(h);
    report.setDataset("frxDBDatasetz", head);
    // With no head row for the serial, the amount in words is a default Currency.
    report.setAmountInWords(head.rowCount() ? Currency::fromDb(head.value(0, inWords)) : Currency());
    QSqlQuery l = dm->OpenSQL(linesSql(tables), {serial});
    report.setDataset("frxDBDatasetc", ReportDataset::fromQuery(l));
    return report;
}

Report SavedSales::salePrintout(const QString& serial) {
    const std::optional<Head> h = head(serial);
    // A serial with no head prints as an ordinary sale.
    const bool isReturn = h && h->kind == QStringLiteral("退货");
    return billPrintout(isReturn ? "report/退货提货单" : "report/提货单", Sales, serial, "yfjine");
}

Report Sale::billPrintout(const QString& serial) {
    return SavedSales::salePrintout(serial); // the bill prints as the sales view prints it
}
