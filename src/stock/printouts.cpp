/*
 * Builds printable reports of saved documents: each gets its template, company and staff
 * variables, goods captions, a head dataset frxDBDatasetz and a lines dataset frxDBDatasetc, both
 * selected by the serial. Purchases and supplier returns share one path that differs only by their
 * Kind, while transfers have their own head query.
 */
#include "stock/printouts.h"

#include "core/data/dm.h"
#include "stock/purchase.h"
#include "stock/supplierreturn.h"
#include "stock/transfer.h"

#include <QSqlQuery>

using SupplierDoc::PurchaseKind;
using SupplierDoc::ReturnKind;

Report SupplierDoc::billPrintout(const Kind& kind, const QString& serial) {
    Report report(kind.billTemplate);
    report.setCompanyAndStaff();
    report.setGoodsCaptions();
    // Left joins keep the head row of the table named by kind.head even when no warehouse,
    // supplier or staff matches; those names are then null.
    QSqlQuery h =
        dm->OpenSQL(QString("select %1.*, ck.mingcheng as czckmc, gy.mingcheng as czgy, "
                            "yewuyuan.mingcheng as czywy from %1 left join ck on ck.bianhao = "
                            "%1.ckbianhao left join gy on gy.bianhao = %1.khbianhao left join "
                            "yewuyuan on yewuyuan.bianhao = %1.jbywybianhao where %1.liushuihao = ?")
                        .arg(kind.head),
                    {serial});
    const ReportDataset head = ReportDataset::fromQuery(h);
    report.setDataset("frxDBDatasetz", head);
    // With no head row, as for an unknown serial, the amount in words is given a default Currency.
    report.setAmountInWords(head.rowCount() ? Currency::fromDb(head.value(0, "yfjine")) : Currency());
    QSqlQuery l = dm->OpenSQL(linesSql(kind), {serial});
    report.setDataset("frxDBDatasetc", ReportDataset::fromQuery(l));
    return report;
}

Report Purchase::billPrintout(const QString& serial) {
    return SupplierDoc::billPrintout(PurchaseKind, serial);
}

Report SupplierReturn::billPrintout(const QString& serial) {
    return SupplierDoc::billPrintout(ReturnKind, serial);
}

Report Transfer::billPrintout(const QString& serial) {
    Report report("report/调拨单");
    report.setCompanyAndStaff();
    report.setGoodsCaptions();
    QSqlQuery h = dm->OpenSQL(headSql() + " where diaoboz.liushuihao = ?", {serial});
    ReportDataset head = ReportDataset::fromQuery(h);
    // The names under the lookup fields' own names as well.
    head.setComputedField("czck0", [](const ReportDataset& d, int r) { return d.value(r, "ckmingcheng0"); });
    head.setComputedField("czck1", [](const ReportDataset& d, int r) { return d.value(r, "ckmingcheng1"); });
    head.setComputedField("czywy", [](const ReportDataset& d, int r) { return d.value(r, "ywymingcheng"); });
    report.setDataset("frxDBDatasetz", head);
    QSqlQuery l = dm->OpenSQL(linesSql(), {serial});
    report.setDataset("frxDBDatasetc", ReportDataset::fromQuery(l));
    return report;
}
