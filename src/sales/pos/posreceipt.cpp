/*
 * Composes a receipt as GBK bytes with a printer object that only collects lines: header lines, a
 * column heading, one line per grid row cut to each column's byte width, the footer totals, the
 * payment line and the closing text. The collected lines are then joined with CR LF. Print sends
 * that text through a second printer object in printing mode and reports any failure.
 */
#include "sales/pos/posreceipt.h"

#include "core/data/currency.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "sales/pos/uposprinter.h"

#include <QStringEncoder>

QByteArray PosReceipt::Encode(const QString& text) {
    QStringEncoder gbk("GBK");
    return gbk.encode(text);
}

QByteArray PosReceipt::Cell(const QString& value, int width) {
    if (width <= 0) return {};
    QByteArray bytes = Encode(value);
    if (bytes.size() > width) {
        // Cut character by character, so a two-byte character is kept whole or left out.
        QStringEncoder gbk("GBK");
        bytes.clear();
        for (int i = 0; i < value.size();) {
            // A surrogate pair is encoded together, so a character outside the basic plane is
            // never split.
            const int len = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
            const QByteArray ch = gbk.encode(QStringView(value).mid(i, len));
            // Stopping at width - 1 leaves at least one blank after a cut value: with width 6,
            // 可乐可乐 is 8 bytes, so 可乐 (4 bytes) is kept and two blanks fill the cell.
            if (bytes.size() + ch.size() > width - 1) break;
            bytes += ch;
            i += len;
        }
    }
    return bytes + QByteArray(width - bytes.size(), ' ');
}

QByteArray PosReceipt::Compose(const Bill& bill, const PosSettings& settings, const QList<Column>& layout,
                               const QDateTime& printedAt) {
    TqzvPOSPrinter collect(settings.pos);
    // Mode 1 only collects, so composing opens no job and cannot fail on the printer.
    collect.Mode = 1;
    collect.BeginDoc();
    collect.PrintLine(Encode(settings.title1));
    collect.PrintLine(Encode("流水：" + bill.number));
    collect.PrintLine(Encode("收银:" + bill.staffCode + " " + printedAt.toString("yy-MM-dd HH:mm:ss")));
    collect.PrintLine(QByteArray(24, '='));
    QByteArray heading;
    for (const Column& c : layout)
        heading += Cell(c.title, c.width);
    collect.PrintLine(heading);
    const DataGrid* grid = bill.lines;
    const QAbstractItemModel* model = grid ? grid->sourceModel() : nullptr;
    const int rows = model ? model->rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        QByteArray line;
        for (const Column& c : layout) {
            // A column naming no field of the lines stays blank.
            const int col = grid->sourceColumn(c.field);
            const QString text =
                col < 0 ? QString() : grid->displayText(c.field, model->index(r, col).data(Qt::EditRole));
            line += Cell(text, c.width);
        }
        collect.PrintLine(line);
    }
    // The totals as the grid's footer shows them.
    const auto total = [grid](const QString& field) {
        if (!grid) return QString();
        const QString shown = grid->footerText(field);
        // The footer's own text is used when it has one; otherwise the summed value is formatted
        // the way the grid formats that field.
        return shown.isEmpty() ? grid->displayText(field, grid->footerSum(field).toDouble()) : shown;
    };
    const QString quantity = total("shuliang");
    const QString amount = total("xjjine");
    collect.PrintLine(Encode("[合计]  数量" + quantity + "    总金额" + amount));
    collect.PrintLine(QByteArray(24, '-'));
    collect.PrintLine(Encode(bill.paymentLine));
    collect.PrintLine({});
    collect.PrintLine({});
    collect.PrintLine(Encode(settings.end1));
    collect.FeedLines(3);
    collect.EndDoc();

    QByteArray text;
    for (const QByteArray& l : collect.Lines())
        text += l + "\r\n";
    return text;
}

bool PosReceipt::Print(const QString& printer, const QByteArray& text) {
    TqzvPOSPrinter out(printer);
    QString error;
    bool ok = out.BeginDoc(&error);
    if (ok) {
        // The whole composed text goes out in one write, and PrintLine adds one more line feed
        // after it.
        out.PrintLine(text);
        ok = out.EndDoc(&error);
    }
    if (!ok) Prompt::error(error);
    return ok;
}
