#pragma once
// The stock alarm "库存报警": goods whose total stock is above their upper
// or below their lower limit, with the supplier of their latest purchase.

#include "core/report/report.h"
#include "core/ui/workwindow.h"
#include "stock/stockquery.h"

class DataGrid;
class QMenu;
class QPushButton;

class Twarning_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Twarning_frm(QWidget* parent = nullptr);

    QPushButton* RzBitBtn3; // 全部
    QPushButton* RzBitBtn1; // 仅上限
    QPushButton* RzBitBtn2; // 仅下限
    QPushButton* RzBitBtn5; // 打印
    QPushButton* RzBitBtn4; // 打印设计
    QPushButton* RzBitBtn6; // 导出xls
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

    // Red above the upper limit, blue otherwise.
    QColor TextColor(int viewRow) const;
    static QColor SelectedColor() { return QColor(255, 255, 210); }
    Report AlarmReport();

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RzBitBtn3Click();
    void RzBitBtn1Click();
    void RzBitBtn2Click();

  private:
    void list(StockAlarm::Limits limits);
};
extern Twarning_frm* warning_frm;
