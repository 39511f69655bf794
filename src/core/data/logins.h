#pragma once
// The work of the users-and-rights windows on `log`, `pass` and `logpass`,
// without widgets. Database failures come out as DbError; the writes that
// touch two tables run in one transaction and leave nothing half-done.

#include "core/data/recordedit.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

namespace Logins {
struct Login {
    int id = 0;
    QString name;
    QString password; // as stored: a hash, older plain text, or empty
    QString memo;
    QString staffCode; // ywybianhao; empty when Null
    QString qx;        // "a": may not be deleted
};

// Every login, by id.
QList<Login> all();
std::optional<Login> read(int id);
// The row of `log` as the login editor reads it; empty when there is none.
QSqlRecord record(int id);
// Whether another login than `exceptId` has that name (the database's text comparison).
bool nameTaken(const QString& name, int exceptId = 0);
// What a save runs first inside its write to read the records it refers to
// (the staff member a login is linked to), throwing to refuse with nothing
// written; the window hands the shared reference check.
using Refers = std::function<void()>;
// A new login; `password` is what was typed (see Password::fromEdit). Its `qx`
// stays Null. Returns its id.
int add(const QString& name, const QString& password, const QString& memo, const QString& staffCode,
        const Refers& refers = {});
// The row the login editor's fields give, as its save writes it. `typed` is
// the password edit's text: left empty it gives no password, so the stored
// one stays whatever it is (see Password::fromEdit).
RecordEdit::Values values(const QString& name, const QString& typed, const QString& memo,
                          const QString& staffCode);
// Writes what the user changed since the editor showed the login as `read`
// (RecordEdit::Update: Changed or Gone with nothing written); `refers` runs
// when the staff member is changed there.
void update(int id, const RecordEdit::Shown& read, const QString& name, const QString& typed,
            const QString& memo, const QString& staffCode, const Refers& refers = {});
// The login and its grant rows.
void remove(int id);

// A row of the rights catalogue: a folder (pid 0) or a right under one.
struct Right {
    int id = 0;
    int pid = 0;
    QString name;
    QString code; // compass
    QString note; // beizhu
};
QList<Right> children(int pid);
std::optional<Right> readRight(int id);
// The row of `pass` as the catalogue editor reads it; empty when there is none.
QSqlRecord rightRecord(int id);
int addRight(const Right& r);
// The row of the catalogue a right gives, as its editor's save writes it.
RecordEdit::Values values(const Right& r);
// Writes what the user changed since the editor showed the row as `read` (RecordEdit::Update).
void updateRight(const Right& r, const RecordEdit::Shown& read);
// A folder that still holds rights is not deleted (returns false).
bool removeFolder(int id);
// A right and every login's row for it.
void removeRight(int id);

// Whether the login holds each right (Tdm::HasRight), by right id.
using Grants = QHash<int, bool>;
Grants grants(int loginId, const QList<int>& rights);
// Writes the rights toggled in the rights window: one grant row (enable 1 or
// 0) for each right whose tick differs from `read`, the grants as the window
// read them; the others stay as another PC may have set them meanwhile.
void assign(int loginId, const Grants& read, const Grants& ticked);
} // namespace Logins
