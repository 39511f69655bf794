#include "core/ui/gridreport.h"

#include "core/ui/datagrid.h"

ReportDataset GridReport::rows(DataGrid* grid, const QStringList& leaveOut) {
    return fieldRows(grid, grid->fields(), leaveOut);
}

ReportDataset GridReport::fieldRows(DataGrid* grid, const QStringList& fields, const QStringList& leaveOut) {
    grid->fetchAll();
    ReportDataset out(fields);
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        QVector<QVariant> row;
        row.reserve(fields.size());
        for (const QString& f : fields)
            row << (leaveOut.contains(f, Qt::CaseInsensitive) ? QVariant() : grid->value(r, f));
        out.appendRow(row);
    }
    return out;
}

Report GridReport::listReport(const QString& templateName, DataGrid* grid, const QStringList& leaveOut) {
    Report report(templateName);
    report.setCompanyAndStaff();
    report.setDataset("frxDBDataset1", rows(grid, leaveOut));
    return report;
}
