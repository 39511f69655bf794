/*
 * Builds the printouts of one side: the voucher reads one item row by id together with the staff
 * name looked up by code, while the list printout wraps rows the caller already holds with the
 * company, staff and date range.
 */
#include "finance/printouts.h"

#include "core/data/codenames.h"
#include "core/data/dm.h"

#include <QSqlQuery>

Report OtherMoney::voucher(const Side& side, qint64 id) {
    QSqlQuery q = dm->OpenSQL(QString("select t.*, " + CodeNames::name("yewuyuan", "mingcheng", "t.ywybh") +
                                      " as ywymc from %1 t where t.id = ?")
                                  .arg(side.table),
                              {id});
    ReportDataset row = ReportDataset::fromQuery(q);
    Report report(side.voucherTemplate);
    // When no row has the id, the staff name is empty and the capitals are those of a default
    // Currency.
    report.setVariable("ywymc", row.rowCount() ? row.value(0, "ywymc").toString() : QString());
    report.setVariable(
        "dxjine", Tdm::MoneyToChinese(row.rowCount() ? Currency::fromDb(row.value(0, "jine")) : Currency()));
    report.setDataset("frxDBDataset1", row);
    return report;
}

Report OtherMoney::listPrintout(const Side& side, const ReportDataset& rows, const QDate& from,
                                const QDate& to) {
    Report report(side.listTemplate);
    report.setCompanyAndStaff();
    report.setDateRange(from, to);
    report.setDataset("frxDBDataset2", rows);
    return report;
}
