#include "testhome.h"

#include "core/data/clock.h"
#include "core/data/programfolder.h"
#include "core/platform/app.h"

#include <QDir>
#include <QFile>
#include <QTest>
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

TestHome::TestHome(bool startNow) {
    QString error;
    if (!ProgramFolder::make(SHOP_DIST_DIR, m_dir.path(), &error))
        qFatal("program folder: %s", qPrintable(error));
    // The resource files are made by the build, not kept in dist/.
    for (const QString& f : QDir(SHOP_RESOURCE_DIR).entryList({"*.dll"}, QDir::Files))
        if (!QFile::copy(QDir(SHOP_RESOURCE_DIR).filePath(f), path(f)))
            qFatal("cannot copy %s", qPrintable(f));
    App::setHome(m_dir.path());
    App::resetEnding();
    Clock::reset();
    Prompt::setHandler(&prompts);
    if (startNow && !start()) qFatal("data module did not start: %s", qPrintable(prompts.texts().join("; ")));
}

TestHome::~TestHome() {
    stop();
    Prompt::setHandler(nullptr);
    Clock::reset();
}

QString TestHome::path(const QString& relative) const {
    return QDir(m_dir.path()).filePath(relative);
}

bool TestHome::start(int* exitCode) {
    stop();
    m_dm = new Tdm;
    dm = m_dm;
    int code = 0;
    const bool ok = m_dm->DataModuleCreate(&code);
    if (exitCode) *exitCode = code;
    return ok;
}

void TestHome::stop() {
    delete m_dm;
    m_dm = nullptr;
    dm = nullptr;
    StationNo = 0;
    MachineId.clear();
}
