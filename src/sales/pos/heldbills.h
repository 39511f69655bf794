#pragma once
// Bills put on hold at the point of sale, kept in "pos.mdb" until resumed.
// Each held bill has a number of its own (holdno), so two bills held one after
// the other stay two even though both show the same visible number, and each
// records the PC that held it: several PCs may share the file, and a PC
// clears only its own held bills.

#include "sales/sale.h"

#include <QList>
#include <QString>

namespace HeldBills {
struct Bill {
    QString number;          // the visible number when it was held (liushuihao)
    QString customer;        // khbianhao
    QString staff;           // ywybianhao
    QList<Sale::Line> lines; // each with its warehouse and kind
};

// The held bills of this PC, one row each: holdno, liushuihao, sl (quantity), je (amount).
QString groupSql();
QVariantList groupParams();

// Brings the table of an older file up to date and drops this PC's held bills.
void clear();
// Holds the bill in one transaction; returns its number.
int hold(const Bill& bill);
// This PC's held bills, oldest first.
QList<int> held();
// The held bill with that number (no lines when there is none).
Bill read(int holdNo);
// Drops a resumed bill.
void remove(int holdNo);
} // namespace HeldBills
