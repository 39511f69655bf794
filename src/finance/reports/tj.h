#pragma once
// The member consumption report "会员消费报表": the sales and return lines of
// one day or of a range with the gross profit of each line, narrowed to sales
// or returns by the menu "销售和退货".

#include "finance/reports/dayrange.h"

class QPushButton;

namespace MemberConsumption {
// The lines the menu "销售和退货" keeps: every kind (gift redemptions too),
// only sales, or only returns.
enum class Kind { All, Sales, Returns };

// The lines of `yewuc` dated from..to, by date and then as entered, with the
// names of goods (spmingcheng, spguige, spxinghao, spyanse, spdanwei),
// warehouse (ckmingcheng) and member (khmingcheng), and `mltj`, the gross
// profit (empty for a line without a cost).
ReportLines::Statement lines(const QDate& from, const QDate& to, Kind kind);
} // namespace MemberConsumption

class Ttj_frm : public DayRangeReport {
    Q_OBJECT
  public:
    explicit Ttj_frm(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1; // the page "实际销售", its tab hidden
    QMenu* PopupMenu2;          // 销售和退货
    QAction* MenuItem1;         // 销售和退货
    QAction* MenuItem2;         // 销售
    QAction* MenuItem3;         // 退货
    QPushButton* DayKindMenu;   // the menu's buttons on the day and range pages
    QPushButton* RangeKindMenu;

    MemberConsumption::Kind kind() const { return m_kind; }

  public slots:
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();

  protected:
    ReportLines::Statement statement(const QDate& from, const QDate& to) const override;
    void setUpGrid() override;
    QStringList datasetFields() const override;

  private:
    // The kind stays in force across queries until another is chosen.
    void setKind(MemberConsumption::Kind kind, const QAction* item);

    MemberConsumption::Kind m_kind = MemberConsumption::Kind::All;
    mutable QDate m_from, m_to; // of the last query
};

extern Ttj_frm* tj_frm;
