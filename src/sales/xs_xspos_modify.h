#pragma once
// The one-value dialog "pos销售修改" of the point of sale's keys: a caption,
// one edit (focused, its text selected), 确定 and 取消; Enter confirms, Esc
// cancels. The caller sets label and caption and reads the edit after OK; the
// edit takes a number by the rule the caller gives, and 确定 refuses any other.

#include "core/ui/workwindow.h"

#include <functional>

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

    // Asks for one number: `caption` on the window, `label` ("请输入价格：")
    // before the edit, `value` preset and read back (an empty edit gives 1);
    // false when cancelled. A value `bound` refuses (one the line or the bill
    // cannot hold) is refused at 确定 with its message, the dialog kept open.
    static bool Ask(QWidget* parent, const QString& caption, const QString& label, NumberRule rule,
                    double* value, const std::function<QString(double)>& bound = {});

  public slots:
    void FormShow() override;
    void RzBitBtn1Click();

  private:
    NumberRule m_rule = MeasureRule;
    QString m_field; // the label's name of the value, named in the refusal
    std::function<QString(double)> m_bound;
};

extern Txs_xspos_modify_frm* xs_xspos_modify_frm;
