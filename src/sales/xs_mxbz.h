#pragma once
// The line note "添加销售备注": the note (描述) of the sale's current line.

#include "core/ui/workwindow.h"

class QPlainTextEdit;
class QPushButton;
class Txs_xs_frm;

class Txs_mxbz_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Txs_mxbz_frm(QWidget* parent = nullptr);

    QPlainTextEdit* RzMemo1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // The sale whose current line's note is shown and changed.
    void setBill(Txs_xs_frm* bill);

  public slots:
    virtual void RzBitBtn1Click();

  private:
    Txs_xs_frm* m_bill = nullptr;
    int m_row = -1;
};

extern Txs_mxbz_frm* xs_mxbz_frm;
