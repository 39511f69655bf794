#pragma once
// The supplier settlement "供货商往来打款": the suppliers with their balances,
// money paid either way outside any document (确认打款) on the default fund
// account, and 抵冲 of a supplier's balances.

#include "core/ui/workwindow.h"

class DataGrid;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class Tghswldk_frm : public WorkWindow {
    Q_OBJECT
    // The supplier to show first, set by the supplier list before showing.
  public:
    explicit Tghswldk_frm(QWidget* parent = nullptr);

    QString PartyCode;
    // The supplier shown first: the opener's.
    void setParty(const QString& code) { PartyCode = code; }
    QLineEdit* RzEdit1;     // 查找：
    QPushButton* RzButton1; // 查找
    QPushButton* RzButton2; // 全部
    DataGrid* DBGridEh1;    // the suppliers
    QLabel* khmc;           // 当前客户：
    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;            // 查看应收应付
    QLineEdit* yucunje;            // 应付：
    QLineEdit* qiankuanje;         // 欠款：
    QWidget* TabSheet2;            // 打款
    QLineEdit* dkqiankuanje;       // 欠款金额：
    QLineEdit* hkje;               // 本次还款：
    QGroupBox* RzRadioGroup1;      // 往来类型：
    QRadioButton* RzRadioGroup1_0; // 减欠款
    QRadioButton* RzRadioGroup1_1; // 减应付
    QLineEdit* ywy;                // 经办人： staff name, its code in the hint
    QPushButton* SpeedButton1;     // opens the staff picker
    QLineEdit* bz;                 // 备注：
    QDateEdit* DateTimePicker1;    // 还款日期：
    QLineEdit* gscc;               // hidden: the fund account, its code in the hint
    QPushButton* RzBitBtn2;        // 确认打款
    QPushButton* RzBitBtn3;        // 抵冲
    QPushButton* RzBitBtn1;        // 关闭

    // The current supplier's code; empty when the list has none.
    QString CurrentCode() const;
    // Moves to the supplier of exactly that code; false when it is not listed.
    bool SelectSupplier(const QString& code);

  public slots:
    void FormShow() override;
    void RzButton1Click(); // 查找
    void RzButton2Click(); // 全部
    void ywyClick();
    void RzBitBtn2Click(); // 确认打款
    void RzBitBtn3Click(); // 抵冲
    void DBGridEh1DblClick();

  private:
    void showCurrent();
    void reload();
    void PrintSettlement(qint64 ledgerId);
};

extern Tghswldk_frm* ghswldk_frm;
