#pragma once
// The business work of purchases, without widgets: the checks before a save,
// the save of one purchase (head, lines, moving-average cost, stock, supplier
// balances, fund movement, supplier ledger) and its delete with the full
// reversal, each in one transaction; and the data of the printouts.

#include "core/data/currency.h"
#include "core/report/report.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace Purchase {
struct Line {
    QString goods;  // spbianhao
    Currency price; // jinjia, before the line discount
    double quantity = 0;
    double discount = 1;
    Currency amount; // xjjine
    QString xh;
};

struct Bill {
    QString store;        // fdbianhao
    QString number;       // djh, the visible number
    QString ownNumber;    // zddanjuhao
    QString supplier;     // code
    QString supplierName; // the name the window shows
    QString warehouse;    // code
    QString staff;        // code
    QString note;
    double discount = 1; // the bill's discount factor
    Currency due;
    Currency paid;
    Currency otherCosts;
    bool differenceIsDiscount = false;
    QDate date;
    QList<Line> lines;
};

// The first refusal of the save in its order, or an empty text. The supplier
// must be the one whose name the window shows. Then no amount, quantity or
// factor may be negative or beyond what money holds ("请输入正确的" + the field).
QString check(const Bill& bill);
Currency total(const Bill& bill);  // sum of the line amounts
double quantity(const Bill& bill); // sum of the line quantities
// What the company still owes on this bill (due − paid); 0 when the
// difference is taken as a discount.
Currency difference(const Bill& bill);
// The texts of the amount fields: due := total × discount factor (a factor
// that is not a number counts as 1), and the difference due − paid shown as
// "此单欠款" ("0" when it is taken as a discount); amounts that are not numbers count as 0.
QString dueText(Currency total, const QString& discount);
QString differenceText(const QString& due, const QString& paid, bool differenceIsDiscount);
double discountFactor(const QString& text);

// Other costs spread over the pieces bought, added to every line's unit cost.
Currency extraPerUnit(Currency otherCosts, double pieces);

// Saves the bill in one transaction and returns its serial; a database error
// rolls everything back and propagates as DbError. The visible number is the
// bill's unless another save took it meanwhile; *number gets the one saved.
QString save(const Bill& bill, QString* number = nullptr);
// Deletes the purchase with the serial and reverses all its save did, in one
// transaction. Returns false when there is no such purchase; DbError on failure.
bool remove(const QString& serial);

// What a printout gets: its template, variables and datasets.
// "report/进货单" of a saved purchase: head "frxDBDatasetz", lines "frxDBDatasetc".
Report billPrintout(const QString& serial);
// "report/进货列表": the rows of the list, its date range or 全部日期.
Report listPrintout(const ReportDataset& rows, bool allDates, const QDate& from, const QDate& to);

// The statement of the lines of a saved purchase with the goods' lookups.
QString linesSql();
} // namespace Purchase
