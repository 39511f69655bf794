#pragma once
// The records a save refers to (warehouses, staff, goods, members, suppliers,
// goods categories, member levels, count-card packages), read again inside the
// save's write transaction: another PC, or this one through a picker's 删除,
// may have deleted one after the window chose it. One gone stops the save with
// nothing written, and the refusal names it as the window showed it, so the
// user can choose again.

#include "core/data/recordedit.h"

#include <QList>
#include <QString>

namespace References {
// A level and a package are kept by their name alone.
enum class Kind { Warehouse, Staff, Goods, Member, Supplier, Category, Level, Package };

// A record as a window chose it: its code, and the name the window shows,
// which names the record once it is gone. A code alone converts to one.
struct Chosen {
    QString code;
    QString name;
    Chosen() = default;
    Chosen(const QString& code, const QString& name = {}) : code(code), name(name) {}
    Chosen(const char* code) : code(QString::fromUtf8(code)) {}
};

struct Record {
    Kind kind;
    Chosen chosen;
};
using Records = QList<Record>;

// What a refusal asks of the user after naming the record gone.
inline const QString ChooseAgain = QStringLiteral("请重新选择");

// "仓库“三号仓”（CK3）已不存在，请重新选择"; a level or package: "会员等级“金卡”已不存在，…".
QString goneText(Kind kind, const Chosen& record, const QString& then = ChooseAgain);
// Whether the record of that code is stored.
bool exists(Kind kind, const QString& code);
// The refusal naming the first of `records` that is no longer stored; empty
// when all are. A record without a code is skipped: the save's own checks
// refuse a choice that was never made.
QString firstGone(const Records& records, const QString& then = ChooseAgain);
// Inside the caller's write transaction: throws RecordEdit::Refused with that
// refusal, so the transaction rolls back with nothing written.
void require(const Records& records, const QString& then = ChooseAgain);

// A stored record's field that names another record (a member's adviser).
struct Field {
    QString column;
    Record record;
};
// The same for the fields of a record being saved: a field is read when the
// record is new (no `row`) or the user changed it in the editor
// (RecordEdit::Update::changes), so a stored reference left alone is never refused.
void requireChanged(const RecordEdit::Update* row, const QList<Field>& fields);
} // namespace References
