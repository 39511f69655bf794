#pragma once
// The staff: the editor's check and save and the delete guard, without the
// windows.

#include "core/data/currency.h"
#include "core/data/recordedit.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

struct StaffRecord {
    QString mingcheng, pinyin, xingbie = "男", yiewufw, yiewupq, xianzhu, yuanji, sfzaigang = "是", zbianhao;
    QDate ruzhiriqi;
    Currency jbgongzi;
    QString QQ, EMAIL, shouji, dianhua;
    Currency ljjiangjin;
};

namespace Staff {
// The required-field message built from the captions, or empty; a field is
// checked when it is changed since the editor showed it as `read`, or new.
QString check(const StaffRecord& r, const RecordEdit::Shown& read = {});
// The row the record gives, as a save writes it.
RecordEdit::Values values(const StaffRecord& r);
// Writes the staff member (id 0: a new one with a new code) and returns the
// code; an edit writes what the user changed since the editor showed it as
// `read` (MasterRecord::save). Throws DbError with nothing written.
QString save(const StaffRecord& r, int id, const RecordEdit::Shown& read = {});
// Why the staff member may not be deleted, or empty when they may.
QString deleteRefusal(const QString& code);
// The delete of a staff member, its refusal asked again inside it.
RecordEdit::Deletion deletion();
} // namespace Staff
