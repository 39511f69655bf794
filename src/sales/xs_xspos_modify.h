#pragma once
// The one-value dialog "pos销售修改" of the point of sale's keys: a caption,
// one edit (focused, its text selected), 确定 and 取消; Enter confirms, Esc
// cancels. The caller sets label and caption and reads the edit after OK.

#include "core/ui/workwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Txs_xspos_modify_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Txs_xspos_modify_frm(QWidget* parent = nullptr);

    QLabel* RzLabel1;
    QLineEdit* RzEdit1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // Asks for one value: `caption` on the window, `label` before the edit,
    // `value` preset and read back; false when cancelled.
    static bool Ask(QWidget* parent, const QString& caption, const QString& label, QString& value);

  public slots:
    void FormShow() override;
};

extern Txs_xspos_modify_frm* xs_xspos_modify_frm;
