#pragma once
// The same-barcode choice "条形码相同项选择": a barcode is not unique among
// goods, so when a scanned barcode finds several goods the user picks one
// here. 确定 then serves every open document window in a fixed order: each
// document registers what it does with the chosen goods (add it as a line,
// or take its code from GoodsCode after the dialog closes).

#include "core/ui/workwindow.h"

#include <QSqlRecord>
#include <functional>

class DataGrid;
class QPushButton;

class Ttxmxz_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Ttxmxz_frm(QWidget* parent = nullptr);

    DataGrid* DBGridEh1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消
    QString GoodsCode;      // the chosen goods' code, read by the caller after closing

    // Lists the goods that carry this barcode; with `stockedIn`, only those
    // with a stock row in that warehouse, and service goods too when asked.
    void setBarcode(const QString& barcode, const QString& stockedIn = {}, bool serviceGoods = false);
    // The whole goods row of the grid's current line (empty when none).
    QSqlRecord currentGoods() const;

    // The order in which 确定 serves the open callers.
    enum Order { Purchase = 1, Sales, SupplierReturn, Transfer, PointOfSale };
    using Serve = std::function<void(const QSqlRecord& goods)>;
    // A document window registers what 确定 does while it is open.
    static void serveCaller(Order order, const QString& formName, Serve serve);

  public slots:
    virtual void RzBitBtn1Click(); // 确定 (also Enter or a double-click in the grid)
    virtual void RzBitBtn2Click(); // 取消

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

extern Ttxmxz_frm* txmxz_frm;
