#pragma once
// The split window "拆分普通商品": a source goods chosen in a warehouse is
// split into its detail goods (or, with a negative quantity, combined back).
// The first split of a goods prepares the detail goods in "商品提交"; it is
// written together with the split.

#include "core/ui/workwindow.h"
#include "masterdata/spcz_caozuo.h"

class DataGrid;
class LineModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class Tcfsp_pt_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tcfsp_pt_frm(QWidget* parent = nullptr);

    QLineEdit* ck;             // 仓库： (name, code in its hint)
    QToolButton* SpeedButton2; // warehouse
    QLineEdit* spbh;           // 商品： (name, code in its hint)
    QToolButton* SpeedButton1; // goods
    QLineEdit* spshuliang;     // 拆分数量：
    QLineEdit* mxsl;           // 明细数量：1X
    DataGrid* DBGridEh1;       // 商品明细
    LineModel* qry1;           // the detail goods, prepared or stored
    QLabel* RzStatusPane1;
    QMenu* PopupMenu1;
    QAction* N1;            // 保存布局
    QAction* N2;            // 删除
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // Takes the detail goods prepared in "商品提交".
    void PrepareDetail(const QString& code, const GoodsStore::Values& values);

  public slots:
    void FormShow() override;
    void FormActivate() override;
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    virtual void ckExit();
    virtual void spbhExit();
    virtual void N1Click();
    virtual void N2Click();
    virtual void RzBitBtn1Click();
    virtual void RzBitBtn2Click();

  private:
    void openPreparation(double detailQuantity);
    void showStock(bool afterGoods);
    bool m_hasRelation = false;
    GoodsStore::Values m_prepared;
};

extern Tcfsp_pt_frm* cfsp_pt_frm;
