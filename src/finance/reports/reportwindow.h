#pragma once
// What the statistics and report windows share: the rows a grid shows as a
// report dataset, the print and design of a template over them, menu buttons,
// and the grid's filter row.

#include "core/report/report.h"

#include <QDate>
#include <QStringList>

class DataGrid;
class QMenu;
class QPushButton;
class QWidget;

namespace ReportWindow {
// Every row the grid shows (all of them fetched, a filter in force applied),
// with the listed fields.
ReportDataset gridRows(DataGrid* grid, const QStringList& fields);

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
