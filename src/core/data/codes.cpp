// Record codes, document serials and visible document numbers, the
// workstation number, and the pinyin search codes.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/hzspell.h"
#include "core/platform/hardwareinfo.h"

#include <algorithm>

namespace {
// Every code and serial is the next number of the one shared counter, so they
// stay unique across prefixes and across PCs writing to the same file.
QString nextCounter(const QSqlDatabase& db, const QString& prefix) {
    QSqlQuery q = Db::query(db, "insert into tceshi (t) values (?)", {"1"});
    return prefix + QString::number(Db::lastInsertId(q).toLongLong());
}

// The counter of `number` when it is `stem` followed by digits only; -1 otherwise.
qint64 dailyCounter(const QString& number, const QString& stem, qsizetype* digitCount = nullptr) {
    if (!number.startsWith(stem, Qt::CaseInsensitive)) return -1;
    const QString digits = number.mid(stem.size());
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (!ok || digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return -1;
    if (digitCount) *digitCount = digits.size();
    return n;
}

// The counter of the first row that is `stem` and digits; 0 when none is.
qint64 firstCounter(QSqlQuery q, const QString& stem, qsizetype* digitCount) {
    *digitCount = 0;
    while (q.next()) {
        const qint64 n = dailyCounter(q.value(0).toString(), stem, digitCount);
        if (n >= 0) return n;
    }
    return 0;
}

QString counterText(qint64 n) {
    return QString::number(n).rightJustified(4, '0');
}
} // namespace

// The column and table say where the code goes. A restored, imported or
// upgraded table may already hold codes the shared counter has not reached
// yet; those are passed over, so a code never names two records.
QString Tdm::NewCode(const QString& column, const QString& table, const QString& prefix) const {
    return NewCode(ADOConnection1(), column, table, prefix);
}

QString Tdm::NewCode(const QSqlDatabase& db, const QString& column, const QString& table,
                     const QString& prefix) {
    const QString held = QString("select 1 from %2 where %1 = ? limit 1").arg(column, table);
    QString code;
    do
        code = nextCounter(db, prefix);
    while (Db::exists(db, held, {code}));
    return code;
}

// A serial is a code of its document table: one it already holds is passed
// over, so two documents never share their lines.
QString Tdm::NewSerialNo(const QString& column, const QString& table, const QString& prefix) const {
    return NewCode(ADOConnection1(), column, table, prefix);
}

// prefix + yymmdd of today + a daily counter of at least four digits, one
// more than the day's last. The day's numbers are the index range from
// stem + "0" up to stem + ":" (the character after "9"), read from the top, so
// only the last few of them are touched; numbers typed by hand that do not end
// in digits are not counted. Counters of one length sort as numbers; only
// when the next one grows a digit (past 9999) may a longer one sort below the
// top, and then the day's longer numbers are read too, longest first, so that
// the numbers go on (10000, 10001) instead of repeating.
QString Tdm::NextDocNumber(const QString& column, const QString& table, const QString& prefix) const {
    const QString stem = prefix + Clock::today().toString("yyMMdd");
    const QString range = QString("select %1 from %2 where %1 >= ? and %1 < ? ").arg(column, table);
    const QVariantList bounds{stem + "0", stem + ":"};
    qsizetype digits = 0;
    qint64 last =
        firstCounter(OpenSQL(range + QString("order by %1 desc").arg(column), bounds), stem, &digits);
    if (counterText(last + 1).size() > digits && digits > 0) {
        qsizetype longer = 0;
        const qint64 n = firstCounter(
            OpenSQL(range + QString("and length(%1) > ? order by length(%1) desc, %1 desc").arg(column),
                    bounds + QVariantList{stem.size() + digits}),
            stem, &longer);
        last = std::max(last, n);
    }
    return stem + counterText(last + 1);
}

// Called inside the save's transaction, which holds the write lock: another PC
// (or one with the same workstation number, or one whose registration failed)
// may have saved the number shown in the window since it was proposed.
QString Tdm::TakeDocNumber(const QString& column, const QString& table, const QString& prefix,
                           const QString& shown) const {
    if (!shown.trimmed().isEmpty() &&
        !Exists(QString("select 1 from %2 where %1 = ? limit 1").arg(column, table), {shown}))
        return shown;
    return NextDocNumber(column, table, prefix);
}

// The first document window of a run gives this PC its workstation number:
// the one stored for its machine identifier, else the next free one, stored
// for good. The write lock is taken before the maximum is read, so two PCs
// registering at once get different numbers; a PC with the same identifier
// that registered meanwhile is found again inside the lock. A registration
// that failed is tried again by the next document window, without a word.
void Tdm::EnsureStationNo() const {
    if (StationNo != 0 && m_stationStored) return;
    const bool retry = StationNo != 0;
    MachineId = GetMachineId().left(50);
    const QString find = "select myid from indication where pcid = ?";
    try {
        const QVariant known = Scalar(find, {MachineId});
        if (known.isValid() && !known.isNull()) {
            StationNo = known.toInt();
            m_stationStored = true;
            return;
        }
    } catch (const DbError&) {
        if (!retry) throw;
        return; // the number in use serves on
    }
    int number = 0;
    try {
        Transaction tx(ADOConnection1(), Transaction::Immediate);
        const QVariant mine = Scalar(find, {MachineId});
        if (mine.isValid() && !mine.isNull()) {
            StationNo = mine.toInt();
            m_stationStored = true;
            return;
        }
        const QVariant max = Scalar("select max(myid) as cid from indication");
        number = max.isNull() ? 1 : max.toInt() + 1;
        ExecSQL("insert into indication (pcid, myid) values (?, ?)", {MachineId, number});
        tx.commit();
        StationNo = number;
        m_stationStored = true;
    } catch (const DbError&) {
        // Rolled back without a word: the number computed serves this run
        // until a later document window stores one; the save of each document
        // still makes sure its visible number is not taken.
        if (!retry) StationNo = number;
    }
}

QString Tdm::PinyinInitials(const QString& text) const {
    return THzSpell::PyHeadOf(text);
}
