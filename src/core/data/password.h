#pragma once
// Login passwords: `log.password` keeps a salted, slow hash (PBKDF2-SHA256 with
// a random salt per login), never the password itself, so that a copy of the
// database does not give the passwords away. No password is kept as empty
// text. Plain text written by an older installation is still accepted, and is
// replaced by its hash at the next login.

#include <QString>

namespace Password {
// The value to store for a typed password: empty for no password, else a hash.
QString hash(const QString& typed);
bool isHashed(const QString& stored);
// Whether `typed` is the password `stored` holds (a hash, older plain text,
// or empty for none); letter case counts.
bool matches(const QString& stored, const QString& typed);
// What a login window's password edit makes of the stored value: left empty
// it is kept, one blank typed alone clears it, anything else is the new one.
QString fromEdit(const QString& typed, const QString& stored);

// The login of `name` whose password is `typed`. Every row of the name is
// tried, since older databases may hold one name twice. A plain-text
// password that matched is stored hashed.
struct Match {
    bool knownName = false;
    int id = 0; // 0: no row of the name took the password
    QString staffCode;
};
Match findLogin(const QString& name, const QString& typed);
} // namespace Password
