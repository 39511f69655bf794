// Makes a program folder: copies the shipped files it lacks and creates
// "txl.mdb" and "pos.mdb" from the declared tables when they are missing; an
// existing file is never touched. Usage: shop-newdb DISTDIR FOLDER

#include "core/data/programfolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: shop-newdb DISTDIR FOLDER\n";
        return 2;
    }
    QString error;
    if (!ProgramFolder::make(args.at(1), args.at(2), &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    return 0;
}
