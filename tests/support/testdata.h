#pragma once
// Reading and writing the test database in one way for every test: money
// through the program's money type, stock as the sum of its rows, and goods
// rows with the defaults a shop's goods have.

#include "core/data/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace TestData {
// How many rows of `table` match `where` (its values bound from `params`).
int rows(const QString& table, const QString& where = "1 = 1", const QVariantList& params = {});

// Every row of the query, each as the text of its columns (a number as the
// shortest text that reads back to the stored value: 45, 33.75).
QList<QStringList> queryRows(const QString& sql, const QVariantList& params = {});
// The same rows, each as its columns' texts joined by "|": "0.335|1|0.34".
QStringList joinedRows(const QString& sql, const QVariantList& params = {});

// An amount as the database holds it: Null counts as 0.
Currency money(const QVariant& stored);

// An amount written in a test, "12.50"; anything but plain decimal text stops the test program.
Currency cash(const QString& text);
inline Currency cash(const char* text) {
    return cash(QString::fromUtf8(text));
}

// The stock of goods in a warehouse: the sum of its stock rows; NaN when it
// has none, so that a missing row is never taken for a stock of 0.
double stock(const QString& goods, const QString& warehouse);

// A goods row: kept in stock and no bundle unless told, every other column
// as the table's default unless named, e.g.
//     GoodsRow("SP1", "衬衫").with("lsjia", 5).with("tiaoxingma", "6901").insert();
class GoodsRow {
  public:
    GoodsRow(const QString& code, const QString& name);
    GoodsRow& with(const QString& column, const QVariant& value);
    void insert() const;

  private:
    QList<std::pair<QString, QVariant>> m_columns;
};
} // namespace TestData
