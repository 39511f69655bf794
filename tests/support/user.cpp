/*
 * Drives widgets in tests the way a user would. Each action first checks that the control exists,
 * is visible and is enabled, and stops the test program with qFatal when a user could not do it.
 * Typing focuses the control, selects everything, deletes it, then sends ASCII as key clicks and
 * other text as input-method commits. type then emits editingFinished and sends a focus-out, as
 * leaving with Tab would. Clicks land where the style places the clickable area or the text. check
 * and chooseTab confirm the result after acting and refuse when it did not take.
 */
#include "user.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {
// Marked noreturn because qFatal ends the program, so callers may use the pointer after a refuse
// check.
[[noreturn]] void refuse(const QString& what, const QObject* o) {
    const QString name = o ? o->objectName() : QString("(none)");
    // Gives messages such as: a user cannot click the hidden control "okButton".
    qFatal("a user cannot %s \"%s\"", qPrintable(what), qPrintable(name));
}

void requireReachable(QWidget* w, const QString& what) {
    if (!w) refuse(what, nullptr);
    // isVisible and isEnabled also take ancestors into account, so a control inside a hidden or
    // disabled parent is refused too.
    if (!w->isVisible()) refuse(what + " the hidden control", w);
    if (!w->isEnabled()) refuse(what + " the disabled control", w);
}

bool writable(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    // A combo box counts as writable only when it is editable and its edit is not read-only;
    // choose handles the other kind.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return !p->isReadOnly();
    // Anything else, such as a label or a button, does not take typing.
    return false;
}

// The widget that takes the keys: a combo box's own edit. A spin box or date
// edit takes them itself and hands them to its edit section by section.
QWidget* keyTarget(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return w;
}

void focus(QWidget* w) {
    // Activates the window first, so the control gets the focus a real click would give it.
    if (QWidget* win = w->window()) win->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

void selectAll(QWidget* target) {
    if (auto* e = qobject_cast<QLineEdit*>(target))
        e->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(target))
        t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(target))
        p->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(target))
        s->selectAll();
}

// Where a click lands on the control: a check box or radio button answers only
// on its box and text, not on the rest of a row it is stretched over.
QPoint clickPoint(QWidget* w) {
    QStyle::SubElement area = QStyle::SE_CustomBase;
    if (qobject_cast<QCheckBox*>(w)) area = QStyle::SE_CheckBoxClickRect;
    if (qobject_cast<QRadioButton*>(w)) area = QStyle::SE_RadioButtonClickRect;
    // Other widgets are clicked at the centre of their rectangle.
    if (area == QStyle::SE_CustomBase) return w->rect().center();
    QStyleOptionButton option;
    option.initFrom(w);
    // Both checked classes derive from QAbstractButton; the text is set so the click area also
    // covers the label.
    option.text = static_cast<QAbstractButton*>(w)->text();
    return w->style()->subElementRect(area, &option, w).center();
}

// ASCII characters come as keys; others as an input method (a Chinese one)
// commits them, since there is no key for them.
void typeText(QWidget* target, const QString& text) {
    QString composed;
    auto commit = [&] {
        if (composed.isEmpty()) return;
        QInputMethodEvent e;
        e.setCommitString(composed);
        QApplication::sendEvent(target, &e);
        composed.clear();
    };
    for (const QChar c : text) {
        // Below 0x7f goes as a key. "A衬衫1" gives the key A, one commit of "衬衫", then the key 1.
        if (c.unicode() < 0x7f) {
            commit();
            QTest::keyClick(target, c.toLatin1());
        } else {
            composed += c;
        }
    }
    // Commits a run that ends the text.
    commit();
}

void prepareTyping(QWidget* control) {
    requireReachable(control, "type into");
    if (!writable(control)) refuse("type into the read-only control", control);
    focus(control);
    QWidget* target = keyTarget(control);
    selectAll(target);
    // With everything selected, Delete empties the field, so the new text replaces the old.
    QTest::keyClick(target, Qt::Key_Delete);
}
} // namespace

QWidget* User::control(QWidget* root, const QString& name) {
    // The root itself may be the named control.
    if (root && root->objectName() == name) return root;
    // findChild searches all descendants; if two share the name, either may be returned.
    QWidget* w = root ? root->findChild<QWidget*>(name) : nullptr;
    if (!w)
        qFatal("no control \"%s\" in \"%s\"", qPrintable(name), root ? qPrintable(root->objectName()) : "");
    return w;
}

bool User::reachable(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}

void User::typeKeys(QWidget* control, const QString& text) {
    prepareTyping(control);
    typeText(keyTarget(control), text);
}

void User::type(QWidget* control, const QString& text) {
    typeKeys(control, text);
    // Leaving the field: editingFinished and focus-out handlers run as on Tab.
    QWidget* target = keyTarget(control);
    if (auto* e = qobject_cast<QLineEdit*>(target)) emit e->editingFinished();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(target, &out);
    // For an editable combo, the combo gets the focus-out too, so its own handlers run as well as
    // its edit's.
    if (target != control) QApplication::sendEvent(control, &out);
}

void User::type(QWidget* root, const QString& name, const QString& text) {
    type(control(root, name), text);
}

