#pragma once
// The purchase line edit "进货修改": changes the price, the quantity or the
// discount of the purchase's current line (the menu shows one of the three).
// The return's line edit is its heir, serving the return window.

#include "core/ui/b_xg.h"

class Tjinhuo_xs_frm;

class Tjinhuoxg_frm : public Tb_xg_frm {
    Q_OBJECT
  public:
    explicit Tjinhuoxg_frm(QWidget* parent = nullptr);

  public slots:
    void RzBitBtn1Click() override;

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
