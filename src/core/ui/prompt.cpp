/*
 * Routes every message box, question, text input, file and folder dialog and modal run through one
 * replaceable handler. The default handler shows the standard Qt dialogs over the active window.
 * At static initialisation it also points the Notice layer's messages and questions at these
 * prompts. saveFileAs also works out which filter the chosen file belongs to and adds its suffix
 * when the name has none.
 */
#include "core/ui/prompt.h"

#include "core/data/notice.h"
#include "core/ui/windows.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QRegularExpression>

namespace {
class DialogHandler : public Prompt::Handler {
  public:
    Prompt::Button box(const Prompt::Box& b) override {
        // Maps the prompt kind to the box's icon.
        QMessageBox::Icon icon = QMessageBox::Information;
        switch (b.kind) {
        case Prompt::Kind::Information:
            icon = QMessageBox::Information;
            break;
        case Prompt::Kind::Warning:
            icon = QMessageBox::Warning;
            break;
        case Prompt::Kind::Critical:
            icon = QMessageBox::Critical;
            break;
        case Prompt::Kind::Question:
            icon = QMessageBox::Question;
            break;
        }
        QMessageBox mb(icon, b.caption, b.text, b.buttons, QApplication::activeWindow());
        if (b.defaultButton != QMessageBox::NoButton) mb.setDefaultButton(b.defaultButton);
        // With standard buttons, exec returns the button clicked, so it converts directly.
        return static_cast<Prompt::Button>(mb.exec());
    }
    bool input(const QString& caption, const QString& label, QString& value) override {
        bool ok = false;
        const QString v = QInputDialog::getText(QApplication::activeWindow(), caption, label,
                                                QLineEdit::Normal, value, &ok);
        // The value changes only on OK; a cancel keeps it and returns false.
        if (ok) value = v;
        return ok;
    }
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
    }
    QString saveFile(const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter) override {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter,
                                            selectedFilter);
    }
    QString chooseFolder(const QString& caption, const QString& dir) override {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
    }
    int exec(QDialog* dialog) override { return dialog->exec(); }
};

DialogHandler g_dialogs;
// The standard dialogs serve until a handler is set.
Prompt::Handler* g_handler = &g_dialogs;

// The notices and questions of the layers below the windows reach the user
// through the prompts, and their windows open like every other.
const bool g_noticeInstalled = [] {
    Notice::setHandler([](Notice::Kind kind, const QString& text, const QString& caption) {
        if (kind == Notice::Kind::Error)
            Prompt::error(text, caption);
        else if (kind == Notice::Kind::Warning)
            Prompt::warning(text, caption);
        else
            Prompt::message(text, caption);
    });
    Notice::Asker asker;
    // Yes and No keep their meaning; any other result, such as Cancel or closing the box, answers
    // Cancel.
    asker.question = [](const QString& text, const QString& caption, bool withCancel) {
        const Prompt::Buttons buttons =
            QMessageBox::Yes | QMessageBox::No | (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton);
        const Prompt::Button b = Prompt::question(text, caption, buttons);
        return b == QMessageBox::Yes  ? Notice::Answer::Yes
               : b == QMessageBox::No ? Notice::Answer::No
                                      : Notice::Answer::Cancel;
    };
    asker.input = Prompt::input;
    asker.saveFile = [](const QString& caption, const QString& dir, const QString& filter) {
        return Prompt::saveFile(caption, dir, filter);
    };
    asker.exec = [](QDialog* window) {
        const QString name = window->objectName();
        // The window is entered under its object name while it runs modally and left as soon as it
        // returns.
        Windows::enter(name, window);
        const int result = Prompt::exec(window);
        Windows::leave(name, window);
        return result;
    };
    Notice::setAsker(asker);
    return true;
}();

Prompt::Button show(Prompt::Kind kind, const QString& text, const QString& caption, Prompt::Buttons buttons,
                    Prompt::Button def) {
    return g_handler->box(Prompt::Box{kind, text, caption, buttons, def});
}
} // namespace

