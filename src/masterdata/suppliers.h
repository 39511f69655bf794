#pragma once
// The suppliers: the editor's check and save and the delete guard, without
// the windows.

#include "core/data/currency.h"
#include "core/data/recordedit.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

struct SupplierRecord {
    QString mingcheng, pinyin, dianhua, shouji, sfmr = "否", zbianhao, xingbie = "男", nianling, qq, Email,
                                                dizhi;
    QString jbywyxm;   // staff code
    QString staffName; // the staff member's name as the editor shows it
    QDate jdrq;
    Currency yucunje, qiankuanje, jiesuanje;
};

namespace Suppliers {
// Once a purchase, a return to the supplier or a settlement row names the
// supplier, its balances run by those documents and are not edited by hand.
bool balancesLocked(const QString& code);
// "姓名为必填项" when the name is missing (new, or changed since the editor
// showed the supplier as `read`), else empty.
QString check(const SupplierRecord& r, const RecordEdit::Shown& read = {});
// The row the record gives, as a save writes it.
RecordEdit::Values values(const SupplierRecord& r);
// What a balance changed in the editor meets once documents run the
// supplier's balances: the refusal with the balances as they now stand.
QString lockedRefusal(const QSqlRecord& now);
// Writes the supplier (id 0: a new one with a new code) and returns its code;
// an edit writes what the user changed since the editor showed it as `read`
// (MasterRecord::save). A balance changed here on a supplier whose balances
// are locked by now (another PC booked a document meanwhile) is refused with
// lockedRefusal as RecordEdit::Changed, the row as it now stands in it.
// Throws DbError with nothing written.
QString save(const SupplierRecord& r, int id, const RecordEdit::Shown& read = {});
// Why the supplier may not be deleted, or empty when it may.
QString deleteRefusal(const QString& code);
// The delete of a supplier, its refusal asked again inside it.
RecordEdit::Deletion deletion();
} // namespace Suppliers
