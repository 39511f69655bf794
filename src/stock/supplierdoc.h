#pragma once
// What purchases and returns to suppliers share, without widgets: the bill a
// window hands over, its checks and totals, the texts of the amount fields,
// the head with the supplier's bookkeeping (balances, fund movement, ledger),
// the reversal of that head by a delete, and the data of the printouts. A
// purchase pays the supplier and brings goods in; a return receives money
// from the supplier and sends goods back, so everything moves the other way.

#include "core/data/currency.h"
#include "core/data/quantity.h"
#include "core/rules/references.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace SupplierDoc {
struct Line {
    QString goods;  // spbianhao
    Currency price; // before the line discount (jinjia / danjia)
    double quantity = 0;
    double discount = 1;
    Currency amount; // xjjine
    QString xh;
    Currency avgPrice{}; // the goods' average cost when the line was added (returns keep it)
    QString goodsName;   // as the window shows it
};

struct Bill {
    QString store;        // fdbianhao
    QString number;       // djh, the visible number
    QString ownNumber;    // zddanjuhao
    QString supplier;     // code
    QString supplierName; // the name the window shows
    QString warehouse;    // code
    QString warehouseName;
    QString staff; // code
    QString staffName;
    QString note;
    double discount = 1; // the bill's discount factor
    Currency due;
    Currency paid; // paid to the supplier, or received from it
    Currency otherCosts;
    bool differenceIsDiscount = false;
    QDate date;
    QList<Line> lines;
};

// The tables and words of one kind of document.
struct Kind {
    QString head, lines; // jh / jhc, gsth / gsthc
    QString price;       // the lines' price column
    QString prefix;      // of the serial, and with the station of the visible number
    QString source;      // `gl` of its fund movement
    QString due, paid;   // the amount fields, named in a refusal
    QString billTemplate, listTemplate;
    bool isReturn = false; // money comes in, goods go out
};
extern const Kind PurchaseKind;
extern const Kind ReturnKind;

// The first refusal of the save in its order, or an empty text. A supplier
// must be chosen (one gone meanwhile is the references' refusal, by name; one
// renamed meanwhile is still the one chosen). Then no amount, quantity or
// factor may be negative or beyond what money holds ("请输入正确的" + the field).
QString check(const Bill& bill, const Kind& kind);
// What the save reads again inside its transaction: warehouse, supplier,
// staff and the goods of every line, with the names the window shows.
References::Records references(const Bill& bill);
Currency total(const Bill& bill);    // sum of the line amounts
Quantity quantity(const Bill& bill); // sum of the line quantities, at their four decimals
// Whether the tick takes the difference as a discount: only what is still
// owed is forgiven; money paid above the due stays the supplier's debt (on a
// return, the company's) as without the tick.
bool takesDiscount(const Bill& bill);
// What is still open on this bill (due − paid); 0 when the difference is
// taken as a discount.
Currency difference(const Bill& bill);
// The texts of the amount fields: due := total × discount factor rounded to
// the fen (a factor that is not a number counts as 1), and the difference
// due − paid shown as "此单欠款" ("0" when it is taken as a discount, which an
// overpayment never is); amounts that are not numbers count as 0.
QString dueText(Currency total, const QString& discount);
QString differenceText(const QString& due, const QString& paid, bool differenceIsDiscount);
double discountFactor(const QString& text);

// Inside the caller's transaction: draws the serial, takes the visible number
// (the bill's unless another save took it meanwhile; *number gets the one
// written), appends the head and does the supplier's bookkeeping: balances
// (netted unless the difference is a discount), fund movement and, when a
// difference stays open, the ledger row. Returns the serial.
QString writeHead(const Bill& bill, const Kind& kind, QString* number);

// What a delete reads of a saved head.
struct SavedHead {
    QString supplier;
    Currency paid, owed, otherCosts; // Null amounts of old rows count as 0
    double pieces = 0;
};
// Inside the caller's transaction: undoes the supplier balances of the saved
// document, then nets them. Nothing when there is no such document.
std::optional<SavedHead> reverseHead(const Kind& kind, const QString& serial);

struct SavedLine {
    QString goods, warehouse;
    Currency price;
    double quantity = 0, discount = 1; // a Null discount of old rows counts as 1
};
QList<SavedLine> savedLines(const Kind& kind, const QString& serial);
// Inside the caller's transaction: deletes head, lines, ledger row and fund
// movement of the document, found by its serial.
void removeRows(const Kind& kind, const QString& serial);

// The statement of the lines of a saved document with the goods' lookups.
QString linesSql(const Kind& kind);
} // namespace SupplierDoc
