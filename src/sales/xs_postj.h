#pragma once
// Cash checkout "结账" of the point of sale: amount payable, amount paid and
// the change, with the cash drawer (F5, and on 确定 when switched on in
// [CashBoxSetting] Avaiable). The dialog writes nothing to the database.

#include "core/ui/workwindow.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

class Txs_postj_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Txs_postj_frm(QWidget* parent = nullptr);

    QLineEdit* edtRealPay;  // 应付：
    QLineEdit* RzEdit1;     // 实付：
    QLineEdit* RzEdit2;     // 找零： (read-only)
    QLineEdit* RzEdit3;     // the payable again, hidden
    QPushButton* RzBitBtn1; // 确定 [Enter]
    QPushButton* RzBitBtn2; // 放弃[Esc]

    // The texts as the dialog shows them after 确定.
    struct Payment {
        QString payable;
        QString paid;
        QString change;
        // The receipt's payment line: "  应收：37  收款：100  找零：63".
        QString paymentLine() const;
    };
    // Opens the dialog on the bill's lines total; false when given up.
    static bool Ask(QWidget* parent, const QString& linesTotal, Payment* out);
    // Opens the cash drawer; a port that fails is told, and the work goes on;
    // a pulse that may have opened it is told so.
    static void OpenDrawer();

  public slots:
    void FormShow() override;
    void RzEdit1Exit();
    void RzBitBtn1Click();
    void RzBitBtn2Click();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QStringList m_told; // amounts refused since the last typing
};

extern Txs_postj_frm* xs_postj_frm;
