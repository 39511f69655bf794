#pragma once
// The master-data list base: toolbar (添加, 删除, 修改), quick search, the grid
// over the heir's SQL, a hidden-tab page with a tree for grouping, and the
// grid's pop-up (隐藏选中列, 显示全部列, 保存布局, 修改显示列).
//
// An heir sets its statement with DBGridEh1->setQuery(...), its columns,
// captions and footer on DBGridEh1, and overrides the tool-button handlers.

#include "core/workwindow.h"

class DataGrid;
class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

class TB_jiben_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit TB_jiben_frm(QWidget* parent = nullptr);

    QToolBar* RzToolbar1;
    QToolButton* RzToolButton1; // 添加
    QToolButton* RzToolButton2; // 删除
    QToolButton* RzToolButton3; // 修改
    QLineEdit* RzEdit1;         // search text
    QPushButton* RzBitBtn1;     // 查找
    QPushButton* RzBitBtn2;     // 全部
    QSplitter* Splitter1;
    QTabWidget* RzPageControl1;
    QWidget* TabSheet1; // "树1"
    QTreeWidget* RzTreeView1;
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 隐藏选中列
    QAction* N2; // 显示全部列
    QAction* N3; // 保存布局
    QAction* N4; // 修改显示列

  public slots:
    void FormShow() override;     // size and centre
    void FormActivate() override; // restore the grid layout
    virtual void RzToolButton1Click() {}
    virtual void RzToolButton2Click() {}
    virtual void RzToolButton3Click() {}
    virtual void RzBitBtn1Click();  // 查找: quick filter by the search text
    virtual void RzBitBtn2Click();  // 全部: search text cleared, filter off
    virtual void RzEdit1KeyPress(); // Enter in the search box: as 查找
    virtual void N1Click();
    virtual void N2Click();
    virtual void N3Click();
    virtual void N4Click() {}

  private:
    void loadToolbarBackground();
};
