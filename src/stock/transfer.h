#pragma once
// The business work of transfers between warehouses, without widgets: the
// checks before a save, the save (head, lines, stock out of the source and
// into the target) and the delete that moves the stock back, each in one
// transaction; and the data of the printouts.

#include "core/data/quantity.h"
#include "core/rules/references.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Transfer {
struct Line {
    QString goods;  // spbianhao
    QString source; // the source warehouse when the line was added
    double quantity = 0;
    QString goodsName; // as the window shows it
};

struct Bill {
    QString ownNumber; // zddanjuhao
    QDate date;
    QString staff; // code
    QString note;
    QString source, target; // warehouse codes
    QList<Line> lines;
    QString staffName, sourceName, targetName; // as the window shows them
};

// Warehouse codes name one warehouse whatever the case of their letters A to Z,
// as the database compares them.
bool sameWarehouse(const QString& source, const QString& target);
// The target warehouse chosen for the source `source`: refused when it is the source.
QString targetRefusal(const QString& source, const QString& target);
// The first refusal of the save in its order, or an empty text.
QString check(const Bill& bill);
Quantity quantity(const Bill& bill); // sum of the line quantities, at their four decimals

// What the save reads again inside its transaction: both warehouses, the
// staff member and the goods of every line, with the names shown.
References::Records references(const Bill& bill);
// Saves the bill under a new serial "DB…" and returns it; a database error
// rolls everything back and propagates as DbError. A warehouse, staff member
// or goods no longer stored is refused by name (RecordEdit::Refused), with
// nothing written.
QString save(const Bill& bill);
// Deletes the transfer and moves its stock back (the source up, the target
// down, a missing row created), in one transaction. False when there is no
// such transfer; DbError on failure.
bool remove(const QString& serial);

// The stock row of the goods in the warehouse: false when there is none.
bool stockRow(const QString& goods, const QString& warehouse, Quantity* quantity);

// The statements of one transfer's head and lines with the looked-up names.
QString headSql();
QString linesSql();
} // namespace Transfer
