#pragma once
// The bundle window "捆绑商品": right after the goods editor saved a new bundle
// goods it takes the bundle's parts (chosen in a warehouse through the goods
// picker and "选择窗口"); 确定 writes them and the bundle's average cost.
// With ShowParts it shows the stored parts of an existing bundle. A
// double-click on the status pane proposes a retail price from the parts.

#include "core/ui/workwindow.h"
#include "masterdata/spcz_caozuo.h"
#include "stock/bundle.h"

#include <QSqlRecord>

class DataGrid;
class LineModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class Tkbsp_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tkbsp_frm(QWidget* parent = nullptr);

    QWidget* RzPanel1;         // bundle name and warehouse
    QLineEdit* spbh;           // the bundle goods' name
    QLineEdit* ck;             // detail warehouse (name, code in its hint)
    QToolButton* SpeedButton1; // warehouse
    QLineEdit* spshuliang;     // bundle quantity handed over (hidden)
    DataGrid* DBGridEh1;       // 商品明细
    LineModel* ADOQuery1;      // the parts
    QLabel* RzStatusPane1;     // the bundle's retail price, its code in the hint
    QMenu* PopupMenu1;
    QAction* N1;            // 添加商品
    QAction* N2;            // 删除商品
    QAction* N3;            // 保存布局
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消
    QString GoodsCode;      // the bundle goods
    bool ShowParts = false; // 查看捆绑: the stored parts
    // Shows the stored parts of the bundle goods of that code (查看捆绑).
    void showParts(const QString& goods) {
        GoodsCode = goods;
        ShowParts = true;
    }
    int AddingParts = 0; // 1 while the goods picker adds parts
    Currency PartsTotal; // the retail price proposal

    // A new bundle goods from the goods editor: its code and name, the warehouse
    // and quantity of its opening stock.
    void TakeNewBundle(const Tspcz_caozuo_frm::NewBundle& bundle);
    // Appends a part of the goods, from the line dialog.
    void AppendPart(const QSqlRecord& goods, double quantity, Currency price, double discount);
    QList<Bundle::Part> Parts() const;
    // The part columns of the bundle windows; the bundle code shows where asked.
    static void SetPartColumns(DataGrid* grid, bool bundleCodeShown);

  public slots:
    void FormShow() override;
    void FormActivate() override;
    virtual void SpeedButton1Click();
    virtual void N1Click();
    virtual void N2Click();
    virtual void N3Click();
    virtual void RzStatusPane1DblClick();
    virtual void RzBitBtn1Click();
    virtual void RzBitBtn2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

extern Tkbsp_frm* kbsp_frm;
