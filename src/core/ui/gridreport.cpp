/*
 * Copies a DataGrid's shown rows into a ReportDataset for a report template. rows and allRows only
 * choose the field list, and fieldRows does the copying.
 */
#include "core/ui/gridreport.h"

#include "core/ui/datagrid.h"

ReportDataset GridReport::rows(DataGrid* grid, const QStringList& leaveOut) {
    return fieldRows(grid, grid->fields(), leaveOut);
}

ReportDataset GridReport::fieldRows(DataGrid* grid, const QStringList& fields, const QStringList& leaveOut) {
    // fetchAll comes first so that rowCountShown counts every row and not only those fetched so
    // far.
    grid->fetchAll();
    ReportDataset out(fields);
    out.setChangedWhileRead(grid->rowsChangedWhileRead());
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        QVector<QVariant> row;
        row.reserve(fields.size());
        for (const QString& f : fields)
            row << (leaveOut.contains(f, Qt::CaseInsensitive) ? QVariant() : grid->value(r, f));
        out.appendRow(row);
    }
    return out;
}

ReportDataset GridReport::allRows(DataGrid* grid) {
    QStringList fields;
    // Without a source model the field list is empty and the dataset has no columns.
    if (const QAbstractItemModel* m = grid->sourceModel())
        for (int c = 0; c < m->columnCount(); ++c)
            fields << grid->fieldAt(c);
    return fieldRows(grid, fields);
}

Report GridReport::listReport(const QString& templateName, DataGrid* grid, const QStringList& leaveOut) {
    Report report(templateName);
    report.setCompanyAndStaff();
    report.setDataset("frxDBDataset1", rows(grid, leaveOut));
    return report;
}
