#pragma once
// A read of many rows that never holds the database file long. The file is
// shared by several PCs, and a read holds it against every other PC's save
// for as long as it lasts: so a read is held to a short time (`stepMs()`),
// and a read longer than that is done in steps, each a short read of its own.
// The steps together are of one moment: each notes the file's change counter,
// and when it moved (another PC, or this one, saved meanwhile) the read starts
// again, at most `Tries` times; the last try is then kept and said to have
// changed while it was read.

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace SteppedRead {
// How long one read may hold the database file, in ms (tests shorten it).
void setStepMs(int ms);
int stepMs();

// Reads of one whole read before its figures are kept as they are.
constexpr int Tries = 3;
// Rows of the first step; later steps are sized to the time a read may take.
constexpr int FirstRows = 256;
// What a read stopped by the user says.
inline const QString Stopped = "已停止读取数据。";
// What an export or a printout says below rows that could not be read at one
// moment, since other PCs kept changing the data meanwhile.
inline const QString ChangedNote = "读取期间另一台电脑更改了数据，数字可能与列表不符，请再次查询。";

// Runs `read` in one read of one moment, held to the time a read may take
// (not held when `unlimited`: rows worked out on a connection of the grid's
// own hold no lock of the file). False when it ran out of time: nothing it
// read counts then. Else *counter is the change counter of its moment.
// Throws DbError when a statement fails.
bool inOneRead(const QSqlDatabase& db, const std::function<void()>& read, qint64* counter,
               bool unlimited = false);

struct Steps {
    // Reads up to `rows` rows from `offset` on; returns how many it got.
    std::function<int(qint64 offset, int rows)> chunk;
    // Forgets what a try spoilt by a change read so far (called before each try).
    std::function<void()> restart;
    // Between two steps, with the rows read so far; false to stop.
    std::function<bool(qint64 done)> goOn;
};
struct Outcome {
    qint64 counter = -1;  // the change counter the kept try started at
    bool changed = false; // the kept try saw the data change
};
// Runs the steps to the end of the rows, in at most `tries` tries. False
// when a read failed or the user stopped (*error says which: `Stopped` for
// the user).
bool run(const QSqlDatabase& db, const Steps& steps, Outcome* outcome, QString* error, int tries = Tries);

// The first line of a database error: its words, not the statement.
QString firstLine(const QString& message);
} // namespace SteppedRead
