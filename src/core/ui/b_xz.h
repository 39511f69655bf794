#pragma once
// The line-item base dialog: price, discount factor and quantity of one line,
// with the total kept equal to the line amount (lineAmount) as the user types.
// Amount keys only; Enter moves to the next control.

#include "core/data/currency.h"
#include "core/ui/workwindow.h"

#include <QVariant>
#include <optional>

class QLabel;
class QLineEdit;
class QSqlRecord;
class QPushButton;
class QGridLayout;

class Tb_xz_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tb_xz_frm(QWidget* parent = nullptr);

    QLabel* Image1;             // banner "data/image/top.jpg"
    QLabel* GoodsLabel;         // the goods of the line: name, model, colour (ShowGoods)
    QGridLayout* FieldLayout;   // heirs add their information labels here
    QLineEdit* RzEdit1;         // 单价：
    QLineEdit* RzEdit3;         // 折扣：
    QLineEdit* RzEdit2;         // 数量：
    QLineEdit* RzEdit4;         // 总价： (read-only)
    QPushButton* RzBitBtn1;     // 确定
    QPushButton* RzBitBtn2;     // 取消
    QLabel* RzLabel7 = nullptr; // stock in the document's warehouse (heirs that show stock)
    QLabel* RzLabel8 = nullptr; // stock over all warehouses

    // A quantity or discount that is empty or not a number counts as 0 while typing.
    static double number(const QString& text);

    struct Line {
        Currency price;
        double quantity = 0;
        double discount = 1;
        Currency amount; // lineAmount of the three, as the total shows it
    };
    // The line as the dialog shows it, for 确定. An edit that is empty, not a
    // number or negative, or a total beyond what money holds, is named in a
    // message instead, and nothing comes back.
    std::optional<Line> ReadLine() const;
    // The same from any price, discount and quantity edits (the line edits).
    static std::optional<Line> ReadLine(const QLineEdit* price, const QString& priceCaption,
                                        const QLineEdit* discount, const QLineEdit* quantity);

  public slots:
    // Total := the line amount, rounded to the fen.
    virtual void RecomputeTotal();
    virtual void RzBitBtn1Click() {}
    virtual void RzBitBtn2Click(); // close

  protected:
    // Names the goods the line is entered for, so that variants of one goods
    // (model, colour) are told apart: `goods` is its `sp` row.
    void ShowGoods(const QSqlRecord& goods);
    // The two stock labels, under the fields.
    void AddStockLabels();
    // The goods' stock on them: in the warehouse `code` (its name, `hereText`
    // and the quantity, or the name and " 无此商品") and over all warehouses
    // (`allText` and the sum, or "仓库中 无此商品"). Returns the stock in the
    // warehouse, invalid when it has no stock row.
    QVariant ShowStock(const QString& goods, const QString& code, const QString& name,
                       const QString& hereText, const QString& allText);
};
