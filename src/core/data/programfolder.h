#pragma once
// Setting up a program folder: new databases next to the shipped files.

#include <QString>

namespace ProgramFolder {
// Creates "txl.mdb" and "pos.mdb" in `dir` when missing; existing files stay.
bool createDatabases(const QString& dir, QString* error);
// Copies the shipped files of `distDir` that `dir` lacks, then creates the
// databases. Files already there (settings, edited templates) are kept.
bool make(const QString& distDir, const QString& dir, QString* error);
} // namespace ProgramFolder
