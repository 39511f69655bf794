#include "app/shopapplication.h"

#include "core/ui/prompt.h"

#include <QLibraryInfo>
#include <QLocale>

ShopApplication::ShopApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ShopApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // An event whose handler failed has been dealt with: the user was told.
    if (!guarded([&] { handled = QApplication::notify(receiver, event); })) return true;
    return handled;
}

bool ShopApplication::loadQtTranslations() {
    // The shop's language, whatever the desktop's locale says.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    if (!m_qtTexts.load(chinese, "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    return installTranslator(&m_qtTexts);
}

void ShopApplication::showError(const QString& text) {
    Prompt::error(text);
}

void ShopApplication::showRefusal(const QString& text) {
    Prompt::message(text);
}
