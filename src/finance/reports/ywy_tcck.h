#pragma once
// The staff commission report "员工提成": what each staff member earned over a
// range from sales lines (commission per unit), card business and members
// introduced, with the journals behind each figure on pages of their own.

#include "core/ui/workwindow.h"
#include "finance/reports/reportlines.h"

#include <QDate>
#include <QList>
#include <QString>

class DataGrid;
class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace StaffCommission {
// The kind of the `introducemember` rows the member editor writes.
extern const char* const Introduction;

// One staff member's commission over a range.
struct Total {
    QString ywy;   // staff code
    QString ywymc; // staff name
    double introduce = 0;
    double credit = 0;
    double xscount = 0;
    double ncount() const { return xscount + credit + introduce; }
};

// Every staff member (with a `yewuyuan` row) who has commission from any of
// the three sources, in staff-code order. A sales line counts |quantity| ×
// its commission per unit, which a return carries negated.
QList<Total> totals(const QDate& from, const QDate& to);

// The statements of the pages behind the totals, for everybody when `staff`
// is empty. Rows with no commission are left out.
// Introductions, with the staff name `czywy`.
ReportLines::Statement introductions(const QDate& from, const QDate& to, const QString& staff);
// Card business; only rows of `kind` unless it is empty.
ReportLines::Statement cardBusiness(const QDate& from, const QDate& to, const QString& staff,
                                    const QString& kind);
// Sales lines with commission, with `ncount` = |tcds| × quantity and the names
// czywy, czkhmc (member) and czspmc (goods).
ReportLines::Statement salesLines(const QDate& from, const QDate& to, const QString& staff);
} // namespace StaffCommission

class Tywy_tcck_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tywy_tcck_frm(QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1; // 从：
    QDateEdit* DateTimePicker2; // 到：
    QPushButton* RzBitBtn1;     // 查询
    QTreeWidget* RzTreeView1;   // 全部 and one node per staff member
    QTabWidget* RzPageControl1;
    DataGrid* DBGridEh1; // 员工总提成
    DataGrid* DBGridEh2; // 介绍会员提成
    DataGrid* DBGridEh3; // 会员充值员工提成
    DataGrid* DBGridEh4; // 销售提成
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局
    QAction* N2; // 显示计次卡
    QAction* N3; // 显示折扣卡
    QAction* N4; // 显示全部

    DataGrid* grid(int page) const;
    // The staff code of the selected node; empty for the root or no node.
    QString staffCode() const;

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RzBitBtn1Click(); // 查询
    void RzPageControl1Change();
    void RzTreeView1Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();

  private:
    void loadPage();
    void loadTotals(const QDate& from, const QDate& to);
    void setCardKind(const QString& kind);

    QStandardItemModel* m_totalsModel;
    QList<StaffCommission::Total> m_totals; // of the last rebuild
    QDate m_builtFrom, m_builtTo;           // its range; null before the first
    QString m_cardKind;                     // the kind page 2 keeps; empty for all
};

extern Tywy_tcck_frm* ywy_tcck_frm;