Prompt::Handler* Prompt::setHandler(Handler* handler) {
    Handler* old = g_handler;
    g_handler = handler ? handler : &g_dialogs;
    // A null handler brings back the standard dialogs. The previous handler is returned, or null
    // when it was the default, so passing the returned value back restores the earlier state.
    return old == &g_dialogs ? nullptr : old;
}

void Prompt::message(const QString& text, const QString& caption) {
    show(Kind::Information, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

void Prompt::warning(const QString& text, const QString& caption) {
    show(Kind::Warning, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

void Prompt::error(const QString& text, const QString& caption) {
    show(Kind::Critical, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

Prompt::Button Prompt::question(const QString& text, const QString& caption, Buttons buttons,
                                Button defaultButton) {
    // With no default given, Cancel is the default when present, otherwise No. Example: Yes|No
    // gives No, so Enter never picks Yes.
    if (defaultButton == QMessageBox::NoButton) {
        if (buttons.testFlag(QMessageBox::Cancel))
            defaultButton = QMessageBox::Cancel;
        else if (buttons.testFlag(QMessageBox::No))
            defaultButton = QMessageBox::No;
    }
    return show(Kind::Question, text, caption, buttons, defaultButton);
}

bool Prompt::confirm(const QString& text, const QString& caption) {
    // True only when the answer is Yes.
    return question(text, caption) == QMessageBox::Yes;
}

bool Prompt::input(const QString& caption, const QString& label, QString& value) {
    return g_handler->input(caption, label, value);
}

QString Prompt::openFile(const QString& caption, const QString& dir, const QString& filter) {
    return g_handler->openFile(caption, dir, filter);
}

QString Prompt::saveFile(const QString& caption, const QString& dir, const QString& filter) {
    return g_handler->saveFile(caption, dir, filter, nullptr);
}

QString Prompt::saveFileAs(const QString& caption, const QString& dir, const QString& filter,
                           int* filterIndex) {
    const QStringList entries = filter.split(";;");
    QString chosen = entries.value(0);
    QString file = g_handler->saveFile(caption, dir, filter, &chosen);
    // A filter that is not found in the list counts as index 0. The index is given back even when
    // the dialog is cancelled.
    int index = qMax(0, entries.indexOf(chosen));
    if (filterIndex) *filterIndex = index;
    if (file.isEmpty()) return {};
    // "txt (*.txt)" -> {"txt"}; "html (*.htm *.html)" -> {"htm", "html"}
    static const QRegularExpression pattern(R"(\*\.(\w+))");
    auto suffixesOf = [](const QString& entry) {
        QStringList suffixes;
        for (auto m = pattern.globalMatch(entry); m.hasNext();)
            suffixes << m.next().captured(1);
        return suffixes;
    };
    // Example, with filter "txt (*.txt);;html (*.htm *.html)": the html filter and "page.txt" keep
    // the file as typed, with index 0, because txt belongs to the first filter.
    const QString suffix = QFileInfo(file).suffix();
    // The chosen filter first, so that a pattern two filters share keeps it.
    QList<int> order{index};
    for (int i = 0; i < entries.size(); ++i)
        if (i != index) order << i;
    for (int i : order) {
        if (!suffix.isEmpty() && suffixesOf(entries.at(i)).contains(suffix, Qt::CaseInsensitive)) {
            if (filterIndex) *filterIndex = i;
            return file;
        }
    }
    // Example: the html filter and "page" give "page.htm", the first suffix of the chosen filter,
    // and "page." gives "page.htm" as well.
    const QStringList suffixes = suffixesOf(entries.value(index));
    if (!suffixes.isEmpty()) file += (file.endsWith('.') ? "" : ".") + suffixes.first();
    return file;
}

QString Prompt::chooseFolder(const QString& caption, const QString& dir) {
    return g_handler->chooseFolder(caption, dir);
}

int Prompt::exec(QDialog* dialog) {
    return g_handler->exec(dialog);
}