void User::paste(QWidget* control, const QString& text) {
    prepareTyping(control);
    // Overwrites the clipboard; Ctrl+V then pastes into the field that prepareTyping emptied.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(keyTarget(control), Qt::Key_V, Qt::ControlModifier);
}

void User::key(QWidget* control, int k, int modifiers) {
    requireReachable(control, "press a key on");
    focus(control);
    // Unlike typing, a key needs no writable field, so buttons and lists can take keys too.
    QTest::keyClick(keyTarget(control), Qt::Key(k), Qt::KeyboardModifiers(modifiers));
}

namespace {
QWidget* focused() {
    // A key arrives after what the window system has sent before it (a window activated again).
    QCoreApplication::processEvents();
    QWidget* w = QApplication::focusWidget();
    if (!w) qFatal("nothing has the focus to take the keys");
    return w;
}
} // namespace

void User::keyboard(const QString& text) {
    typeText(focused(), text);
}

void User::keyboard(int k) {
    QTest::keyClick(focused(), Qt::Key(k));
}

void User::click(QWidget* control) {
    requireReachable(control, "click");
    // No modifiers; the point comes from clickPoint, so a stretched check box is hit on its box.
    QTest::mouseClick(control, Qt::LeftButton, {}, clickPoint(control));
}

void User::clickText(QWidget* control, int position) {
    requireReachable(control, "click into");
    auto* edit = qobject_cast<QLineEdit*>(control);
    // For a spin box or combo, the line edit inside it takes the click.
    if (!edit) edit = control->findChild<QLineEdit*>();
    if (!edit || !edit->isVisible()) refuse("click into the text of what shows no text", control);
    // Where QLineEdit draws its text: its contents, its text margins and the
    // two pixels it keeps beside them, left aligned.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // With position 3 in "12345", the width of "123" is added; displayText is used so a masked
    // password is measured as drawn.
    const int x = contents.left() + edit->textMargins().left() + 2 +
                  edit->fontMetrics().horizontalAdvance(edit->displayText().left(position));
    // The press lands on the text itself, as the window system delivers it.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x + 1, edit->height() / 2));
}

void User::click(QWidget* root, const QString& name) {
    click(control(root, name));
}

void User::check(QWidget* root, const QString& name, bool on) {
    auto* b = qobject_cast<QAbstractButton*>(control(root, name));
    if (!b) refuse("tick what is not a check box", control(root, name));
    // Clicks only when the tick differs from the wanted state.
    if (b->isChecked() != on) click(b);
    // Catches a click that changed nothing: a checked radio button stays checked, so asking to
    // clear it stops the program.
    if (b->isChecked() != on) refuse("change the tick of", b);
}

void User::choose(QWidget* root, const QString& name, const QString& itemText) {
    auto* c = qobject_cast<QComboBox*>(control(root, name));
    if (!c) refuse("choose from what is not a combo box", control(root, name));
    requireReachable(c, "choose from");
    // findText matches the whole text exactly and case-sensitively by default.
    const int i = c->findText(itemText);
    if (i < 0) qFatal("combo \"%s\" has no item \"%s\"", qPrintable(name), qPrintable(itemText));
    focus(c);
    c->setCurrentIndex(i);
    // setCurrentIndex signals only on a change, so activated is emitted as a user's choice would
    // emit it, even for the current item.
    emit c->activated(i);
}

void User::chooseTab(QWidget* root, const QString& tabWidgetName, const QString& tabText) {
    QWidget* named = control(root, tabWidgetName);
    auto* tabs = qobject_cast<QTabWidget*>(named);
    QTabBar* bar = tabs ? tabs->tabBar() : qobject_cast<QTabBar*>(named);
    if (!bar) refuse("choose a tab of what is not a tab widget", named);
    requireReachable(bar, "choose a tab of");
    int i = 0;
    // Takes the first tab whose text matches exactly.
    while (i < bar->count() && bar->tabText(i) != tabText)
        ++i;
    if (i == bar->count())
        qFatal("tabs \"%s\" have no tab \"%s\"", qPrintable(tabWidgetName), qPrintable(tabText));
    if (!bar->isTabVisible(i) || !bar->isTabEnabled(i)) refuse("choose the hidden or disabled tab of", named);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    // Refuses when the click did not bring the tab to the front, for example when a handler
    // switched back.
    if (bar->currentIndex() != i) refuse("bring to the front the tab of", named);
}

void User::trigger(QAction* action) {
    if (!action) refuse("trigger", nullptr);
    if (!action->isVisible()) refuse("trigger the hidden action", action);
    // QAction::trigger does nothing on a disabled action, so refusing here stops a test that would
    // otherwise pass silently.
    if (!action->isEnabled()) refuse("trigger the disabled action", action);
    action->trigger();
}

void User::trigger(QWidget* root, const QString& actionName) {
    // findChild searches all descendants, so actions owned by menus or child widgets under root
    // are found.
    auto* a = root ? root->findChild<QAction*>(actionName) : nullptr;
    if (!a)
        qFatal("no action \"%s\" in \"%s\"", qPrintable(actionName),
               root ? qPrintable(root->objectName()) : "");
    trigger(a);
}
