#pragma once
// Other income and other expense: money taken in or paid out outside the
// documents, card business and settlements. The two sides differ only in what
// the side table below names; each item stands in the fund movements journal
// as one "现金流" movement written in the same transaction.

#include "core/data/currency.h"
#include "core/rules/references.h"

#include <QDate>
#include <QString>

namespace OtherMoney {
struct Side {
    QString table;      // `gsqtsr` / `gsqtzc`
    QString itemColumn; // `srxm` / `zcxm`
    QString kind;       // the movement's `mx`
    // Writes the item's movement (signed by the side) in the open transaction.
    void (*writeMovement)(Currency amount, const QString& staff, const QString& item, qint64 id,
                          const QDate& date);
    QString entryForm;       // form name of the entry window
    QString entryCaption;    // its window caption
    QString entryTitle;      // its banner title
    QString itemLabel;       // "收入项目：" / "支出项目："
    QString listForm;        // form name of the list window
    QString listCaption;     // its window caption
    QString itemCaption;     // the item column's caption in the list
    QString voucherTemplate; // one item
    QString listTemplate;    // the items of a period
};
const Side& Income();
const Side& Expense();

struct Entry {
    QString company;          // `gsmc`
    QString item;             // the item text
    QString amountText;       // as typed
    QString note;             // `bz`
    References::Chosen staff; // the staff member chosen (code and name)
    QDate date;
};

struct Result {
    QString error; // the message to show; empty on success
    qint64 id = 0; // the new item row
    bool ok() const { return error.isEmpty(); }
};

// Checks the entry (staff first, then an amount that is a number and not
// negative), then writes the item and its movement in one transaction.
Result save(const Side& side, const Entry& entry);

// Removes the item and exactly its movement in one transaction; the
// database's message on failure (nothing removed), else empty. Throws
// RecordEdit::Gone when another PC removed the item meanwhile.
QString remove(const Side& side, qint64 id);

// The statement of the list: the items of `rq` between two bound dates with
// the staff name `ywymc`.
QString listSql(const Side& side);

} // namespace OtherMoney
