#pragma once
// The transfer bill "调拨单": goods moved from a source warehouse (ck0) to a
// target warehouse (ck1). Lines come by barcode (goods with a stock row in the
// source), through the goods picker and the quantity dialog, or through the
// same-barcode choice; another source empties the lines. The save writes the
// transfer under a new serial, offers the printout and starts the next bill
// with both warehouses kept.

#include "core/report/report.h"
#include "core/ui/b_xs.h"
#include "stock/transfer.h"

#include <QSqlRecord>

class LineModel;

class Tdiaoboz_frm : public TB_xs_frm {
    Q_OBJECT
  public:
    explicit Tdiaoboz_frm(QWidget* parent = nullptr);

    LineModel* ADOQc;          // the lines, until the save
    QLineEdit* ck0;            // 调出仓库： (name, code in its hint)
    QLineEdit* ck1;            // 调入仓库：
    QToolButton* SpeedButton2; // source warehouse
    QToolButton* SpeedButton1; // target warehouse
    QToolButton* SpeedButton3; // staff (the base's staff button)
    QPushButton* RzBitBtn3;    // 增加商品
    QPushButton* RzBitBtn4;    // 删除商品
    QPushButton* RzBitBtn5;    // 打印选项
    QAction* N3;               // 修改数量 (the base's own 保存布局 is N4 here)
    QAction* N4;               // 保存布局, this window's grid
    QAction* N5;               // 保存布局, the goods picker's lower grid
    int WarehouseSide = 0;     // which edit the warehouse picker fills: 0 the source ck0, 1 the target ck1
    QString SerialNo;          // the serial of the last save

    Transfer::Bill Bill() const;
    // A goods scanned or chosen by barcode: its line rises by 1, or a new line of 1 comes.
    void AddOrRaise(const QSqlRecord& goods);
    // The warehouse picker's choice for the side being chosen; a refusal when
    // the target would be the source.
    QString TakeWarehouse(const QString& name, const QString& code);
    // Appends a line of the goods with the quantity.
    int AppendLine(const QSqlRecord& goods, double quantity);
    // The stock question before a quantity enters the lines: false when the
    // user answers No. `line` is the line whose quantity changes, -1 for a new line.
    bool StockAllows(const QString& goods, double quantity, int line) const;
    // The lines' columns and footer, shared by the transfer view and the picker's lower grid.
    static void SetLineColumns(DataGrid* grid);

    // "report/调拨单" of a saved transfer, for the report layer to preview.
    Report PrintBill(const QString& serial);
    Report LastPrintout;

  public slots:
    void FormShow() override;
    virtual void ck0Change();
    virtual void SpeedButton2Click();  // source
    virtual void SpeedButton1Click();  // target
    void tiaoxingmaKeyDown() override; // Enter
    void N1Click() override;           // 增加商品: the goods picker
    void N2Click() override;           // 删除商品
    virtual void N3QuantityClick();    // 修改数量
    virtual void N5Click();
    virtual void PopupMenu1Popup();
    virtual void RzBitBtn5Click();  // 打印选项
    void RzBitBtn1Click() override; // save
};

extern Tdiaoboz_frm* diaoboz_frm;
