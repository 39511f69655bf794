/*
 * Keeps the program folder and the exit request in file-level state. home() falls back to the
 * executable's folder until setHome sets one, and endProgram records the code that ending() and
 * exitCode() report until resetEnding clears them.
 */
#include "core/platform/app.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_home;
bool g_ending = false;
int g_code = 0;
} // namespace

QString App::home() {
    if (g_home.isEmpty()) g_home = QCoreApplication::applicationDirPath();
    return g_home;
}

void App::setHome(const QString& dir) {
    g_home = QDir(dir).absolutePath();
}

QString App::path(const QString& relative) {
    QString r = relative;
    r.replace('\\', '/');
    return QDir(home()).filePath(r);
}

void App::endProgram(int code) {
    g_ending = true;
    g_code = code;
    // Every running event loop of the thread, the modal ones included, ends.
    QCoreApplication::exit(code);
}

bool App::ending() {
    return g_ending;
}
int App::exitCode() {
    return g_code;
}
void App::resetEnding() {
    g_ending = false;
    g_code = 0;
}
