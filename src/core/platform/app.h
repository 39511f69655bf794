#pragma once
// The program folder and the end of the program.

#include <QString>

namespace App {
// The program folder: the folder of the executable, or the one given by --home.
QString home();
void setHome(const QString& dir);
// A path inside the program folder; "data/sys.ini" or "report\\x" alike.
QString path(const QString& relative);

// Ends the program with `code`: leaves every modal loop and the main loop.
// Logic never calls exit() itself.
void endProgram(int code = 0);
bool ending();
int exitCode();
void resetEnding(); // tests
} // namespace App
