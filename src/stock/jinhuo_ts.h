#pragma once
// The check prompt before a purchase is saved "进货提示": page 0 shows the
// total and lets the user correct discount, amount due, amount paid and
// "差额为优惠" before 确定 lets the save go on; page 1 sets when the prompt
// is shown ([jinhuo_ts_pas] ts: 0 always, 1 when due and paid differ, 2 never).
// The return-to-supplier prompt is the same dialog with its own section and
// captions.

#include "core/ui/workwindow.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RadioGroup;

// The figures of a supplier document follow the typing as well as the leaving
// of a field: `discountChanged` after the discount `zk`, `amountsChanged`
// after the amounts due and paid and the tick "差额为优惠".
void FollowSupplierAmounts(QWidget* window, QLineEdit* zk, QLineEdit* due, QLineEdit* paid, QCheckBox* tick,
                           const std::function<void()>& discountChanged,
                           const std::function<void()>& amountsChanged);

class Tjinhuo_ts_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tjinhuo_ts_frm(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    QLineEdit* zjine;          // 总金额： (read-only)
    QLineEdit* zk;             // 折扣：
    QLineEdit* yfjine;         // 应付金额：
    QLineEdit* sfjine;         // 实付金额：
    QLabel* RzLabel14;         // 此单欠款：
    QCheckBox* RzCheckBox1;    // 差额为优惠
    QPushButton* RzBitBtn1;    // 确定
    QPushButton* RzBitBtn2;    // 取消
    RadioGroup* RzRadioGroup1; // 提示选择
    QPushButton* RzBitBtn3;    // 确定 (options)
    QPushButton* RzBitBtn4;    // 取消 (options)

    void ShowOptionsPage();
    // When the prompt shows before a save in this document's section (ts, default 1).
    static bool ShowBeforeSave(const QString& section, const QString& due, const QString& paid);

  public slots:
    virtual void zkExit();
    virtual void sfjineExit(); // also yfjine and the tick: the label
    virtual void RzBitBtn1Click();
    virtual void RzBitBtn2Click();
    virtual void RzBitBtn3Click();

  protected:
    // The return twin: its own section and captions.
    Tjinhuo_ts_frm(QWidget* parent, const QString& formName, const QString& section,
                   const QString& dueCaption, const QString& paidCaption);

  private:
    QString m_section;
    QString m_dueCaption, m_paidCaption; // named in a refusal
};

extern Tjinhuo_ts_frm* jinhuo_ts_frm;
