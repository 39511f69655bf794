#pragma once
// The sales document "销售单": goods sold to one customer from one warehouse.
// The customer comes by card number, the member picker or the opener's preset
// and is classified by card kind and state; lines come by barcode (with the
// stock question), through the goods picker and its line dialog, or through
// the same-barcode choice, each at the customer's discount. The S key turns
// the bill into a return. A bill with lines keeps its customer and warehouse,
// unless the one it names is gone (deleted at another PC): then another may
// be chosen, and the lines are priced again for the new customer or weighed
// against the new warehouse's stock. 现金结账 and 储值结账 check the bill,
// split the payment between card and cash and save it in one transaction; the
// point of sale is this window's heir and saves through the same road.

#include "core/report/report.h"
#include "core/rules/goodslookup.h"
#include "core/ui/b_xs.h"
#include "sales/sale.h"

#include <QSqlRecord>

class LineModel;

class Txs_xs_frm : public TB_xs_frm {
    Q_OBJECT
    // A card of the first kind in use or lost: level discount and points.
    Q_PROPERTY(bool IsCardMember MEMBER IsCardMember)
  public:
    explicit Txs_xs_frm(QWidget* parent = nullptr);
    ~Txs_xs_frm() override;

    LineModel* ADOQc;          // the lines, until the save
    QSqlRecord ADOQhy;         // the customer row
    QToolButton* SpeedButton1; // member picker
    QLineEdit* RzEdit1;        // 会员卡：
    QLabel* rzlblhydj;         // the customer's classification
    QLineEdit* yfjine;         // 应收金额：
    QLineEdit* sfjine;         // 实收金额：
    QLineEdit* RzEdit2;        // 找零： (read-only)
    QLabel* RzLabel14;         // difference lines total − amount due (hidden)
    QLabel* RzLabel13;         // （退货模式）
    QPushButton* RzBitBtn3;    // 增加商品
    QPushButton* RzBitBtn4;    // 删除商品
    QPushButton* RzBitBtn6;    // 打印选项
    QPushButton* RzBitBtn5;    // 现金结账 (tag 0); RzBitBtn1 is 储值结账 (tag 1)
    QLabel* RzStatusPane1;     // the S key hint
    QLabel* RzStatusPane2;     // 隐藏列
    QAction* N4;               // 修改单价
    QAction* N5;               // 修改数量
    QAction* N6;               // 修改折扣
    QAction* N7;               // 修改备注
    QAction* N8;               // 保存布局 (the picker's lower grid)

    bool IsCardMember = false;
    int ReturnMode = 0; // 0 normal, 1 return; kept across bills
    QString SerialNo;   // the serial of the last save
    // The split of the payment the checkout decided; 0 after every save attempt.
    Currency StoredValuePart;
    Currency CashPart;
    QString PointsMode; // [xtbl] khjf, read when shown
    Report LastPrintout;

    // The bill as the window holds it now.
    Sale::Bill Bill() const;
    // Appends a line and its lookups from the goods row; returns its row.
    int AppendLine(const QSqlRecord& goods, const Sale::Line& line);
    // The whole goods row of that code; empty when there is none.
    static QSqlRecord GoodsRow(const QString& code);
    // Sets a line's price, quantity and factor; amount and points follow.
    void SetLine(int row, Currency price, double quantity, double discount);
    // Why the line `row` (-1: a new line) at these figures is refused: its
    // amount, or the bill's total with it, beyond what money holds; empty
    // when it fits. Asked before a line is set or added.
    QString LineRefusal(int row, Currency price, double quantity, double discount) const;
    // The stock of that goods in the bill's warehouse against the bill's lines
    // of it but the line `except`.
    GoodsLookup::StockCheck StockOf(const QString& goods, int except = -1) const;
    // The discount factor of a new line of that goods for this customer.
    double LineFactor(const QSqlRecord& goods) const;
    // The stock question: Yes/No when `wanted` more exceeds the stock; true to go on.
    static bool AskStock(const GoodsLookup::StockCheck& stock, double wanted, const QString& caption);
    // The return of a service goods in return mode; true to go on.
    bool AskServiceReturn(const QString& sfjkc) const;
    // A line of `goods` at `quantity`, beside the bill's other lines of it
    // (all but the line `except`): the stock question against the stock row
    // of the bill's warehouse, or the service-return question; true to go on.
    bool ConfirmQuantity(const QString& goods, const QString& sfjkc, double quantity, int except = -1) const;
    // Scanned or chosen goods: the stock question, then its line rises or a new line comes.
    bool AddGoods(const QSqlRecord& goods);
    // The save road of both checkout buttons (tag 0 cash, 1 stored value); true when saved.
    bool Checkout(int tag);
    // "report/提货单" or "report/退货提货单" of a saved sale, for the report layer to preview.
    Report PrintBill(const QString& serial);
    // The lines' columns, captions and footer (also the picker's lower grid).
    static void SetLineColumns(DataGrid* grid, bool points);

    // The customer chosen elsewhere (card, member picker, opener): its name and
    // code, its row, its classification label, whether the card may pay.
    void setCustomer(const QSqlRecord& member);
    // A customer chosen by the cashier: on a bill with lines, every line is
    // then priced again for them.
    void CustomerChosen(const QSqlRecord& member);
    // Whether the bill's customer (Member) or warehouse (Warehouse) may be
    // chosen now: always on an empty bill; on a bill with lines only when the
    // one it names is gone, or it names none (a held bill whose member is gone).
    bool HeadOpen(References::Kind kind) const;

  public slots:
    void FormShow() override;
    void OpenMember(const QString& code); // the customer row, before its classification
    virtual void RzEdit1KeyPress();       // Enter: customer by card number
    virtual void SpeedButton1Click();     // member picker
    void ckClick() override;
    bool ckKeyDown(int key) override;
    void tiaoxingmaKeyDown() override; // Enter
    void N1Click() override;           // 添加 / 增加商品
    void N2Click() override;           // 删除 / 删除商品
    virtual void N4Click();
    virtual void N5Click();
    virtual void N6Click();
    virtual void N7Click();
    virtual void N8Click();
    virtual void PopupMenu1Popup();
    virtual void RzBitBtn6Click(); // 打印选项
    virtual void yfjineExit();
    virtual void sfjineExit();
    virtual void DBGridEh1Exit(); // amounts from the lines
    virtual void ToggleReturnMode();
    void RzBitBtn1Click() override; // 储值结账
    virtual void RzBitBtn5Click();  // 现金结账

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // After "添加成功": the printout and a fresh bill.
    virtual void BillSaved();
    // The next bill: new number, no lines, amounts and note emptied; customer,
    // warehouse, staff and mode stay.
    void FreshBill();
    // A record of the bill deleted meanwhile (another PC, or this one through
    // a picker), named in a message; true when one is gone or the records
    // could not be read (told as a failed save).
    bool ReferenceGone(const Sale::Bill& bill);

    // The member picker; the member chosen goes to CustomerChosen.
    void ChooseMember();

  private:
    void editLine(int field);
    void classifyNoCard();
    QVariantMap lineValues(const QSqlRecord& goods, const Sale::Line& line) const;
    // Every line priced as a new line of its goods for the customer now on
    // the bill: retail price, level and category discount; quantity, kind and
    // note kept.
    void PriceLinesAgain();
    // After the warehouse changed from `before` on a bill with lines: every
    // line moves to the new one and is weighed against its stock.
    void WarehouseChosen(const QString& before);
};

extern Txs_xs_frm* xs_xs_frm;
