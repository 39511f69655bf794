#pragma once
// The receipt of a saved point-of-sale bill: plain GBK text laid out in
// columns from the table Pos_Setting (rows of kind "PosInvoice"), sent to the
// receipt printer of [pos_setting] as one raw job.

#include "sales/receiptlayout.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class DataGrid;

namespace PosReceipt {
// Text as the printer takes it.
QByteArray Encode(const QString& text);
// A cell of `width` bytes: a longer value is cut to width - 1 bytes, never
// inside a two-byte character, and blanks fill up to the width.
QByteArray Cell(const QString& value, int width);

struct Bill {
    QString number;                  // the visible number saved with the sale
    QString staffCode;               // the bill's staff member
    const DataGrid* lines = nullptr; // the bill's grid: lines and footer totals as it shows them
    QString paymentLine;             // "  应收：37  收款：100  找零：63" or "会员卡结账"
};

// The whole text of the receipt, each line ended by CR LF.
QByteArray Compose(const Bill& bill, const PosSettings& settings, const QList<Column>& layout,
                   const QDateTime& printedAt);
// Sends the text as one job to `printer`; a printer that cannot be reached is
// told to the user and gives false. The sale is not touched either way.
bool Print(const QString& printer, const QByteArray& text);
} // namespace PosReceipt
