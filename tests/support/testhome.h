#pragma once
// A test's own program folder (DataHome) with the prompts scripted.

#include "core/ui/prompt.h"
#include "datahome.h"

#include <QDialog>
#include <QHash>
#include <QQueue>
#include <functional>

// Records every message and question, answers from scripts, and drives modal
// windows through a function registered for their form name.
class ScriptedPrompts : public Prompt::Handler {
  public:
    struct Shown {
        Prompt::Kind kind;
        QString text;
        QString caption;
        Prompt::Button defaultButton = QMessageBox::NoButton; // the one set, if any
    };
    using Driver = std::function<int(QDialog*)>;
    // An answer that presses Enter: the box's default button, or where none is
    // set the one a message box takes for Enter (Yes, else OK).
    static constexpr Prompt::Button Enter = QMessageBox::NoButton;

    QList<Shown> shown;             // every box, in order
    QQueue<Prompt::Button> answers; // for questions; Yes when empty
    QQueue<QString> inputs;         // for input boxes; cancelled when empty
    QQueue<QString> files;          // for file and folder dialogs; cancelled when empty
    QQueue<int> saveFilters;        // the filter chosen in each save dialog (from 0); the first when empty
    QStringList unexpectedDialogs;  // modal windows shown without a driver
    // What the program's connection held of the database file while a message
    // or a window waited for the user ("while …: statement"); the test fails
    // when its TestHome ends with any.
    QStringList heldWhileWaiting;
    // Runs while the next question is open (another PC saving meanwhile, say),
    // once, before it is answered.
    std::function<void()> whileAsking;

    // Drives every showing of the window `formName` (until replaced).
    void onDialog(const QString& formName, Driver driver) { m_drivers[formName] = std::move(driver); }
    void clear();
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }

    Prompt::Button box(const Prompt::Box& b) override;
    bool input(const QString& caption, const QString& label, QString& value) override;
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter) override;
    QString chooseFolder(const QString& caption, const QString& dir) override;
    int exec(QDialog* dialog) override;

  private:
    void noteHeld(const QString& waiting);
    QHash<QString, Driver> m_drivers;
};

// The program folder of DataHome with every message and question scripted.
class TestHome : public DataHome {
  public:
    // Makes the folder and, unless `start` is false, creates `dm` on it.
    explicit TestHome(bool start = true);
    ~TestHome() override;

    ScriptedPrompts prompts;
};
