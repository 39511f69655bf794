#pragma once
// The line analysis windows (the sales analysis and the purchase detail): the
// lines of a date range of one kind ("选择类型"), narrowed by the page in
// front: goods (category tree, or goods attributes), counterpart or staff
// member. The three grids, one a page, show the rows of the last 查询; a page
// change does not query again.

#include "core/report/report.h"
#include "finance/reports/reportlines.h"
#include "finance/reports/reportwindow.h"

#include <QSqlQuery>
#include <QStringList>

class DataGrid;
class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RadioGroup;
class TqzvDBTreeView;

struct LineAnalysisSpec {
    const char* form;
    QString caption;
    QString heading;
    bool sales;               // sales lines, else purchase lines
    QStringList kinds;        // the items of "选择类型"
    QString counterpartPage;  // "按会员" / "按供货商"
    QString counterpartTable; // khinfo / gy
    const char* printButton;
    QString templateName;    // "复件统计天月销售"; the grouped ones add "(仓库)", ...
    QString counterpartItem; // "按客户" / "按供货商"
};

class LineAnalysisWindow : public PrintingWindow {
    Q_OBJECT
  public:
    LineAnalysisWindow(const LineAnalysisSpec& spec, QWidget* parent);

    RadioGroup* RzRadioGroup1; // 选择类型
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QPushButton* RzBitBtn1; // 查询
    QPushButton* PrintButton;
    QMenu* PrintMenu; // 统计打印
    QTabWidget* RzPageControl1;
    TqzvDBTreeView* tv = nullptr;       // categories ([othertreeview] tree2 true)
    QTreeWidget* RzTreeView1 = nullptr; // goods attributes (tree2 false)
    QTreeWidget* RzTreeView2;           // members or suppliers
    QTreeWidget* RzTreeView3;           // staff
    DataGrid* DBGridEh1;
    DataGrid* DBGridEh2;
    DataGrid* DBGridEh3;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

    bool CategoryMode() const { return tv != nullptr; }
    DataGrid* ActiveGrid() const;
    // The narrowing of the page in front, as the tree's selection says.
    ReportLines::Condition PageCondition() const;

  public slots:
    void FormShow() override;
    void RzBitBtn1Click(); // 查询
    void PageChange();
    void PrintClick();
    void N1Click();

  private:
    void buildTrees();
    void setUpGrid(DataGrid* grid, bool commission);
    void showRows(DataGrid* grid); // the rows of the last 查询
    QStringList datasetFields() const;
    Report printout(const QString& templateName);

    LineAnalysisSpec m_spec;
    QSqlQuery m_categories;
    ReportLines::Statement m_statement;
    QDate m_from, m_to;
    QList<DataGrid*> m_current; // grids showing the last 查询
};
