#pragma once
// The stock list "商品库存": one row per goods and warehouse with its stock
// value, filtered by category (or goods attribute) and warehouse, with the
// quick search, print, export, the clean-up of empty rows and the entry to
// stocktaking and its history.

#include "core/report/report.h"
#include "core/ui/workwindow.h"

#include <QSqlQuery>

class DataGrid;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class TqzvDBTreeView;

class Tkc_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tkc_frm(QWidget* parent = nullptr);

    QStackedWidget* TreePages;
    TqzvDBTreeView* tv;       // category tree ([othertreeview] tree2 on)
    QTreeWidget* RzTreeView1; // attribute tree (tree2 off)
    QComboBox* RzComboBox1;   // warehouse
    QPushButton* ck;          // 查看
    QPushButton* qb;          // 全部
    QLineEdit* RzEdit3;       // search text
    QPushButton* RzBitBtn6;   // 检索
    QPushButton* RzBitBtn5;   // 取消
    QPushButton* RzButton1;   // 去除零库存商品
    QPushButton* RzBitBtn3;   // 盘点明细
    QPushButton* RzBitBtn4;   // 打印
    QPushButton* RzBitBtn7;   // 打印设计
    QPushButton* RzBitBtn8;   // 导出xls
    QPushButton* RzBitBtn1;   // 退出
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 库存盘点
    QAction* N2; // 保存布局
    QAction* N4; // 取消过滤
    QAction* N6; // 盘点明细
    QSqlQuery adoq_tv;
    QStringList WarehouseCodes; // in the order of RzComboBox1

    // Lists the stock with the chosen category, warehouse and goods attribute.
    void RefreshStock();
    // The template of 打印 and 打印设计 over the rows shown.
    Report StockReport();
    // After a count: the list again, on that row.
    void showRow(const QString& warehouse, const QString& goods);

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void ckClick();
    void qbClick();
    void tvClick();
    void RzTreeView1Click();
    void RzBitBtn6Click();
    void RzBitBtn5Click();
    void RzButton1Click();
    void RzBitBtn4Click();
    void RzBitBtn7Click();
    void RzBitBtn8Click();
    void N1Click();
    void N2Click();
    void N6Click();

  private:
    QString m_attributeColumn, m_attributeValue;
    bool m_mayShowValue = true;
};
extern Tkc_frm* kc_frm;
