#pragma once
// "库存转换": moves quantities between ordinary stock (left, "商品库") and
// the gift stock (right, "赠品库") in both directions.

#include "core/ui/workwindow.h"

#include <QSqlQuery>

class DataGrid;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TqzvDBTreeView;

class Tck_dhkc_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tck_dhkc_frm(QWidget* parent = nullptr);

    TqzvDBTreeView* tv;     // categories
    QComboBox* RzComboBox1; // warehouse; 全部库存 means none chosen
    QPushButton* qb;        // 全部
    QLineEdit* RzEdit3;     // stock search text
    QPushButton* RzBitBtn1; // 检索 (stock)
    DataGrid* DBGridEh1;    // stock
    QLineEdit* RzEdit1;     // gift search text
    QPushButton* RzBitBtn2; // 检索 (gifts)
    DataGrid* DBGridEh2;    // gifts
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局 (stock)
    QAction* N3; // 转换到赠品库
    QMenu* PopupMenu2;
    QAction* N4; // 保存布局 (gifts)
    QAction* N5; // 转换到商品库
    QSqlQuery adoq_tv;
    QStringList WarehouseCodes; // in the order of RzComboBox1

    void RefreshStock();

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void tvClick();
    void qbClick();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void N1Click();
    void N4Click();
    void N3Click(); // goods to gift
    void N5Click(); // gift to goods

  private:
    // Shows a conversion's outcome and lists both sides again, the converted rows current.
    void afterConversion(const QString& refusal, const QString& goods, const QString& warehouse);
    QString m_giftSection;
};
extern Tck_dhkc_frm* ck_dhkc_frm;
