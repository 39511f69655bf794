#pragma once
// The gift goods "赠品信息" with their gift stock and points price; the gift
// picker of the points bill.

#include "core/ui/b_jiben.h"

class Tjifen_sp_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tjifen_sp_frm(QWidget* parent = nullptr);

    QToolButton* RzToolButton4; // 转换明细
    QToolButton* RzToolButton5; // 去除零库存赠品

  public slots:
    void RzToolButton4Click();
    void RzToolButton5Click();
    void DBGridEh1DblClick() override; // hands the gift to the points bill
};
extern Tjifen_sp_frm* jifen_sp_frm;
