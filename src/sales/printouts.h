#pragma once
// The printouts of saved sales, built on the report layer.

#include "core/report/report.h"
#include "sales/savedsales.h"

#include <QString>

namespace SavedSales {
// The bill's template of a saved document: head "frxDBDatasetz", lines
// "frxDBDatasetc", the goods captions and the amount in words (`inWords`:
// the head's amount column to spell out).
Report billPrintout(const QString& templateName, const Tables& tables, const QString& serial,
                    const QString& inWords);
// "report/提货单", or "report/退货提货单" for a return bill.
Report salePrintout(const QString& serial);
} // namespace SavedSales

namespace Sale {
// "report/提货单" (or "report/退货提货单" for a return) of a saved sale: head
// "frxDBDatasetz", lines "frxDBDatasetc".
Report billPrintout(const QString& serial);
} // namespace Sale
