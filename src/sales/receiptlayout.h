#pragma once
// What the receipt is laid out from, without the windows: section
// [pos_setting] of "data/sys.ini" (texts, printer, whether to print) and the
// receipt columns of table Pos_Setting (rows of kind "PosInvoice"). The
// receipt settings page writes both only where they were changed there.

#include "core/data/recordedit.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Section [pos_setting] of "data/sys.ini".
struct PosSettings {
    bool printpos = false; // print a receipt after each saved bill
    QString pos;           // the receipt printer (a queue, or a device path)
    QString title1;        // first line of every receipt
    QString end1;          // last text line of every receipt

    static PosSettings Load();
    // The keys as the section holds them.
    RecordEdit::Values Keys() const;
    // Writes the keys that differ from `shown`, the settings as the page
    // showed them (RecordEdit::writeKeys); empty when written, else the
    // failure to show.
    QString Save(const PosSettings& shown) const;
};

namespace PosReceipt {
inline const QString LayoutKind = "PosInvoice";

struct Column {
    QString title;
    QString field;
    int width = 0; // bytes of GBK text
};
// The receipt columns, by their position.
QList<Column> Layout();

// The column rows as the settings page edits them: every column of
// Pos_Setting, by their position.
QList<QSqlRecord> LayoutRows();
// Saves the settings page's columns in one transaction: the rows of ids
// `deleted` go, a row without id is added, and of the others the fields the
// user changed since the page read them as `read` are written
// (RecordEdit::Update: Changed when another PC changed such a field
// meanwhile, Gone when it deleted the row; nothing is written then). A row
// another PC changed where the page did not stays as that PC left it.
void SaveLayout(const QList<QSqlRecord>& read, const QList<QVariantMap>& rows,
                const QList<QVariant>& deleted);
} // namespace PosReceipt
