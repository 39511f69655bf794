#include "testhome.h"

#include <QCoreApplication>
#include <utility>

void ScriptedPrompts::clear() {
    shown.clear();
    answers.clear();
    inputs.clear();
    files.clear();
    saveFilters.clear();
    unexpectedDialogs.clear();
    whileAsking = {};
}

QStringList ScriptedPrompts::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

Prompt::Button ScriptedPrompts::box(const Prompt::Box& b) {
    shown.append({b.kind, b.text, b.caption, b.defaultButton});
    if (b.kind != Prompt::Kind::Question) return QMessageBox::Ok;
    if (whileAsking) std::exchange(whileAsking, {})();
    const Prompt::Button answer = answers.isEmpty() ? QMessageBox::Yes : answers.dequeue();
    if (answer != Enter) return answer;
    if (b.defaultButton != QMessageBox::NoButton) return b.defaultButton;
    return b.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

bool ScriptedPrompts::input(const QString& caption, const QString& label, QString& value) {
    shown.append({Prompt::Kind::Question, label, caption});
    if (inputs.isEmpty()) return false;
    value = inputs.dequeue();
    return true;
}

QString ScriptedPrompts::openFile(const QString&, const QString&, const QString&) {
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompts::saveFile(const QString&, const QString&, const QString& filter,
                                  QString* selectedFilter) {
    const int chosen = saveFilters.isEmpty() ? 0 : saveFilters.dequeue();
    if (selectedFilter) *selectedFilter = filter.split(";;").value(chosen);
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompts::chooseFolder(const QString&, const QString&) {
    return files.isEmpty() ? QString() : files.dequeue();
}

int ScriptedPrompts::exec(QDialog* dialog) {
    auto it = m_drivers.constFind(dialog->objectName());
    if (it == m_drivers.constEnd()) {
        unexpectedDialogs << dialog->objectName();
        return QDialog::Rejected;
    }
    // Shown as a real (offscreen) window, so that showing handlers run as they would.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    QCoreApplication::processEvents();
    const int r = it.value()(dialog);
    dialog->hide();
    return r;
}

TestHome::TestHome(bool startNow) : DataHome(false) {
    Prompt::setHandler(&prompts);
    if (startNow && !start()) qFatal("data module did not start: %s", qPrintable(prompts.texts().join("; ")));
}

TestHome::~TestHome() {
    stop();
    Prompt::setHandler(nullptr);
}
