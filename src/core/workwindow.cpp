/*
 * Supplies the geometry new windows are sized against, a dialog base class that runs the FormShow
 * and FormActivate hooks and keeps Enter away from default buttons, and small widget helpers.
 * WorkArea::rect asks the function stored by setSource, falling back to the primary screen, and
 * SizeAndCentre places a window within that area. WorkWindow runs FormShow and then FormActivate
 * on each show the application itself makes, and it runs FormActivate again on every activation,
 * so FormActivate can run twice when a window opens. EnterMovesFocus gives a control a filter that
 * turns Enter into Tab.
 */
#include "core/workwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include "core/app.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace {
// A function-local static is built on first use, so setSource works even when it is called from
// another file's static initializer.
std::function<QRect()>& source() {
    static std::function<QRect()> s;
    return s;
}
} // namespace

QRect WorkArea::rect() {
    // An empty function falls through to the screen.
    if (source()) return source()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen a fixed rectangle is returned, so callers always get an area.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 738);
}

void WorkArea::setSource(std::function<QRect()> s) {
    source() = std::move(s);
}

void SizeAndCentre(QWidget* window) {
    const QRect area = WorkArea::rect();
    // The width is multiplied before dividing so the percentage is not truncated away. For a
    // 1920x1040 area the window is 1728x884 and is placed at left+96, top+78.
    const int w = area.width() * 90 / 100;
    const int h = area.height() * 85 / 100;
    window->resize(w, h);
    window->move(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2);
}

WorkWindow::WorkWindow(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void WorkWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, for example a restore, so FormShow runs only
    // when the application shows the window.
    if (!e->spontaneous()) {
        FormShow();
        // Activation does not always arrive (no window manager), so the layout
        // is also restored when the window is shown.
        FormActivate();
    }
}

bool WorkWindow::event(QEvent* e) {
    // The event is not consumed, so QDialog still handles the activation.
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(e);
}

// Enter belongs to the focused control; it never presses a default button.
void WorkWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepting the key also stops it from travelling on to the parent widget.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without autoDefault, a focused button does not become the dialog's Enter target.
    b->setAutoDefault(false);
    return b;
}

QAction* NamedAction(QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

void ShowBanner(QLabel* label) {
    const QPixmap banner(App::path("data/image/top.jpg"));
    // A missing or unreadable image leaves the label unchanged.
    if (!banner.isNull()) label->setPixmap(banner);
}

namespace {
class EnterMovesFocusFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Every other event reaches the control unchanged.
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // As a Tab pressed in the control.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The made-up Tab passes through this filter again, but because it is not Enter it goes on
        // to the control.
        QCoreApplication::sendEvent(watched, &tab);
        // Returning true swallows the Enter, so the control never sees it.
        return true;
    }
};
} // namespace

void EnterMovesFocus(QWidget* control) {
    // The filter is a child of the control and is deleted with it.
    control->installEventFilter(new EnterMovesFocusFilter(control));
}
