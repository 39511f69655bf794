#pragma once
// The business work of a sale, without widgets: the discount of a new line,
// the checks before checkout, the card refusals of a stored-value payment,
// the points a sale earns with the member-level step, and the save of one
// bill (head, points, member balances, fund movement of the cash part, lines,
// stock) in one transaction; and the data of its printout. The sales document
// and the point of sale both save through here.

#include "core/data/currency.h"
#include "core/data/dberror.h"
#include "core/data/quantity.h"
#include "core/data/recordedit.h"
#include "core/rules/references.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace Sale {
inline const QString KindSale = QStringLiteral("销售");
inline const QString KindReturn = QStringLiteral("退货");

struct Line {
    QString goods;     // spbianhao
    QString goodsName; // as the window shows it
    QString warehouse; // ckbianhao: the bill's warehouse when the line was added
    QString warehouseName;
    Currency price;      // danjia
    double quantity = 0; // negative on return lines
    double discount = 1; // zhekou
    Currency amount;     // xjjine
    QString kind = KindSale;
    double commission = 0; // tcds: the goods' ygtc, negated on return lines
    // The goods' moving-average cost when the line was added; none (Null) for
    // goods without one, so that no gross profit is made up for the line.
    std::optional<Currency> avgPrice;
    double goodsPoints = 0; // sp.jifen, earned per piece under points by goods
    QString note;           // zdyms
    QString xh;
};

struct Bill {
    QString store;        // fdbianhao
    QString number;       // djh, the visible number
    QString ownNumber;    // zddanjuhao
    QString customer;     // khinfo.bianhao
    QString customerName; // as the window shows it
    QString warehouse;    // code
    QString warehouseName;
    QString staff; // code
    QString staffName;
    QString note; // beizhu
    QDate date;
    bool returnMode = false;
    bool cardMember = false;  // a card of the first kind in use or lost: points
    Currency due;             // yfjine
    Currency received;        // sfjine
    Currency storedValuePart; // zdyouhui
    Currency cashPart;        // djzhuangtai
    QList<Line> lines;
};

Currency total(const Bill& bill);    // sum of the line amounts
Quantity quantity(const Bill& bill); // sum of the line quantities, at their four decimals
// Lines total − amount due, stored as qkjine and shown as "优惠金额".
Currency difference(const Bill& bill);
// Amount received − amount due.
Currency change(const Bill& bill);

// A new line of the goods row `goods` (a full `sp` row) on the bill: price
// lsjia, the factor given, the line amount (lineAmount), kind, commission and
// average cost by the mode.
Line lineOf(const QSqlRecord& goods, const QString& warehouse, double quantity, double factor,
            bool returnMode);

// The discount factor of a new line of `goods` for the customer: the level
// discount of a card member, then the category discount ([sp_zk_frm], as the
// discount settings page shows them).
double lineFactor(const QSqlRecord& goods, bool cardMember, const QString& memberLevel);

// The checks before checkout in their order, and the amounts as the save
// will read them; empty when the bill may be paid.
QString check(const Bill& bill);
// The first of those checks: what the bill still lacks (warehouse, customer,
// staff, lines); empty when nothing. The point of sale names a missing
// customer in its own words.
QString missingRefusal(const Bill& bill, const QString& noCustomer = "请选择客户的名称");
// What the save reads again inside its transaction: warehouse, customer,
// staff, and the goods and warehouse of every line, with the names shown.
References::Records references(const Bill& bill);
// A stored-value payment refused by the member's card kind or state; empty when allowed.
QString storedValueRefusal(const QString& kind, const QString& state);

// The points a bill earns, by [xtbl] khjf: "sp" goods points × quantity,
// "ze" what was paid for the goods (received less change) ÷ dh rounded by
// jfgz; nothing for other modes or a customer without a card (*journal then
// false: no journal row). Points are kept at their four decimals.
Quantity points(const Bill& bill, bool* journal = nullptr);
// The level a member with `level` reaches at `points` accumulated points:
// unchanged while the level's upper bound is not below them, else the first
// level (by lower bound) whose range holds them strictly. Compared at the
// points' four decimals.
QString levelFor(const QString& level, Quantity points);

// A save refused by what it read inside its transaction; nothing was written.
using Refused = RecordEdit::Refused;

// Saves the bill in one transaction and returns its serial; a database error
// rolls everything back and propagates as DbError. A warehouse, customer,
// staff member or goods no longer stored is refused by name, and a card part
// above the card's balance at that moment ("会员卡余额不足"): Refused, with
// nothing written. Every call draws a new
// serial and writes everything again. The visible number is the bill's unless
// another save took it meanwhile; *number gets the one saved.
QString save(const Bill& bill, QString* number = nullptr);

} // namespace Sale
