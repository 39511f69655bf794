#pragma once
// Held-bill chooser "解挂单据": the bills on hold in "pos.mdb", one row per
// bill with its quantity and amount; the caller resumes the chosen one.

#include "core/ui/workwindow.h"

class DataGrid;
class QPushButton;

class Thold_frm : public WorkWindow {
    Q_OBJECT
  public:
    // The held bills grouped by number, as the point of sale counts them.
    static constexpr const char* GroupSql =
        "select liushuihao, sum(shuliang) as sl, sum(xjjine) as je from yewuc group by liushuihao";

    explicit Thold_frm(QWidget* parent = nullptr);

    DataGrid* DBGridEh1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // Shows the held bills; the chosen bill's number, or false when cancelled.
    static bool Choose(QWidget* parent, QString* serial);

  public slots:
    void FormShow() override;
    void RzBitBtn1Click();
    void RzBitBtn2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

extern Thold_frm* hold_frm;
