#pragma once
// What the windows over saved sales do, without widgets: the statements of
// the sales list and of a sale's head and lines, the printouts, and the
// delete of a sale with the full reversal of what its save wrote (member
// balances and points, stock, points journal, fund movement). The old
// customer returns (`th`/`thc`) have the layout of the sales tables and are
// read by the same statements.

#include "core/data/currency.h"

#include <QString>
#include <optional>

namespace SavedSales {
// The tables of one kind of document.
struct Tables {
    QString head, lines;
};
extern const Tables Sales;           // yewuzhu / yewuc
extern const Tables CustomerReturns; // th / thc, older data only

// The heads that `where` keeps (" where ..." on `yewuzhu`, or empty), in
// date order, with the names of member (`czkh`), warehouse (`czck`) and
// staff (`czywy`). The names stand outside the ordered heads, so that the
// list's sums never look them up.
QString listSql(const QString& where);
// One head with those names and the member's contact and balances for the
// printout; bound to the serial.
QString headSql(const Tables& tables);
// The lines of one document with the goods' lookups and the points of each
// line (`xjjf`); bound to the serial.
QString linesSql(const Tables& tables);

// What the delete reads of a saved head before it asks.
struct Head {
    QString kind;         // sfpf
    QString repaymentLog; // sfshangchuan
};
std::optional<Head> head(const QString& serial);
// The refusal of the delete, or an empty text: a sale with a repayment note
// cannot be deleted.
QString deleteRefusal(const Head& head);
// A loan turned into a sale: its delete brings the goods back as if returned.
inline const QString LoanSale = QStringLiteral("借货转销售");

// Deletes the sale with that serial and undoes its save in one transaction:
// the member's total spent goes down by the amount due, the stored-value part
// goes back on the card, the points come off both point balances (the level
// stays), every stocked line's quantity comes back to its warehouse, and the
// head, lines, fund movement and points journal rows of the sale go. Null
// amounts of old rows count as 0. Returns false when there is no such sale
// (an empty serial names none); a sale that deleteRefusal() refuses, read
// inside the transaction, is left whole and its refusal thrown as DbError;
// a database error rolls everything back and propagates as DbError.
bool remove(const QString& serial);
} // namespace SavedSales
