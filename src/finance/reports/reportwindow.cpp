/*
 * Builds the pieces the report windows share: a Report over a grid's rows with company, staff and
 * dates set, a button that opens a menu, and a grid's filter row where the grid type offers one.
 * PrintingWindow's print and design both rebuild the printout through the subclass's printout()
 * and keep it in LastPrintout before previewing or designing it. groupedPrintMenu wires eight
 * actions to those two calls.
 */
#include "finance/reports/reportwindow.h"

#include "core/ui/datagrid.h"
#include "core/ui/workwindow.h"

#include <QMenu>
#include <QPushButton>

namespace ReportWindow {

Report printout(const QString& templateName, const QString& datasetName, const ReportDataset& rows,
                const Dates& dates) {
    Report report(templateName);
    report.setCompanyAndStaff();
    // A single-day printout uses only `from`; `to` is ignored.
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
    // The requires-expression is checked at compile time, so a grid type without showFilterRow
    // still compiles and the call does nothing.
    if constexpr (requires { grid->showFilterRow(); }) grid->showFilterRow();
}
} // namespace

void showFilterRow(DataGrid* grid) {
    showFilterRowIfAny(grid);
}

} // namespace ReportWindow

void PrintingWindow::PrintTemplate(const QString& templateName) {
    // The printout is rebuilt on every call, so it shows the rows as they are now, and it stays in
    // LastPrintout after the call returns.
    LastPrintout = printout(templateName);
    LastPrintout.preview(this);
}

void PrintingWindow::DesignTemplate(const QString& templateName) {
    LastPrintout = printout(templateName);
    LastPrintout.design(this);
}

QMenu* PrintingWindow::groupedPrintMenu(const QString& stem, const QString& counterpartItem) {
    auto* menu = new QMenu(this);
    menu->setObjectName("PrintMenu");
    const char* const groups[] = {"仓库", "客户", "日期", "业务员"};
    const QStringList items{"按仓库", counterpartItem, "按日期", "按业务员"};
    for (const bool design : {false, true})
        for (int i = 0; i < 4; ++i) {
            // The file names a fixed group even where the item label is the counterpart item; e.g.
            // stem "复件统计天月销售" with i = 1 gives "report/复件统计天月销售(客户)".
            const QString file = QString("report/%1(%2)").arg(stem, groups[i]);
            // Actions are numbered from 1 (Print1 to Print4, Design1 to Design4), so i + 1.
            QAction* a = NamedAction(menu, qPrintable(QString(design ? "Design%1" : "Print%1").arg(i + 1)),
                                     items[i] + (design ? "（设计）" : "（打印）"));
            // The file and the design flag are captured by value, so each action keeps its own
            // template and mode.
            connect(a, &QAction::triggered, this, [this, file, design] {
                if (design)
                    DesignTemplate(file);
                else
                    PrintTemplate(file);
            });
        }
    return menu;
}
