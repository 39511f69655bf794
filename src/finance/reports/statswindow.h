#pragma once
// The statistics windows: the lines of a date range summed by one grouping
// ("统计方式："), in a grid with footer sums, beside a bar chart of the ten
// largest groups by the measure of "图表选择". The sales statistics print each
// grouping on its own template; the purchase statistics do not print.

#include "core/report/report.h"
#include "core/ui/workwindow.h"
#include "finance/reports/reportlines.h"
#include "finance/reports/reportwindow.h"

#include <QList>

class DataGrid;
class QAction;
class QBarSeries;
class QChartView;
class QCheckBox;
class QDateEdit;
class QMenu;
class QPushButton;
class RadioGroup;

struct StatsSpec {
    const char* form;
    QString caption;
    QString heading;
    bool sales; // sales lines (with 毛利 and prints), else purchase lines
};

class StatsWindow : public WorkWindow {
    Q_OBJECT
  public:
    StatsWindow(const StatsSpec& spec, QWidget* parent);

    RadioGroup* RzRadioGroup1; // 统计方式：
    RadioGroup* RzRadioGroup2; // 图表选择
    QCheckBox* CheckBox1;      // 减退货
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QPushButton* RzBitBtn2;              // 查找
    QPushButton* RzBitBtn1 = nullptr;    // 打印 (sales only)
    QPushButton* DesignButton = nullptr; // 打印设计 (sales only)
    QMenu* DesignMenu = nullptr;
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* ShowFilter; // 显示过滤
    QChartView* DBChart1;
    QBarSeries* Series1;

    const QList<ReportLines::Grouping>& groupings() const;
    int ShownGrouping() const { return m_shown; } // the grouping of the last 查找
    Report LastPrintout;

  public slots:
    void FormShow() override;
    void RzBitBtn2Click();     // 查找
    void RzRadioGroup2Click(); // the chart alone
    void RzBitBtn1Click();     // 打印
    void DesignClick(int grouping);
    void ShowFilterClick();

  private:
    ReportLines::Measure measure() const;
    GroupedQuery grouping(int n, bool lessReturns, const QDate& from, const QDate& to) const;
    void clearChart();
    void drawChart();
    Report printoutOf(int grouping);
    QStringList gridFields(int grouping) const;

    StatsSpec m_spec;
    int m_shown = 0;
    ReportWindow::Dates m_dates;
    bool m_shownLessReturns = true;
};
