#pragma once
// Saving a record that a window read earlier, while other PCs work on the same
// database: only the fields that differ from what the window read are written,
// and only when the stored row still holds, in each of them, what the window
// read. Another PC's change of a field the user did not touch survives; a field
// changed at both PCs stops the save with nothing written.

#include "core/data/db.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace RecordEdit {
// Column -> value as the save stores it.
using Values = QList<QPair<QString, QVariant>>;

// What a save of a record says when another PC changed it meanwhile.
inline const QString ChangedText =
    "此记录已被其他电脑修改，您的修改没有保存。窗口中已显示现在的记录，请核对后重新修改。";
// What a save or a delete says when the record is no longer there (another PC
// deleted it meanwhile).
inline const QString GoneText = "记录已不存在";

// Thrown inside a save when another PC changed a field the window would
// overwrite: the transaction rolls back, nothing is written. `current` is the
// row as it now stands, for the window to show.
class Changed : public DbError {
  public:
    explicit Changed(const QSqlRecord& current) : DbError(ChangedText), m_current(current) {}
    QSqlRecord current() const { return m_current; }

  private:
    QSqlRecord m_current;
};

// Thrown inside a save or a delete when the record is no longer there.
class Gone : public DbError {
  public:
    Gone() : DbError(GoneText) {}
};

// Thrown inside a save or a delete that what it read under the write lock
// refuses (another PC booked the record meanwhile): nothing was written, and
// the window shows the text as it shows any refusal, not as a failure.
class Refused : public DbError {
  public:
    using DbError::DbError;
};

// The delete of one kind of record. Its rows are found by `keyColumn` and
// coded by `codeColumn` in `table`; `refusal` says why the record of a code
// may not be deleted (empty when it may); `dependants`, when given, removes
// what goes with the record, inside the delete's transaction, before its row
// goes.
struct Deletion {
    QString table;
    std::function<QString(const QString& code)> refusal;
    std::function<void(const QString& code)> dependants = {};
    QString keyColumn = "id";
    QString codeColumn = "bianhao";
};
// Deletes the row with that key in one write transaction, asking the refusal
// again there: another PC may have booked the record while the window asked.
// Throws Refused with the refusal's text and Gone when the row is no longer
// there; nothing is deleted then.
void remove(const Deletion& deletion, const QVariant& key);

// Whether two stored values are the same value of a field: numbers at their
// four decimals, texts exactly; Null is empty text and 0.
bool same(const QVariant& a, const QVariant& b);
// Those of `values` that differ from the row `read`.
Values changed(const QSqlRecord& read, const Values& values);
// The row of `table` whose `keyColumn` holds `key`; an empty record when none does.
QSqlRecord read(const QString& table, const QString& keyColumn, const QVariant& key);
// Inside the caller's write transaction: reads the row again and writes the
// fields of `values` that differ from `read`, each only when the row still
// holds what `read` holds there (or already the new value). Throws Gone when
// the row is missing and Changed when another PC changed such a field; writes
// nothing then. Returns the columns written (none when nothing changed). An
// empty `read` (a caller that read nothing earlier) stands for the row as it
// is now: what differs from it is written, with nothing to check.
QStringList write(const QString& table, const QString& keyColumn, const QVariant& key, const QSqlRecord& read,
                  const Values& values);
} // namespace RecordEdit
