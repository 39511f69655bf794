#include "app/shopapplication.h"

#include "core/ui/prompt.h"

ShopApplication::ShopApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ShopApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // An event whose handler failed has been dealt with: the user was told.
    if (!guarded([&] { handled = QApplication::notify(receiver, event); })) return true;
    return handled;
}

void ShopApplication::showError(const QString& text) {
    Prompt::error(text);
}
