#pragma once
// The windows of other income and other expense, one implementation for both
// sides: the entry of one item and the list of a period's items. The side
// table of OtherMoney names what differs; the form units only pick a side.

#include "core/report/report.h"
#include "core/ui/workwindow.h"
#include "finance/othermoney.h"

class DataGrid;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TOtherMoneyEntry : public WorkWindow {
    Q_OBJECT
  public:
    TOtherMoneyEntry(const OtherMoney::Side& side, QWidget* parent);

    const OtherMoney::Side& side;
    QLineEdit* rzedtCompany;    // 公司名称：
    QComboBox* Item;            // `srxm` / `zcxm`: the item, offered from those used before
    QLineEdit* RzEdit2;         // 金额小写：
    QLineEdit* RzEdit3;         // 金额大写：
    QPlainTextEdit* RzMemo1;    // 摘　　要：
    QDateEdit* DateTimePicker1; // 时　　间：
    QLineEdit* ywybh;           // 经办人： staff name, its code in the hint
    QPushButton* SpeedButton1;  // opens the staff picker
    QPushButton* RzBitBtn1;     // 确定
    QPushButton* RzBitBtn2;     // 取消
    Report LastPrintout;        // the voucher last shown

  public slots:
    void RzEdit2Exit();
    void ywybhClick();
    void RzBitBtn1Click(); // 确定
};

class TOtherMoneyList : public WorkWindow {
    Q_OBJECT
  public:
    TOtherMoneyList(const OtherMoney::Side& side, QWidget* parent);

    const OtherMoney::Side& side;
    QDateEdit* DateTimePicker1; // 从：
    QDateEdit* DateTimePicker2; // 到：
    QPushButton* RzButton1;     // 查询
    QPushButton* RzButton2;     // 打印列表
    QPushButton* RzButton3;     // 打印设计
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1;         // 查看
    QAction* N2;         // 保存布局
    QAction* N3;         // 删除
    Report LastPrintout; // the voucher or list last shown

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RzButton1Click(); // 查询
    void RzButton2Click(); // 打印列表
    void RzButton3Click(); // 打印设计
    void N1Click();        // 查看
    void N2Click();        // 保存布局
    void N3Click();        // 删除

  private:
    Report listPrintout();
};
