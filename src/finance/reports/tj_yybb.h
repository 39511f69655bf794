#pragma once
// The business report "营业报表": per goods item, for a date range and one
// warehouse or all, the quantities and amounts purchased, returned to
// suppliers, sold and returned by customers.

#include "core/data/groupedsums.h"
#include "core/report/report.h"
#include "core/ui/workwindow.h"

#include <QVariantList>

class DataGrid;
class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;

namespace BusinessReport {
// The value of "全部" in the warehouse combo.
inline const QString AllWarehouses = QStringLiteral("quanbu");
// The report as a grouping of the lines of four sources by goods code (one
// warehouse's when `warehouse` is given): cpbh, czspmc (goods name), czspxh
// and czspyanse (its model and colour), 进货, 进货金额 (purchases), 公司退货,
// 退货金额 (returns to suppliers), 销售, 销售金额 (sales), 客户退货,
// 客户退货金额 (customer returns, made positive) and 库存 (always 0), by code.
GroupedQuery grouping(const QDate& from, const QDate& to, const QString& warehouse = {});
} // namespace BusinessReport

class Ttj_yybb_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Ttj_yybb_frm(QWidget* parent = nullptr);

    QComboBox* RzComboBox1;     // 仓库：
    QDateEdit* DateTimePicker1; // 从：
    QDateEdit* DateTimePicker2; // 到：
    QPushButton* RzBitBtn1;     // 查询
    QPushButton* RzBitBtn2;     // 打印
    QPushButton* RzBitBtn3;     // 打印设计
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局
    QAction* N2; // 隐藏选中列
    Report LastPrintout;

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RzBitBtn1Click(); // 查询
    void RzBitBtn2Click(); // 打印
    void RzBitBtn3Click(); // 打印设计
    void N1Click();        // 保存布局
    void N2Click();        // 隐藏选中列

  private:
    Report printout();
};

extern Ttj_yybb_frm* tj_yybb_frm;
