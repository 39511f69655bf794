#pragma once
// The printouts of saved purchases, supplier returns and transfers, built on
// the report layer.

#include "core/report/report.h"
#include "stock/supplierdoc.h"

#include <QString>

namespace SupplierDoc {
// The bill's template of a saved document: head "frxDBDatasetz", lines "frxDBDatasetc".
Report billPrintout(const Kind& kind, const QString& serial);
} // namespace SupplierDoc

namespace Purchase {
// What a printout gets: its template, variables and datasets.
// "report/进货单" of a saved purchase: head "frxDBDatasetz", lines "frxDBDatasetc".
Report billPrintout(const QString& serial);
} // namespace Purchase

namespace SupplierReturn {
// "report/进货退货单" of a saved return: head "frxDBDatasetz", lines "frxDBDatasetc".
Report billPrintout(const QString& serial);
} // namespace SupplierReturn

namespace Transfer {
// "report/调拨单" of a saved transfer: head "frxDBDatasetz", lines "frxDBDatasetc".
Report billPrintout(const QString& serial);
} // namespace Transfer
