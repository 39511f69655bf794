/*
 * Reads and writes logins in `log`, the rights catalogue in `pass` and per-login grants in
 * `logpass`, turning rows into Login and Right by column name. Saves from the editors go through
 * RecordEdit, so only the columns the user changed since the editor read the row are written. The
 * multi-statement writes open a Transaction first and call commit() only after every statement has
 * run, so a throw part way leaves commit() unreached.
 */
#include "core/data/logins.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/password.h"
#include "core/data/recordedit.h"

namespace {
// Empty text becomes a null QVariant, so an empty optional field is written as Null; loginOf and
// rightOf read Null back as empty text.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Fields are picked by column name, not position, so the column order of `select *` does not
// matter.
Logins::Login loginOf(const QSqlQuery& q) {
    return {q.value("id").toInt(),      q.value("name").toString(),       q.value("password").toString(),
            q.value("memo").toString(), q.value("ywybianhao").toString(), q.value("qx").toString()};
}

Logins::Right rightOf(const QSqlQuery& q) {
    return {q.value("id").toInt(), q.value("pid").toInt(), q.value("name").toString(),
            q.value("compass").toString(), q.value("beizhu").toString()};
}
} // namespace

QList<Logins::Login> Logins::all() {
    QList<Login> out;
    // Ordering by id gives the same order on every call.
    QSqlQuery q = dm->OpenSQL("select * from log order by id");
    while (q.next())
        out << loginOf(q);
    return out;
}

std::optional<Logins::Login> Logins::read(int id) {
    QSqlQuery q = dm->OpenSQL("select * from log where id = ?", {id});
    // No row with that id gives nullopt, not a Login with id 0.
    if (!q.next()) return std::nullopt;
    return loginOf(q);
}

QSqlRecord Logins::record(int id) {
    return RecordEdit::read("log", "id", id);
}

bool Logins::nameTaken(const QString& name, int exceptId) {
    // `id <> exceptId` leaves out the login being edited, so saving a login under its own name
    // does not count as taken.
    return dm->Exists("select 1 from log where name = ? and id <> ?", {name, exceptId});
}

int Logins::add(const QString& name, const QString& password, const QString& memo, const QString& staffCode,
                const Refers& refers) {
    // The transaction opens before `refers` runs, so its check and the insert are one write; a
    // throw from `refers` skips both the insert and commit().
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    if (refers) refers();
    int id = 0;
    {
        // fromEdit gets no stored value here: an empty typed password gives a null string, one
        // blank alone gives empty text, anything else a hash.
        QSqlQuery q = Db::query(
            dm->ADOConnection1(), "insert into log (name, password, memo, ywybianhao) values (?, ?, ?, ?)",
            {name, Db::text(Password::fromEdit(password, {})), Db::text(memo), orNull(staffCode)});
        // The query lives in this block so it is finished before commit() runs.
        id = Db::lastInsertId(q).toInt();
    }
    t.commit();
    return id;
}

RecordEdit::Values Logins::values(const QString& name, const QString& typed, const QString& memo,
                                  const QString& staffCode) {
    RecordEdit::Values v{{"name", name}, {"memo", Db::text(memo)}, {"ywybianhao", orNull(staffCode)}};
    // An empty typed password leaves `password` out of the values, so RecordEdit writes nothing to
    // that column.
    if (!typed.isEmpty()) v.append({"password", Db::text(Password::fromEdit(typed, {}))});
    return v;
}

void Logins::update(int id, const RecordEdit::Shown& read, const QString& name, const QString& typed,
                    const QString& memo, const QString& staffCode, const Refers& refers) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    // `refers` runs only when the staff code differs from what the editor showed, or when `read`
    // is empty, since Shown::changes then answers true; it runs before anything is written.
    if (refers && read.changes("ywybianhao", orNull(staffCode))) refers();
    // Throws Gone for a missing row and Changed when another save altered a column being changed;
    // either way commit() is not reached.
    RecordEdit::write("log", "id", id, read, values(name, typed, memo, staffCode));
    t.commit();
}

void Logins::remove(int id) {
    // The login row and its logpass grants are deleted in one transaction.
    Transaction t(dm->ADOConnection1());
    dm->ExecSQL("delete from log where id = ?", {id});
    dm->ExecSQL("delete from logpass where logid = ?", {id});
    t.commit();
}

QList<Logins::Right> Logins::children(int pid) {
    QList<Right> out;
    // pid 0 lists the top-level folders; a folder's id lists the rights under it.
    QSqlQuery q = dm->OpenSQL("select * from pass where pid = ? order by id", {pid});
    while (q.next())
        out << rightOf(q);
    return out;
}

std::optional<Logins::Right> Logins::readRight(int id) {
    QSqlQuery q = dm->OpenSQL("select * from pass where id = ?", {id});
    if (!q.next()) return std::nullopt;
    return rightOf(q);
}

int Logins::addRight(const Right& r) {
    QSqlQuery q =
        Db::query(dm->ADOConnection1(), "insert into pass (pid, name, compass, beizhu) values (?, ?, ?, ?)",
                  {r.pid, r.name, orNull(r.code), orNull(r.note)});
    return Db::lastInsertId(q).toInt();
}

QSqlRecord Logins::rightRecord(int id) {
    return RecordEdit::read("pass", "id", id);
}

RecordEdit::Values Logins::values(const Right& r) {
    return {{"pid", r.pid}, {"name", r.name}, {"compass", orNull(r.code)}, {"beizhu", orNull(r.note)}};
}

void Logins::updateRight(const Right& r, const RecordEdit::Shown& read) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    RecordEdit::write("pass", "id", r.id, read, values(r));
    t.commit();
}

bool Logins::removeFolder(int id) {
    // Nothing is deleted while any pass row has this id as its pid.
    if (dm->Exists("select 1 from pass where pid = ?", {id})) return false;
    dm->ExecSQL("delete from pass where id = ?", {id});
    return true;
}

void Logins::removeRight(int id) {
    Transaction t(dm->ADOConnection1());
    dm->ExecSQL("delete from pass where id = ?", {id});
    // The right's logpass rows go with it, in the same transaction.
    dm->ExecSQL("delete from logpass where passid = ?", {id});
    t.commit();
}

// One HasRight call per id; an id given twice gives one hash entry.
Logins::Grants Logins::grants(int loginId, const QList<int>& rights) {
    Grants out;
    for (int right : rights)
        out.insert(right, dm->HasRight(loginId, right));
    return out;
}

// A right missing from `read` counts as unchanged and is skipped. Example: read false, ticked
// true, database still false: the pair's rows are replaced by one with enable 1.
void Logins::assign(int loginId, const Grants& read, const Grants& ticked) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    for (auto it = ticked.cbegin(); it != ticked.cend(); ++it) {
        const int right = it.key();
        const bool granted = it.value();
        // Not toggled here, or another PC set it so meanwhile.
        if (read.value(right, granted) == granted || dm->HasRight(loginId, right) == granted) continue;
        // Delete then insert, so one row remains for the login and right whether or not one
        // existed before.
        dm->ExecSQL("delete from logpass where logid = ? and passid = ?", {loginId, right});
        dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, ?)",
                    {loginId, right, granted ? 1 : 0});
    }
    t.commit();
}
