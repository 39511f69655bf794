#pragma once
// The purchase line edit "进货修改": changes the price, the quantity or the
// discount of the purchase's current line (the menu shows one of the three).
// The return's line edit is its heir, serving the return window.

#include "core/ui/workwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Tjinhuo_xs_frm;

class Tjinhuoxg_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tjinhuoxg_frm(QWidget* parent = nullptr);

    QLabel* RzLabel1;
    QLineEdit* danjia; // 进价：
    QLabel* RzLabel2;
    QLineEdit* shuliang; // 数量：
    QLabel* RzLabel3;
    QLineEdit* zhekou;      // 折扣：
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    enum class Field { Price, Quantity, Discount };
    // Hides the edits of the other two fields.
    void ShowOnly(Field field);

  public slots:
    virtual void RzBitBtn1Click();
    virtual void RzBitBtn2Click();

  protected:
    // A twin: the document it serves; without amount keys the edits take any
    // key and Enter is left to the dialog.
    Tjinhuoxg_frm(QWidget* parent, Tjinhuo_xs_frm* document, const QString& formName, const QString& caption,
                  bool amountKeys);

  private:
    Tjinhuo_xs_frm* m_document;
    int m_row = -1;
};

extern Tjinhuoxg_frm* jinhuoxg_frm;
