#pragma once
// The printouts of other income and expense, built on the report layer.

#include "core/report/report.h"
#include "finance/othermoney.h"

#include <QDate>

namespace OtherMoney {
// The voucher of one saved item: its row as "frxDBDataset1" and the variables
// "ywymc" (staff name) and "dxjine" (amount in Chinese capitals).
Report voucher(const Side& side, qint64 id);
// The list printout: the rows as "frxDBDataset2" and the shared variables.
Report listPrintout(const Side& side, const ReportDataset& rows, const QDate& from, const QDate& to);
} // namespace OtherMoney
