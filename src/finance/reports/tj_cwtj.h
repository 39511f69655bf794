#pragma once
// The finance analysis "财务往来分析": the fund movements of a date range,
// narrowed by the kind of movement, the counterpart (member or supplier, by
// name) or the handling staff member, as the active page's tree chooses.

#include "core/ui/workwindow.h"

#include <QVariantList>

class DataGrid;
class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace FinanceAnalysis {
// Empty: none at all (the window before its first 查询).
enum class Filter { None, Kind, Party, Staff, Empty };
// The movements of `rq` between two bound dates, with the staff name
// `czywymc`, by date and then as they were booked; a filter adds one bound
// value (kind text, counterpart name or staff code).
QString sql(Filter filter);
// Whether a counterpart node's code is a supplier's ("GHS" in any case).
bool isSupplierCode(const QString& code);
} // namespace FinanceAnalysis

class Ttj_cwtj_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Ttj_cwtj_frm(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;         // 帐户
    QTreeWidget* RzTreeView1;   // the kinds of movement
    QWidget* TabSheet2;         // 往来单位
    QTreeWidget* RzTreeView2;   // members, then suppliers
    QWidget* TabSheet3;         // 经办人
    QTreeWidget* RzTreeView3;   // staff
    QDateEdit* DateTimePicker1; // 从：
    QDateEdit* DateTimePicker2; // 到：
    QPushButton* RzBitBtn1;     // 查询
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

    // The code a node carries; empty for the roots.
    static QString NodeCode(const QTreeWidgetItem* node);

  public slots:
    void FormShow() override;
    void RzBitBtn1Click(); // 查询
    void N1Click();        // 保存布局

  private:
    QString layoutSection() const;
    void runQuery(FinanceAnalysis::Filter filter, const QVariant& value);
};

extern Ttj_cwtj_frm* tj_cwtj_frm;
