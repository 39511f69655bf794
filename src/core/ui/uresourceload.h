#pragma once
// The resource files of the program folder: "Resuorce.dll" (shared bitmaps and
// the edition texts) and "ResIntf.dll" (the version text), both required, and
// the optional picture skin "hypic.dll". They are Qt binary resource files
// (rcc --binary) under the file names the program folder has always used;
// inside, a resource is found as "<type>/<name>" (type BITMAP, TEXT or FILE).

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// One resource file, registered while this object lives and released after.
class ResourceLibrary {
  public:
    explicit ResourceLibrary(const QString& fileName); // a file of the program folder
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    bool exists() const;
    bool load(); // false when the file is missing or not a resource file
    // The resource's bytes; empty when it is missing or empty.
    QByteArray data(const QString& type, const QString& name) const;
    QImage image(const QString& type, const QString& name) const; // null when missing

    QString fileName() const { return m_fileName; }

  private:
    QString m_fileName;
    QString m_path;
    QString m_root;
    bool m_loaded = false;
};

namespace UResourceLoad {
// The error texts of a resource file that is missing or cannot be loaded.
QString missingFileText(const QString& fileName);
QString brokenFileText(const QString& fileName);

// Reads the bitmaps and texts of "Resuorce.dll" and "ResIntf.dll" again;
// false with the error text in *error (nothing is shown here).
bool LoadResources(QString* error);

// What the last load read; kept for the whole run.
QImage bitmap(const QString& name); // SPLASHBMP, LOGINBMP, TAB_UP, TAB_DOWN, BUTTON_UP, BUTTON_DOWN
const QStringList& oemInfo();       // OEMINFO lines name=value, softvernew from VerInfo
const QStringList& goodsFieldDef(); // GOODSFIELDDEF lines
QString oemValue(const QString& name);

// The set-up of a page of bitmap buttons (the launcher pages, the help page):
// loads the resources, gives every bitmap button tagged 100 the pictures
// BUTTON_UP and BUTTON_DOWN, and tests that "ResIntf.dll" loads. Shows the
// error and returns false at the first failure; the remaining steps are skipped.
bool DrawBmpButtons(QWidget* page);
} // namespace UResourceLoad
