/*
 * Builds a temporary program folder from the shipped files plus the build's resource DLLs, points
 * the application's home at it with the ending flag and clock reset, and creates the global data
 * module there, with start and stop keeping the global `dm` in step with the owned `m_dm`.
 */
#include "datahome.h"

#include "core/data/clock.h"
#include "core/data/programfolder.h"
#include "core/platform/app.h"

#include <QDir>
#include <QFile>

DataHome::DataHome(bool startNow) {
    QString error;
    if (!ProgramFolder::make(SHOP_DIST_DIR, m_dir.path(), &error))
        qFatal("program folder: %s", qPrintable(error));
    // The resource files are made by the build, not kept in dist/.
    for (const QString& f : QDir(SHOP_RESOURCE_DIR).entryList({"*.dll"}, QDir::Files))
        if (!QFile::copy(QDir(SHOP_RESOURCE_DIR).filePath(f), path(f)))
            qFatal("cannot copy %s", qPrintable(f));
    // These are set before the optional start(), so the module is created only after the home,
    // ending flag and clock belong to this folder.
    App::setHome(m_dir.path());
    App::resetEnding();
    Clock::reset();
    if (startNow && !start()) qFatal("data module did not start");
}

DataHome::~DataHome() {
    stop();
    Clock::reset();
}

QString DataHome::path(const QString& relative) const {
    return QDir(m_dir.path()).filePath(relative);
}

bool DataHome::start(int* exitCode) {
    // Stopping first means a second start() deletes the old module rather than keeping two.
    stop();
    m_dm = new Tdm;
    dm = m_dm;
    int code = 0;
    const bool ok = m_dm->DataModuleCreate(&code);
    // The exit code is handed out even when creation fails, so a test can check why it failed.
    if (exitCode) *exitCode = code;
    return ok;
}

void DataHome::stop() {
    delete m_dm;
    m_dm = nullptr;
    dm = nullptr;
    // Station number and machine id are cleared along with the module.
    StationNo = 0;
    MachineId.clear();
}
