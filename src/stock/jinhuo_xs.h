#pragma once
// The purchase document "进货单": goods bought from one supplier into one
// warehouse. Lines come by barcode, through the goods picker and its line
// dialog, or through the same-barcode choice; the save (after the check
// prompt) writes everything in one transaction, then offers the printout and
// starts the next bill with the same warehouse, supplier and handler. The
// return to supplier is its heir: the same window over its own tables, words
// and dialogs.

#include "core/report/report.h"
#include "core/rules/goodslookup.h"
#include "core/ui/b_xs.h"
#include "masterdata/sp_jiben1.h"
#include "stock/purchase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

class LineModel;
class QCheckBox;
class TFrame1;
class Tjinhuo_ts_frm;

class Tjinhuo_xs_frm : public TB_xs_frm {
    Q_OBJECT
  public:
    explicit Tjinhuo_xs_frm(QWidget* parent = nullptr);

    LineModel* ADOQc;          // the lines, until the save
    TFrame1* Frame11;          // supplier lookup (none on a return)
    QToolButton* SpeedButton2; // supplier list
    QLineEdit* yfjine;         // 应付金额：
    QLineEdit* zk;             // 折扣：
    QLineEdit* sfjine;         // 实付金额：
    QLineEdit* qita;           // 其它费用：
    QLabel* RzLabel14;         // 此单欠款：
    QCheckBox* RzCheckBox1;    // 欠款为优惠
    QPushButton* RzBitBtn3;    // 增加商品
    QPushButton* RzBitBtn4;    // 删除商品
    QPushButton* RzBitBtn5;    // 提交选项
    QPushButton* RzBitBtn6;    // 打印选项
    QAction* N4;               // 修改单价
    QAction* N5;               // 修改数量
    QAction* N6;               // 修改折扣
    QAction* N7;               // 保存布局 (the picker's lower grid)
    QString SerialNo;          // the serial of the last save

    // The bill as the window holds it now.
    Purchase::Bill Bill() const;
    // The figures at the foot as typed (pasted text gets past the key filter):
    // empty ones count as 0, the discount as 1; the first that is not a number,
    // negative or beyond what money holds is named. Empty when all can be right.
    QString FiguresRefusal() const;
    // A goods scanned or chosen by barcode: refused when a bundle or a service,
    // else its line's quantity rises by 1 or a new line comes. Returns whether added.
    bool AddOrRaise(const QSqlRecord& goods);
    // Appends a line of the goods (the line dialog).
    int AppendLine(const QSqlRecord& goods, Currency price, double discount, double quantity,
                   Currency amount);
    // The lines' columns, captions and footer, shared by the views and the
    // goods picker: the price column by its name, with or without "计算规格".
    static void SetLineColumns(DataGrid* grid, const QString& unitTitle = "单位",
                               const QString& priceField = "jinjia", bool withXh = true);
    // The tables and words of the document this window keeps.
    const SupplierDoc::Kind& DocKind() const { return *m_setup.kind; }

    // The bill's printout of a saved document, for the report layer to preview.
    Report PrintBill(const QString& serial);
    Report LastPrintout;

  public slots:
    void FormShow() override;
    virtual void ckChange();
    void tiaoxingmaKeyDown() override; // Enter
    void N1Click() override;           // 添加 / 增加商品: the goods picker
    void N2Click() override;           // 删除 / 删除商品
    virtual void N4Click();
    virtual void N5Click();
    virtual void N6Click();
    virtual void N7Click();
    virtual void PopupMenu1Popup();
    virtual void DBGridEh1Exit(); // totals from the lines
    virtual void zkExit();
    virtual void sfjineExit(); // also yfjine and the tick: the label
    virtual void ghshangChange();
    virtual void ghshangEnter();
    virtual void Frame11RzButton1Click();
    virtual void Frame11RzButton2Click();
    virtual void SpeedButton2Click();
    virtual void RzLabel16Click();  // 打印选项
    virtual void RzLabel20Click();  // 提交选项
    void RzBitBtn1Click() override; // save

  protected:
    // What makes the return to supplier differ from the purchase.
    struct Setup {
        const SupplierDoc::Kind* kind;
        QString form, caption;
        QString dueLabel, paidLabel;
        QString printKey, printTitle; // [printshow] key and the print options' title
        QString promptSection;        // when the check prompt shows: [section] ts
        QString pickerSection;        // layout of the goods picker's lower grid
        bool supplierLookup = true;   // the lookup frame and the default supplier
        bool saysAdded = true;        // "添加成功" after a save
    };
    Tjinhuo_xs_frm(QWidget* parent, const Setup& setup);

    // Saves the bill; returns its serial, *number the visible number written.
    virtual QString SaveBill(const SupplierDoc::Bill& bill, QString* number);
    // Why a goods found by barcode cannot come on the bill; empty when it can.
    virtual QString GoodsRefusal(const QSqlRecord& goods) const;
    // Which goods a barcode finds, and what to say of none.
    virtual GoodsLookup::Scope BarcodeScope() const;
    virtual QString NoSuchGoods() const;
    // What the goods picker does for this bill.
    virtual Tsp_jiben_frm1::CallerRule GoodsRule();
    // The line edit showing one field (Tjinhuoxg_frm::Field).
    virtual void OpenLineEdit(int field);
    // The check prompt, preset, shown modally; returns its result.
    virtual int OpenPrompt(const std::function<void(Tjinhuo_ts_frm*)>& preset);

    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void showSupplierFrame();
    void editLine(int field);

    const Setup m_setup;
};

extern Tjinhuo_xs_frm* jinhuo_xs_frm;
