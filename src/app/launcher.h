#pragma once
// What the two launcher pages share: sections of bitmap buttons, each of which
// tests its right (when it has one) and opens one window by its form name.

#include <QDialog>
#include <QList>

class BmpButton;

struct LauncherButton {
    const char* name; // the button's objectName
    const char* caption;
    const char* right;   // nullptr: opens for every login
    const char* refusal; // the text shown when the right is refused
    const char* form;    // form name of the window it opens
};

struct LauncherSection {
    const char* title;
    QList<LauncherButton> buttons;
};

class LauncherPage : public QDialog {
    Q_OBJECT
  public:
    LauncherPage(const QString& formName, const QString& caption, const QList<LauncherSection>& sections,
                 QWidget* parent);
    BmpButton* button(const QString& name) const;

  protected:
    // A page's own test before the window opens, after the right test.
    virtual bool mayOpen(const LauncherButton& button);

  private:
    void clicked(const LauncherButton& button);
};
