#pragma once
// The list of returns to suppliers "公司退货列表": the purchase list over the
// returns; 查看 opens the return view, 删除 deletes a return with the full
// reversal of its save, 打印 prints the list.

#include "stock/jinhuo_ck.h"

class Tgsth_ck_frm : public Tjinhuo_ck_frm {
    Q_OBJECT
  public:
    explicit Tgsth_ck_frm(QWidget* parent = nullptr);

  protected:
    bool RemoveDocument(const QString& serial) override;
};

extern Tgsth_ck_frm* gsth_ck_frm;
