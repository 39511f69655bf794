#pragma once
// Saving a record that a window showed earlier, while other PCs work on the
// same database. A field is written only when the user changed it there: its
// control now gives another value than it gave once the record was shown. A
// stored value the control could not show exactly (a text its list does not
// hold, a date in another spelling, fractions of a fen) therefore stays as
// stored unless its control is changed, and an unchanged save writes nothing;
// an empty one shows empty, so that any choice there is a change.
// A changed field is written only while the stored row still holds, there,
// what it held when shown: another PC's change of a field the user did not
// touch survives; a field changed at both PCs stops the save with nothing
// written. Settings pages write the keys of a settings file the same way.

#include "core/data/dberror.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace RecordEdit {
// Column (or settings key) -> value as the save stores it.
using Values = QList<QPair<QString, QVariant>>;

// What a save of a record says when another PC changed it meanwhile; an
// editor that keeps what the user typed names the fields after the lead.
inline const QString ChangedLead = "此记录已被其他电脑修改，您的修改没有保存。";
inline const QString ChangedText = ChangedLead + "窗口中已显示现在的记录，请核对后重新修改。";
// What a save or a delete says when the record is no longer there (another PC
// deleted it meanwhile).
inline const QString GoneText = "记录已不存在";

// Thrown inside a save when what it would write no longer fits the row as it
// now stands (by default: another PC changed a field the user changed here):
// the transaction rolls back, nothing is written. `current` is the row as it
// now stands, for the window to show with the message.
class Changed : public DbError {
  public:
    explicit Changed(const QSqlRecord& current, const QString& text = ChangedText)
        : DbError(text), m_current(current) {}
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

// Whether two stored values are the same value of a field: numbers at the four
// decimals of Quantity, texts exactly; Null is empty text and 0.
bool same(const QVariant& a, const QVariant& b);
// Those of `values` that differ from `shown` (a column missing there differs).
Values changed(const Values& shown, const Values& values);

// A record as a window showed it: the row as stored then, and the values its
// controls gave once it was shown (what a save with nothing touched would
// write). Made from a stored row alone, what it holds counts as shown.
struct Shown {
    QSqlRecord stored;
    Values shown;

    Shown() = default;
    Shown(const QSqlRecord& storedRow, const Values& shownValues = {})
        : stored(storedRow), shown(shownValues) {}
    bool isEmpty() const { return stored.isEmpty(); }
    // The value shown for `column`: its control's, else the stored one.
    QVariant value(const QString& column) const;
    // Whether `value` is the user's change of `column`: it differs from what
    // was shown, or the record is new (nothing was shown).
    bool changes(const QString& column, const QVariant& value) const;

    // One check of a field: `refusal` says why `value`, as the save would
    // write it, is wrong for `column` (empty when it is right).
    struct Check {
        QString column;
        QVariant value;
        std::function<QString()> refusal;
    };
    // The first refusal of the checks of the fields the user changed (every
    // field of a new record): a stored value the user left alone, empty or
    // written by an older version, never stops a save of other fields.
    QString refusal(const QList<Check>& checks) const;
};

// The check that a field is filled in (neither Null nor blank), refused with `message`.
Shown::Check required(const QString& column, const QVariant& value, const QString& message);

// The row of `table` whose `keyColumn` holds `key`; an empty record when none does.
QSqlRecord read(const QString& table, const QString& keyColumn, const QVariant& key);

// One save of a shown row, inside the caller's write transaction. Reads the
// row as it stands now, once; throws Gone when it is no longer there. An empty
// key column stands for the one row of a table that holds one (the company).
class Update {
  public:
    Update(const QString& table, const QString& keyColumn, const QVariant& key, const Shown& read);
    // The row as it stands now.
    const QSqlRecord& now() const { return m_now; }
    // Whether `value` is the user's change of `column` (Shown::changes); an
    // empty read (a caller that showed nothing) compares with the row now.
    bool changes(const QString& column, const QVariant& value) const;
    // Writes the fields of `values` that the user changed, each only when the
    // row still holds what was stored when it was shown (or already the new
    // value); throws Changed with nothing written otherwise. Returns the
    // columns written, none when nothing was changed.
    QStringList write(const Values& values);

  private:
    QString m_table, m_keyColumn;
    QVariant m_key;
    Shown m_read;
    QSqlRecord m_now;
};
// The same in one call.
QStringList write(const QString& table, const QString& keyColumn, const QVariant& key, const Shown& read,
                  const Values& values);

// Writes the keys of a settings page (section `section` of data/sys.ini) that
// differ from `shown`, what the page showed, each into the file as it stands
// then (it is read afresh before every write), so that a key another PC
// changed meanwhile and this page did not keeps that PC's value. A bool is
// written as "1" or "0", anything else as its text. Empty when written, else
// the write failure to show.
QString writeKeys(const QString& section, const Values& shown, const Values& values);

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
} // namespace RecordEdit
