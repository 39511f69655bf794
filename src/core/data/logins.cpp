#include "core/data/logins.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/password.h"

namespace {
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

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
    QSqlQuery q = dm->OpenSQL("select * from log order by id");
    while (q.next())
        out << loginOf(q);
    return out;
}

std::optional<Logins::Login> Logins::read(int id) {
    QSqlQuery q = dm->OpenSQL("select * from log where id = ?", {id});
    if (!q.next()) return std::nullopt;
    return loginOf(q);
}

bool Logins::nameTaken(const QString& name, int exceptId) {
    return dm->Exists("select 1 from log where name = ? and id <> ?", {name, exceptId});
}

int Logins::add(const QString& name, const QString& password, const QString& memo, const QString& staffCode) {
    QSqlQuery q = Db::query(
        dm->ADOConnection1(), "insert into log (name, password, memo, ywybianhao) values (?, ?, ?, ?)",
        {name, Db::text(Password::fromEdit(password, {})), Db::text(memo), orNull(staffCode)});
    return Db::lastInsertId(q).toInt();
}

void Logins::update(int id, const QString& name, const QString& password, const QString& memo,
                    const QString& staffCode) {
    dm->ExecSQL("update log set name = ?, password = ?, memo = ?, ywybianhao = ? where id = ?",
                {name, Db::text(password), Db::text(memo), orNull(staffCode), id});
}

void Logins::remove(int id) {
    Transaction t(dm->ADOConnection1());
    dm->ExecSQL("delete from log where id = ?", {id});
    dm->ExecSQL("delete from logpass where logid = ?", {id});
    t.commit();
}

QList<Logins::Right> Logins::children(int pid) {
    QList<Right> out;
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

void Logins::updateRight(const Right& r) {
    dm->ExecSQL("update pass set pid = ?, name = ?, compass = ?, beizhu = ? where id = ?",
                {r.pid, r.name, orNull(r.code), orNull(r.note), r.id});
}

bool Logins::removeFolder(int id) {
    if (dm->Exists("select 1 from pass where pid = ?", {id})) return false;
    dm->ExecSQL("delete from pass where id = ?", {id});
    return true;
}

void Logins::removeRight(int id) {
    Transaction t(dm->ADOConnection1());
    dm->ExecSQL("delete from pass where id = ?", {id});
    dm->ExecSQL("delete from logpass where passid = ?", {id});
    t.commit();
}

void Logins::assign(int loginId, const QList<std::pair<int, bool>>& rights) {
    Transaction t(dm->ADOConnection1());
    dm->ExecSQL("delete from logpass where logid = ?", {loginId});
    for (const auto& [passId, granted] : rights)
        dm->ExecSQL("insert into logpass (logid, passid, enable) values (?, ?, ?)",
                    {loginId, passId, granted ? 1 : 0});
    t.commit();
}
