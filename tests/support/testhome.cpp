/*
 * Stands in for the Prompt handler in tests. Every message, question, input box, file or folder
 * dialog and modal window is recorded and answered from queues the test fills beforehand. Before
 * each one, any statement the program's database connections still hold is recorded. TestHome
 * installs the handler before it starts the data module, so messages from starting are captured
 * too. When it ends, it fails the test if anything was held, then stops the module and removes the
 * handler.
 */
#include "testhome.h"

#include "core/data/db.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTest>
#include <utility>

void ScriptedPrompts::clear() {
    shown.clear();
    answers.clear();
    inputs.clear();
    files.clear();
    saveFilters.clear();
    unexpectedDialogs.clear();
    // whileAsking is reset too, so a hook left unused cannot fire during a later test's question.
    whileAsking = {};
}

// A read left open, or a transaction, while the user is waited for would keep
// every other PC's save waiting as long: the program lets go of the file first.
void ScriptedPrompts::noteHeld(const QString& waiting) {
    // database(name, false) looks up each existing connection without opening it.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // The other PCs of the tests run on threads of their own.
        if (name.startsWith("otherpc") || name == "olddatabase") continue;
        for (const QString& statement : Db::held(QSqlDatabase::database(name, false)))
            heldWhileWaiting << "while " + waiting + " (" + name + "): " + statement;
    }
}

QStringList ScriptedPrompts::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

Prompt::Button ScriptedPrompts::box(const Prompt::Box& b) {
    noteHeld("\"" + b.text + "\"");
    shown.append({b.kind, b.text, b.caption, b.defaultButton});
    // Only questions take answers: a message returns Ok without consuming the queue or running
    // whileAsking.
    if (b.kind != Prompt::Kind::Question) return QMessageBox::Ok;
    // exchange empties whileAsking before calling it, so it runs once even if it raises another
    // question itself.
    if (whileAsking) std::exchange(whileAsking, {})();
    const Prompt::Button answer = answers.isEmpty() ? QMessageBox::Yes : answers.dequeue();
    // Enter on a box whose default is No gives No; with no default and Yes and No buttons it gives
    // Yes; with only OK it gives Ok.
    if (answer != Enter) return answer;
    if (b.defaultButton != QMessageBox::NoButton) return b.defaultButton;
    return b.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

bool ScriptedPrompts::input(const QString& caption, const QString& label, QString& value) {
    noteHeld(caption);
    shown.append({Prompt::Kind::Question, label, caption});
    // An empty queue acts as Cancel: false is returned and `value` keeps what it held.
    if (inputs.isEmpty()) return false;
    value = inputs.dequeue();
    return true;
}

QString ScriptedPrompts::openFile(const QString& caption, const QString&, const QString&) {
    noteHeld(caption);
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompts::saveFile(const QString& caption, const QString&, const QString& filter,
                                  QString* selectedFilter) {
    noteHeld(caption);
    const int chosen = saveFilters.isEmpty() ? 0 : saveFilters.dequeue();
    // Filters split on ";;" are indexed from 0; an index past the end gives an empty string
    // through value().
    if (selectedFilter) *selectedFilter = filter.split(";;").value(chosen);
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompts::chooseFolder(const QString& caption, const QString&) {
    noteHeld(caption);
    return files.isEmpty() ? QString() : files.dequeue();
}

int ScriptedPrompts::exec(QDialog* dialog) {
    noteHeld(dialog->objectName());
    // Drivers are looked up by object name, so a dialog with no registered driver is recorded and
    // rejected without being shown.
    auto it = m_drivers.constFind(dialog->objectName());
    if (it == m_drivers.constEnd()) {
        unexpectedDialogs << dialog->objectName();
        return QDialog::Rejected;
    }
    // Shown as a real (offscreen) window, so that showing handlers run as they would.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    // Lets the show events and their handlers run before the driver acts.
    QCoreApplication::processEvents();
    const int r = it.value()(dialog);
    dialog->hide();
    return r;
}

TestHome::TestHome(bool startNow) : DataHome(false) {
    Prompt::setHandler(&prompts);
    // The recorded message texts go into the fatal message, showing what the program said when it
    // failed to start.
    if (startNow && !start()) qFatal("data module did not start: %s", qPrintable(prompts.texts().join("; ")));
}

TestHome::~TestHome() {
    if (!prompts.heldWhileWaiting.isEmpty())
        QTest::qFail(qPrintable("the database file was held while the user was waited for: " +
                                prompts.heldWhileWaiting.join("; ")),
                     __FILE__, __LINE__);
    stop();
    // Removed last, so any message during stop still reaches the script.
    Prompt::setHandler(nullptr);
}
