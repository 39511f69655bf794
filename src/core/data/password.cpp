/*
 * Stores a password as "pbkdf2-sha256$iterations$salt$key" with base64 salt and key, and checks
 * typed text against that form or against older plain text. The iteration count is read back from
 * each stored value, so changing Iterations affects only new hashes. findLogin tries each row of a
 * name and rewrites a matched plain-text password as its hash.
 */
#include "core/data/password.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {
const QString Scheme = QStringLiteral("pbkdf2-sha256");
// About a tenth of a second on an older PC: slow for guessing, quick enough at the counter.
const int Iterations = 30000;
const int SaltBytes = 16;
const int KeyBytes = 32;

QByteArray derive(const QString& typed, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(), salt, iterations,
                                              KeyBytes);
}

// Compares without stopping at the first difference, so timing tells nothing.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
} // namespace

QString Password::hash(const QString& typed) {
    // Empty typed text gives empty text, the stored form of no password, not a hash of nothing.
    if (typed.isEmpty()) return QString("");
    quint32 words[SaltBytes / 4];
    // Four 32-bit words from the system generator fill the 16 salt bytes.
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char*>(words), SaltBytes);
    return QStringList{Scheme, QString::number(Iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(typed, salt, Iterations).toBase64())}
        .join('$');
}

bool Password::isHashed(const QString& stored) {
    // Three dollar signs mean four parts, which matches relies on when it reads parts 1 to 3.
    return stored.startsWith(Scheme + '$') && stored.count('$') == 3;
}

bool Password::matches(const QString& stored, const QString& typed) {
    // Plain comparison: stored empty text matches only an empty typed password.
    if (!isHashed(stored)) return stored == typed; // no password, or older plain text
    const QStringList parts = stored.split('$');
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // An unreadable or non-positive count, or empty typed text, never matches a hash.
    if (!ok || iterations <= 0 || typed.isEmpty()) return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts.at(3).toLatin1());
    // The key is derived again from the stored salt and count and compared with the stored key.
    return sameBytes(derive(typed, salt, iterations), key);
}

QString Password::fromEdit(const QString& typed, const QString& stored) {
    if (typed.isEmpty()) return stored;
    if (typed == " ") return QString("");
    return hash(typed);
}

Password::Match Password::findLogin(const QString& name, const QString& typed) {
    Match out;
    QString stored;
    // Rows are tried in id order and the first match wins; knownName is set by any row of the
    // name, so a caller can tell an unknown name from a wrong password.
    QSqlQuery q = dm->OpenSQL("select id, password, ywybianhao from log where name = ? order by id", {name});
    while (q.next()) {
        out.knownName = true;
        // After the break, `stored` holds the matched row's value.
        stored = q.value(1).toString();
        if (!matches(stored, typed)) continue;
        out.id = q.value(0).toInt();
        out.staffCode = q.value(2).toString();
        break;
    }
    // The select is finished before the update runs on the same database.
    q.finish();
    // Only a matched, non-empty, unhashed password is rewritten.
    if (out.id != 0 && !stored.isEmpty() && !isHashed(stored)) {
        // A read-only or busy database still lets the login in; the hash is written next time.
        try {
            dm->ExecSQL("update log set password = ? where id = ?", {hash(typed), out.id});
        } catch (const DbError&) {
        }
    }
    return out;
}
