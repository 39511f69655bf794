#include "core/ui/dateedit.h"

#include "core/data/clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat("yyyy-MM-dd");
}

// A whole date begins when the first digit replaces the whole text, a blank,
// or the year as the field selects it when entered.
bool DateEdit::typingStarts() const {
    const QLineEdit* edit = lineEdit();
    if (edit->text().trimmed().isEmpty() || edit->selectedText() == edit->text()) return true;
    return edit->selectionStart() == 0 && edit->selectedText() == sectionText(YearSection);
}

void DateEdit::startTyping() {
    m_typing = true;
    m_typed.clear();
    m_before = date();
    m_blank.clear();
    if (!specialValueText().isEmpty() && date() == minimumDate()) {
        // Typing into the blank would not take.
        m_blank = specialValueText();
        setSpecialValueText({});
        setDate(Clock::today());
    }
    setSelectedSection(YearSection);
}

// A typed date with its separators, or all eight digits, must read as a whole;
// fewer digits alone changed only the year, as the parts show.
void DateEdit::finishTyping() {
    if (!m_typing) return;
    m_typing = false;
    QString typed = m_typed;
    typed.replace('/', '-').replace('.', '-');
    if (!typed.contains('-') && typed.size() < 8) return;
    const QDate read = Clock::readDate(typed);
    if (read.isValid() && read >= minimumDate() && read <= maximumDate()) {
        setDate(read);
        return;
    }
    setDate(m_before);
    if (!m_blank.isEmpty()) setSpecialValueText(m_blank);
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
    const QString text = e->text();
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && text.size() == 1;
    const QChar c = plain ? text.at(0) : QChar();
    if (c >= '0' && c <= '9') {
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
    QDateEdit::focusOutEvent(e);
}

void DateEdit::pasteDate() {
    const QDate read = Clock::readDate(QGuiApplication::clipboard()->text());
    if (!read.isValid() || read < minimumDate() || read > maximumDate()) return;
    setDate(read);
    selectAll();
}
