// Record codes, document serials and visible document numbers, the
// workstation number, and the pinyin search codes.

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/platform/hardwareinfo.h"
#include "core/data/hzspell.h"

#include <algorithm>

namespace {
// Every code and serial is the next number of the one shared counter, so they
// stay unique across prefixes and across PCs writing to the same file.
QString nextCounter(const Tdm* d, const QString& prefix) {
    QSqlQuery q = Db::query(d->ADOConnection1(), "insert into tceshi (t) values (?)", {"1"});
    return prefix + QString::number(Db::lastInsertId(q).toLongLong());
}

// The counter of `number` when it is `stem` followed by digits only; -1 otherwise.
qint64 dailyCounter(const QString& number, const QString& stem) {
    const qsizetype at = number.lastIndexOf(stem, -1, Qt::CaseInsensitive);
    if (at < 0) return -1;
    const QString digits = number.mid(at + stem.size());
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (!ok || digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return -1;
    return n;
}
} // namespace

// The column and table say where the code goes; only the prefix counts.
QString Tdm::NewCode(const QString& /*column*/, const QString& /*table*/, const QString& prefix) const {
    return nextCounter(this, prefix);
}

QString Tdm::NewSerialNo(const QString& /*column*/, const QString& /*table*/, const QString& prefix) const {
    return nextCounter(this, prefix);
}

// prefix + yymmdd of today + a daily counter of at least four digits. The
// counter is the largest one of the day plus one, compared as numbers, so that
// past 9999 the numbers go on (10000, 10001) instead of repeating; numbers
// typed by hand that do not end in digits are not counted.
QString Tdm::NextDocNumber(const QString& column, const QString& table, const QString& prefix) const {
    const QString stem = prefix + Clock::today().toString("yyMMdd");
    QSqlQuery q =
        OpenSQL(QString("select %1 from %2 where %1 like ?").arg(column, table), {"%" + stem + "%"});
    qint64 last = 0;
    while (q.next())
        last = std::max(last, dailyCounter(q.value(0).toString(), stem));
    return stem + QString::number(last + 1).rightJustified(4, '0');
}

// The first document window of a run gives this PC its workstation number:
// the one stored for its machine identifier, else the next free one, stored
// for good. The write lock is taken before the maximum is read, so two PCs
// registering at once get different numbers; a PC with the same identifier
// that registered meanwhile is found again inside the lock.
void Tdm::EnsureStationNo() const {
    if (StationNo != 0) return;
    MachineId = GetMachineId().left(50);
    const QString find = "select myid from indication where pcid = ?";
    const QVariant known = Scalar(find, {MachineId});
    if (known.isValid() && !known.isNull()) {
        StationNo = known.toInt();
        return;
    }
    try {
        Transaction tx(ADOConnection1(), Transaction::Immediate);
        const QVariant mine = Scalar(find, {MachineId});
        if (mine.isValid() && !mine.isNull()) {
            StationNo = mine.toInt();
            return;
        }
        const QVariant max = Scalar("select max(myid) as cid from indication");
        StationNo = max.isNull() ? 1 : max.toInt() + 1;
        ExecSQL("insert into indication (pcid, myid) values (?, ?)", {MachineId, StationNo});
        tx.commit();
    } catch (const DbError&) {
        // Rolled back without a word: the number computed serves this run and
        // the next run tries to store it again.
    }
}

QString Tdm::PinyinInitials(const QString& text) const {
    return THzSpell::PyHeadOf(text);
}
