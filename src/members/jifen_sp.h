#pragma once
// The gift goods "赠品信息" with their gift stock and points price; the gift
// picker of the points bill.

#include "core/data/quantity.h"
#include "core/ui/b_jiben.h"

#include <functional>

class Tjifen_sp_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tjifen_sp_frm(QWidget* parent = nullptr);

    // The receiver of a picked gift: its id, name and the points one costs.
    using TakeGift = std::function<void(int id, const QString& name, Quantity points)>;
    // Opens the list for choosing: a double-click or Enter hands the gift to
    // `take` and closes the list; a gift gone or without stock is refused and
    // the list stays open.
    static int choose(QWidget* parent, const TakeGift& take);

    QToolButton* RzToolButton4; // 转换明细
    QToolButton* RzToolButton5; // 去除零库存赠品

  public slots:
    void RzToolButton4Click();
    void RzToolButton5Click();
};
extern Tjifen_sp_frm* jifen_sp_frm;
