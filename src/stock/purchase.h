#pragma once
// The business work of purchases, without widgets: the checks before a save,
// the save of one purchase (head, lines, moving-average cost, stock, supplier
// balances, fund movement, supplier ledger) and its delete with the full
// reversal, each in one transaction; and the data of the printouts. The bill,
// its checks, totals and texts are those every supplier document shares.

#include "stock/supplierdoc.h"

#include <QHash>
#include <QVariantMap>

namespace Purchase {
using Line = SupplierDoc::Line;
using Bill = SupplierDoc::Bill;
using SupplierDoc::difference;
using SupplierDoc::differenceText;
using SupplierDoc::discountFactor;
using SupplierDoc::dueText;
using SupplierDoc::quantity;
using SupplierDoc::total;

// The first refusal of the save in its order, or an empty text (the amounts
// named "应付金额" and "实付金额").
QString check(const Bill& bill);

// Other costs spread over the pieces bought, added to every line's unit cost.
Currency extraPerUnit(Currency otherCosts, double pieces);

// Saves the bill in one transaction and returns its serial; a database error
// rolls everything back and propagates as DbError. A warehouse, supplier,
// staff member or goods no longer stored is refused by name
// (RecordEdit::Refused), with nothing written. The visible number is the
// bill's unless another save took it meanwhile; *number gets the one saved.
QString save(const Bill& bill, QString* number = nullptr);
// Deletes the purchase with the serial and reverses all its save did, in one
// transaction. Returns false when there is no such purchase; DbError on failure.
bool remove(const QString& serial);

// The statement of the lines of a saved purchase with the goods' lookups.
QString linesSql();
} // namespace Purchase
