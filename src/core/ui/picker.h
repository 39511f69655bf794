#pragma once
// How a picker hands its choice back: the caller is the first open window in
// the picker's fixed order of callers; the chosen record's display text goes
// into the caller's edit and its code into that edit's hint (the tool tip),
// where the caller reads it when it saves or queries.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace Picker {
struct Caller {
    QString form; // the caller's form name
    QString edit; // objectName of its edit for the record
};

// Writes into the first open caller's edit; returns its form name, or an empty
// string when none of them is open (nothing is written).
QString returnChoice(const QList<Caller>& order, const QString& text, const QString& code);

// The edit shows `text` and holds `code` in its hint.
void setChoice(QLineEdit* edit, const QString& text, const QString& code);
QString code(const QLineEdit* edit);
void clear(QLineEdit* edit);
// The edit shows the login's own staff member, when the login has one that exists.
void setLoginStaff(QLineEdit* edit);
// A read-only choice edit opens its picker when clicked, as its button does.
void openOnClick(QLineEdit* edit, std::function<void()> open);

// Document views take their document from the callers in their order, the last
// open one winning; empty when none is open.
QString lastOpen(const QStringList& forms);
// A list that document views take their document from registers how it tells
// the serial of its current row.
void serveCurrentDocument(const QString& listForm, const std::function<QString()>& serial);
// The current document of the last open list of `forms` that serves one; empty when none.
QString currentDocument(const QStringList& forms);
} // namespace Picker
