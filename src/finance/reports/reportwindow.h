#pragma once
// What the statistics and report windows share: the rows a grid shows as a
// report dataset, the print and design of a template over them, menu buttons,
// and the grid's filter row.

#include "core/report/report.h"
#include "core/ui/workwindow.h"

#include <QDate>
#include <QStringList>

class DataGrid;
class QMenu;
class QPushButton;
class QWidget;

namespace ReportWindow {
// The dates a printout describes: a range, or one day (no end).
struct Dates {
    QDate from, to;
    bool singleDay = false;
};

// The printout of `templateName` over `rows` as dataset `datasetName`, with
// "公司名称", "业务员名称" (taken now) and the dates.
Report printout(const QString& templateName, const QString& datasetName, const ReportDataset& rows,
                const Dates& dates);

// A button that opens its menu ("统计打印", "打印设计").
QPushButton* menuButton(QWidget* parent, const char* name, const QString& text, QMenu* menu);

// "显示过滤": the grid's own filter row under its titles.
void showFilterRow(DataGrid* grid);
} // namespace ReportWindow

// A report window printing the grid's rows on templates: 打印 and the menu
// "统计打印" with a print and a design on each grouped template.
class PrintingWindow : public WorkWindow {
    Q_OBJECT
  public:
    using WorkWindow::WorkWindow;
    Report LastPrintout;

  public slots:
    void PrintTemplate(const QString& templateName); // the preview
    void DesignTemplate(const QString& templateName);

  protected:
    virtual Report printout(const QString& templateName) = 0;
    // "统计打印": 按仓库, the counterpart item, 按日期 and 按业务员 (actions Print1
    // to Print4), then their "（设计）" items (Design1 to Design4), on the
    // templates `stem` + "(仓库)", "(客户)", "(日期)", "(业务员)".
    QMenu* groupedPrintMenu(const QString& stem, const QString& counterpartItem);
};
