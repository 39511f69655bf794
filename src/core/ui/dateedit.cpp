#include "core/ui/dateedit.h"

#include "core/data/clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat("yyyy-MM-dd");
    lineEdit()->installEventFilter(this);
}

// A whole date begins when the first digit replaces the whole text, a blank,
// or the year as the field selects it when entered, or follows a click.
bool DateEdit::typingStarts() const {
    if (m_clicked) return true;
    const QLineEdit* edit = lineEdit();
    if (edit->text().trimmed().isEmpty() || edit->selectedText() == edit->text()) return true;
    return edit->selectionStart() == 0 && edit->selectedText() == sectionText(YearSection);
}

void DateEdit::startTyping() {
    // Digits go into the part clicked, or else from the year on.
    const QLineEdit* edit = lineEdit();
    Section part = YearSection;
    if (m_clicked && edit->selectedText() != edit->text() &&
        (currentSection() == MonthSection || currentSection() == DaySection))
        part = currentSection();
    m_clicked = false;
    m_typing = true;
    m_typed.clear();
    m_before = date();
    m_blank.clear();
    if (!specialValueText().isEmpty() && date() == minimumDate()) {
        // Typing into the blank would not take.
        m_blank = specialValueText();
        setSpecialValueText({});
        setDate(Clock::today());
        part = YearSection;
    }
    setSelectedSection(part);
}

// A typed date with its separators, or all eight digits, must read as a whole
// (true); fewer digits alone changed only their part, as the parts show.
bool DateEdit::finishTyping() {
    if (!m_typing) return false;
    m_typing = false;
    QString typed = m_typed;
    typed.replace('/', '-').replace('.', '-');
    if (!typed.contains('-') && typed.size() < 8) return false;
    const QDate read = Clock::readDate(typed);
    if (read.isValid() && read >= minimumDate() && read <= maximumDate()) {
        setDate(read);
        return true;
    }
    setDate(m_before);
    if (!m_blank.isEmpty()) setSpecialValueText(m_blank);
    return true;
}

// Tab after a whole date leaves the field, wherever its parts ended;
// otherwise it moves from part to part, and the field is left from its last
// part. A part whose last digit moved the cursor on by itself ("2023", a
// month of "7") is already left: its Tab stays on the part the cursor is in,
// so "2023", Tab, "7", Tab, "9" is 2023-07-09. A press on the text (a click
// that reached the field rather than its edit) is the edit's, as it would be
// on the screen.
bool DateEdit::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
            const bool movedOn = m_movedOn;
            m_movedOn = false;
            if (finishTyping()) {
                QWidget::focusNextPrevChild(forward);
                return true;
            }
            if (forward && movedOn) {
                setSelectedSection(currentSection());
                return true;
            }
        }
    }
    const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                       e->type() == QEvent::MouseButtonDblClick;
    if (mouse) {
        auto* m = static_cast<QMouseEvent*>(e);
        QLineEdit* edit = lineEdit();
        if (edit->isVisible() && edit->geometry().contains(m->position().toPoint())) {
            QMouseEvent onText(m->type(), edit->mapFrom(this, m->position()), m->scenePosition(),
                               m->globalPosition(), m->button(), m->buttons(), m->modifiers(),
                               m->pointingDevice());
            QCoreApplication::sendEvent(edit, &onText);
            e->setAccepted(onText.isAccepted());
            return true;
        }
    }
    return QDateEdit::event(e);
}

// A click into the text first reads a whole date being typed, then leaves the
// cursor in the part clicked for the digits that follow.
bool DateEdit::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !isReadOnly()) {
        finishTyping();
        m_clicked = true;
        m_movedOn = false;
    }
    return QDateEdit::eventFilter(watched, e);
}

void DateEdit::keyPressEvent(QKeyEvent* e) {
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        m_typing = false;
        pasteDate();
        return;
    }
    const bool clicked = m_clicked;
    m_clicked = false; // only the first key after a click may start a date there
    const QString text = e->text();
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && text.size() == 1;
    const QChar c = plain ? text.at(0) : QChar();
    if (c >= '0' && c <= '9') {
        m_clicked = clicked;
        if (typingStarts()) startTyping();
        if (m_typing) m_typed += c;
        const Section before = currentSection();
        QDateEdit::keyPressEvent(e);
        m_movedOn = currentSection() != before;
        return;
    }
    if (c == '-' || c == '/' || c == '.') {
        if (m_typing) m_typed += c;
        // After a part that moved on by itself the separator is already passed.
        if (!m_movedOn) {
            QKeyEvent next(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
            QDateEdit::keyPressEvent(&next);
        }
        m_movedOn = false;
        e->accept();
        return;
    }
    m_movedOn = false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        finishTyping();
    else
        m_typing = false; // a part edited by other keys stands as the parts show
    QDateEdit::keyPressEvent(e);
}

void DateEdit::focusOutEvent(QFocusEvent* e) {
    finishTyping();
    m_clicked = false;
    m_movedOn = false;
    QDateEdit::focusOutEvent(e);
}

void DateEdit::pasteDate() {
    const QDate read = Clock::readDate(QGuiApplication::clipboard()->text());
    if (!read.isValid() || read < minimumDate() || read > maximumDate()) return;
    setDate(read);
    selectAll();
}
