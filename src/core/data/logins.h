#pragma once
// The work of the users-and-rights windows on `log`, `pass` and `logpass`,
// without widgets. Database failures come out as DbError; the writes that
// touch two tables run in one transaction and leave nothing half-done.

#include <QList>
#include <QString>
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
// Whether another login than `exceptId` has that name (the database's text comparison).
bool nameTaken(const QString& name, int exceptId = 0);
// A new login; `password` is what was typed (see Password::fromEdit). Its `qx`
// stays Null. Returns its id.
int add(const QString& name, const QString& password, const QString& memo, const QString& staffCode);
// Changes a login; `password` is the value to store (see Password::fromEdit).
void update(int id, const QString& name, const QString& password, const QString& memo,
            const QString& staffCode);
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
int addRight(const Right& r);
void updateRight(const Right& r);
// A folder that still holds rights is not deleted (returns false).
bool removeFolder(int id);
// A right and every login's row for it.
void removeRight(int id);

// Replaces the login's grant rows by one row per right, in the given order:
// enable 1 for a granted right, 0 for a refused one.
void assign(int loginId, const QList<std::pair<int, bool>>& rights);
} // namespace Logins
