#pragma once
// The stock view "库存查看": stock per goods over all warehouses with the gift
// stock, or the rows of one warehouse, filtered by category and searched.

#include "core/ui/workwindow.h"

#include <QSqlQuery>

class DataGrid;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TqzvDBTreeView;

class Tkc2_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tkc2_frm(QWidget* parent = nullptr);

    TqzvDBTreeView* tv;
    QComboBox* rzcbbck; // warehouse
    QLineEdit* edtsearch;
    QPushButton* ck; // 查看
    QPushButton* qb; // 全部
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局
    QSqlQuery adoq_tv;
    QStringList WarehouseCodes; // in the order of rzcbbck

    void RefreshStockView();

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void ckClick();
    void qbClick();
};
extern Tkc2_frm* kc2_frm;
