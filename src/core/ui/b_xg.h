#pragma once
// The line-change dialog of the documents: price, quantity and discount of the
// document's current line, of which the opener shows only the one its menu item
// changes ("修改单价", "修改数量", "修改折扣"). Enter moves to the next control;
// the heirs fill the edits and write the line back at 确定.

#include "core/ui/workwindow.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class Tb_xg_frm : public WorkWindow {
    Q_OBJECT
  public:
    // `priceCaption` labels the price edit ("进价：", "单价："). The edits
    // take numbers by the rule of typed numbers; without `amountKeys` Enter is
    // left to the dialog.
    explicit Tb_xg_frm(const QString& priceCaption, QWidget* parent = nullptr, bool amountKeys = true);

    QVBoxLayout* MainLayout; // heirs put a banner above the edits
    QLabel* RzLabel1;
    QLineEdit* danjia;
    QLabel* RzLabel2;
    QLineEdit* shuliang; // 数量：
    QLabel* RzLabel3;
    QLineEdit* zhekou;      // 折扣：
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    enum class Field { Price, Quantity, Discount };
    // Hides the edits of the other two fields.
    void ShowOnly(Field field);

    void FormShow() override; // the cursor in the shown edit, its text selected

  public slots:
    virtual void RzBitBtn1Click() {}
    virtual void RzBitBtn2Click(); // close
};
