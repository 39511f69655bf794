#pragma once
// The database work of the stock windows: the statements of the stock list,
// the stock view and the stock alarm, the clean-up of empty stock rows, the
// stocktaking and the refill of the alarm's totals. No widgets.

#include "core/data/currency.h"
#include "core/data/dberror.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A statement with its bound values.
struct StockQuery {
    QString sql;
    QVariantList params;
};

namespace StockList {
// One row per stock row with its goods and warehouse, `kcjine` = quantity x
// average cost. `categories`: keys of a category subtree (empty: all);
// `warehouse`: a code (empty: all); `attributeColumn`/`attributeValue`: the
// goods whose column holds that value (empty column: no such filter).
StockQuery statement(const QStringList& categories, const QString& warehouse,
                     const QString& attributeColumn = {}, const QString& attributeValue = {});
// Whether any goods holds that value in one of the attribute columns.
bool attributeHasGoods(const QString& attributeColumn, const QString& value);
// 去除零库存商品: deletes the stock rows whose quantity is 0; returns how many.
int removeEmptyRows();
// The warehouse choice of the stock windows: "全部库存" (empty code) first,
// then every warehouse but the gift warehouse; returns the names, the codes
// go to `codes`.
QStringList warehouseChoice(QStringList& codes);
} // namespace StockList

namespace Stocktaking {
struct Count {
    QString warehouse;
    QString goods;
    double book = 0;    // the quantity the dialog showed
    double counted = 0; // the quantity found
    Currency cost;      // the average cost the dialog read; the save stores the one it reads
    QDate date;
    QString warehouseName, goodsName; // as the dialog shows them
};
// What the save finds when the stock is no longer the quantity the dialog
// showed (another PC sold or booked it meanwhile): nothing is written.
class BookChanged : public DbError {
  public:
    explicit BookChanged(double book);
    double book() const { return m_book; }

  private:
    double m_book;
};
// The counted quantity as typed; false when empty or not a number.
bool parseCount(const QString& text, double* value);
// Writes the history row and sets the stock to the counted quantity, both or
// neither (DbError on failure). A warehouse or goods no longer stored is
// refused by name (RecordEdit::Refused), with nothing written; so is a count
// whose value (or whose difference's value) at the average cost money cannot hold. The book quantity (a
// missing stock row is 0) and the average cost are read inside the save's transaction and stored as the book
// figure; a book quantity other than `book` throws BookChanged.
void save(const Count& count);
// The history of a date range, `jine` x `slcha` as `pdjine`, with the names.
StockQuery history(const QDate& from, const QDate& to);
} // namespace Stocktaking

namespace StockView {
// Stock per goods over all warehouses with its gift stock (`zpkc`), or the
// rows of one warehouse (`zpkc` 0); `zkc` = `kcsl` + `zpkc`, `kcjine` = `zkc` x
// average cost.
StockQuery statement(const QStringList& categories, const QString& warehouse);
} // namespace StockView

namespace StockAlarm {
enum class Limits { Both, Upper, Lower };
// Rebuilds the totals per goods in `warning`, in one transaction; goods kept
// in stock without any stock row count as 0.
void refill();
// The goods beyond their limits, with the supplier of their latest purchase line.
QString statement(Limits limits);
} // namespace StockAlarm
