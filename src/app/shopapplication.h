#pragma once
// The program's application object. Every event goes through one catch: a
// database error (another PC holding the file locked, a damaged table) or any
// other error of a handler reaches the user as a message, the action stops and
// the program goes on instead of ending.

#include "core/data/dberror.h"
#include "core/data/recordedit.h"

#include <QApplication>
#include <QTranslator>
#include <exception>

class ShopApplication : public QApplication {
    Q_OBJECT
  public:
    ShopApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Qt's own texts (file dialogs, standard buttons, the edits' context menus)
    // in Chinese like the rest, from the translations Qt is installed with.
    // False when they are not installed.
    bool loadQtTranslations();

    // Runs `work` under the same catch; false when an error ended it (the
    // user has been told).
    template <class F> static bool guarded(F&& work) {
        try {
            work();
            return true;
        } catch (const RecordEdit::Refused& e) {
            showRefusal(e.message()); // found under the write lock: a refusal, not a failure
        } catch (const DbError& e) {
            showError(e.reason());
        } catch (const std::exception& e) {
            showError(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

  private:
    static void showError(const QString& text);
    static void showRefusal(const QString& text);
    QTranslator m_qtTexts;
};
