#pragma once
// 会员充值查询: the stored-value recharges and refunds (page 折扣卡) and the
// count-card recharges and refunds (page 计次卡) by date range and card number.

#include "core/ui/workwindow.h"

class DataGrid;
class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

class Tchongzhi_ck_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tchongzhi_ck_frm(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    // Page 折扣卡 (hycz).
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QLineEdit* edtdiscount;
    QPushButton* RzBitBtn1; // 查询
    QPushButton* RzBitBtn2; // 全部
    DataGrid* DBGridEh1;
    // Page 计次卡 (jchycz).
    QDateEdit* DateTimePicker3;
    QDateEdit* DateTimePicker4;
    QLineEdit* edtnumcount;
    QPushButton* RzBitBtn3; // 查询
    QPushButton* RzBitBtn4; // 全部
    DataGrid* DBGridEh2;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RzBitBtn1Click(); // 查询 of either page: the active page
    void RzBitBtn2Click(); // 全部 of page 折扣卡
    void RzBitBtn4Click(); // 全部 of page 计次卡
    void N1Click();

  private:
    DataGrid* activeGrid() const;
    QString layoutSection(const DataGrid* grid) const;
    void queryDiscount(bool dated);
    void queryCount(bool dated);
};

extern Tchongzhi_ck_frm* chongzhi_ck_frm;
