#pragma once
// The same-barcode choice "条形码相同项选择": a barcode is not unique among
// goods, so when a scanned barcode finds several goods the user picks one
// here. The document windows scan through Take, which hands the goods back
// to the window that scanned; each window does its own with them.

#include "core/rules/goodslookup.h"
#include "core/ui/workwindow.h"

#include <QSqlRecord>

class DataGrid;
class QPushButton;

class Ttxmxz_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Ttxmxz_frm(QWidget* parent = nullptr);

    DataGrid* DBGridEh1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消
    QString GoodsCode;      // the chosen goods' code

    // Lists the goods that carry this barcode within the document's scope.
    void setBarcode(const QString& barcode, const GoodsLookup::Scope& scope);
    // The whole goods row of the grid's current line (empty when none).
    QSqlRecord currentGoods() const;

    // The goods a scan gives a document window: the one goods of the barcode
    // within `scope`, or the one the user chooses here when several share it.
    struct Taken {
        bool found = false; // some goods carry the barcode within the scope
        QSqlRecord goods;   // empty when none was found or the choice was cancelled
    };
    static Taken Take(QWidget* window, const QString& barcode, const GoodsLookup::Scope& scope);

  public slots:
    virtual void RzBitBtn1Click(); // 确定 (also Enter or a double-click in the grid)
    virtual void RzBitBtn2Click(); // 取消

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

extern Ttxmxz_frm* txmxz_frm;
