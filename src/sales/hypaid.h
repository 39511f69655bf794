#pragma once
// Combined payment "合并支付": a stored-value payment whose balance is short is
// split into a card part and a cash part. The dialog writes nothing; the
// sales save reads the parts back.

#include "core/data/currency.h"
#include "core/rules/memberaccount.h"
#include "core/ui/workwindow.h"

class QLineEdit;
class QPushButton;

class Thypaid_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Thypaid_frm(QWidget* parent = nullptr);

    QLineEdit* card;        // 会员卡支付：
    QLineEdit* edtpay;      // 现金支付：
    QLineEdit* sfjine;      // 应收金额： (read-only)
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    Currency CardBalance; // the member's stored value, set before showing
    // The balance as the card shows it, in whole fen: what the card part may reach.
    Currency ShownBalance() const { return MemberAccount::shown(CardBalance); }

    struct Payment {
        Currency card; // stored-value part
        Currency cash; // cash part
        Currency due;  // amount due and received of the bill
    };
    // Offers the split of `due` with `balance` on the card; false when cancelled.
    static bool Ask(QWidget* parent, Currency due, Currency balance, Payment* out);

  public slots:
    void FormShow() override;
    void edtpayExit();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
};

extern Thypaid_frm* hypaid_frm;
