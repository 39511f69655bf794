#pragma once
// 会员转账查询: the balance transfers between stored-value cards by date range,
// a card number finding the transfers it gave or received.

#include "core/ui/b_ck.h"

class QLineEdit;

class Tchange_cardmoney_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    explicit Tchange_cardmoney_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit1; // 会员卡号：

  public slots:
    void RzButton1Click() override; // 查询
    void RzBitBtn1Click() override; // 全部

  private:
    void runQuery(const QString& dateRange, const QVariantList& dates);
};

extern Tchange_cardmoney_frm* change_cardmoney_frm;
