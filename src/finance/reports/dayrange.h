#pragma once
// The day/range report windows (the member consumption report and the
// purchase report): a page "日报表" with one day and a page "月报表" with a
// range, each with 查找, 打印 and the menu "统计打印" (a print and a design on
// each grouped template); the grid of the lines with its footer. The last
// query decides whether the printout names one day or a range, so a print
// always describes the rows on screen. Heirs give the control names, the
// statement and the grid's columns.

#include "core/report/report.h"
#include "core/ui/workwindow.h"
#include "finance/reports/reportlines.h"

#include <QStringList>

class DataGrid;
class QAction;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

struct DayRangeSpec {
    const char* form;
    QString caption;
    QString heading;
    const char* pageControl;
    const char* dayFind; // 查找 and 打印 of each page
    const char* dayPrint;
    const char* rangeFind;
    const char* rangePrint;
    QString pageKey;         // [tj_frm] key of the opening page
    QString templateName;    // "统计天月进货": the template of 打印, and the stem of the grouped ones
    QString counterpartItem; // "按客户" / "按供货商"
    // "设置成默认" on each page, which writes the page key; none when null.
    const char* dayDefault = nullptr;
    const char* rangeDefault = nullptr;
};

class DayRangeReport : public WorkWindow {
    Q_OBJECT
  public:
    DayRangeReport(const DayRangeSpec& spec, QWidget* parent);

    QTabWidget* PageControl;
    QDateEdit* DateTimePicker1; // the day
    QDateEdit* DateTimePicker2; // 从：
    QDateEdit* DateTimePicker3; // 到：
    QPushButton* DayFind;
    QPushButton* DayPrint;
    QPushButton* RangeFind;
    QPushButton* RangePrint;
    QMenu* PrintMenu; // 统计打印, on both pages
    QLabel* DayDefault = nullptr;
    QLabel* RangeDefault = nullptr;
    QHBoxLayout* DayRow; // heirs add their controls to the pages' rows
    QHBoxLayout* RangeRow;
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

    bool SingleDay() const { return m_singleDay; }
    Report LastPrintout;

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RunQuery(); // the query of the active page
    void PrintClick();
    void PrintTemplate(const QString& templateName);
    void DesignTemplate(const QString& templateName);
    void DefaultClick(int page);
    void N1Click();

  protected:
    // Call at the end of the heir's constructor: opens on the page of the
    // settings and runs its query.
    void start();
    virtual ReportLines::Statement statement(const QDate& from, const QDate& to) const = 0;
    virtual void setUpGrid() = 0;
    virtual QStringList datasetFields() const = 0;

  private:
    Report printout(const QString& templateName);

    DayRangeSpec m_spec;
    bool m_singleDay = true;
    QDate m_from, m_to;
};
