// The main block: the application, then the data module, then the main window.

#include "app/mainformhy.h"
#include "app/shopapplication.h"
#include "core/data/dm.h"
#include "core/platform/app.h"

#include <QApplication>

// Creates the application and loads its translations, then takes the folder that follows --home as
// the program's home; index 0 is the program itself, so a match there is ignored. The global dm
// points at the stack data module for the whole run. If DataModuleCreate fails or throws inside
// guarded, main returns the exit code it set, or 1. Otherwise the main window is shown maximised
// and FormShow runs the start-up, and the event loop starts only if that did not end the program.
int main(int argc, char** argv) {
    ShopApplication app(argc, argv);
    QApplication::setApplicationDisplayName({});
    app.loadQtTranslations();
    const QStringList args = QApplication::arguments();
    const int home = args.indexOf("--home");
    if (home > 0 && home + 1 < args.size()) App::setHome(args.at(home + 1));

    Tdm data;
    dm = &data;
    int exitCode = 1;
    bool started = false;
    ShopApplication::guarded([&] { started = data.DataModuleCreate(&exitCode); });
    if (!started) return exitCode;

    TMainFormhy_frm mainWindow;
    mainWindow.showMaximized();
    mainWindow.FormShow();
    if (App::ending()) return App::exitCode();
    return QApplication::exec();
}
