#pragma once
// The point of sale "pos销售": the sales document at the counter, maximized
// and driven from the keyboard of the barcode edit. Goods are scanned in,
// lines changed with single letters, bills held and resumed (G, H), and the
// bill settled in cash (A, or Enter on an empty barcode) or from the card (B)
// through the sales document's own save; a receipt follows when switched on.

#include "sales/xs_xs.h"

class QKeyEvent;
namespace HeldBills {
struct Bill;
}

class Txs_xspos_frm : public Txs_xs_frm {
    Q_OBJECT
  public:
    explicit Txs_xspos_frm(QWidget* parent = nullptr);

    QWidget* RzSizePanel1; // the key panel
    QWidget* ButtonPanel;  // the sales document's buttons, hidden here
    QString PaymentLine;   // the receipt's payment line, set by the checkout

    enum class Pay { Cash, Card };
    using Txs_xs_frm::Checkout;
    // A / B / Enter on an empty barcode: the checks, the payment, the save.
    void Checkout(Pay mode);
    // The save road with the tag, then the receipt and a fresh bill.
    void PrintReceipt(int tag);
    void ClearBill(); // C, F7
    void Hold();      // G
    void Resume();    // H
    // P, N, E: one value of the current line through the one-value dialog.
    void ChangePrice();
    void ChangeQuantity();
    void ChangeDiscount();

  public slots:
    void FormShow() override;
    void RzEdit1KeyPress() override;
    void SpeedButton1Click() override;
    void PopupMenu1Popup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void BillSaved() override;
    // Esc or closing: the open bill, and the held bills (cleared when the
    // counter opens again), are given up only when the cashier says so.
    QString CloseQuestion() const override;

  private:
    void WalkInCustomer();
    // The fresh bill after a save or a hold, for the walk-in customer.
    void NextBill();
    bool tiaoxingmaKeyDown(QKeyEvent* e);
    bool tiaoxingmaKeyPress(QKeyEvent* e);
    // Asks for a new value of `field` on the current line; false when cancelled.
    bool askValue(const QString& field, const QString& caption, const QString& label, NumberRule rule,
                  double* value);
    // Puts a held bill back on screen: number, customer, mode, warehouse, staff, lines.
    void restore(const HeldBills::Bill& held);
};

extern Txs_xspos_frm* xs_xspos_frm;
