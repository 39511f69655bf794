#pragma once
// The rows a list shows, handed to a report template: every field of the grid,
// every row the search keeps, in the order shown, all of one moment (or marked
// when other PCs kept changing the data while they were read).

#include "core/report/report.h"

class DataGrid;

namespace GridReport {
// `leaveOut`: fields the printout must not carry (left empty), such as amounts
// the login may not see.
ReportDataset rows(DataGrid* grid, const QStringList& leaveOut = {});
// The rows shown with the named fields of their records, shown as columns or
// not (a template that prints more than the list shows).
ReportDataset fieldRows(DataGrid* grid, const QStringList& fields, const QStringList& leaveOut = {});
// The rows shown with every field of their records.
ReportDataset allRows(DataGrid* grid);
// "公司名称" and the rows of the grid as "frxDBDataset1" of the template.
Report listReport(const QString& templateName, DataGrid* grid, const QStringList& leaveOut = {});
} // namespace GridReport
