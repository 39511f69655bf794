#pragma once
// The business work of returns to suppliers, without widgets: the checks
// before a save, the save of one return (head, lines, stock out, supplier
// balances, fund movement, supplier ledger) and its delete with the full
// reversal, each in one transaction; and the data of the printouts. The bill,
// its checks, totals and texts are those of the purchase; the return receives
// money and sends goods back, and leaves the average cost alone.

#include "stock/supplierdoc.h"

namespace SupplierReturn {
using Line = SupplierDoc::Line; // avgPrice: the goods' average cost when the line was added
using Bill = SupplierDoc::Bill; // paid: the amount received
using SupplierDoc::total;

// The first refusal of the save in its order, or an empty text (the amounts
// named "应收金额" and "实收金额").
QString check(const Bill& bill);

// Saves the return in one transaction and returns its serial; a database
// error rolls everything back and propagates as DbError. A record it refers
// to that is no longer stored is refused by name (RecordEdit::Refused), with
// nothing written. *number gets the visible number saved.
QString save(const Bill& bill, QString* number = nullptr);
// Deletes the return with the serial and reverses all its save did, in one
// transaction. Returns false when there is no such return; DbError on failure.
bool remove(const QString& serial);

// The statement of the lines of a saved return with the goods' lookups.
QString linesSql();
} // namespace SupplierReturn
