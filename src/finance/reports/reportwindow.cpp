#include "finance/reports/reportwindow.h"

#include "core/ui/datagrid.h"

#include <QMenu>
#include <QPushButton>

namespace ReportWindow {

ReportDataset gridRows(DataGrid* grid, const QStringList& fields) {
    grid->fetchAll();
    ReportDataset rows(fields);
    const int n = grid->rowCountShown();
    for (int r = 0; r < n; ++r) {
        QVector<QVariant> row;
        row.reserve(fields.size());
        for (const QString& f : fields)
            row << grid->value(r, f);
        rows.appendRow(row);
    }
    return rows;
}

Report printout(const QString& templateName, const QString& datasetName, const ReportDataset& rows,
                const Dates& dates) {
    Report report(templateName);
    report.setCompanyAndStaff();
    if (dates.singleDay)
        report.setSingleDay(dates.from);
    else
        report.setDateRange(dates.from, dates.to);
    report.setDataset(datasetName, rows);
    return report;
}

QPushButton* menuButton(QWidget* parent, const char* name, const QString& text, QMenu* menu) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMenu(menu);
    return b;
}

namespace {
// The filter row of the data grid, where the grid offers one.
template <class Grid> void showFilterRowIfAny(Grid* grid) {
    if constexpr (requires { grid->showFilterRow(); }) grid->showFilterRow();
}
} // namespace

void showFilterRow(DataGrid* grid) {
    showFilterRowIfAny(grid);
}

} // namespace ReportWindow
